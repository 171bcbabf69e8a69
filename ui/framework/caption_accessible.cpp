// What the drawn caption tells screen readers and automation.
#include "ui/framework/caption_button.h"
#include "ui/framework/caption_title.h"
#include "ui/framework/window.h"

namespace {

// Maps a caption flag to the name a screen reader speaks. The maximize button has two names,
// chosen by whether the window is maximized. Any flag not listed gets an empty name.
std::wstring CaptionButtonName(int flag, bool maximized) {
  switch (flag) {
    case kCaptionClose:
      return L"关闭";
    case kCaptionMaximize:
      return maximized ? L"还原" : L"最大化";
    case kCaptionMinimize:
      return L"最小化";
    case kCaptionMenu:
      return L"菜单";
    case kCaptionSkin:
      return L"换肤";
    case kCaptionFeedback:
      return L"反馈";
    case kCaptionSettings:
      return L"设置";
    default:
      return {};
  }
}

}  // namespace

long Ex_CaptionButton::AccessibleRole() {
  return ROLE_SYSTEM_PUSHBUTTON;
}

// Reads the host window's zoomed state on every request, so the name changes as the window
// maximizes and restores, just as the glyph Paint picks does.
std::wstring Ex_CaptionButton::AccessibleName() {
  return CaptionButtonName(flag_, IsZoomed(HostWindow()) != FALSE);
}

std::wstring Ex_CaptionButton::AccessibleDefaultAction() {
  return L"按下";
}

long Ex_CaptionTitle::AccessibleRole() {
  return ROLE_SYSTEM_TITLEBAR;
}

std::wstring Ex_CaptionTitle::AccessibleName() {
  return caption_;
}

// Read-only because the title takes no input.
long Ex_CaptionTitle::AccessibleState() {
  return STATE_SYSTEM_READONLY;
}
