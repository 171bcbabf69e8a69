/*
 * Holds and draws the window's title text. Create stores the text and a near-opaque white colour,
 * and sets up one string format: no wrap, ellipsis trimming, no hotkey prefix. The format is kept
 * until kMsgDestroying deletes it. Caption converts GBK text to wide and passes it to CaptionWide,
 * which stores the text and repaints only when it differs. Paint measures one line, centres it
 * vertically in the area inset by 2 pixels, and draws it clipped to that inset. The colour is the
 * one ContrastingColour picks for what lies behind the title's bounds.
 */
#include "ui/framework/caption_title.h"

#include <cmath>

#include "net/code_page.h"
#include "net/colour.h"
#include "ui/framework/framework.h"
#include "ui/framework/paint.h"
#include "ui/framework/text_drawing.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

Ex_CaptionTitle::~Ex_CaptionTitle() {
  Destroy();
}

Ex_Control* Ex_CaptionTitle::Create(HWND parent, int left, int top, int width, int height,
                                    std::wstring_view text) {
  if (Handle()) return Handle();
  caption_ = text;
  textColour_ = ColourToArgb(0xFFFFFF, 250);
  format_.Create(StringFormatFlagsNoWrap);
  format_.Align(StringAlignmentNear);
  format_.Trimming(StringTrimmingEllipsisCharacter);
  format_.HotkeyPrefix(HotkeyPrefixNone);
  return Ex_Control::Create(parent, MakeRect(left, top, width, height), kKind, true, false);
}

// The new text, if any, goes through CaptionWide, so an equal text changes nothing. The stored
// wide text is converted back to GBK for the return value.
Text Ex_CaptionTitle::Caption(std::optional<Text> text) {
  if (text) CaptionWide(ToWindowsWide(*text, kCodePageGbk));
  return FromWindowsWide(caption_, kCodePageGbk);
}

std::wstring Ex_CaptionTitle::CaptionWide(std::optional<std::wstring_view> text) {
  if (text && *text != caption_) {
    caption_ = *text;
    Redraw();
  }
  return caption_;
}

Argb Ex_CaptionTitle::TextColor(std::optional<Argb> colour) {
  if (colour && *colour != textColour_) {
    textColour_ = *colour;
    Redraw();
  }
  return textColour_;
}

void Ex_CaptionTitle::Paint() {
  PaintContext context;
  if (!PaintBegin(this, context)) return;
  GpGraphics* graphics = context.graphics;
  GpFont* font = DefaultFont();
  if (graphics && font && !caption_.empty()) {
    const RectF area = context.rect;
    // Example: a 200 × 24 area gives an inset of (2, 2, 196, 20).
    const RectF inset(2, 2, area.Width - 4, area.Height - 4);
    // The line is centred on the height it measures.
    REAL lineHeight = 0;
    GdipGetFontHeight(font, graphics, &lineHeight);
    RectF box;
    // Measured in a box only one line high, so the measured height is that of a single line.
    MeasureText(graphics, caption_, font, format_.Handle(),
                RectF(inset.X, inset.Y, inset.Width, lineHeight), box);
    // Example: an inset height of 20 and a measured height of 17.4 give a height of 17 and a top
    // of 2 + 1.5 = 3.5, which is truncated to 3.
    const float height = std::round(box.Height);
    const float top = inset.Y + (inset.Height - height) / 2;
    const RectF textRect(std::trunc(inset.X), std::trunc(top), std::trunc(inset.Width), height);
    // Clipped to the inset so that neither the halo nor the line margins spill onto the 2-pixel
    // border.
    SetClipRect(graphics, inset);
    DrawText(graphics, WithLineMargins(textRect, font, format_.Handle()), caption_, font,
             ContrastingColour(HostWindow(), Bounds(), textColour_), format_.Handle(),
             kTextBlurredHalo);
    ResetClip(graphics);
  }
  PaintEnd(this, context);
}

LRESULT Ex_CaptionTitle::HandleMessage(UINT message, WPARAM, LPARAM) {
  switch (message) {
    case kMsgDestroying:
      caption_.clear();
      format_.Delete();
      break;
    case kMsgPaint:
      Paint();
      break;
    case kMsgSkinChanged:
      // Black or white follows the new skin.
      Paint();
      break;
    default:
      break;
  }
  // Every message returns -1, whether or not it was handled.
  return -1;
}
