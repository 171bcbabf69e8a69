#include "ui/framework/input_hold.h"

namespace {

// On a held window: the popup that holds it. Kept on the window itself, so
// a hold outlives neither the window nor the object attached to it.
constexpr wchar_t kHoldingPopupProperty[] = L"Ex_Wnd_HeldBy";

}  // namespace

bool IsInputMessage(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_SYSDEADCHAR) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

bool IsInputHeld(HWND window) {
  const auto popup = static_cast<HWND>(GetPropW(window, kHoldingPopupProperty));
  return popup && IsWindowVisible(popup);
}

HeldInput::HeldInput(HWND window, HWND popup) {
  if (!window || !IsWindow(window)) return;
  const HANDLE previous = GetPropW(window, kHoldingPopupProperty);
  if (!SetPropW(window, kHoldingPopupProperty, popup)) return;
  window_ = window;
  previous_ = previous;
}

HeldInput::~HeldInput() {
  if (!window_ || !IsWindow(window_)) return;
  if (previous_)
    SetPropW(window_, kHoldingPopupProperty, previous_);
  else
    RemovePropW(window_, kHoldingPopupProperty);
}
