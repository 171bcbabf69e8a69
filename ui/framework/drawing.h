#pragma once
// Drawing primitives on GDI+: clipping, rectangle helpers, rounded shapes,
// fills, borders, lines and the spot glow. Every brush, pen, path and region
// made inside a primitive is deleted before it returns; graphics and images
// belong to the caller.
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/framework/gdiplus_handles.h"

using Argb = std::uint32_t;

// Clipping; mode CombineModeReplace (0) or CombineModeIntersect (1).
void SetClipRect(Gdiplus::GpGraphics* graphics, const RectF& rect,
                 Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
void SetClipRegion(Gdiplus::GpGraphics* graphics, Gdiplus::GpRegion* region,
                   Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
void SetClipPath(Gdiplus::GpGraphics* graphics, Gdiplus::GpPath* path,
                 Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
void ResetClip(Gdiplus::GpGraphics* graphics);
RectF VisibleClipBounds(Gdiplus::GpGraphics* graphics);

RectF MakeRect(int x, int y, int width, int height);
// Moves and grows `rect` in place.
void OffsetRect(float dx, float dy, float dw, float dh, RectF& rect);
GdiplusRegion RegionFromHrgn(HRGN region);
// The rectangles a GDI region is made of; none when it cannot be read.
std::vector<RECT> RegionRects(HRGN region);
GdiplusBrush SolidBrush(Argb colour);
GdiplusPen MakePen(Argb colour, float width = 1.0f, Gdiplus::Unit unit = Gdiplus::UnitWorld);

// Four quarter arcs of a d × d ellipse, figure closed.
GdiplusPath RoundRectPath(const RectF& rect, float cornerSize,
                          Gdiplus::FillMode fillMode = Gdiplus::FillModeAlternate);
void FillRoundRect(Gdiplus::GpGraphics* graphics, const RectF& rect, float cornerSize, Argb colour);
void DrawRoundRect(Gdiplus::GpGraphics* graphics, const RectF& rect, float cornerSize, Argb colour,
                   Gdiplus::DashStyle dashStyle = Gdiplus::DashStyleSolid, float penWidth = 1.0f);
// Linear gradient over `rect`, filling (x, y, w − 1, h − 1). Mode 0
// horizontal, 1 vertical, 2 forward diagonal, 3 backward diagonal.
void FillGradientRect(Gdiplus::GpGraphics* graphics, const RectF& rect, Argb from, Argb to,
                      int mode = 1);

// Border kinds: 0 none, 1 sunken, 2 raised, 3 single line, 4 dashed; any
// other value is itself the colour of a solid outline.
enum BorderKind : std::uint32_t {
  kBorderNone = 0,
  kBorderSunken = 1,
  kBorderRaised = 2,
  kBorderSingle = 3,
  kBorderDashed = 4,
};
void DrawBorder(Gdiplus::GpGraphics* graphics, const RectF& rect, std::uint32_t kind,
                std::optional<Argb> colour = std::nullopt, float penWidth = 1.0f);
void DrawLine(Gdiplus::GpGraphics* graphics, Argb colour, float x1, float y1, float x2, float y2,
              float width = 1.0f);
// A soft white spot of 36 pixels centred on `point`.
void Glow(Gdiplus::GpGraphics* graphics, const Gdiplus::PointF& point);
