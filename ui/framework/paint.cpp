#include "ui/framework/paint.h"

#include "ui/framework/control.h"
#include "ui/framework/drawing.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

bool PaintBegin(Ex_Control* control, PaintContext& context, std::optional<RectF> rect,
                bool present) {
  context = PaintContext{};
  if (!control || !control->hostWindow_ || !control->window_) return false;
  Ex_Window* window = control->window_;
  context.host = control->hostWindow_;
  context.graphics = control->graphics_.get();
  context.rect = rect.value_or(RectF(0, 0, static_cast<REAL>(ImageWidth(control->bitmap_.get())),
                                     static_cast<REAL>(ImageHeight(control->bitmap_.get()))));
  context.window = window;
  context.windowDc = window->windowDc_.get();
  context.backBufferDc = window->backBuffer_.Dc();
  context.backBufferGraphics = window->backBuffer_.Graphics();
  context.bitmap = control->bitmap_.get();
  context.present = present;
  if (present) {
    control->StopTransition();
    if (!window->IsBusy() && control->frames_ != 0 && control->interval_ != 0) {
      control->step_ = control->frames_;
      window->ComposeArea(control->bounds_, true);
      control->snapshot_ = CloneArea(control->bitmap_.get(), context.rect);
    }
    if (context.graphics) {
      SetClipRect(context.graphics, context.rect);
      GdipGraphicsClear(context.graphics, 0);
      ResetClip(context.graphics);
    }
  }
  control->BeforePaint(context);
  return true;
}

void PaintEnd(Ex_Control* control, PaintContext& context) {
  if (!control) return;
  control->AfterPaint(context);
  if (!context.present || !control->redrawEnabled_ || !control->visible_ || !control->window_)
    return;
  if (control->interval_ == 0 || control->frames_ == 0) {
    Ex_Window* window = control->window_;
    const LPARAM request = window->IssueRedrawRequest(control->bounds_);
    SendMessageW(control->hostWindow_, kMsgQueueRedraw, kRedrawAppend, request);
    if (Ex_Window::FromHandle(window->Handle()) == window) window->DiscardRedrawRequest(request);
    return;
  }
  control->step_ = 0;
  control->transitionRunning_ = true;
  DispatchToControl(control, kMsgTransitionStarted, 0, 0);
  SetTimer(control->hostWindow_, reinterpret_cast<UINT_PTR>(control) + 1,
           static_cast<UINT>(control->interval_), &Ex_Control::TransitionTick);
}
