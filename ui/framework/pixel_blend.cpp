#include "ui/framework/pixel_blend.h"

#include <algorithm>

#include "ui/framework/image_drawing.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Every channel times factor / 255, rounded, two channels per step.
std::uint32_t Scale(std::uint32_t pixel, std::uint32_t factor) {
  std::uint32_t rb = (pixel & 0x00FF00FF) * factor + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  std::uint32_t ag = ((pixel >> 8) & 0x00FF00FF) * factor + 0x00800080;
  ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
  return rb | ag;
}

// Channel-wise sum held to 255: a source that is not truly premultiplied
// must not carry into the next channel.
std::uint32_t AddHeld(std::uint32_t a, std::uint32_t b) {
  std::uint32_t rb = (a & 0x00FF00FF) + (b & 0x00FF00FF);
  rb |= 0x01000100 - ((rb >> 8) & 0x00010001);
  std::uint32_t ag = ((a >> 8) & 0x00FF00FF) + ((b >> 8) & 0x00FF00FF);
  ag |= 0x01000100 - ((ag >> 8) & 0x00010001);
  return (rb & 0x00FF00FF) | ((ag & 0x00FF00FF) << 8);
}

RECT Overlap(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

std::uint32_t BlendPixel(std::uint32_t target, std::uint32_t source, int alpha) {
  if (alpha < 255) source = Scale(source, static_cast<std::uint32_t>(std::max(alpha, 0)));
  const std::uint32_t sourceAlpha = source >> 24;
  if (sourceAlpha == 255) return source;
  if (source == 0) return target;
  return AddHeld(source, Scale(target, 255 - sourceAlpha));
}

bool BlendBitmap(DibSurface& target, GpBitmap* bitmap, int x, int y, const RECT& bounds,
                 std::span<const RECT> clips, int alpha) {
  if (!target.Valid() || !bitmap) return false;
  alpha = std::clamp(alpha, 0, 255);
  const int width = ImageWidth(bitmap), height = ImageHeight(bitmap);
  RECT visible = Overlap(bounds, RECT{x, y, x + width, y + height});
  visible = Overlap(visible, RECT{0, 0, target.Width(), target.Height()});
  if (IsEmpty(visible) || alpha == 0) return true;
  const Rect lend(visible.left - x, visible.top - y, visible.right - visible.left,
                  visible.bottom - visible.top);
  BitmapData data{};
  if (GdipBitmapLockBits(bitmap, &lend, ImageLockModeRead, PixelFormat32bppPARGB, &data) != Ok)
    return false;
  target.Sync();
  std::uint32_t* const pixels = target.Bits();
  for (const RECT& clip : clips) {
    const RECT part = Overlap(visible, clip);
    if (IsEmpty(part)) continue;
    for (LONG row = part.top; row < part.bottom; ++row) {
      const auto* source =
          reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(data.Scan0) +
                                                 (row - visible.top) * data.Stride) +
          (part.left - visible.left);
      std::uint32_t* destination =
          pixels + static_cast<std::size_t>(row) * target.Stride() + part.left;
      for (LONG column = part.left; column < part.right; ++column, ++source, ++destination)
        *destination = BlendPixel(*destination, *source, alpha);
    }
  }
  GdipBitmapUnlockBits(bitmap, &data);
  return true;
}
