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

bool Ex_Window::QueueAccessibleAction(Ex_Control* control, int item) {
  return QueueAccessibleRequest(kMsgAccessibleAction, control, item, 0);
}

bool Ex_Window::QueueAccessibleSelection(Ex_Control* control, int item, long flags) {
  return QueueAccessibleRequest(kMsgAccessibleSelection, control, item, flags);
}

bool Ex_Window::QueueAccessibleRequest(UINT message, Ex_Control* control, int item, long flags) {
  if (!hwnd_ || !IsLiveControl(control)) return false;
  const LPARAM ticket = IssueControlMessage(control, message, static_cast<WPARAM>(item), flags);
  if (PostMessageW(hwnd_, message, ControlParam(control), ticket)) return true;
  DiscardControlMessage(ticket);
  return false;
}

std::optional<Ex_Window::ControlMessageRecord> Ex_Window::TakeAccessibleRequest(UINT message,
                                                                              WPARAM wParam,
                                                                              LPARAM lParam) {
  std::optional<ControlMessageRecord> record = controlMessages_.Take(lParam);
  Ex_Control* control = ControlFromParam(wParam);
  // Only a ticket issued for this request and this control, which still
  // lives and may still be acted on: things may have changed since it was
  // asked for (a box came up, the control was hidden or disabled).
  if (!record || record->message != message || record->control != control ||
      !IsLiveControl(control) || !TakesInput() || control->Disabled() || !ShowsOnScreen(control))
    return std::nullopt;
  return record;
}

LRESULT Ex_Window::OnAccessibleAction(WPARAM wParam, LPARAM lParam) {
  const std::optional<ControlMessageRecord> record =
      TakeAccessibleRequest(kMsgAccessibleAction, wParam, lParam);
  if (!record) return 0;
  Ex_Control* control = ControlFromParam(wParam);
  const int item = static_cast<int>(record->wParam);
  if (item == 0) {
    ClickControl(control);
  } else if (AccessibleControl* accessible = AccessibleOf(control)) {
    accessible->DoAccessibleItemAction(item);
  }
  return 1;
}

LRESULT Ex_Window::OnAccessibleSelection(WPARAM wParam, LPARAM lParam) {
  const std::optional<ControlMessageRecord> record =
      TakeAccessibleRequest(kMsgAccessibleSelection, wParam, lParam);
  if (!record) return 0;
  const HeldControl held = Hold(ControlFromParam(wParam));
  const int item = static_cast<int>(record->wParam);
  const long flags = static_cast<long>(record->lParam);
  if (flags & SELFLAG_TAKEFOCUS) {
    SetFocusControl(held.control, true);
    // The focus handlers may have destroyed the control or moved the focus on.
    if (!Alive(held) || focus_ != held.control) return 0;
  }
  if (item > 0)
    if (AccessibleControl* accessible = AccessibleOf(held.control))
      accessible->SelectAccessibleItem(item, flags);
  return 1;
}
