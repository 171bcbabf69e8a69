/*
 * Draws and measures text with GDI+ and lays text out beside icons. MeasureText and
 * MeasureTextRange report the box of a string or of one character range. DrawText paints text with
 * an optional halo, built by Halo on scratch bitmaps, and IsBackgroundDark and ContrastingColour
 * choose black or white against a window's skin or theme colour. LineMargin and WithLineMargins
 * widen no-wrap layouts by a margin taken from the font size, and IconTextLayout places an icon
 * and a text box in an area by mode.
 */
#include "ui/framework/text_drawing.h"

#include <array>
#include <cmath>

#include "net/colour.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

bool MeasureText(GpGraphics* graphics, std::wstring_view text, GpFont* font, GpStringFormat* format,
                 const RectF& layout, RectF& boundingBox) {
  boundingBox = RectF(0, 0, 0, 0);
  // The view is copied, so GDI+ gets a null-terminated string along with its length.
  const std::wstring copy(text);
  return GdipMeasureString(graphics, copy.c_str(), static_cast<INT>(copy.size()), font, &layout,
                           format, &boundingBox, nullptr, nullptr) == Ok;
}

bool MeasureTextRange(GpGraphics* graphics, std::wstring_view text, GpFont* font,
                      GpStringFormat* format, int first, int length, const RectF& layout,
                      RectF& bounds, GdiplusRegion* region) {
  bounds = RectF(0, 0, 0, 0);
  if (region) region->reset();
  const CharacterRange range(first, length);
  // The range is set on the caller's format, which keeps it after the call.
  if (GdipSetStringFormatMeasurableCharacterRanges(format, 1, &range) != Ok) return false;
  GpRegion* measured = nullptr;
  if (GdipCreateRegion(&measured) != Ok) return false;
  // `owned` deletes the region on every failure; it moves to the caller only on success.
  GdiplusRegion owned(measured);
  const std::wstring copy(text);
  // Length -1 measures up to the null terminator of the copy.
  if (GdipMeasureCharacterRanges(graphics, copy.c_str(), -1, font, layout, format, 1, &measured) !=
      Ok)
    return false;
  if (GdipGetRegionBounds(measured, graphics, &bounds) != Ok) {
    bounds = RectF(0, 0, 0, 0);
    return false;
  }
  if (region) *region = std::move(owned);
  return true;
}

namespace {

GdiplusGraphics GraphicsOn(GpBitmap* bitmap) {
  GpGraphics* graphics = nullptr;
  if (GdipGetImageGraphicsContext(bitmap, &graphics) != Ok) return nullptr;
  return GdiplusGraphics(graphics);
}

GdiplusBitmap NewBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppPARGB, nullptr, &bitmap) != Ok)
    return nullptr;
  return GdiplusBitmap(bitmap);
}

// The text five times, slightly offset, scaled down and back up: with a
// scale of 3 the outline blurs, with 1 it stays sharp.
void Halo(GpGraphics* graphics, const RectF& r, const std::wstring& text, GpFont* font,
          GpStringFormat* format, Argb colour, float scale) {
  // The outline is 7 pixels larger than the text, so drawing offsets of 3 to 5 stay inside it.
  GdiplusBitmap outline = NewBitmap(static_cast<int>(r.Width + 7), static_cast<int>(r.Height + 7));
  if (!outline) return;
  GdiplusGraphics outlineGraphics = GraphicsOn(outline.get());
  GdiplusBrush brush = ::SolidBrush(colour);
  if (!outlineGraphics || !brush) return;
  GdipSetSmoothingMode(outlineGraphics.get(), SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(outlineGraphics.get(), TextRenderingHintAntiAliasGridFit);
  // Around the centre (4, 4): one pixel right, left, up and down, then the centre itself.
  constexpr std::array<std::array<float, 2>, 5> kOffsets = {
      {{5, 4}, {3, 4}, {4, 3}, {4, 5}, {4, 4}}};
  for (const auto& offset : kOffsets) {
    const RectF place(offset[0], offset[1], r.Width, r.Height);
    GdipDrawString(outlineGraphics.get(), text.c_str(), -1, font, &place, format, brush.get());
  }
  const int outlineWidth = ImageWidth(outline.get());
  const int outlineHeight = ImageHeight(outline.get());
  // Example: text 100x20 gives a 107x27 outline. With scale 3 it shrinks to 35x9, and stretching
  // it back blurs the edges; with scale 1 the copy keeps its size.
  GdiplusBitmap scaled =
      NewBitmap(static_cast<int>(outlineWidth / scale), static_cast<int>(outlineHeight / scale));
  if (!scaled) return;
  GdiplusGraphics scaledGraphics = GraphicsOn(scaled.get());
  if (!scaledGraphics) return;
  GdipSetSmoothingMode(scaledGraphics.get(), SmoothingModeAntiAlias);
  GdipSetCompositingQuality(scaledGraphics.get(), CompositingQualityGammaCorrected);
  GdipSetInterpolationMode(scaledGraphics.get(), InterpolationModeHighQualityBilinear);
  DrawImageRect(scaledGraphics.get(), outline.get(),
                RectF(0, 0, static_cast<REAL>(ImageWidth(scaled.get())),
                      static_cast<REAL>(ImageHeight(scaled.get()))));
  // Drawn back at the outline's size, moved by 4 so that its centre copy lies over `r`.
  DrawImagePart(graphics, scaled.get(), RectF(r.X - 4, r.Y - 4, r.Width + 7, r.Height + 7));
}

}  // namespace

void DrawText(GpGraphics* graphics, RectF rect, std::wstring_view text, GpFont* font, Argb colour,
              GpStringFormat* format, int effect, Argb haloColour) {
  // Without a given halo colour, dark text gets a translucent white halo and light text a
  // translucent black one.
  if (haloColour == 0)
    haloColour = IsDarkColour(colour) ? ColourToArgb(0xFFFFFF, 85) : ColourToArgb(0, 75);
  // The rectangle is cut to whole pixels, toward zero.
  rect = RectF(static_cast<REAL>(static_cast<int>(rect.X)),
               static_cast<REAL>(static_cast<int>(rect.Y)),
               static_cast<REAL>(static_cast<int>(rect.Width)),
               static_cast<REAL>(static_cast<int>(rect.Height)));
  const std::wstring copy(text);
  // The halo is drawn first, so the text lies on top of it.
  if (effect == kTextBlurredHalo) Halo(graphics, rect, copy, font, format, haloColour, 3.0f);
  if (effect == kTextSharpHalo) Halo(graphics, rect, copy, font, format, haloColour, 1.0f);
  GdiplusBrush brush = ::SolidBrush(colour);
  if (brush) GdipDrawString(graphics, copy.c_str(), -1, font, &rect, format, brush.get());
}

bool IsDarkColour(Argb colour) {
  const double r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  // A weighted luma under 192 of 255 counts as dark. Example: grey 128 is dark, while yellow (255,
  // 255, 0) weighs about 226 and is not.
  return 0.299 * r + 0.587 * g + 0.114 * b < 192;
}

bool IsBackgroundDark(HWND window, const RectF& rect) {
  Ex_Window* owner = Ex_Window::FromHandle(window);
  if (!owner) return false;
  GpBitmap* skin = owner->SkinImage();
  const bool themeDark = IsDarkColour(ColourToArgb(owner->ThemeColour()));
  if (!skin) return themeDark;
  int samples = 0, dark = 0;
  // Nine samples at 20, 50 and 80 percent across and down, read from the skin at the rectangle's
  // coordinates.
  for (float fy : {0.2f, 0.5f, 0.8f}) {
    for (float fx : {0.2f, 0.5f, 0.8f}) {
      ARGB pixel = 0;
      const int x = static_cast<int>(rect.X + fx * rect.Width);
      const int y = static_cast<int>(rect.Y + fy * rect.Height);
      // A sample outside the image does not count either way.
      if (GdipBitmapGetPixel(skin, x, y, &pixel) != Ok) continue;
      ++samples;
      if (IsDarkColour(pixel)) ++dark;
    }
  }
  if (samples == 0) return themeDark;
  // More than four dark samples make the background dark, however many of the nine fell inside the
  // skin.
  return dark > 4;
}

Argb ContrastingColour(HWND host, const RectF& area, Argb colour) {
  // The colour's alpha is kept, and only its RGB becomes white on dark or black on light.
  return (colour & 0xFF000000u) | (IsBackgroundDark(host, area) ? 0xFFFFFFu : 0x000000u);
}

float LineMargin(GpFont* font) {
  REAL size = 0;
  if (!font || GdipGetFontSize(font, &size) != Ok) return 0;
  // Example: size 12 gives 2, and size 14 gives 3.
  return std::ceil(size / 6);
}

RectF WithLineMargins(RectF rect, GpFont* font, GpStringFormat* format) {
  INT flags = 0;
  if (!font) return rect;
  // Only no-wrap formats get margins; a null format fails the read and leaves the rectangle as it
  // is.
  if (GdipGetStringFormatFlags(format, &flags) != Ok || !(flags & StringFormatFlagsNoWrap))
    return rect;
  const REAL margins = 2 * LineMargin(font);
  StringAlignment alignment = StringAlignmentNear;
  GdipGetStringFormatAlign(format, &alignment);
  // The shifts keep the text's anchor: far alignment moves left by both margins, centred alignment
  // by one. Example: size 12 gives margins of 4, so a centred rectangle at X 10 with width 100
  // becomes X 8 with width 104.
  if (alignment == StringAlignmentFar) rect.X -= margins;
  if (alignment == StringAlignmentCenter) rect.X -= margins / 2;
  rect.Width += margins;
  return rect;
}

void IconTextLayout(GpImage* icon, int mode, const RectF& area, const SizeF& textSize, int dx,
                    int dy, int gap, RectF& textRect, RectF& iconRect) {
  const int iw = ImageWidth(icon), ih = ImageHeight(icon);
  const int tw = static_cast<int>(textSize.Width), th = static_cast<int>(textSize.Height);
  const int px = static_cast<int>(area.X), py = static_cast<int>(area.Y);
  const int pw = static_cast<int>(area.Width), ph = static_cast<int>(area.Height);
  // The text box defaults to 2 pixels wider and taller than the measured text.
  int ix = 0, iy = 0, rx = 0, ry = 0, rw = tw + 2;
  const int rh = th + 2;
  // Mode 0 puts the icon before the text and 1 the text before the icon, each pair centred as a
  // group. Mode 2 stacks the icon above the text and centres the stack. Mode 4 pins the icon to
  // the left edge and gives the text the rest; mode 5 gives the text the left part with the icon
  // after it. Mode 6 pins the icon to the top with the text below.
  switch (mode) {
    case 0:
      // Example: area (0, 0, 100, 40), icon 16x16, gap 4, text 40x14 and no offset. The 60-pixel
      // group starts at x 20 with the icon at y 12, and the text lands at (40, 13).
      ix = dx + px + (pw - (iw + gap + tw)) / 2;
      iy = dy + py + (ph - ih) / 2;
      rx = ix + iw + gap;
      ry = dy + py + (ph - th) / 2;
      break;
    case 1:
      rx = dx + px + (pw - (iw + gap + tw)) / 2;
      ry = dy + py + (ph - th) / 2;
      ix = rx + tw + gap;
      iy = dy + py + (ph - ih) / 2;
      break;
    case 2:
      ix = dx + px + (pw - iw) / 2;
      iy = dy + py + (ph - ih - gap - th) / 2;
      rx = dx + px + (pw - tw) / 2;
      ry = iy + ih + gap;
      break;
    case 4:
      ix = dx + px;
      iy = dy + py + (ph - ih) / 2;
      rx = ix + iw + gap;
      ry = dy + py + (ph - th) / 2;
      // The text takes the width left after the icon, the gap and the offset, for example 100 - 16
      // - 4 - 0 = 80.
      rw = pw - iw - gap - dx;
      break;
    case 5:
      rx = dx + px;
      ry = dy + py + (ph - th) / 2;
      rw = pw - iw - gap - dx;
      ix = rx + rw + gap;
      iy = dy + py + (ph - ih) / 2;
      break;
    case 6:
      ix = dx + px + (pw - iw) / 2;
      iy = dy + py;
      rx = dx + px + (pw - tw) / 2;
      ry = iy + ih + gap;
      rw = tw + 5;
      break;
    default:  // 3: both centred on each other
      ix = dx + px + (pw - iw) / 2;
      iy = dy + py + (ph - ih) / 2;
      rx = dx + px + (pw - tw) / 2;
      ry = dy + py + (ph - th) / 2;
      break;
  }
  iconRect = MakeRect(ix, iy, iw, ih);
  textRect = MakeRect(rx, ry, rw, rh);
}
