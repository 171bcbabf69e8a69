#pragma once
// The bracket around every control paint: PaintBegin prepares the control's
// bitmap (and the snapshot of a transition), PaintEnd hands the result to
// the window.
#include <optional>

#include "ui/framework/gdiplus_handles.h"

class Ex_Control;
class Ex_Window;

struct PaintContext {
  HWND host = nullptr;
  Gdiplus::GpGraphics* graphics = nullptr;  // the control's own
  RectF rect;                               // in the control's bitmap
  bool present = false;                     // cleared first and shown afterwards
  Ex_Window* window = nullptr;
  HDC windowDc = nullptr;
  HDC backBufferDc = nullptr;
  Gdiplus::GpGraphics* backBufferGraphics = nullptr;
  Gdiplus::GpBitmap* bitmap = nullptr;  // the control's own
};

// False (and nothing done) when the control has no window. With `present`
// the paint rectangle (the whole bitmap when not given) is cleared to
// transparent, after keeping the old picture for a configured transition.
bool PaintBegin(Ex_Control* control, PaintContext& context,
                std::optional<RectF> rect = std::nullopt, bool present = true);
// Starts the configured transition, or has the window recompose the
// control's area at the end of the frame.
void PaintEnd(Ex_Control* control, PaintContext& context);
