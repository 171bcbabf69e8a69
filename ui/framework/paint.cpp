/*
 * Brackets one control paint. PaintBegin fills a PaintContext from the control and its window's
 * compositor. When presenting, it stops a running transition, keeps a snapshot of the old picture
 * if a transition is configured, and clears the area before calling BeforePaint. The control then
 * draws through the context. PaintEnd calls AfterPaint and either queues the control's bounds or
 * starts the transition. Both hooks run even when `present` is false, but only a presenting paint
 * reaches the window.
 */
#include "ui/framework/paint.h"

#include "ui/framework/control.h"
#include "ui/framework/drawing.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

bool PaintBegin(Ex_Control* control, PaintContext& context, std::optional<RectF> rect,
                bool present) {
  // Reset first, so a false return leaves no pointers from an earlier paint.
  context = PaintContext{};
  if (!control || !control->hostWindow_ || !control->window_) return false;
  Ex_Window* window = control->window_;
  context.host = control->hostWindow_;
  context.graphics = control->graphics_.get();
  context.rect = rect.value_or(RectF(0, 0, static_cast<REAL>(ImageWidth(control->bitmap_.get())),
                                     static_cast<REAL>(ImageHeight(control->bitmap_.get()))));
  Compositor& painter = window->Painter();
  context.window = window;
  context.windowDc = painter.WindowDc();
  context.backBufferDc = painter.BackBuffer().Dc();
  context.backBufferGraphics = painter.BackBuffer().Graphics();
  context.bitmap = control->bitmap_.get();
  context.present = present;
  if (present) {
    const bool stopped = control->StopTransition();
    // The snapshot is taken only when both a frame count and an interval are set and the
    // compositor is not busy; it holds the area's picture from before this paint.
    if (!painter.IsBusy() && control->frames_ != 0 && control->interval_ != 0) {
      control->step_ = control->frames_;
      // Only a transition that was still playing leaves something on screen
      // that is not the control's last picture.
      if (stopped) painter.Invalidate(control->bounds_);
      control->snapshot_ = CloneArea(control->bitmap_.get(), context.rect);
    }
    if (context.graphics) {
      // The paint starts without a clip, whichever way the area is cleared.
      ResetClip(context.graphics);
      // When ClearPixels cannot clear the area, it is cleared to colour 0 through a clip, and the
      // clip is removed again.
      if (!ClearPixels(context.bitmap, context.graphics, context.rect)) {
        SetClipRect(context.graphics, context.rect);
        GdipGraphicsClear(context.graphics, 0);
        ResetClip(context.graphics);
      }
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
  Compositor& painter = control->window_->Painter();
  if (control->interval_ == 0 || control->frames_ == 0) {
    painter.Invalidate(control->bounds_);
    return;
  }
  control->step_ = 0;
  control->transitionRunning_ = true;
  Ex_Window* window = control->window_;
  // The serial, checked after dispatch, tells whether a handler of kMsgTransitionStarted replaced
  // or destroyed the control. The compositor gets the transition only if the control is the same
  // and its transition is still running.
  const std::uint64_t serial = window->ControlSerial(control);
  DispatchToControl(control, kMsgTransitionStarted, 0, 0);
  if (window->IsSameControl(control, serial) && control->transitionRunning_)
    painter.StartTransition(control);
}
