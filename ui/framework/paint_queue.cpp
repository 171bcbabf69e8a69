#include "ui/framework/paint_queue.h"

#include "ui/framework/window.h"

void Ex_PaintQueue::Init(HWND window, Ex_Window* windowObject) {
  window_ = window;
  windowObject_ = windowObject;
}

void Ex_PaintQueue::Clear() {
  entries_.clear();
}

void Ex_PaintQueue::Enqueue(const RectF& rect, int kind) {
  if (!windowObject_) return;
  if (kind == kRedrawNow)
    windowObject_->ComposeArea(rect, true);
  else if (kind == kRedrawPrepend)
    entries_.push_front(rect);
  else
    entries_.push_back(rect);
  if (!draining_) Drain();
}

void Ex_PaintQueue::Drain() {
  if (!windowObject_) return;
  draining_ = true;
  const bool layered = windowObject_->IsLayered();
  // Areas queued while composing (by re-entrant messages) join this drain.
  while (!entries_.empty()) {
    const RectF rect = entries_.front();
    entries_.pop_front();
    windowObject_->ComposeArea(rect, false);
    if (!layered && !windowObject_->IsBusy()) windowObject_->Present(rect);
  }
  if (layered && !windowObject_->IsBusy()) windowObject_->Present();
  draining_ = false;
}
