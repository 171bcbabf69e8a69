#pragma once
// The dirty areas of one window waiting to be recomposed.
#include <deque>

#include "ui/framework/gdiplus_handles.h"

class Ex_Window;

class Ex_PaintQueue {
 public:
  void Init(HWND window, Ex_Window* windowObject);
  void Clear();
  // kRedrawAppend, kRedrawPrepend, or kRedrawNow (composed and shown at
  // once); then drains the queue unless it is already draining.
  void Enqueue(const RectF& rect, int kind);
  bool IsIdle() const { return !draining_; }
  // Composes every queued area; a layered window is shown once at the end.
  void Drain();
  size_t Pending() const { return entries_.size(); }

 private:
  HWND window_ = nullptr;
  Ex_Window* windowObject_ = nullptr;
  std::deque<RectF> entries_;
  bool draining_ = false;
};
