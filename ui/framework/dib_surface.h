#pragma once
// A 32-bit premultiplied-alpha drawing surface that GDI and GDI+ share: a
// memory DC with a DIB section selected, and a GDI+ bitmap and graphics over
// the same pixels. Drawing through the GDI+ bitmap keeps the alpha channel
// that UpdateLayeredWindow needs (a graphics made from the DC would treat it
// as opaque RGB).
#include <cstdint>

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
  void Release();
  // Exchanges the two surfaces' pixels and handles.
  void Swap(DibSurface& other) noexcept;

  bool Valid() const { return dc_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  HDC Dc() const { return dc_.get(); }
  Gdiplus::GpBitmap* Bitmap() const { return bitmap_.get(); }
  Gdiplus::GpGraphics* Graphics() const { return graphics_.get(); }

  // The pixels, top-down rows of Width() premultiplied ARGB values; call
  // Sync() before reading or writing them after GDI or GDI+ drew.
  std::uint32_t* Bits() const { return bits_; }
  // Premultiplied ARGB of one pixel; 0 outside the surface.
  std::uint32_t Pixel(int x, int y) const;
  // Every pixel to `argb` (premultiplied value written as given).
  void Fill(std::uint32_t argb);
  // Finishes pending GDI and GDI+ work so the other side sees the pixels.
  void Sync() const;

 private:
  MemoryDc dc_;
  GdiBitmap dib_;
  HGDIOBJ previous_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  GdiplusBitmap bitmap_;
  GdiplusGraphics graphics_;
};
