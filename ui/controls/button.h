#pragma once
// The ordinary push button: the standard face, the dashed focus rectangle
// and the standard message handling of text controls. A click reaches the
// application through a handler bound to kMsgClick.
#include "ui/controls/text_control.h"

class Ex_Button final : public Ex_TextControl {
 public:
  ~Ex_Button() override;
};
