/*
 * Draws one caption button and carries out its click. Create records the caption flag the button
 * stands for. HandleMessage turns pointer messages into Paint calls, each with a state (normal,
 * hot or pressed) and a count of cross-fade frames, and turns kMsgClick into Click, which posts
 * close, maximize/restore or minimize to the host window. Paint cuts the state's cell out of the
 * shared glyph strip at the offset CellOf gives, and remembers the state it painted so that
 * repeated messages draw nothing new.
 */
#include "ui/framework/caption_button.h"

#include "ui/framework/embedded_images.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/images.h"
#include "ui/framework/paint.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Passed to Ex_Control::Create as the transition interval, the time between cross-fade frames.
constexpr int kTransitionInterval = 60;
// Entering fades in over 3 frames, leaving fades out over 4, and a press or release changes at
// once.
constexpr int kHoverFrames = 3;
constexpr int kLeaveFrames = 4;

// A function-local static, so every button shares one strip, built on first use and kept until the
// process ends.
GdiplusBitmap& GlyphStrip() {
  static GdiplusBitmap strip;
  return strip;
}

}  // namespace

// Decodes only while the strip is still empty, so a second call keeps the first bitmap.
void PrepareCaptionButtonSkin() {
  if (!GlyphStrip())
    GlyphStrip() =
        LoadBitmapFromBytes(embedded_images::CaptionButtonGlyphsPngWithoutSignature(), true);
}

GpBitmap* CaptionButtonSkin() {
  return GlyphStrip().get();
}

int Ex_CaptionButton::WidthOf(int flag) {
  return flag == kCaptionClose ? 39 : 28;
}

// Example: maximize while not maximized has its normal cell at 120 and a step of 28 + 1 = 29, so
// hot is at 149 and pressed at 178. Close has a step of 40, so hot is at 40 and pressed at 80.
int Ex_CaptionButton::CellOf(int flag, int state, bool maximized) {
  int normal = 0;
  switch (flag) {
    case kCaptionClose:
      normal = 0;
      break;
    case kCaptionMaximize:
      normal = maximized ? 207 : 120;
      break;
    case kCaptionMinimize:
      normal = 294;
      break;
    case kCaptionMenu:
      normal = 381;
      break;
    case kCaptionSkin:
      normal = 468;
      break;
    case kCaptionFeedback:
      normal = 555;
      break;
    // Settings, and any flag not listed, use the last cell.
    default:  // settings
      normal = 642;
      break;
  }
  // Normal, hot and pressed cells lie side by side, one pixel apart.
  const int step = WidthOf(flag) + 1;
  // Any state other than hot or pressed shows the normal cell.
  if (state == kHot) return normal + step;
  if (state == kPressed) return normal + 2 * step;
  return normal;
}

Ex_CaptionButton::~Ex_CaptionButton() {
  Destroy();
}

Ex_Control* Ex_CaptionButton::Create(HWND parent, int x, int y, int width, int height, int flag,
                                     bool visible) {
  // A button that is already created returns its existing handle and keeps its old flag.
  if (Handle()) return Handle();
  flag_ = flag;
  paintedState_ = kNormal;
  return Ex_Control::Create(parent, MakeRect(x, y, width, height), kKind, visible, false, nullptr,
                            kTransitionInterval, 0, kCrossFade);
}

void Ex_CaptionButton::Paint(int state, bool force, int frames) {
  // The frame count is set before PaintBegin so that the cross-fade this paint starts uses it.
  if (state == paintedState_ && !force) return;
  TransitionFrames(frames);
  PaintContext context;
  if (!PaintBegin(this, context)) return;
  if (context.graphics && CaptionButtonSkin()) {
    // With no host window the button draws the unmaximized glyph.
    const bool maximized = HostWindow() && IsZoomed(HostWindow());
    // The cell is read from row 2 of the strip and is kHeight rows tall.
    const RectF cell = MakeRect(CellOf(flag_, state, maximized), 2, WidthOf(flag_), kHeight);
    DrawImagePart(context.graphics, CaptionButtonSkin(), context.rect, cell);
  }
  PaintEnd(this, context);
  // Reached only after PaintBegin succeeded. If PaintBegin fails, the old state stays, so the next
  // message with the same state paints again.
  paintedState_ = state;
}

void Ex_CaptionButton::Click() {
  HWND window = HostWindow();
  switch (flag_) {
    case kCaptionClose:
      // Posted rather than sent, so the window acts only after this message handler has returned.
      PostMessageW(window, WM_CLOSE, 0, 0);
      break;
    case kCaptionMaximize:
      PostMessageW(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, 0);
      break;
    case kCaptionMinimize:
      // No minimize is posted while the window is already iconic.
      if (!IsIconic(window)) PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    default:  // the application reacts through the window's click hook
      break;
  }
}

LRESULT Ex_CaptionButton::HandleMessage(UINT message, WPARAM, LPARAM) {
  switch (message) {
    case kMsgDestroying:
      flag_ = 0;
      paintedState_ = kNormal;
      return -1;
    case kMsgPaint:
      // A repaint asked for from outside keeps the look the pointer gave
      // the button (hot after a menu or a box it opened has closed).
      Paint(paintedState_, true, 0);
      return -1;
    case WM_LBUTTONDOWN:
      // A press and a release change the glyph with no fade.
      Paint(kPressed, false, 0);
      return -1;
    case WM_LBUTTONUP:
      Paint(kHot, false, 0);
      return -1;
    case kMsgMouseEntered:
      Paint(kHot, false, kHoverFrames);
      return -1;
    case kMsgMouseLeft:
      Paint(kNormal, false, kLeaveFrames);
      return -1;
    case kMsgClick:
      if (!Disabled()) Click();
      return -1;
    case kMsgTakePress:
      // Not focusable, yet it takes the press so that it gets the click.
      return 0;
    case kMsgBoundsChanged:
      // The maximize glyph follows the window's state after a resize.
      if (flag_ == kCaptionMaximize) Paint(kNormal, true, 0);
      return -1;
    default:
      return -1;
  }
}
