/*
 * Gives direct read and write access to a bitmap's pixels as 32-bit premultiplied ARGB, with
 * helpers that fill, blend and shift them. LockedPixels clips the requested area to the bitmap and
 * locks it. It then hands out row pointers and unlocks when it is destroyed. FillPixels and
 * ShiftRows each hold one lock for the whole job.
 */
#include "ui/controls/locked_pixels.h"

#include <algorithm>
#include <cstring>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

Rect BitmapArea(GpBitmap* bitmap) {
  UINT width = 0, height = 0;
  if (!bitmap || GdipGetImageWidth(bitmap, &width) != Ok ||
      GdipGetImageHeight(bitmap, &height) != Ok)
    return Rect(0, 0, 0, 0);
  return Rect(0, 0, static_cast<INT>(width), static_cast<INT>(height));
}

LockedPixels::LockedPixels(GpBitmap* bitmap, const Rect& area) : bitmap_(bitmap) {
  const Rect whole = BitmapArea(bitmap);
  const INT left = std::max(area.X, whole.X), top = std::max(area.Y, whole.Y);
  const INT right = std::min(area.X + area.Width, whole.X + whole.Width);
  const INT bottom = std::min(area.Y + area.Height, whole.Y + whole.Height);
  // An empty intersection leaves locked_ false, so Empty() is true and the destructor unlocks
  // nothing.
  if (right <= left || bottom <= top) return;
  area_ = Rect(left, top, right - left, bottom - top);
  locked_ = GdipBitmapLockBits(bitmap, &area_, ImageLockModeRead | ImageLockModeWrite,
                               PixelFormat32bppPARGB, &data_) == Ok;
}

LockedPixels::~LockedPixels() {
  if (locked_) GdipBitmapUnlockBits(bitmap_, &data_);
}

// Scan0 is the locked area's top-left pixel, so y is made relative to area_.Y; the ptrdiff_t
// product keeps large offsets from overflowing int.
std::uint32_t* LockedPixels::Row(int y) const {
  auto* first = static_cast<std::uint8_t*>(data_.Scan0);
  return reinterpret_cast<std::uint32_t*>(first +
                                          static_cast<std::ptrdiff_t>(y - area_.Y) * data_.Stride);
}

std::uint32_t Premultiplied(std::uint32_t colour) {
  const std::uint32_t alpha = colour >> 24;
  if (alpha == 255) return colour;
  // Rounds to nearest, e.g. alpha 128, red 255: (32640 + 127) / 255 = 128, giving 0x80800000.
  auto channel = [alpha](std::uint32_t value) { return (value * alpha + 127) / 255; };
  return alpha << 24 | channel((colour >> 16) & 0xFF) << 16 | channel((colour >> 8) & 0xFF) << 8 |
         channel(colour & 0xFF);
}

std::uint32_t Over(std::uint32_t source, std::uint32_t destination) {
  const std::uint32_t alpha = source >> 24;
  if (alpha == 255 || destination == 0) return source;
  if (alpha == 0) return destination;
  const std::uint32_t keep = 255 - alpha;
  // Red and blue, then alpha and green, two channels at a time.
  auto scale = [keep](std::uint32_t pair) {
    // Each channel sits in its own 16-bit lane, and 255 × 255 + 128 fits there, so lanes never
    // spill. Adding t >> 8 and shifting divides by 255 with rounding: keep 128, value 255 gives
    // 128.
    const std::uint32_t t = pair * keep + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  };
  return source + (scale(destination & 0x00FF00FFu) | scale((destination >> 8) & 0x00FF00FFu) << 8);
}

void FillPixels(GpBitmap* bitmap, const Rect& area, std::uint32_t premultiplied) {
  const LockedPixels pixels(bitmap, area);
  if (pixels.Empty()) return;
  const Rect& locked = pixels.Area();
  for (int y = locked.Y; y < locked.Y + locked.Height; ++y)
    std::fill_n(pixels.Row(y), locked.Width, premultiplied);
}

void ShiftRows(GpBitmap* bitmap, int dy) {
  const Rect whole = BitmapArea(bitmap);
  if (dy == 0 || whole.Height == 0) return;
  const LockedPixels pixels(bitmap, whole);
  if (pixels.Empty()) return;
  const size_t rowBytes = static_cast<size_t>(whole.Width) * 4;
  const int moved = whole.Height - std::abs(dy);
  if (dy > 0) {
    // Copies bottom-up so that no source row is overwritten before it is read.
    for (int y = whole.Height - 1; y >= dy; --y)
      std::memcpy(pixels.Row(y), pixels.Row(y - dy), rowBytes);
    // The min and max bounds clear every row when the shift reaches past the picture's height.
    for (int y = 0; y < std::min(dy, whole.Height); ++y) std::memset(pixels.Row(y), 0, rowBytes);
  } else {
    for (int y = 0; y < moved; ++y) std::memcpy(pixels.Row(y), pixels.Row(y - dy), rowBytes);
    for (int y = std::max(moved, 0); y < whole.Height; ++y) std::memset(pixels.Row(y), 0, rowBytes);
  }
}
