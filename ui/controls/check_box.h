#pragma once
// A tick box with its caption to the right and no button face. A click
// toggles the checked state before the application's click handler runs.
#include <optional>

#include "ui/controls/text_control.h"

class Ex_CheckBox final : public Ex_TextControl {
 public:
  static constexpr int kKind = 10;

  ~Ex_CheckBox() override;

  // A changed value is stored and shown; only its lowest bit counts when a
  // click toggles it.
  int Checked(std::optional<int> checked = std::nullopt);

  // Accessibility (accessible_controls.cpp).
  long AccessibleRole() override;
  long AccessibleState() override;
  std::wstring AccessibleDefaultAction() override;

 protected:
  int PaintBackground(PaintContext& context, int state) override;
  int PaintContent(PaintContext& context, int state, RectF& textRect, RectF& iconRect) override;
  LRESULT HandleClassMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Tells assistive technology that the checked state changed.
  void AnnounceChecked();

  int checked_ = 0;
};
