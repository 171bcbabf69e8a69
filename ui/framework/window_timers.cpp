#include <algorithm>

#include "ui/framework/window.h"

// Timers of controls: what cannot be seen does not tick. A control's timer
// is set on the window only while the control and its ancestors are visible
// and the window is shown and not minimized; otherwise it waits with its
// period and is set again when all of them can be seen.

bool Ex_Window::CanBeSeen() const {
  return hwnd_ && IsWindowVisible(hwnd_) && !IsIconic(hwnd_);
}

bool Ex_Window::ShowsOnScreen(const Ex_Control* control) const {
  for (const Ex_Control* c = control; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void Ex_Window::StartControlTimer(Ex_Control* control, UINT milliseconds) {
  auto found = std::find_if(timers_.begin(), timers_.end(),
                            [control](const ControlTimer& t) { return t.control == control; });
  if (found == timers_.end()) {
    timers_.push_back(ControlTimer{control, milliseconds, false});
    found = timers_.end() - 1;
  }
  found->milliseconds = milliseconds;
  // Set again even when running: a timer started anew waits its full period.
  found->armed = CanBeSeen() && ShowsOnScreen(control);
  if (found->armed)
    SetTimer(hwnd_, ControlParam(control), milliseconds, nullptr);
  else
    KillTimer(hwnd_, ControlParam(control));
}

void Ex_Window::StopControlTimer(const Ex_Control* control) {
  auto found = std::find_if(timers_.begin(), timers_.end(),
                            [control](const ControlTimer& t) { return t.control == control; });
  if (found == timers_.end()) return;
  if (found->armed) KillTimer(hwnd_, ControlParam(found->control));
  timers_.erase(found);
}

void Ex_Window::RefreshTimers() {
  const bool seen = CanBeSeen();
  for (ControlTimer& timer : timers_) {
    const bool run = seen && ShowsOnScreen(timer.control);
    if (run == timer.armed) continue;
    timer.armed = run;
    if (run)
      SetTimer(hwnd_, ControlParam(timer.control), timer.milliseconds, nullptr);
    else
      KillTimer(hwnd_, ControlParam(timer.control));
  }
}

void Ex_Window::OnVisibilityChanged() {
  if (!hwnd_) return;
  RefreshTimers();
  // What was composed while the window was minimized is shown now.
  if (CanBeSeen()) compositor_.EndFrame();
}
