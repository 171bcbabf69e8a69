/*
 * Thin wrappers over the GDI+ flat API. Each helper takes a raw graphics and makes its pens,
 * brushes and paths through owning wrappers, so they are deleted on return. When a creation fails,
 * the helper draws nothing or returns null. The rectangle outlines, the gradient fill and the
 * rounded path stop one pixel short on the right and bottom, ending on the rectangle's last pixel.
 */
#include "ui/framework/drawing.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "net/colour.h"

// Defined before the using-directives: GDI+ has a class of the same name.
GdiplusBrush SolidBrush(Argb colour) {
  Gdiplus::GpSolidFill* brush = nullptr;
  // A null result is returned when GDI+ refuses, and the drawing helpers test for it before
  // drawing.
  if (Gdiplus::DllExports::GdipCreateSolidFill(colour, &brush) != Gdiplus::Ok) return nullptr;
  return GdiplusBrush(brush);
}

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

void SetClipRect(GpGraphics* graphics, const RectF& rect, CombineMode mode) {
  GdipSetClipRect(graphics, rect.X, rect.Y, rect.Width, rect.Height, mode);
}

void SetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode) {
  GdipSetClipRegion(graphics, region, mode);
}

void SetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode) {
  GdipSetClipPath(graphics, path, mode);
}

void ResetClip(GpGraphics* graphics) {
  GdipResetClip(graphics);
}

RectF VisibleClipBounds(GpGraphics* graphics) {
  RectF bounds(0, 0, 0, 0);
  if (GdipGetVisibleClipBounds(graphics, &bounds) != Ok) return RectF(0, 0, 0, 0);
  return bounds;
}

RectF MakeRect(int x, int y, int width, int height) {
  return RectF(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
               static_cast<REAL>(height));
}

// dw and dh grow the width and height, so the right and bottom edges move by dx + dw and dy + dh.
void OffsetRect(float dx, float dy, float dw, float dh, RectF& rect) {
  rect.X += dx;
  rect.Y += dy;
  rect.Width += dw;
  rect.Height += dh;
}

GdiplusRegion RegionFromHrgn(HRGN region) {
  GpRegion* result = nullptr;
  if (GdipCreateRegionHrgn(region, &result) != Ok) return nullptr;
  return GdiplusRegion(result);
}

std::vector<RECT> RegionRects(HRGN region) {
  const DWORD size = GetRegionData(region, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return {};
  std::vector<std::uint8_t> bytes(size);
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  // Anything other than the full size on the second call yields no rectangles.
  if (GetRegionData(region, size, data) != size) return {};
  const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
  // The header's count is capped by what the buffer holds after dwSize bytes. Example: 80 bytes
  // with a 32-byte header hold at most 3 RECTs of 16 bytes.
  const DWORD count = std::min<DWORD>(data->rdh.nCount, (size - data->rdh.dwSize) / sizeof(RECT));
  return std::vector<RECT>(rects, rects + count);
}

GdiplusPen MakePen(Argb colour, float width, Unit unit) {
  GpPen* pen = nullptr;
  if (GdipCreatePen1(colour, width, unit, &pen) != Ok) return nullptr;
  return GdiplusPen(pen);
}

GdiplusPath RoundRectPath(const RectF& rect, float d, FillMode fillMode) {
  GpPath* path = nullptr;
  if (GdipCreatePath(fillMode, &path) != Ok) return nullptr;
  GdiplusPath owned(path);
  const REAL x = rect.X, y = rect.Y, w = rect.Width, h = rect.Height;
  // The arcs at 180, 270, 0 and 90 degrees trace the top-left, top-right, bottom-right and
  // bottom-left corners clockwise, and d is the diameter of each corner. The right and bottom arcs
  // start d + 1 in. Example: rect (0, 0, 100, 40) with d 10 puts the top-right arc's box at x 89,
  // ending at 99.
  GdipAddPathArc(path, x, y, d, d, 180, 90);
  GdipAddPathArc(path, x + w - d - 1, y, d, d, 270, 90);
  GdipAddPathArc(path, x + w - d - 1, y + h - d - 1, d, d, 0, 90);
  GdipAddPathArc(path, x, y + h - d - 1, d, d, 90, 90);
  GdipClosePathFigure(path);
  return owned;
}

void FillRoundRect(GpGraphics* graphics, const RectF& rect, float cornerSize, Argb colour) {
  GdiplusPath path = RoundRectPath(rect, cornerSize, FillModeAlternate);
  // This is qualified with :: because the using-directives also make Gdiplus::SolidBrush, a class,
  // visible.
  GdiplusBrush brush = ::SolidBrush(colour);
  if (path && brush) GdipFillPath(graphics, brush.get(), path.get());
}

void DrawRoundRect(GpGraphics* graphics, const RectF& rect, float cornerSize, Argb colour,
                   DashStyle dashStyle, float penWidth) {
  GdiplusPath path = RoundRectPath(rect, cornerSize);
  GdiplusPen pen = MakePen(colour, penWidth, UnitWorld);
  if (!path || !pen) return;
  GdipSetPenDashStyle(pen.get(), dashStyle);
  GdipDrawPath(graphics, pen.get(), path.get());
}

void FillGradientRect(GpGraphics* graphics, const RectF& rect, Argb from, Argb to, int mode) {
  // Drawn over what is there, a wholly transparent gradient changes no
  // pixel: it is not filled at all (most labels have one).
  CompositingMode compositing = CompositingModeSourceCopy;
  // from >> 24 and to >> 24 are the alpha bytes. Under source-copy a transparent gradient would
  // overwrite pixels, so it is still filled. If the mode cannot be read, compositing stays
  // source-copy and the fill happens.
  if ((from >> 24) == 0 && (to >> 24) == 0 &&
      GdipGetCompositingMode(graphics, &compositing) == Ok &&
      compositing == CompositingModeSourceOver)
    return;
  GpLineGradient* brush = nullptr;
  // The flipping wrap mode keeps edge pixels from picking up the colour of the gradient's opposite
  // end.
  if (GdipCreateLineBrushFromRect(&rect, from, to, static_cast<LinearGradientMode>(mode),
                                  WrapModeTileFlipXY, &brush) != Ok)
    return;
  GdiplusBrush owned(brush);
  GdipFillRectangle(graphics, brush, rect.X, rect.Y, rect.Width - 1, rect.Height - 1);
}

namespace {

void Outline(GpGraphics* graphics, const RectF& rect, Argb colour, float width, DashStyle dash) {
  GdiplusPen pen = MakePen(colour, width);
  if (!pen) return;
  GdipSetPenDashStyle(pen.get(), dash);
  GdipDrawRectangle(graphics, pen.get(), rect.X, rect.Y, rect.Width - 1, rect.Height - 1);
}

void Lines(GpGraphics* graphics, Argb colour, float width,
           std::initializer_list<std::array<float, 4>> lines) {
  GdiplusPen pen = MakePen(colour, width);
  if (!pen) return;
  for (const auto& l : lines) GdipDrawLine(graphics, pen.get(), l[0], l[1], l[2], l[3]);
}

}  // namespace

void DrawBorder(GpGraphics* graphics, const RectF& rect, std::uint32_t kind,
                std::optional<Argb> colour, float w) {
  const float x = rect.X, y = rect.Y, W = rect.Width, H = rect.Height;
  // kind selects the style, and any other value is taken as the outline's colour. A colour whose
  // value is 0 to 4 therefore cannot be drawn this way.
  switch (kind) {
    case kBorderNone:
      return;
    case kBorderSunken:
      // For sunken, the top and left edges are drawn in the black value at full width, and the
      // bottom and right in the white value at half width.
      Lines(graphics, ColourToArgb(0, 160), w, {{x, y, x + W - 1, y}, {x, y, x, y + H - 1}});
      Lines(graphics, ColourToArgb(0xFFFFFF, 245), w / 2,
            {{x, y + H - 1, x + W - 1, y + H - 1}, {x + W - 1, y, x + W - 1, y + H - 1}});
      return;
    case kBorderRaised:
      // For raised, the sides swap: white top and left, stopping at W − 2 and H − 2, then black
      // bottom and right.
      Lines(graphics, ColourToArgb(0xFFFFFF, 245), w / 2,
            {{x, y, x + W - 2, y}, {x, y, x, y + H - 2}});
      Lines(graphics, ColourToArgb(0, 168), w,
            {{x, y + H - 1, x + W - 1, y + H - 1}, {x + W - 1, y, x + W - 1, y + H - 2}});
      return;
    case kBorderSingle:
      Outline(graphics, rect, colour.value_or(ColourToArgb(0x646464, 255)), w, DashStyleSolid);
      return;
    case kBorderDashed:
      Outline(graphics, rect, colour.value_or(ColourToArgb(0, 120)), w, DashStyleDash);
      return;
    default:
      // Here colour is ignored and kind itself is the ARGB value.
      Outline(graphics, rect, kind, w, DashStyleSolid);
      return;
  }
}

void DrawLine(GpGraphics* graphics, Argb colour, float x1, float y1, float x2, float y2,
              float width) {
  Lines(graphics, colour, width, {{x1, y1, x2, y2}});
}

void Glow(GpGraphics* graphics, const PointF& point) {
  GpPath* path = nullptr;
  if (GdipCreatePath(FillModeAlternate, &path) != Ok) return;
  GdiplusPath ownedPath(path);
  GdipAddPathEllipse(path, point.X - 18, point.Y - 18, 36, 36);
  GpPathGradient* brush = nullptr;
  if (GdipCreatePathGradientFromPath(path, &brush) != Ok) return;
  GdiplusBrush ownedBrush(brush);
  GdipSetPathGradientCenterColor(brush, ColourToArgb(0xFFFFFF, 255));
  ARGB surround = ColourToArgb(0xFFFFFF, 50);
  INT count = 1;
  // Only one surround colour is given, and it is used all round the boundary.
  GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count);
  // The square covers the ellipse, and a path gradient brush paints nothing outside its path, so
  // the corners are left as they were.
  GdipFillRectangle(graphics, brush, point.X - 18, point.Y - 18, 36, 36);
}
