#include "ui/framework/accessible_control.h"

#include "ui/framework/control.h"
#include "ui/framework/window.h"

AccessibleControl* AccessibleOf(Ex_Control* control) {
  return dynamic_cast<AccessibleControl*>(control);
}

void AnnounceAccessibleEvent(DWORD event, const Ex_Control* control, int item) {
  Ex_Window* window = control ? control->WindowObject() : nullptr;
  if (!window || !window->Handle()) return;
  // A control's objects are reached by its serial as the object identifier
  // (the window answers WM_GETOBJECT for it); its items are its children.
  const std::uint64_t serial = window->ControlSerial(control);
  if (serial == 0 || serial > 0x7FFFFFFF) return;
  NotifyWinEvent(event, window->Handle(), static_cast<LONG>(serial),
                 item > 0 ? item : CHILDID_SELF);
}

std::wstring WithoutMnemonic(std::wstring_view caption) {
  std::wstring plain;
  plain.reserve(caption.size());
  // "&x" is x, "&&" is one '&', a last '&' is nothing.
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == L'&' && ++i == caption.size()) break;
    plain += caption[i];
  }
  return plain;
}
