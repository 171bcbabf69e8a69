/*
 * Owns a top-down 32-bit DIB section selected into a memory DC, with a GDI+ bitmap and graphics
 * over the same pixel memory. Allocate makes the DC and DIB, Wrap lays the GDI+ objects over the
 * first width × height pixels, and Release tears them down in the reverse order. The memory can be
 * wider and taller than the used area, so every pixel loop steps rows by stride_ and calls Sync
 * before touching pixels.
 */
#include "ui/framework/dib_surface.h"

#include <algorithm>
#include <utility>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

DibSurface::~DibSurface() {
  Release();
}

bool DibSurface::Create(HDC reference, int width, int height) {
  Release();
  if (width <= 0 || height <= 0) return false;
  if (!Allocate(reference, width, height) || !Wrap(width, height)) {
    Release();
    return false;
  }
  Fill(0);
  return true;
}

bool DibSurface::Reshape(HDC reference, int width, int height) {
  if (width <= 0 || height <= 0) {
    Release();
    return false;
  }
  const std::int64_t held = static_cast<std::int64_t>(stride_) * rows_;
  const std::int64_t wanted = static_cast<std::int64_t>(width) * height;
  // Reuse needs both directions to fit. Example: memory of 1000 × 750 asked for 800 × 600 is kept,
  // as 750000 ≤ 4 × 480000. Asked for 400 × 300 it is released, as 750000 > 4 × 120000.
  const bool fits = Valid() && width <= stride_ && height <= rows_;
  // A window much smaller than before gives the memory back.
  if (!fits || held > 4 * wanted) {
    const bool growing = Valid() && !fits;
    Release();
    const int columns = growing ? width + width / 4 : width;
    const int rows = growing ? height + height / 4 : height;
    // If the enlarged allocation fails, the exact size is tried. A first allocation or a shrink
    // asks for the exact size. Example: 800 × 600 growing to 900 × 600 asks for 1125 × 750.
    if (!Allocate(reference, columns, rows) && !(growing && Allocate(reference, width, height)))
      return false;
  } else {
    // Pending drawing reaches the pixels before the old GDI+ objects over them are dropped. The
    // pixels are then cleared by Fill below.
    Sync();
    graphics_.reset();
    bitmap_.reset();
  }
  if (!Wrap(width, height)) {
    Release();
    return false;
  }
  Fill(0);
  return true;
}

bool DibSurface::Allocate(HDC reference, int columns, int rows) {
  // The DC and DIB stay local until both exist, so a failure frees them on return and leaves the
  // members untouched.
  MemoryDc dc(CreateCompatibleDC(reference));
  if (!dc) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = columns;
  info.bmiHeader.biHeight = -rows;  // top-down: row y starts at y × stride
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(columns) * rows * 4;
  void* bits = nullptr;
  GdiBitmap dib(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib || !bits) return false;
  // The DC's previous object is kept so Release can select it back before the DIB is deleted.
  previous_ = SelectObject(dc.get(), dib.get());
  dc_ = std::move(dc);
  dib_ = std::move(dib);
  bits_ = static_cast<std::uint32_t*>(bits);
  stride_ = columns;
  rows_ = rows;
  return true;
}

bool DibSurface::Wrap(int width, int height) {
  GpBitmap* bitmap = nullptr;
  // Each row is stride_ × 4 bytes, so GDI+ sees only the used columns and steps over the spare
  // ones.
  if (GdipCreateBitmapFromScan0(width, height, stride_ * 4, PixelFormat32bppPARGB,
                                reinterpret_cast<BYTE*>(bits_), &bitmap) != Ok)
    return false;
  GdiplusBitmap ownedBitmap(bitmap);
  GpGraphics* graphics = nullptr;
  if (GdipGetImageGraphicsContext(bitmap, &graphics) != Ok) return false;
  GdiplusGraphics ownedGraphics(graphics);
  GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(graphics, TextRenderingHintAntiAliasGridFit);
  bitmap_ = std::move(ownedBitmap);
  graphics_ = std::move(ownedGraphics);
  width_ = width;
  height_ = height;
  return true;
}

void DibSurface::Release() {
  // The GDI+ objects go first, since they draw into the DIB's memory.
  graphics_.reset();
  bitmap_.reset();
  if (dc_ && previous_) SelectObject(dc_.get(), previous_);
  previous_ = nullptr;
  dib_.reset();
  dc_.reset();
  bits_ = nullptr;
  width_ = height_ = stride_ = rows_ = 0;
}

void DibSurface::Swap(DibSurface& other) noexcept {
  std::swap(dc_, other.dc_);
  std::swap(dib_, other.dib_);
  std::swap(previous_, other.previous_);
  std::swap(bits_, other.bits_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(stride_, other.stride_);
  std::swap(rows_, other.rows_);
  std::swap(bitmap_, other.bitmap_);
  std::swap(graphics_, other.graphics_);
}

std::uint32_t DibSurface::Pixel(int x, int y) const {
  // The bounds are the used size, not the allocated one, so spare columns and rows read as 0.
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  Sync();
  return bits_[static_cast<size_t>(y) * stride_ + x];
}

void DibSurface::Fill(std::uint32_t argb) {
  if (!bits_) return;
  Sync();
  for (int y = 0; y < height_; ++y) {
    std::uint32_t* row = bits_ + static_cast<size_t>(y) * stride_;
    for (int x = 0; x < width_; ++x) row[x] = argb;
  }
}

void DibSurface::Fill(std::uint32_t argb, std::span<const RECT> areas) {
  if (!bits_) return;
  Sync();
  for (const RECT& area : areas) {
    // Each rectangle is clamped to the surface, so one lying outside the surface or empty fills
    // nothing.
    const int left = std::max<int>(area.left, 0), right = std::min<int>(area.right, width_);
    const int top = std::max<int>(area.top, 0), bottom = std::min<int>(area.bottom, height_);
    for (int y = top; y < bottom; ++y) {
      std::uint32_t* row = bits_ + static_cast<size_t>(y) * stride_;
      for (int x = left; x < right; ++x) row[x] = argb;
    }
  }
}

void DibSurface::Sync() const {
  if (graphics_) GdipFlush(graphics_.get(), FlushIntentionSync);
  GdiFlush();
}
