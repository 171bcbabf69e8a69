#include "ui/framework/dib_surface.h"

#include <utility>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

DibSurface::~DibSurface() {
  Release();
}

bool DibSurface::Create(HDC reference, int width, int height) {
  Release();
  if (width <= 0 || height <= 0) return false;
  MemoryDc dc(CreateCompatibleDC(reference));
  if (!dc) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down: row y starts at y × stride
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * height * 4;
  void* bits = nullptr;
  GdiBitmap dib(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib || !bits) return false;
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppPARGB,
                                static_cast<BYTE*>(bits), &bitmap) != Ok)
    return false;
  GdiplusBitmap ownedBitmap(bitmap);
  GpGraphics* graphics = nullptr;
  if (GdipGetImageGraphicsContext(bitmap, &graphics) != Ok) return false;
  GdiplusGraphics ownedGraphics(graphics);
  GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(graphics, TextRenderingHintAntiAliasGridFit);

  previous_ = SelectObject(dc.get(), dib.get());
  dc_ = std::move(dc);
  dib_ = std::move(dib);
  bits_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
  bitmap_ = std::move(ownedBitmap);
  graphics_ = std::move(ownedGraphics);
  Fill(0);
  return true;
}

void DibSurface::Release() {
  graphics_.reset();
  bitmap_.reset();
  if (dc_ && previous_) SelectObject(dc_.get(), previous_);
  previous_ = nullptr;
  dib_.reset();
  dc_.reset();
  bits_ = nullptr;
  width_ = height_ = 0;
}

void DibSurface::Swap(DibSurface& other) noexcept {
  std::swap(dc_, other.dc_);
  std::swap(dib_, other.dib_);
  std::swap(previous_, other.previous_);
  std::swap(bits_, other.bits_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(bitmap_, other.bitmap_);
  std::swap(graphics_, other.graphics_);
}

std::uint32_t DibSurface::Pixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  Sync();
  return bits_[static_cast<size_t>(y) * width_ + x];
}

void DibSurface::Fill(std::uint32_t argb) {
  if (!bits_) return;
  Sync();
  const size_t count = static_cast<size_t>(width_) * height_;
  for (size_t i = 0; i < count; ++i) bits_[i] = argb;
}

void DibSurface::Sync() const {
  if (graphics_) GdipFlush(graphics_.get(), FlushIntentionSync);
  GdiFlush();
}
