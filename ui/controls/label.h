#pragma once
// Static text: a caption over an optional gradient background and border,
// on one line or word-wrapped, aligned vertically, whose change may play as
// a transition. It takes no presses, so the window can be dragged by it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/text_types.h"
#include "ui/controls/text_style.h"
#include "ui/framework/accessible_control.h"
#include "ui/framework/control.h"
#include "ui/framework/drawing.h"

// What Create takes besides position, size and caption; every field has its
// default.
struct LabelOptions {
  std::optional<Argb> textColour;  // not given: black with alpha 210
  int gradientMode = 0;            // −1 none; a LinearGradientMode
  Argb gradientColour1 = 0;        // 0 is fully transparent
  Argb gradientColour2 = 0;
  bool wordWrap = false;
  bool autoContrast = false;
  // None of the three given: the shared default font.
  std::optional<Text> fontName;
  std::optional<float> fontSize;  // pixels
  std::optional<int> fontStyle;
  int alignment = 0;  // StringAlignment: 0 near, 1 centre, 2 far
  int trimming = 0;   // StringTrimming
  int textEffect = 0;
  Argb haloColour = 0;
  std::uint32_t borderStyle = 0;  // a border kind of DrawBorder
  // A status line: screen readers read its caption out as it changes.
  bool liveRegion = false;
  bool visible = true;
};

class Ex_Label : public Ex_Control, public AccessibleControl {
 public:
  static constexpr int kKind = 3;
  enum VerticalAlign : int { kTop = 0, kCentre = 1, kBottom = 2 };

  ~Ex_Label() override;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Measures the caption with the label's font and format.
  void Measure();
  Ex_Control* Create(HWND parent, int left, int top, int width, int height, const Text& caption,
                     const LabelOptions& options = {});
  Ex_Control* Create(Ex_Control* parent, int left, int top, int width, int height,
                     const Text& caption, const LabelOptions& options = {});
  // Without an effect an equal caption changes nothing; with one the caption
  // is always stored and the next paint plays that transition.
  Text Caption(std::optional<Text> text = std::nullopt, std::optional<int> effect = std::nullopt,
               int frames = 5, int interval = 60);
  std::wstring CaptionWide(std::optional<std::wstring_view> text = std::nullopt,
                           std::optional<int> effect = std::nullopt, int frames = 5,
                           int interval = 60);
  Argb TextColor(std::optional<Argb> colour = std::nullopt);
  Argb HaloColor(std::optional<Argb> colour = std::nullopt);
  Argb GradientColor1(std::optional<Argb> colour = std::nullopt);
  Argb GradientColor2(std::optional<Argb> colour = std::nullopt);
  int GradientMode(std::optional<int> mode = std::nullopt);
  Text FontName(std::optional<Text> name = std::nullopt);
  int FontStyle(std::optional<int> style = std::nullopt);
  int FontSize(std::optional<float> pixels = std::nullopt);
  int Trimming(std::optional<int> trimming = std::nullopt);
  int FormatFlags(std::optional<int> flags = std::nullopt);
  // Draws with `font` from now on; the label deletes it later only when
  // `owns`. The font already held is ignored.
  Gdiplus::GpFont* Font(std::optional<Gdiplus::GpFont*> font = std::nullopt, bool owns = false);
  Gdiplus::GpStringFormat* StringFormat(
      std::optional<Gdiplus::GpStringFormat*> format = std::nullopt, bool owns = false);
  int Alignment(std::optional<int> alignment = std::nullopt);
  int WordWrap(std::optional<int> wrap = std::nullopt);
  int VerticalAlignment(std::optional<int> alignment = std::nullopt);
  int TextEffect(std::optional<int> effect = std::nullopt);
  std::uint32_t BorderStyle(std::optional<std::uint32_t> style = std::nullopt);
  int AutoContrast(std::optional<int> on = std::nullopt);
  void ReleaseFont();
  void Paint();

  // Caption size from the last Measure, in whole pixels.
  int MeasuredWidth() const { return measuredWidth_; }
  int MeasuredHeight() const { return measuredHeight_; }

  // Accessibility (accessible_controls.cpp).
  long AccessibleRole() override;
  std::wstring AccessibleName() override;
  long AccessibleState() override;

 protected:
  // May move the caption's rectangle before it is drawn.
  virtual void AdjustTextRect(RectF& textRect);
  // Sees every message first; anything but −1 is returned at once.
  virtual LRESULT HandleClassMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Runs once the label exists and is measured.
  virtual void OnCreated();

 private:
  void StoreCreation(const Text& caption, const LabelOptions& options);
  void SetWrapFlags();
  float FontHeight() const;

  TextStyle style_;
  std::wstring caption_;
  Argb textColour_ = 0;
  int gradientMode_ = 0;
  Argb gradientColour1_ = 0;
  Argb gradientColour2_ = 0;
  int wordWrap_ = 0;
  int verticalAlignment_ = kCentre;
  int textEffect_ = 0;
  std::uint32_t borderStyle_ = 0;
  int autoContrast_ = 0;
  bool liveRegion_ = false;
  Argb haloColour_ = 0;
  int measuredWidth_ = 0;
  int measuredHeight_ = 0;
  int animateNextPaint_ = 0;
  int animationInterval_ = 0;
  int animationFrames_ = 0;
};
