#pragma once
// Measuring and drawing text, the halo behind it, the brightness tests that
// pick dark or light text, and the icon-and-text layout of captions.
#include <string_view>

#include "ui/framework/drawing.h"

// The Win32 macro of this name would rename the primitive below.
#undef DrawText

// Texts are UTF-16 here: what GDI+ draws.
bool MeasureText(Gdiplus::GpGraphics* graphics, std::wstring_view text, Gdiplus::GpFont* font,
                 Gdiplus::GpStringFormat* format, const RectF& layout, RectF& boundingBox);
// Bounds of the characters first .. first + length − 1 (0-based). When
// `region` is given it receives the measured region. `bounds` is empty on
// failure.
bool MeasureTextRange(Gdiplus::GpGraphics* graphics, std::wstring_view text, Gdiplus::GpFont* font,
                      Gdiplus::GpStringFormat* format, int first, int length, const RectF& layout,
                      RectF& bounds, GdiplusRegion* region = nullptr);

// Text effects: no halo, a blurred halo, a sharp halo.
enum TextEffect { kTextPlain = 0, kTextBlurredHalo = 3, kTextSharpHalo = 4 };
// Draws `text` in `rect` (truncated to whole pixels). A halo colour of 0
// picks a light halo for dark text and a dark one for light text.
void DrawText(Gdiplus::GpGraphics* graphics, RectF rect, std::wstring_view text,
              Gdiplus::GpFont* font, Argb colour, Gdiplus::GpStringFormat* format, int effect,
              Argb haloColour = 0);

bool IsDarkColour(Argb colour);
// White over a dark part of the host window's background, black over a light
// one, keeping the alpha of `colour`: the caption colour of auto contrast.
Argb ContrastingColour(HWND host, const RectF& area, Argb colour);

// GDI+ sets a line of text off by a sixth of the em at both ends. Windows
// clips what then passes the rectangle's edge, but Wine's GDI+ leaves out
// the last character. A caption on one line is therefore drawn in its
// rectangle grown by both margins, on the side its alignment leaves free,
// so its glyphs stay where they are and the last one shows. A wrapping
// format gets the rectangle unchanged.
RectF WithLineMargins(RectF rect, Gdiplus::GpFont* font, Gdiplus::GpStringFormat* format);
// That margin at one end, in whole pixels; 0 without a font.
float LineMargin(Gdiplus::GpFont* font);
// Whether the window's skin behind `rect` is dark (nine samples of the skin
// image, or its theme colour without one). False for a window that is not a
// framework window.
bool IsBackgroundDark(HWND window, const RectF& rect);

// Places an icon and a text of measured size `textSize` in `area`; modes 0–6
// as the caption layouts of text controls. A null icon has size 0 × 0.
void IconTextLayout(Gdiplus::GpImage* icon, int mode, const RectF& area,
                    const Gdiplus::SizeF& textSize, int offsetX, int offsetY, int gap,
                    RectF& textRect, RectF& iconRect);
