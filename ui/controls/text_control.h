#pragma once
// The common base of the clickable caption controls (push button, message-box
// button, check box): a caption with an optional mnemonic, font, string
// format, colour and halo, an optional icon beside the caption, and a button
// face painted in one of five visual states with short cross-fades between
// them. Each look is painted once and kept (FaceCache): a state it has shown
// before is a copy of pixels. Subclasses change its behaviour only through
// the hooks.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "net/text_types.h"
#include "ui/controls/face_cache.h"
#include "ui/controls/text_style.h"
#include "ui/framework/accessible_control.h"
#include "ui/framework/control.h"
#include "ui/framework/drawing.h"
#include "ui/framework/paint.h"

// What Create takes besides position, size and caption; every field has its
// default.
struct TextControlOptions {
  std::optional<Argb> textColour;  // not given: black with alpha 210
  // None of the three given: the shared default font.
  std::optional<Text> fontName;
  std::optional<float> fontSize;     // pixels
  std::optional<int> fontStyle;      // GDI+ FontStyle bits
  int textEffect = 0;                // 0 none, 3 blurred halo, 4 sharp halo
  Argb haloColour = 0;               // 0: picked from the text colour
  std::optional<bool> roundCorners;  // not given: the host window's corner style
  bool visible = true;
};

class Ex_TextControl : public Ex_Control, public AccessibleControl {
 public:
  static constexpr int kKind = 2;
  // The visual states of the face.
  enum State : int { kInactive = -1, kNormal = 0, kHot = 1, kPressed = 2, kFocused = 3 };
  // Arrangements of icon and caption.
  enum IconArrangement : int {
    kIconLeft = 0,
    kIconRight = 1,
    kIconAbove = 2,
    kIconCentred = 3,
    kIconAtLeftEdge = 4,
    kIconAtRightEdge = 5,
    kIconAtTop = 6,
  };

  ~Ex_TextControl() override;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  Ex_Control* Create(HWND parent, int left, int top, int width, int height, const Text& caption,
                     const TextControlOptions& options = {});
  Ex_Control* Create(Ex_Control* parent, int left, int top, int width, int height,
                     const Text& caption, const TextControlOptions& options = {});
  // The caption in GBK; a changed caption registers its mnemonic again and
  // repaints, an equal one changes nothing.
  Text Caption(std::optional<Text> text = std::nullopt);
  std::wstring CaptionWide(std::optional<std::wstring_view> text = std::nullopt);
  Argb TextColor(std::optional<Argb> colour = std::nullopt);
  int TextEffect(std::optional<int> effect = std::nullopt);
  Text FontName(std::optional<Text> name = std::nullopt);
  int FontStyle(std::optional<int> style = std::nullopt);
  float FontSize(std::optional<float> pixels = std::nullopt);
  // Draws with `font` from now on; the control deletes it later only when
  // `owns`. The font already held is ignored.
  Gdiplus::GpFont* Font(std::optional<Gdiplus::GpFont*> font = std::nullopt, bool owns = false);
  // Likewise for the string format. A font or format changed through its
  // handle shows after Redraw, which paints every state afresh.
  Gdiplus::GpStringFormat* StringFormat(
      std::optional<Gdiplus::GpStringFormat*> format = std::nullopt, bool owns = false);
  Argb HaloColor(std::optional<Argb> colour = std::nullopt);
  int RoundCorners(std::optional<int> round = std::nullopt);
  int AutoContrast(std::optional<int> on = std::nullopt);
  // An encoded image (any format GDI+ decodes) shown beside the caption;
  // empty for none.
  Bytes Icon(std::optional<std::span<const std::uint8_t>> image = std::nullopt);
  int IconLayout(std::optional<int> layout = std::nullopt);
  int IconOffsetX(std::optional<int> offset = std::nullopt);
  int IconOffsetY(std::optional<int> offset = std::nullopt);
  int IconGap(std::optional<int> gap = std::nullopt);
  void ReleaseFont();
  // Paints `state` (not given: the state last painted). Without `clear` the
  // paint goes over the bitmap's contents and is not pushed to the window.
  void Paint(std::optional<int> state = std::nullopt, bool clear = true);

  int VisualState() const { return visualState_; }

  // Accessibility (accessible_controls.cpp).
  long AccessibleRole() override;
  std::wstring AccessibleName() override;
  std::wstring AccessibleDefaultAction() override;

 protected:
  // Draws a face of the subclass's own and returns non-zero, or returns 0
  // for the standard face.
  virtual int PaintBackground(PaintContext& context, int state);
  // May move the caption and icon rectangles or draw more; non-zero
  // suppresses the standard focus rectangle.
  virtual int PaintContent(PaintContext& context, int state, RectF& textRect, RectF& iconRect);
  // Sees every message first; anything but −1 is returned at once and skips
  // the standard handling.
  virtual LRESULT HandleClassMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Whether a face painted now may be shown again for the same look. A
  // subclass whose face changes by itself answers false meanwhile; one whose
  // own look changes asks for a repaint (Redraw), which forgets the kept
  // faces.
  virtual bool KeepsFaces() const { return true; }

 private:
  void StoreCreation(Ex_Window* window, const Text& caption, const TextControlOptions& options);
  // Tells the host window the character after the caption's first '&'.
  void RegisterMnemonic();
  void PaintFace(Gdiplus::GpGraphics* graphics, const RectF& area, int state);
  Argb CaptionColour();
  FaceLook LookOf(int state, Argb captionColour);
  // A property that changes the look: the kept faces go, the control
  // repaints.
  void Restyle();
  template <typename T>
  T Restyled(T& field, const std::optional<T>& value);

  int visualState_ = kNormal;
  std::wstring caption_;
  TextStyle style_;
  int textEffect_ = 0;
  Argb textColour_ = 0;
  int roundCorners_ = 1;
  Argb haloColour_ = 0;
  int autoContrast_ = 0;
  Bytes icon_;
  GdiplusBitmap iconImage_;
  int iconLayout_ = kIconLeft;
  int iconOffsetX_ = 0;
  int iconOffsetY_ = 0;
  int iconGap_ = 0;
  FaceCache faces_;
};

// The character a caption's mnemonic stands for: the one after its first
// '&'; 0 when there is none or the '&' is last.
wchar_t MnemonicCharacter(std::wstring_view caption);
