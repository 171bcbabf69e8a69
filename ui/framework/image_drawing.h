#pragma once
// Drawing images: whole, partial, with an alpha, at natural size, as a
// nine-grid, and the colour fades over image edges.
#include <optional>

#include "ui/framework/drawing.h"

int ImageWidth(Gdiplus::GpImage* image);
int ImageHeight(Gdiplus::GpImage* image);
// The whole image stretched into `rect`.
void DrawImageRect(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, const RectF& rect);
// `source` (the whole image when not given) into `destination`, in pixels.
void DrawImagePart(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, const RectF& destination,
                   std::optional<RectF> source = std::nullopt,
                   Gdiplus::GpImageAttributes* attributes = nullptr);
// As DrawImageRect at alpha 255; below it through a colour matrix.
void DrawImageAlpha(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, const RectF& rect,
                    int alpha);
// The image at its own size at rect's corner, or centred on rect.
void DrawImageNatural(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, const RectF& rect,
                      bool centre);
// A new bitmap of `rect` of the image, in the image's pixel format; null when
// the area is empty or outside the image.
GdiplusBitmap CloneArea(Gdiplus::GpBitmap* image, const RectF& rect);
// Makes `rect` of the bitmap transparent as GdipGraphicsClear(0) clipped to
// it does, through the bitmap's pixels, which takes a fraction of GDI+'s
// time; `graphics` (drawing on the bitmap) is flushed first. False, with
// nothing done, when `rect` does not lie on whole pixels or GDI+ cannot
// lend the pixels.
bool ClearPixels(Gdiplus::GpBitmap* bitmap, Gdiplus::GpGraphics* graphics, const RectF& rect);
// Corners at natural size, edges and centre stretched; `centre` is the
// stretchable cell in image pixels. An alpha of 0–254 draws every cell
// through the alpha colour matrix.
void DrawNineGrid(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, const RectF& destination,
                  const RectF& centre, std::optional<int> alpha = std::nullopt);
// Fades the chosen edges of `rect` into the RGB colour `colour` over a band
// of up to `band` pixels.
void EdgeFade(Gdiplus::GpGraphics* graphics, RectF rect, COLORREF colour, int band, bool top,
              bool left, bool bottom, bool right, int inset = 6);
