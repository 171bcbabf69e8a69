/*
 * A caption control that keeps its text as wide characters converted from GBK, measures it with
 * GDI+, and paints background, border, caption and focus frame. Create stores the options into
 * fields and the string format, then hands over to Ex_Control::Create. The created message
 * measures, and each resize measures again. Setters share one pattern: act only on a given value,
 * remeasure when the layout can change, redraw, and return the current value. The destroying
 * message drops the caption and releases font and format.
 */
#include "ui/controls/label.h"

#include <cmath>

#include "net/code_page.h"
#include "net/colour.h"
#include "ui/framework/paint.h"
#include "ui/framework/text_drawing.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// A wrapped caption may use as many lines as it needs, measured with its
// trailing spaces, and its glyphs are not cut at the layout rectangle.
constexpr int kWrapFlags = StringFormatFlagsNoFontFallback |
                           StringFormatFlagsMeasureTrailingSpaces | StringFormatFlagsNoClip |
                           StringFormatFlagsLineLimit;

// A value that differs from the field is stored and triggers a redraw. An absent or equal value
// changes nothing. The field is returned either way. No remeasure happens, so this helper only
// suits properties that leave the text's size alone.
template <typename T>
T Property(Ex_Control& control, T& field, const std::optional<T>& value) {
  if (value && *value != field) {
    field = *value;
    control.Redraw();
  }
  return field;
}

}  // namespace

Ex_Label::~Ex_Label() {
  Destroy();
}

void Ex_Label::StoreCreation(const Text& caption, const LabelOptions& options) {
  // The caption is converted from GBK once here; everything after works on the wide form.
  caption_ = ToWindowsWide(caption, kCodePageGbk);
  textColour_ = options.textColour.value_or(ColourToArgb(0x000000, 210));
  gradientMode_ = options.gradientMode;
  gradientColour1_ = options.gradientColour1;
  gradientColour2_ = options.gradientColour2;
  wordWrap_ = options.wordWrap ? 1 : 0;
  autoContrast_ = options.autoContrast ? 1 : 0;
  style_.ChooseFont(options.fontName, options.fontSize, options.fontStyle);
  // Vertical alignment always starts centred, whatever the options hold.
  verticalAlignment_ = kCentre;
  textEffect_ = options.textEffect;
  haloColour_ = options.haloColour;
  borderStyle_ = options.borderStyle;
  liveRegion_ = options.liveRegion;
  // The format is first made non-wrapping, then switched to kWrapFlags when wrapping. A wrapping
  // label thus starts with the same flags WordWrap would set.
  style_.CreateFormat(StringFormatFlagsNoWrap, options.alignment, options.trimming,
                      HotkeyPrefixNone);
  if (wordWrap_) SetWrapFlags();
}

Ex_Control* Ex_Label::Create(HWND parent, int left, int top, int width, int height,
                             const Text& caption, const LabelOptions& options) {
  // A second Create on a made control returns it unchanged, without storing the new caption or
  // options.
  if (Handle()) return Handle();
  StoreCreation(caption, options);
  return Ex_Control::Create(parent, MakeRect(left, top, width, height), kKind, options.visible,
                            false);
}

Ex_Control* Ex_Label::Create(Ex_Control* parent, int left, int top, int width, int height,
                             const Text& caption, const LabelOptions& options) {
  if (Handle()) return Handle();
  StoreCreation(caption, options);
  return Ex_Control::Create(parent, MakeRect(left, top, width, height), kKind, options.visible,
                            false);
}

void Ex_Label::SetWrapFlags() {
  // Replaces every format flag, so flags set through FormatFlags are lost whenever this runs.
  GdipSetStringFormatFlags(style_.Format(), wordWrap_ ? kWrapFlags : StringFormatFlagsNoWrap);
}

float Ex_Label::FontHeight() const {
  REAL height = 0;
  // Zero when there is no font or GDI+ fails; Measure and Paint then work with that height.
  if (!style_.Font() || GdipGetFontHeight(style_.Font(), Graphics(), &height) != Ok) return 0;
  return height;
}

void Ex_Label::Measure() {
  // Zeroed first, so an empty caption, missing graphics or a failed measure leaves 0 × 0.
  measuredWidth_ = measuredHeight_ = 0;
  GpGraphics* graphics = Graphics();
  if (!graphics || caption_.empty()) return;
  RectF layout(0, 0, 0, 0);
  // Unwrapped, the layout is the control's bounds cut to one font line. Wrapped, it stays 0 × 0,
  // which GDI+ treats as unbounded, so the box is the caption's natural size.
  if (!wordWrap_) {
    const RectF bounds = Bounds();
    layout = RectF(bounds.X, bounds.Y, bounds.Width, FontHeight());
  }
  RectF box(0, 0, 0, 0);
  if (GdipMeasureString(graphics, caption_.c_str(), static_cast<INT>(caption_.size()),
                        style_.Font(), &layout, style_.Format(), &box, nullptr, nullptr) != Ok)
    return;
  // Rounded to whole pixels; Paint centres the unwrapped line with this height.
  measuredWidth_ = static_cast<int>(std::lround(box.Width));
  measuredHeight_ = static_cast<int>(std::lround(box.Height));
}

Text Ex_Label::Caption(std::optional<Text> text, std::optional<int> effect, int frames,
                       int interval) {
  // Setting goes through CaptionWide. The result is the stored caption converted back to GBK,
  // whether or not a text was given.
  if (text) CaptionWide(ToWindowsWide(*text, kCodePageGbk), effect, frames, interval);
  return FromWindowsWide(caption_, kCodePageGbk);
}

std::wstring Ex_Label::CaptionWide(std::optional<std::wstring_view> text, std::optional<int> effect,
                                   int frames, int interval) {
  if (!text) return caption_;
  // Without an effect, an unchanged caption returns early with no measure, redraw or announcement.
  // With an effect, the caption is always stored and the transition armed, even for the same text.
  if (!effect) {
    if (*text == caption_) return caption_;
    caption_ = *text;
  } else {
    caption_ = *text;
    // Read by the next Paint and cleared by kMsgTransitionFinished.
    animateNextPaint_ = 1;
    TransitionEffect(*effect);
    animationFrames_ = frames;
    animationInterval_ = interval;
  }
  Measure();
  Redraw();
  AnnounceAccessibleEvent(EVENT_OBJECT_NAMECHANGE, this);
  // A status line is read out as it changes; other captions only when asked.
  if (liveRegion_) AnnounceAccessibleEvent(kLiveRegionChangedEvent, this);
  return caption_;
}

Argb Ex_Label::TextColor(std::optional<Argb> colour) {
  return Property(*this, textColour_, colour);
}

Argb Ex_Label::HaloColor(std::optional<Argb> colour) {
  return Property(*this, haloColour_, colour);
}

Argb Ex_Label::GradientColor1(std::optional<Argb> colour) {
  return Property(*this, gradientColour1_, colour);
}

Argb Ex_Label::GradientColor2(std::optional<Argb> colour) {
  return Property(*this, gradientColour2_, colour);
}

int Ex_Label::GradientMode(std::optional<int> mode) {
  return Property(*this, gradientMode_, mode);
}

Text Ex_Label::FontName(std::optional<Text> name) {
  // Remeasures and redraws only when ChangeFont reports true.
  if (name && style_.ChangeFont(*name, std::nullopt, std::nullopt)) {
    Measure();
    Redraw();
  }
  return style_.FontName();
}

int Ex_Label::FontStyle(std::optional<int> style) {
  if (style && style_.ChangeFont(std::nullopt, std::nullopt, *style)) {
    Measure();
    Redraw();
  }
  return style_.FontStyle();
}

int Ex_Label::FontSize(std::optional<float> pixels) {
  if (pixels && style_.ChangeFont(std::nullopt, *pixels, std::nullopt)) {
    Measure();
    Redraw();
  }
  // The float size is truncated: 12.5 returns 12.
  return static_cast<int>(style_.FontSize());
}

int Ex_Label::Trimming(std::optional<int> trimming) {
  if (trimming) {
    // Applied without comparing, so even the same trimming remeasures and redraws.
    GdipSetStringFormatTrimming(style_.Format(), static_cast<StringTrimming>(*trimming));
    Measure();
    Redraw();
  }
  StringTrimming current = StringTrimmingNone;
  GdipGetStringFormatTrimming(style_.Format(), &current);
  return current;
}

int Ex_Label::FormatFlags(std::optional<int> flags) {
  if (flags) {
    // Replaces all flags, wrap flags included, while wordWrap_ keeps its value.
    GdipSetStringFormatFlags(style_.Format(), *flags);
    Measure();
    Redraw();
  }
  INT current = 0;
  GdipGetStringFormatFlags(style_.Format(), &current);
  return current;
}

GpFont* Ex_Label::Font(std::optional<GpFont*> font, bool owns) {
  if (font && style_.SetFont(*font, owns)) {
    Measure();
    Redraw();
  }
  return style_.Font();
}

GpStringFormat* Ex_Label::StringFormat(std::optional<GpStringFormat*> format, bool owns) {
  if (format && style_.SetFormat(*format, owns)) {
    Measure();
    Redraw();
  }
  return style_.Format();
}

int Ex_Label::Alignment(std::optional<int> alignment) {
  if (alignment) {
    // Only redraws; no remeasure, unlike trimming and flags.
    GdipSetStringFormatAlign(style_.Format(), static_cast<StringAlignment>(*alignment));
    Redraw();
  }
  StringAlignment current = StringAlignmentNear;
  GdipGetStringFormatAlign(style_.Format(), &current);
  return current;
}

int Ex_Label::WordWrap(std::optional<int> wrap) {
  // Compared as booleans: changing 1 to 2 does nothing, and any non-zero value is stored as 1.
  if (wrap && (*wrap != 0) != (wordWrap_ != 0)) {
    wordWrap_ = *wrap ? 1 : 0;
    SetWrapFlags();
    Measure();
    Redraw();
  }
  return wordWrap_;
}

int Ex_Label::VerticalAlignment(std::optional<int> alignment) {
  return Property(*this, verticalAlignment_, alignment);
}

int Ex_Label::TextEffect(std::optional<int> effect) {
  return Property(*this, textEffect_, effect);
}

std::uint32_t Ex_Label::BorderStyle(std::optional<std::uint32_t> style) {
  return Property(*this, borderStyle_, style);
}

int Ex_Label::AutoContrast(std::optional<int> on) {
  return Property(*this, autoContrast_, on);
}

void Ex_Label::ReleaseFont() {
  style_.ReleaseFont();
}

void Ex_Label::Paint() {
  // An armed transition gets the frames and interval stored by CaptionWide before painting begins.
  if (animateNextPaint_) TransitionFrames(animationFrames_, animationInterval_);
  PaintContext context;
  if (!PaintBegin(this, context)) return;
  GpGraphics* graphics = context.graphics;
  // Without graphics the paint is still ended, so every successful PaintBegin gets its PaintEnd.
  if (!graphics) {
    PaintEnd(this, context);
    return;
  }
  const RectF area = context.rect;
  // The background goes first so that it does not cover the border.
  if (gradientMode_ != -1)
    FillGradientRect(graphics, area, gradientColour1_, gradientColour2_, gradientMode_);
  if (borderStyle_ != kBorderNone) DrawBorder(graphics, area, borderStyle_);
  if (!caption_.empty()) {
    // The caption is drawn and clipped 2 pixels inside each edge. A 100 × 30 area gives a 96 × 26
    // inset at (2, 2).
    const RectF inset(2, 2, area.Width - 4, area.Height - 4);
    SetClipRect(graphics, inset);
    const Argb colour =
        autoContrast_ ? ContrastingColour(HostWindow(), Bounds(), textColour_) : textColour_;
    RectF textRect = inset;
    if (wordWrap_) {
      // A wrapped caption gets the area height plus one font line plus 3. With
      // StringFormatFlagsLineLimit, a partly visible last line is then still laid out, and the
      // clip cuts it at the inset.
      textRect.Height = area.Height + FontHeight() + 3;
    } else {
      const float height = static_cast<float>(measuredHeight_);
      // Centred by default: with an inset height of 26 and a measured height of 16, the top is 2 +
      // 5 = 7. kTop gives 4, and kBottom gives 2 + 26 − 16 − 2 = 10.
      float top = inset.Y + (inset.Height - height) / 2;
      if (verticalAlignment_ == kTop) top = inset.Y + 2;
      if (verticalAlignment_ == kBottom) top = inset.Y + inset.Height - height - 2;
      textRect = RectF(std::trunc(inset.X), std::trunc(top), std::trunc(inset.Width), height);
    }
    // Empty here; it is the one point where the text rectangle can be moved before drawing.
    AdjustTextRect(textRect);
    DrawText(graphics, WithLineMargins(textRect, style_.Font(), style_.Format()), caption_,
             style_.Font(), colour, style_.Format(), textEffect_, haloColour_);
    // The clip is reset before the focus frame, so the dashed border covers the whole area.
    ResetClip(graphics);
    // This sits inside the caption branch, so a label without a caption never shows the focus
    // frame.
    if (WindowObject() && WindowObject()->Focus() == this)
      DrawBorder(graphics, area, kBorderDashed);
  }
  PaintEnd(this, context);
}

void Ex_Label::AdjustTextRect(RectF&) {}

// -1 is what HandleMessage reads as unhandled, so the label's own handling runs.
LRESULT Ex_Label::HandleClassMessage(UINT, WPARAM, LPARAM) {
  return -1;
}

void Ex_Label::OnCreated() {}

LRESULT Ex_Label::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The class handler gets first say; any result other than -1 ends handling here.
  const LRESULT own = HandleClassMessage(message, wParam, lParam);
  if (own != -1) return own;
  switch (message) {
    case kMsgCreated:
      // Measures once the control exists, before the OnCreated hook.
      Measure();
      OnCreated();
      break;
    case kMsgDestroying:
      caption_.clear();
      haloColour_ = 0;
      ReleaseFont();
      style_.ReleaseFormat();
      break;
    case kMsgPaint:
      Paint();
      break;
    case kMsgFocusGained:
    case kMsgFocusLost:
      // Repaints on focus change only when focusable, so the dashed frame appears and goes.
      if (Focusable()) Paint();
      break;
    case kMsgResized:
      // Resizing remeasures because the unwrapped layout takes the control's width.
      Measure();
      break;
    case kMsgSkinChanged:
      // Only auto-contrast depends on the skin, through the colour chosen against the host window.
      if (autoContrast_) Paint();
      break;
    case kMsgTransitionFinished:
      // Disarms the transition and clears its frames and interval, so later paints are plain.
      animateNextPaint_ = animationInterval_ = animationFrames_ = 0;
      TransitionFrames(0, 0);
      break;
    default:
      break;
  }
  // Always -1, even for the messages handled above.
  return -1;
}
