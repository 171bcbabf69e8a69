#pragma once
// One button of a framework window's drawn caption: close, maximize/restore,
// minimize, or one the application reacts to through the window's click hook
// (menu, skin, feedback, settings). Its glyphs come from one strip, prepared
// once by framework start-up and kept until the process ends.
#include "ui/framework/accessible_control.h"
#include "ui/framework/control.h"

// Decodes the caption buttons' glyph strip; framework start-up runs it once.
void PrepareCaptionButtonSkin();
// The strip (729 × 20 pixels); null before start-up or when it did not decode.
Gdiplus::GpBitmap* CaptionButtonSkin();

class Ex_CaptionButton final : public Ex_Control, public AccessibleControl {
 public:
  static constexpr int kKind = 1;
  // States of the glyph: normal, hot (mouse over), pressed.
  enum State : int { kNormal = 0, kHot = 1, kPressed = 2 };

  ~Ex_CaptionButton() override;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Paints `state` when it differs from the state last painted, or always
  // with `force`; `frames` cross-fade frames of 60 ms (0: at once).
  void Paint(int state, bool force, int frames);
  // `flag` is the caption flag the button stands for (kCaptionClose, ...).
  Ex_Control* Create(HWND parent, int x, int y, int width, int height, int flag,
                     bool visible = true);
  int ButtonFlag() const { return flag_; }
  int PaintedState() const { return paintedState_; }

  // Size of the button standing for `flag`: 39 × 19 for close, else 28 × 19.
  static int WidthOf(int flag);
  static constexpr int kHeight = 19;
  // Left edge of the strip cell `flag` shows in `state`.
  static int CellOf(int flag, int state, bool maximized);

  // Accessibility (caption_accessible.cpp).
  long AccessibleRole() override;
  std::wstring AccessibleName() override;
  std::wstring AccessibleDefaultAction() override;

 private:
  void Click();

  int flag_ = 0;
  int paintedState_ = kNormal;
};
