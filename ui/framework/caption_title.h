#pragma once
// The drawn title of a framework window: the window text on one line,
// white with a blurred halo over a dark skin and black over a light one,
// cut with an ellipsis where the caption buttons begin. It takes no press,
// so the window can be dragged by it; a double click on it toggles maximize
// (the window's routing does that). The framework draws it with its own text
// drawing, so it needs nothing of the controls library.
#include <optional>
#include <string>
#include <string_view>

#include "net/text_types.h"
#include "ui/framework/accessible_control.h"
#include "ui/framework/control.h"
#include "ui/framework/drawing.h"
#include "ui/framework/string_format.h"

class Ex_CaptionTitle final : public Ex_Control, public AccessibleControl {
 public:
  // The kind of a label, which the title is to the application.
  static constexpr int kKind = 3;

  ~Ex_CaptionTitle() override;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  Ex_Control* Create(HWND parent, int left, int top, int width, int height, std::wstring_view text);
  // The title in GBK; a changed title repaints, an equal one changes nothing.
  Text Caption(std::optional<Text> text = std::nullopt);
  std::wstring CaptionWide(std::optional<std::wstring_view> text = std::nullopt);
  // The colour before auto contrast picks white or black; its alpha stays.
  Argb TextColor(std::optional<Argb> colour = std::nullopt);
  void Paint();

  // Accessibility (caption_accessible.cpp).
  long AccessibleRole() override;
  std::wstring AccessibleName() override;
  long AccessibleState() override;

 private:
  std::wstring caption_;
  Argb textColour_ = 0;
  Ex_StringFormat format_;
};
