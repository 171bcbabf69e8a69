// The window's side of accessibility: WM_GETOBJECT and the default actions
// asked for by assistive technology.
#include "ui/framework/window.h"

#include "ui/framework/accessible_control.h"
#include "ui/framework/accessible_object.h"

namespace {

Ex_Control* FindBySerial(const Ex_Window& window, Ex_Control* first, std::uint64_t serial) {
  for (Ex_Control* c = first; c; c = c->NextSibling()) {
    if (window.ControlSerial(c) == serial) return c;
    if (Ex_Control* found = FindBySerial(window, c->FirstChild(), serial)) return found;
  }
  return nullptr;
}

}  // namespace

Ex_Control* Ex_Window::ControlBySerial(std::uint64_t serial) const {
  return serial ? FindBySerial(*this, firstControl_, serial) : nullptr;
}

LRESULT Ex_Window::OnGetObject(WPARAM wParam, LPARAM lParam) {
  // The identifier travels as a 32-bit value in the low half.
  const LONG identifier = static_cast<LONG>(static_cast<DWORD>(lParam));
  Ex_Control* control = nullptr;
  if (identifier > 0) {
    // A control's own identifier is its serial (AnnounceAccessibleEvent).
    control = ControlBySerial(static_cast<std::uint64_t>(identifier));
    if (!control) return 0;
  } else if (identifier != OBJID_CLIENT) {
    return 0;
  }
  IAccessible* object = MakeAccessibleObject(hwnd_, control, ControlSerial(control));
  if (!object) return 0;
  const LRESULT result = LresultFromObject(kAccessibleInterfaceId, wParam, object);
  object->Release();
  // A failure comes back as a negative HRESULT.
  return result > 0 ? result : 0;
}

void Ex_Window::ClickControl(Ex_Control* control) {
  if (!IsLiveControl(control)) return;
  const HeldControl held = Hold(control);
  HWND window = hwnd_;
  DispatchToControl(control, kMsgClick, 0, 0);
  if (hwnd_ == window) CallHook(clickHook_, Alive(held), 0, 0);
}

bool Ex_Window::QueueAccessibleAction(Ex_Control* control, int item) {
  if (!hwnd_ || !IsLiveControl(control)) return false;
  const LPARAM ticket =
      IssueControlMessage(control, kMsgAccessibleAction, static_cast<WPARAM>(item), 0);
  if (PostMessageW(hwnd_, kMsgAccessibleAction, ControlParam(control), ticket)) return true;
  DiscardControlMessage(ticket);
  return false;
}

LRESULT Ex_Window::OnAccessibleAction(WPARAM wParam, LPARAM lParam) {
  const std::optional<ControlMessageRecord> record = controlMessages_.Take(lParam);
  Ex_Control* control = ControlFromParam(wParam);
  // Only a ticket issued for this action and this control, which still lives.
  if (!record || record->message != kMsgAccessibleAction || record->control != control ||
      !IsLiveControl(control) || control->Disabled())
    return 0;
  const int item = static_cast<int>(record->wParam);
  if (item == 0) {
    ClickControl(control);
  } else if (AccessibleControl* accessible = AccessibleOf(control)) {
    accessible->DoAccessibleItemAction(item);
  }
  return 1;
}
