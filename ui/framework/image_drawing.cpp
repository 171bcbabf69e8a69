/*
 * Draws GDI+ images through the flat API: stretched whole or in part, faded by an alpha colour
 * matrix, at natural size, or as a nine-grid. It also clones areas, clears pixels directly and
 * fades edges. Sizes come from ImageWidth and ImageHeight, which give 0 for a null image or a
 * failed query. AlphaAttributes builds the one matrix that DrawImageAlpha and DrawNineGrid share.
 * ClearPixels writes bitmap memory itself, so it flushes the graphics and checks its transform
 * first.
 */
#include "ui/framework/image_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "net/colour.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// A null image and a failed query both give 0, so callers see an empty size rather than an error.
int ImageWidth(GpImage* image) {
  UINT width = 0;
  if (!image || GdipGetImageWidth(image, &width) != Ok) return 0;
  return static_cast<int>(width);
}

int ImageHeight(GpImage* image) {
  UINT height = 0;
  if (!image || GdipGetImageHeight(image, &height) != Ok) return 0;
  return static_cast<int>(height);
}

void DrawImageRect(GpGraphics* graphics, GpImage* image, const RectF& rect) {
  GdipDrawImageRect(graphics, image, rect.X, rect.Y, rect.Width, rect.Height);
}

void DrawImagePart(GpGraphics* graphics, GpImage* image, const RectF& destination,
                   std::optional<RectF> source, GpImageAttributes* attributes) {
  // With no source, the whole image is taken, as in DrawImageRect, but attributes can still be
  // passed.
  const RectF from = source.value_or(
      RectF(0, 0, static_cast<REAL>(ImageWidth(image)), static_cast<REAL>(ImageHeight(image))));
  GdipDrawImageRectRect(graphics, image, destination.X, destination.Y, destination.Width,
                        destination.Height, from.X, from.Y, from.Width, from.Height, UnitPixel,
                        attributes, nullptr, nullptr);
}

namespace {

// Builds an identity colour matrix whose alpha scale is alpha/255. For example, 128 gives about
// 0.502, which halves each pixel's opacity. Returns null when GDI+ cannot create the attributes.
GdiplusImageAttributes AlphaAttributes(int alpha) {
  GpImageAttributes* attributes = nullptr;
  if (GdipCreateImageAttributes(&attributes) != Ok) return nullptr;
  GdiplusImageAttributes owned(attributes);
  ColorMatrix matrix{};
  for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
  matrix.m[3][3] = static_cast<REAL>(alpha) / 255.0f;
  GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, TRUE, &matrix, nullptr,
                                    ColorMatrixFlagsDefault);
  return owned;
}

}  // namespace

void DrawImageAlpha(GpGraphics* graphics, GpImage* image, const RectF& rect, int alpha) {
  // A null result from AlphaAttributes still draws, only without the fade.
  if (alpha >= 255) {
    DrawImageRect(graphics, image, rect);
    return;
  }
  GdiplusImageAttributes attributes = AlphaAttributes(alpha);
  DrawImagePart(graphics, image, rect, std::nullopt, attributes.get());
}

void DrawImageNatural(GpGraphics* graphics, GpImage* image, const RectF& rect, bool centre) {
  const int width = ImageWidth(image);
  const int height = ImageHeight(image);
  int x = static_cast<int>(rect.X);
  int y = static_cast<int>(rect.Y);
  if (centre) {
    // Shifts by half the size difference. A 40-pixel image in a rect at X 10 with width 100 lands
    // at 10 - (40 - 100)/2 = 40.
    x = static_cast<int>(std::lround(rect.X - (width - rect.Width) / 2));
    y = static_cast<int>(std::lround(rect.Y - (height - rect.Height) / 2));
  }
  GdipDrawImageRectI(graphics, image, x, y, width, height);
}

GdiplusBitmap CloneArea(GpBitmap* image, const RectF& rect) {
  if (!image) return nullptr;
  PixelFormat format = PixelFormat32bppPARGB;
  GdipGetImagePixelFormat(image, &format);
  GpBitmap* clone = nullptr;
  if (GdipCloneBitmapArea(rect.X, rect.Y, rect.Width, rect.Height, format, image, &clone) != Ok)
    return nullptr;
  return GdiplusBitmap(clone);
}

bool ClearPixels(GpBitmap* bitmap, GpGraphics* graphics, const RectF& rect) {
  // Infinite edges pass the whole-pixel test but make NaN of the right edge.
  for (const float edge : {rect.X, rect.Y, rect.Width, rect.Height}) {
    // A fractional edge would cover partial pixels, which a whole-pixel memset cannot match.
    if (!std::isfinite(edge) || edge != std::floor(edge)) return false;
  }
  if (!bitmap) return false;
  // Only the part inside the bitmap: a clip reaches no further.
  const float left = std::max(rect.X, 0.0f), top = std::max(rect.Y, 0.0f);
  const float right = std::min(rect.X + rect.Width, static_cast<float>(ImageWidth(bitmap)));
  const float bottom = std::min(rect.Y + rect.Height, static_cast<float>(ImageHeight(bitmap)));
  if (right <= left || bottom <= top) return true;
  if (graphics) {
    // The rectangle is in the graphics' coordinates: they must be the pixels.
    GpMatrix* created = nullptr;
    if (GdipCreateMatrix(&created) != Ok) return false;
    GdiplusMatrix matrix(created);
    BOOL identity = FALSE;
    // Any scale, offset or rotation would put the rect elsewhere in pixel space.
    if (GdipGetWorldTransform(graphics, created) != Ok ||
        GdipIsMatrixIdentity(created, &identity) != Ok || !identity)
      return false;
  }
  const Rect area(static_cast<INT>(left), static_cast<INT>(top), static_cast<INT>(right - left),
                  static_cast<INT>(bottom - top));
  // Pending drawing must reach the bitmap before its bits are overwritten, or it would land after
  // the clear.
  if (graphics) GdipFlush(graphics, FlushIntentionSync);
  BitmapData data{};
  if (GdipBitmapLockBits(bitmap, &area, ImageLockModeWrite, PixelFormat32bppPARGB, &data) != Ok)
    return false;
  // Rows start Stride bytes apart, which can be more than Width*4. Only Width*4 bytes per row are
  // zeroed.
  for (INT row = 0; row < area.Height; ++row)
    std::memset(static_cast<BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(row) * data.Stride, 0,
                static_cast<size_t>(area.Width) * 4);
  GdipBitmapUnlockBits(bitmap, &data);
  return true;
}

void DrawNineGrid(GpGraphics* graphics, GpImage* image, const RectF& d, const RectF& c,
                  std::optional<int> alpha) {
  if (!graphics || !image) return;
  const int iw = ImageWidth(image), ih = ImageHeight(image);
  const int cx = static_cast<int>(c.X), cy = static_cast<int>(c.Y);
  const int cw = static_cast<int>(c.Width), ch = static_cast<int>(c.Height);
  const int dx = static_cast<int>(d.X), dy = static_cast<int>(d.Y);
  const int dw = static_cast<int>(d.Width), dh = static_cast<int>(d.Height);
  // l, t, r and b are the fixed borders. A 30x30 image with centre (10, 10, 10, 10) has 10 on each
  // side, so in a 100x50 destination the middle cell stretches to 80x30.
  const int l = cx, t = cy, r = iw - cx - cw, b = ih - cy - ch;
  GdiplusImageAttributes attributes;
  // An alpha that is absent or outside 0–254 leaves the attributes null, so every cell draws
  // opaque.
  if (alpha && *alpha >= 0 && *alpha <= 254) attributes = AlphaAttributes(*alpha);
  // Each row holds the destination x, y, width and height, then the source x, y, width and height.
  // Rows run from the top-left cell to the bottom-right cell.
  const int cells[9][8] = {
      {dx, dy, l, t, 0, 0, l, t},
      {dx + l, dy, dw - l - r, t, l, 0, cw, t},
      {dx + dw - r, dy, r, t, iw - r, 0, r, t},
      {dx, dy + t, l, dh - t - b, 0, cy, l, ch},
      {dx + l, dy + t, dw - l - r, dh - t - b, cx, cy, cw, ch},
      {dx + dw - r, dy + t, r, dh - t - b, iw - r, cy, r, ch},
      {dx, dy + dh - b, l, b, 0, ih - b, l, b},
      {dx + l, dy + dh - b, dw - l - r, b, l, ih - b, cw, b},
      {dx + dw - r, dy + dh - b, r, b, iw - r, ih - b, r, b},
  };
  for (const auto& cell : cells) {
    GdipDrawImageRectRect(graphics, image, static_cast<REAL>(cell[0]), static_cast<REAL>(cell[1]),
                          static_cast<REAL>(cell[2]), static_cast<REAL>(cell[3]),
                          static_cast<REAL>(cell[4]), static_cast<REAL>(cell[5]),
                          static_cast<REAL>(cell[6]), static_cast<REAL>(cell[7]), UnitPixel,
                          attributes.get(), nullptr, nullptr);
  }
}

void EdgeFade(GpGraphics* graphics, RectF r, COLORREF colour, int band, bool top, bool left,
              bool bottom, bool right, int inset) {
  // Only the position moves by inset. The top and left bands subtract f to return to the original
  // corner, while the bottom and right bands stay inset.
  const float f = static_cast<float>(inset);
  r.X += f;
  r.Y += f;
  // A band never covers more than half the rect: width 10 with band 20 gives bw 5.
  const int bw = r.Width > band ? band : static_cast<int>(r.Width / 2);
  const int bh = r.Height > band ? band : static_cast<int>(r.Height / 2);
  const Argb opaque = ColourToArgb(colour, 255);
  const Argb clear = ColourToArgb(colour, 0);
  if (top) FillGradientRect(graphics, RectF(r.X - f, r.Y - f, r.Width, bh), opaque, clear, 1);
  if (left) FillGradientRect(graphics, RectF(r.X - f, r.Y - f, bw, r.Height), opaque, clear, 0);
  // The bottom and right bands are one pixel longer across their fade and pass the colours in the
  // reverse order of top and left.
  if (bottom)
    FillGradientRect(graphics, RectF(r.X, r.Y + r.Height - bh, r.Width, bh + 1), clear, opaque, 1);
  if (right)
    FillGradientRect(graphics, RectF(r.X + r.Width - bw, r.Y, bw + 1, r.Height), clear, opaque, 0);
}
