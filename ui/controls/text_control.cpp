/*
 * Implements the caption control shared by the clickable subclasses. Creation and the property
 * setters store their values; any setter whose value actually changes goes through Restyle, which
 * drops the kept faces and repaints. Paint fixes a visual state. If a face was kept for the same
 * look, it copies those pixels; otherwise it draws the face, the icon and the caption, then the
 * focus rectangle, and keeps the result. HandleMessage lets the subclass hook answer first, then
 * turns mouse and focus messages into states, with short fades on hover, leave and focus loss.
 */
#include "ui/controls/text_control.h"

#include <array>

#include "net/code_page.h"
#include "net/colour.h"
#include "ui/framework/framework.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/images.h"
#include "ui/framework/text_drawing.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Period of the cross-fade between two visual states; hover, leave and focus
// loss fade over this many frames.
constexpr int kTransitionInterval = 60;
// Handed to TransitionFrames before the normal or hot paint on focus loss, mouse leave and mouse
// entry; kMsgTransitionFinished sets the frames back to 0.
constexpr int kStateFadeFrames = 4;

// The face of one visual state: fill, gradient top and bottom (in the
// window's theme colour), outer and inner border, bottom line.
struct FaceColours {
  Argb fill, gradientTop, gradientBottom, outerBorder, innerBorder, bottomLine;
};

// Builds the colours of one state from a row of alphas. For example, kHot (1) takes row 2: fill
// 0xECECEC at alpha 204, gradient from the theme colour at alpha 21 down to alpha 153. The
// inactive row gives the bottom line alpha 0, so it does not show.
FaceColours FaceOf(int state, COLORREF theme) {
  struct Alphas {
    int fill, top, bottom, outer, inner, line;
  };
  // Indexed by state + 1: inactive, normal, hot, pressed, focused.
  constexpr std::array<Alphas, 5> kAlphas = {{
      {51, 51, 51, 35, 30, 0},
      {204, 0, 102, 80, 51, 25},
      {204, 21, 153, 70, 51, 30},
      {204, 153, 21, 70, 51, 10},
      {204, 51, 153, 80, 61, 25},
  }};
  // The state must be in kInactive..kFocused; Paint checks this before anything reaches here.
  const Alphas& a = kAlphas[static_cast<size_t>(state + 1)];
  // Only the inactive face is filled white; every other state uses light grey.
  const COLORREF fill = state == Ex_TextControl::kInactive ? 0xFFFFFF : 0xECECEC;
  return FaceColours{ColourToArgb(fill, a.fill),      ColourToArgb(theme, a.top),
                     ColourToArgb(theme, a.bottom),   ColourToArgb(0x000000, a.outer),
                     ColourToArgb(0xFFFFFF, a.inner), ColourToArgb(0x000000, a.line)};
}

}  // namespace

// For example, "Save && &Quit" skips the "&&" pair and returns 'Q', while "A&&B" returns 0.
wchar_t MnemonicCharacter(std::wstring_view caption) {
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    // A trailing '&' yields 0 instead of reading past the end.
    if (i + 1 >= caption.size()) return 0;
    // "&&" is drawn as a plain '&' and marks nothing.
    if (caption[i + 1] == L'&') {
      ++i;
      continue;
    }
    return caption[i + 1];
  }
  return 0;
}

Ex_TextControl::~Ex_TextControl() {
  Destroy();
}

// The kept faces are forgotten first, so the redraw paints afresh instead of copying a face drawn
// with the old look.
void Ex_TextControl::Restyle() {
  faces_.Forget();
  Redraw();
}

// Stores and repaints only when a value is given and differs from the field; the field is returned
// either way, so a call without a value is a plain getter.
template <typename T>
T Ex_TextControl::Restyled(T& field, const std::optional<T>& value) {
  if (value && *value != field) {
    field = *value;
    Restyle();
  }
  return field;
}

void Ex_TextControl::StoreCreation(Ex_Window* window, const Text& caption,
                                   const TextControlOptions& options) {
  // The caption arrives in the GBK code page and is held as UTF-16.
  caption_ = ToWindowsWide(caption, kCodePageGbk);
  textColour_ = options.textColour.value_or(ColourToArgb(0x000000, 210));
  style_.ChooseFont(options.fontName, options.fontSize, options.fontStyle);
  textEffect_ = options.textEffect;
  haloColour_ = options.haloColour;
  // A given roundCorners wins. Otherwise corners are round when there is no host window or its
  // corner style is non-zero; the result is stored as 1 or 0.
  roundCorners_ = options.roundCorners.value_or(!window || window->CornerStyle() != 0) ? 1 : 0;
  // With the hotkey prefix shown, the '&' of a mnemonic is drawn as an underline under the next
  // character.
  style_.CreateFormat(StringFormatFlagsNoWrap, StringAlignmentNear, StringTrimmingNone,
                      HotkeyPrefixShow);
}

// An existing control is returned unchanged and its options are not applied again; the mnemonic is
// registered later, on kMsgCreated.
Ex_Control* Ex_TextControl::Create(HWND parent, int left, int top, int width, int height,
                                   const Text& caption, const TextControlOptions& options) {
  if (Handle()) return Handle();
  StoreCreation(Ex_Window::FromHandle(parent), caption, options);
  return Ex_Control::Create(parent, MakeRect(left, top, width, height), kKind, options.visible,
                            true, DefaultCursor(), kTransitionInterval, 0, kCrossFade);
}

Ex_Control* Ex_TextControl::Create(Ex_Control* parent, int left, int top, int width, int height,
                                   const Text& caption, const TextControlOptions& options) {
  if (Handle()) return Handle();
  // A null parent means no window to take the corner style from.
  StoreCreation(parent ? parent->WindowObject() : nullptr, caption, options);
  return Ex_Control::Create(parent, MakeRect(left, top, width, height), kKind, options.visible,
                            true, DefaultCursor(), kTransitionInterval, 0, kCrossFade);
}

Text Ex_TextControl::Caption(std::optional<Text> text) {
  // The GBK text goes through CaptionWide, so an equal caption still changes nothing.
  if (text) CaptionWide(ToWindowsWide(*text, kCodePageGbk));
  return FromWindowsWide(caption_, kCodePageGbk);
}

std::wstring Ex_TextControl::CaptionWide(std::optional<std::wstring_view> text) {
  if (text && *text != caption_) {
    caption_ = *text;
    RegisterMnemonic();
    Restyle();
  }
  return caption_;
}

void Ex_TextControl::RegisterMnemonic() {
  // Without a host window nothing is sent; kMsgCreated registers the mnemonic once the control
  // exists. The character sent is 0 when the caption has none.
  if (!HostWindow()) return;
  SendMessageW(HostWindow(), kMsgSetMnemonic, ControlParam(this),
               static_cast<LPARAM>(MnemonicCharacter(caption_)));
}

Argb Ex_TextControl::TextColor(std::optional<Argb> colour) {
  return Restyled(textColour_, colour);
}

int Ex_TextControl::TextEffect(std::optional<int> effect) {
  return Restyled(textEffect_, effect);
}

Text Ex_TextControl::FontName(std::optional<Text> name) {
  // ChangeFont builds a new font with only the name replaced. If it fails, the current font stays
  // and nothing repaints.
  if (name && style_.ChangeFont(*name, std::nullopt, std::nullopt)) Restyle();
  return style_.FontName();
}

int Ex_TextControl::FontStyle(std::optional<int> style) {
  if (style && style_.ChangeFont(std::nullopt, std::nullopt, *style)) Restyle();
  return style_.FontStyle();
}

float Ex_TextControl::FontSize(std::optional<float> pixels) {
  if (pixels && style_.ChangeFont(std::nullopt, *pixels, std::nullopt)) Restyle();
  return style_.FontSize();
}

GpFont* Ex_TextControl::Font(std::optional<GpFont*> font, bool owns) {
  // SetFont answers false for the handle already held, so setting it again does not repaint.
  if (font && style_.SetFont(*font, owns)) Restyle();
  return style_.Font();
}

GpStringFormat* Ex_TextControl::StringFormat(std::optional<GpStringFormat*> format, bool owns) {
  if (format && style_.SetFormat(*format, owns)) Restyle();
  return style_.Format();
}

Argb Ex_TextControl::HaloColor(std::optional<Argb> colour) {
  return Restyled(haloColour_, colour);
}

int Ex_TextControl::RoundCorners(std::optional<int> round) {
  return Restyled(roundCorners_, round);
}

int Ex_TextControl::AutoContrast(std::optional<int> on) {
  return Restyled(autoContrast_, on);
}

Bytes Ex_TextControl::Icon(std::optional<std::span<const std::uint8_t>> image) {
  // Even bytes equal to the current icon are decoded again and restyle the control.
  if (image) {
    icon_.assign(image->begin(), image->end());
    iconImage_ = LoadBitmapFromBytes(icon_, false);
    Restyle();
  }
  return icon_;
}

int Ex_TextControl::IconLayout(std::optional<int> layout) {
  return Restyled(iconLayout_, layout);
}

int Ex_TextControl::IconOffsetX(std::optional<int> offset) {
  return Restyled(iconOffsetX_, offset);
}

int Ex_TextControl::IconOffsetY(std::optional<int> offset) {
  return Restyled(iconOffsetY_, offset);
}

int Ex_TextControl::IconGap(std::optional<int> gap) {
  return Restyled(iconGap_, gap);
}

void Ex_TextControl::ReleaseFont() {
  // The kept faces are dropped together with the font they were drawn with.
  faces_.Forget();
  style_.ReleaseFont();
}

Argb Ex_TextControl::CaptionColour() {
  // With auto-contrast on, the caption colour is derived by ContrastingColour from the host window
  // and the control's bounds; otherwise it is the stored text colour.
  return autoContrast_ ? ContrastingColour(HostWindow(), Bounds(), textColour_) : textColour_;
}

// The key under which faces are kept: state, focus, bitmap size, theme colour and caption colour.
// A paint whose look equals a kept one reuses its pixels, so a resize changes the key.
FaceLook Ex_TextControl::LookOf(int state, Argb captionColour) {
  Ex_Window* window = WindowObject();
  return FaceLook{state,
                  window && window->Focus() == this,
                  ImageWidth(Bitmap()),
                  ImageHeight(Bitmap()),
                  window ? window->ThemeColour() : 0,
                  captionColour};
}

void Ex_TextControl::PaintFace(GpGraphics* graphics, const RectF& area, int state) {
  const COLORREF theme = WindowObject() ? WindowObject()->ThemeColour() : 0xFFFFFF;
  const FaceColours face = FaceOf(state, theme);
  // One row is left off the bottom for the bottom line drawn at area.Height - 1.
  RectF r(area.X, area.Y, area.Width, area.Height - 1);
  // Clipping to a rounded path keeps the fill and gradient inside the corners; the clip is reset
  // before the borders so they are not cut off.
  if (roundCorners_) {
    GdiplusPath clip = RoundRectPath(area, 4);
    if (clip) SetClipPath(graphics, clip.get());
  }
  FillRoundRect(graphics, r, 3, face.fill);
  FillGradientRect(graphics, r, face.gradientTop, face.gradientBottom, LinearGradientModeVertical);
  if (roundCorners_) {
    ResetClip(graphics);
    DrawRoundRect(graphics, r, 3, face.outerBorder);
    // The inner border sits one pixel inside the outer on every side.
    OffsetRect(1, 1, -2, -2, r);
    DrawRoundRect(graphics, r, 3, face.innerBorder);
  } else {
    DrawBorder(graphics, r, kBorderSingle, face.outerBorder);
    OffsetRect(1, 1, -2, -2, r);
    DrawBorder(graphics, r, kBorderSingle, face.innerBorder);
  }
  DrawLine(graphics, face.bottomLine, 1, area.Height - 1, area.Width - 2, area.Height - 1);
}

void Ex_TextControl::Paint(std::optional<int> state, bool clear) {
  const int s = state.value_or(visualState_);
  // An out-of-range state paints nothing and leaves visualState_ as it was.
  if (s < kInactive || s > kFocused) return;
  visualState_ = s;
  PaintContext context;
  if (!PaintBegin(this, context, std::nullopt, clear)) return;
  GpGraphics* graphics = context.graphics;
  // Painting that has begun is ended even without a graphics object.
  if (!graphics) {
    PaintEnd(this, context);
    return;
  }
  const Argb captionColour = CaptionColour();
  // Only a paint on a cleared bitmap makes a whole face.
  const bool keep = clear && KeepsFaces();
  const FaceLook look = LookOf(s, captionColour);
  // When a face for this look was kept, it is copied into the bitmap and painting stops there.
  if (keep && faces_.Show(look, context.bitmap)) {
    PaintEnd(this, context);
    return;
  }
  const RectF area = context.rect;
  // Only when the subclass's PaintBackground returns 0 is the standard face drawn.
  if (PaintBackground(context, s) == 0) PaintFace(graphics, area, s);

  RectF inner = area;
  OffsetRect(1, 1, -2, -2, inner);
  // Clipping one pixel inside keeps the icon and caption off the border.
  SetClipRect(graphics, inner);
  RectF measured;
  // An empty caption leaves the measured size at zero, so the layout places the icon alone.
  if (!caption_.empty())
    MeasureTextRange(graphics, caption_, style_.Font(), style_.Format(), 0,
                     static_cast<int>(caption_.size()), inner, measured);
  RectF textRect, iconRect;
  IconTextLayout(iconImage_.get(), iconLayout_, area, SizeF(measured.Width, measured.Height),
                 iconOffsetX_, iconOffsetY_, iconGap_, textRect, iconRect);
  // The pressed state shifts caption and icon one pixel down and right.
  if (s == kPressed) {
    OffsetRect(1, 1, 0, 0, textRect);
    OffsetRect(1, 1, 0, 0, iconRect);
  }
  // PaintContent may still move both rectangles before they are drawn.
  const int ownFocus = PaintContent(context, s, textRect, iconRect);
  if (iconImage_) DrawImageNatural(graphics, iconImage_.get(), iconRect, false);
  if (!caption_.empty())
    DrawText(graphics, WithLineMargins(textRect, style_.Font(), style_.Format()), caption_,
             style_.Font(), captionColour, style_.Format(), textEffect_, haloColour_);
  ResetClip(graphics);
  // The dashed rectangle is drawn 2 pixels in, and only when the control has focus and the
  // subclass did not draw its own.
  if (!ownFocus && look.focused)
    DrawBorder(graphics, RectF(2, 2, area.Width - 4, area.Height - 5), kBorderDashed);
  if (keep) {
    // The flush makes sure every drawing call has reached the bitmap before its pixels are kept.
    GdipFlush(graphics, FlushIntentionSync);
    faces_.Keep(look, context.bitmap);
  }
  PaintEnd(this, context);
}

int Ex_TextControl::PaintBackground(PaintContext&, int) {
  return 0;
}

int Ex_TextControl::PaintContent(PaintContext&, int, RectF&, RectF&) {
  return 0;
}

LRESULT Ex_TextControl::HandleClassMessage(UINT, WPARAM, LPARAM) {
  // Returning -1 lets the standard handling below run.
  return -1;
}

LRESULT Ex_TextControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // A subclass's answer other than -1 returns at once, skipping everything below.
  const LRESULT own = HandleClassMessage(message, wParam, lParam);
  if (own != -1) return own;
  switch (message) {
    case kMsgCreated:
      RegisterMnemonic();
      break;
    case kMsgDestroying:
      // Both the format and the font go when the control is destroyed; ReleaseFont also drops the
      // kept faces.
      style_.ReleaseFormat();
      ReleaseFont();
      break;
    case kMsgPaint:
      // A repaint asked for from outside follows a change of the look that
      // the kept faces cannot know of (a subclass's own state, the size).
      faces_.Forget();
      Paint();
      break;
    case WM_LBUTTONDOWN:
      // Presses and releases change the face only for a focusable control.
      if (Focusable()) Paint(kPressed);
      break;
    case WM_LBUTTONUP:
      if (Focusable()) Paint(kHot);
      break;
    case kMsgFocusGained:
      Paint(kFocused);
      break;
    case kMsgFocusLost:
    case kMsgMouseLeft:
      TransitionFrames(kStateFadeFrames);
      Paint(kNormal);
      break;
    case kMsgMouseEntered:
      TransitionFrames(kStateFadeFrames);
      Paint(kHot);
      break;
    case kMsgSkinChanged:
      faces_.Forget();
      // The kept faces are always dropped, but the repaint happens only when Kind() is this
      // class's own kind.
      if (Kind() == kKind) Paint();
      break;
    case kMsgTransitionFinished:
      // The fade frames go back to 0 for the paints that follow.
      TransitionFrames(0);
      break;
    default:
      break;
  }
  return -1;
}
