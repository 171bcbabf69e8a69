#include "ui/framework/input_hold.h"

namespace {

// On a held window: how many holds it has. Kept on the window itself, so a
// hold outlives neither the window nor the object attached to it.
constexpr wchar_t kInputHoldsProperty[] = L"Ex_Wnd_InputHolds";

UINT_PTR Holds(HWND window) {
  return reinterpret_cast<UINT_PTR>(GetPropW(window, kInputHoldsProperty));
}

}  // namespace

bool IsInputMessage(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_SYSDEADCHAR) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

bool IsInputHeld(HWND window) {
  return window && Holds(window) != 0;
}

HeldInput::HeldInput(HWND window) {
  if (!window || !IsWindow(window) ||
      !SetPropW(window, kInputHoldsProperty, reinterpret_cast<HANDLE>(Holds(window) + 1)))
    return;
  window_ = window;
}

HeldInput::~HeldInput() {
  if (!window_ || !IsWindow(window_)) return;
  const UINT_PTR holds = Holds(window_);
  if (holds > 1)
    SetPropW(window_, kInputHoldsProperty, reinterpret_cast<HANDLE>(holds - 1));
  else
    RemovePropW(window_, kInputHoldsProperty);
}
