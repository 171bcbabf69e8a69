#include "ui/framework/paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/framework/control.h"
#include "ui/framework/drawing.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Sets the pixels of `rect` to transparent. Wine's GDI+ clears by filling
// the clip region with a brush, which costs more than drawing a whole button
// face; an area of whole pixels is zeroed directly instead. The graphics is
// left without a clip either way.
void ClearArea(GpGraphics* graphics, GpBitmap* bitmap, const RectF& rect) {
  ResetClip(graphics);
  const float right = rect.X + rect.Width, bottom = rect.Y + rect.Height;
  const bool whole = rect.X == std::floor(rect.X) && rect.Y == std::floor(rect.Y) &&
                     right == std::floor(right) && bottom == std::floor(bottom);
  if (whole && bitmap) {
    const float bitmapWidth = static_cast<float>(ImageWidth(bitmap));
    const float bitmapHeight = static_cast<float>(ImageHeight(bitmap));
    const int left = static_cast<int>(std::clamp(rect.X, 0.0f, bitmapWidth));
    const int top = static_cast<int>(std::clamp(rect.Y, 0.0f, bitmapHeight));
    const int width = static_cast<int>(std::clamp(right, 0.0f, bitmapWidth)) - left;
    const int height = static_cast<int>(std::clamp(bottom, 0.0f, bitmapHeight)) - top;
    if (width <= 0 || height <= 0) return;
    const Rect area(left, top, width, height);
    BitmapData data{};
    GdipFlush(graphics, FlushIntentionSync);
    if (GdipBitmapLockBits(bitmap, &area, ImageLockModeWrite, PixelFormat32bppPARGB, &data) == Ok) {
      for (int y = 0; y < height; ++y)
        std::memset(static_cast<BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                    0, static_cast<size_t>(width) * 4);
      GdipBitmapUnlockBits(bitmap, &data);
      return;
    }
  }
  SetClipRect(graphics, rect);
  GdipGraphicsClear(graphics, 0);
  ResetClip(graphics);
}

}  // namespace

bool PaintBegin(Ex_Control* control, PaintContext& context, std::optional<RectF> rect,
                bool present) {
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
    if (!painter.IsBusy() && control->frames_ != 0 && control->interval_ != 0) {
      control->step_ = control->frames_;
      // Only a transition that was still playing leaves something on screen
      // that is not the control's last picture.
      if (stopped) painter.Invalidate(control->bounds_);
      control->snapshot_ = CloneArea(control->bitmap_.get(), context.rect);
    }
    if (context.graphics) ClearArea(context.graphics, context.bitmap, context.rect);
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
  const std::uint64_t serial = window->ControlSerial(control);
  DispatchToControl(control, kMsgTransitionStarted, 0, 0);
  if (window->IsSameControl(control, serial) && control->transitionRunning_)
    painter.StartTransition(control);
}
