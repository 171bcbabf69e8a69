#pragma once
// A 32-bit premultiplied-alpha drawing surface that GDI and GDI+ share: a
// memory DC with a DIB section selected, and a GDI+ bitmap and graphics over
// the same pixels. Drawing through the GDI+ bitmap keeps the alpha channel
// that UpdateLayeredWindow needs (a graphics made from the DC would treat it
// as opaque RGB).
#include <cstdint>
#include <span>

#include "ui/framework/gdi_handles.h"
#include "ui/framework/gdiplus_handles.h"

class DibSurface {
 public:
  DibSurface() = default;
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;
  ~DibSurface();

  // Makes a surface of width × height, all pixels transparent, compatible
  // with `reference` (the screen when null). False when GDI refuses; the
  // surface is then empty.
  bool Create(HDC reference, int width, int height);
  // As Create, but the pixel memory is kept when it holds width × height
  // and is not far larger: a window resized step by step neither allocates
  // nor first touches new memory on every step. Memory that is too small
  // is made a quarter larger than asked in each direction, for the next
  // steps of a growing window.
  bool Reshape(HDC reference, int width, int height);
  void Release();
  // Exchanges the two surfaces' pixels and handles.
  void Swap(DibSurface& other) noexcept;

  bool Valid() const { return dc_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  HDC Dc() const { return dc_.get(); }
  Gdiplus::GpBitmap* Bitmap() const { return bitmap_.get(); }
  Gdiplus::GpGraphics* Graphics() const { return graphics_.get(); }

  // The pixels, top-down rows of Stride() premultiplied ARGB values of
  // which the first Width() are the surface's; call Sync() before reading
  // or writing them after GDI or GDI+ drew.
  std::uint32_t* Bits() const { return bits_; }
  int Stride() const { return stride_; }
  // Premultiplied ARGB of one pixel; 0 outside the surface.
  std::uint32_t Pixel(int x, int y) const;
  // Every pixel to `argb` (premultiplied value written as given).
  void Fill(std::uint32_t argb);
  // The pixels inside `areas` (held to the surface) to `argb`, as above.
  void Fill(std::uint32_t argb, std::span<const RECT> areas);
  // Finishes pending GDI and GDI+ work so the other side sees the pixels.
  void Sync() const;

 private:
  bool Allocate(HDC reference, int columns, int rows);
  // GDI+'s bitmap and graphics over the first width × height pixels.
  bool Wrap(int width, int height);

  MemoryDc dc_;
  GdiBitmap dib_;
  HGDIOBJ previous_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  // The DIB's own size: the memory, of which width_ × height_ is used.
  int stride_ = 0;
  int rows_ = 0;
  GdiplusBitmap bitmap_;
  GdiplusGraphics graphics_;
};
