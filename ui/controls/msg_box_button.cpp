/*
 * Paints and animates the message-box button. The background takes one 13 × 28 cell from a shared
 * face strip, picked by visual state, and stretches it over the button; a focused button also
 * draws a glow clipped to a thin rounded ring. Gaining focus starts a 100 ms timer whose ticks
 * move the spot around the edges and redraw, and losing focus stops it. While a cross-fade plays,
 * the timer is paused and the spot moves on once per composed frame instead. The strip is decoded
 * on the first kMsgCreated and is then reused by every button.
 */
#include "ui/controls/msg_box_button.h"

#include "ui/framework/embedded_images.h"
#include "ui/framework/gdi_handles.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/images.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// With 6-pixel steps on this period, the spot on an 80-pixel-wide button runs from x 6 to x 78
// along the top edge in 12 ticks, about 1.2 s.
constexpr UINT kGlowPeriod = 100;  // ms
constexpr float kGlowStep = 6;

// The face strip of every message-box button: 13 × 28 cells at x 0 normal,
// 14 hot and focused, 28 pressed. Decoded on the first creation and kept
// for the life of the process.
GdiplusBitmap& ButtonSkin() {
  static GdiplusBitmap skin;
  return skin;
}

// Hot and focused share the cell at x 14, and pressed uses x 28; every other state, disabled
// included, gets the normal cell at x 0.
int CellOf(int state) {
  switch (state) {
    case Ex_TextControl::kHot:
    case Ex_TextControl::kFocused:
      return 14;
    case Ex_TextControl::kPressed:
      return 28;
    default:
      return 0;
  }
}

}  // namespace

Ex_MsgBoxButton::~Ex_MsgBoxButton() {
  Destroy();
}

// The window holds the glow back while the button cannot be seen.
void Ex_MsgBoxButton::StartGlowTimer() {
  StartTimer(kGlowPeriod);
}

void Ex_MsgBoxButton::StopGlowTimer() {
  StopTimer();
}

void Ex_MsgBoxButton::AdvanceGlow() {
  // The path is clockwise and inset from the bounds: it turns at x w − 2 and y h − 4. For an 80 ×
  // 28 button starting at (6, 0), the spot goes right to x 78, down to y 24, left to x 0 and up to
  // y 0. The overshoot is clipped at each corner.
  const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
  PointF& p = glowPoint_;
  switch (glowPhase_) {
    case kTopEdge:
      p.X += kGlowStep;
      if (p.X >= w - 2) {
        p.X = w - 2;
        glowPhase_ = kRightEdge;
      }
      break;
    case kRightEdge:
      p.Y += kGlowStep;
      if (p.Y >= h - 4) {
        p.Y = h - 4;
        glowPhase_ = kBottomEdge;
      }
      break;
    case kBottomEdge:
      p.X -= kGlowStep;
      if (p.X <= 0) {
        p.X = 0;
        glowPhase_ = kLeftEdge;
      }
      break;
    case kLeftEdge:
      p.Y -= kGlowStep;
      if (p.Y <= 0) {
        p.Y = 0;
        glowPhase_ = kTopEdge;
      }
      break;
    // A phase outside 1 to 4 only resets to the top edge, and the spot does not move on that tick.
    default:
      glowPhase_ = kTopEdge;
      break;
  }
}

void Ex_MsgBoxButton::PaintGlow(GpGraphics* graphics) {
  const int w = Width(), h = Height();
  // The two rounded rectangles differ by one pixel at the top and left and by two at the right and
  // bottom. If either one cannot be turned into a GDI+ region, no glow is painted.
  GdiRegion outer(CreateRoundRectRgn(1, 0, w - 1, h - 3, 5, 5));
  GdiRegion inner(CreateRoundRectRgn(2, 1, w - 3, h - 5, 5, 5));
  GdiplusRegion outerRegion = RegionFromHrgn(outer.get());
  GdiplusRegion innerRegion = RegionFromHrgn(inner.get());
  if (!outerRegion || !innerRegion) return;
  // A one-pixel ring: only there does the spot show.
  SetClipRegion(graphics, outerRegion.get(), CombineModeReplace);
  SetClipRegion(graphics, innerRegion.get(), CombineModeExclude);
  Glow(graphics, glowPoint_);
  ResetClip(graphics);
}

int Ex_MsgBoxButton::PaintBackground(PaintContext& context, int state) {
  GpBitmap* skin = ButtonSkin().get();
  // If cloning the cell fails, the face is skipped but the glow is still drawn for a focused
  // button.
  GdiplusBitmap cell = CloneArea(skin, MakeRect(CellOf(state), 0, 13, 28));
  if (cell) DrawNineGrid(context.graphics, cell.get(), context.rect, MakeRect(5, 5, 3, 15));
  if (focused_) PaintGlow(context.graphics);
  return 1;
}

// Only nudges the text and icon rectangles by a few pixels for each icon layout; other layouts
// keep the rectangles as given.
int Ex_MsgBoxButton::PaintContent(PaintContext&, int, RectF& textRect, RectF& iconRect) {
  switch (IconLayout()) {
    case kIconLeft:
      OffsetRect(-2, -2, 0, 0, textRect);
      OffsetRect(-2, -2, 0, 0, iconRect);
      break;
    case kIconAtLeftEdge:
      OffsetRect(4, -2, 0, 0, textRect);
      OffsetRect(4, -2, 0, 0, iconRect);
      break;
    case kIconAbove:
      OffsetRect(0, -4, 0, 0, iconRect);
      OffsetRect(-1, -2, 0, 0, textRect);
      break;
    case kIconAtTop:
      OffsetRect(0, 2, 0, 0, iconRect);
      OffsetRect(-1, 4, 0, 0, textRect);
      break;
    default:
      break;
  }
  return 1;
}

LRESULT Ex_MsgBoxButton::HandleClassMessage(UINT message, WPARAM, LPARAM) {
  switch (message) {
    case kMsgCreated:
      // The strip is decoded only while the shared bitmap is empty, so a failed decode is tried
      // again when the next button is created.
      if (!ButtonSkin())
        ButtonSkin() = LoadBitmapFromBytes(embedded_images::MessageBoxButtonFacesPng(), false);
      // Not a plain text control any more: a skin change does not repaint it.
      SetKind(kKind);
      glowPhase_ = kTopEdge;
      return -1;
    case WM_TIMER:
      // A tick that arrives after focus is lost stops the timer but still moves the spot and
      // redraws once.
      if (!focused_) StopGlowTimer();
      AdvanceGlow();
      Redraw();
      return -1;
    case kMsgFocusGained:
      focused_ = 1;
      StartGlowTimer();
      // Every focus gain restarts the spot at (6, 0) on the top edge, wherever it stopped before.
      glowPhase_ = kTopEdge;
      glowPoint_ = PointF(6, 0);
      return 0;
    case kMsgFocusLost:
      focused_ = 0;
      StopGlowTimer();
      Redraw();
      return 0;
    case kMsgComposeTransition:
      // The spot keeps travelling through the frames of a cross-fade.
      if (focused_ && Graphics()) {
        // The frame is cleared to transparent before repainting, so the spot is drawn only at its
        // new place.
        GdipGraphicsClear(Graphics(), 0);
        AdvanceGlow();
        Paint(VisualState(), false);
      }
      return -1;
    case kMsgTransitionStarted:
      // The timer pauses for the length of the transition, and only a focused button resumes it at
      // kMsgTransitionFinished.
      if (focused_) StopGlowTimer();
      return -1;
    case kMsgTransitionFinished:
      if (focused_) StartGlowTimer();
      return -1;
    default:
      return -1;
  }
}
