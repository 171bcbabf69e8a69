/*
 * A thin scroll bar drawn with GDI+. It has a 9-pixel arrow cell at each end, a track between
 * them, and a thumb that gets shorter as the maximum grows. HandleMessage routes mouse, timer and
 * resize messages. Paint both hit-tests and draws: it records the pressed and hot parts, and
 * during a thumb drag it turns the pointer into a position. A press on an arrow starts a repeat
 * timer whose ticks step the position until either end is reached or the press ends. Changes reach
 * the change handler either while dragging or on release, depending on live tracking.
 */
#include "ui/controls/scroll_bar.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "net/colour.h"
#include "ui/framework/paint.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// For example, a 20-pixel track still gets a 20-pixel thumb, because UpdateThumbLength caps this
// minimum at the track length.
constexpr int kMinimumThumbLength = 30;

using Triangle = std::array<PointF, 3>;

// The arrow of a cell whose top-left corner is (ax, ay).
Triangle ArrowTriangle(const RectF& cell, bool horizontal, bool first) {
  const float ax = cell.X, ay = cell.Y;
  if (horizontal) {
    if (first) return {PointF(ax + 2, ay + 4.5f), PointF(ax + 5, ay + 1), PointF(ax + 5, ay + 8)};
    return {PointF(ax + 6, ay + 4.5f), PointF(ax + 3, ay + 1), PointF(ax + 3, ay + 8)};
  }
  if (first) return {PointF(ax + 4.5f, ay + 2), PointF(ax + 1, ay + 5), PointF(ax + 8, ay + 5)};
  return {PointF(ax + 4.5f, ay + 6), PointF(ax + 1, ay + 3), PointF(ax + 8, ay + 3)};
}

void DrawTriangle(GpGraphics* graphics, const Triangle& triangle, int fillAlpha, int outlineAlpha) {
  // Each triangle is drawn in colour 0 with the caller's alpha, first the fill and then the
  // outline. Either step is skipped if its brush or pen cannot be made.
  GdiplusBrush brush = ::SolidBrush(ColourToArgb(0, static_cast<std::uint32_t>(fillAlpha)));
  if (brush) GdipFillPolygon(graphics, brush.get(), triangle.data(), 3, FillModeAlternate);
  GdiplusPen pen = MakePen(ColourToArgb(0, static_cast<std::uint32_t>(outlineAlpha)));
  if (pen) GdipDrawPolygon(graphics, pen.get(), triangle.data(), 3);
}

// Half-open: the left and top edges are inside, the right and bottom ones not.
bool Contains(const RectF& rect, float x, float y) {
  // Because the edges are half-open, two adjacent rectangles never both claim a point on their
  // shared edge.
  return x >= rect.X && y >= rect.Y && x < rect.X + rect.Width && y < rect.Y + rect.Height;
}

}  // namespace

Ex_ScrollBar::~Ex_ScrollBar() {
  Destroy();
}

// Only stores values and resets the position to the minimum. The thumb length is recomputed at the
// next Layout or Maximum call.
void Ex_ScrollBar::StoreOptions(const ScrollBarOptions& options) {
  minimum_ = options.minimum;
  maximum_ = options.maximum;
  pageStep_ = options.pageStep;
  arrowStep_ = options.arrowStep;
  liveTracking_ = options.liveTracking ? 1 : 0;
  orientation_ = options.orientation;
  faintUntilHovered_ = options.faintUntilHovered ? 1 : 0;
  stepsOnPress_ = options.stepsOnPress;
  position_ = minimum_;
  pressedPart_ = kNoPart;
  hotPart_ = kNoPart;
}

// For a horizontal bar 200 wide, the arrows cover x 0 to 9 and 191 to 200. The track runs from x
// 10 for 180 pixels, at y 1 with height 8.
void Ex_ScrollBar::Layout(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // A bar too short for its arrows keeps a track of no length rather than a
  // negative one.
  if (Horizontal()) {
    firstArrowRect_ = RectF(0, 0, 9, 10);
    secondArrowRect_ = RectF(w - 9, 0, 9, 10);
    trackRect_ = RectF(10, 1, std::max(0.0f, w - 20), 8);
  } else {
    firstArrowRect_ = RectF(0, 0, 10, 9);
    secondArrowRect_ = RectF(0, h - 9, 10, 9);
    trackRect_ = RectF(1, 10, 8, std::max(0.0f, h - 20));
  }
  UpdateThumbLength();
}

int Ex_ScrollBar::TrackStart() const {
  return static_cast<int>(Horizontal() ? trackRect_.X : trackRect_.Y);
}

int Ex_ScrollBar::TrackLength() const {
  return static_cast<int>(Horizontal() ? trackRect_.Width : trackRect_.Height);
}

// Uses the maximum, not the range. For example, a 180-pixel track with maximum 60 gives 32400 /
// 240 = 135; with maximum 1000 it gives 27, which is raised to 30. A maximum of 0 or less makes
// the length 0, which turns off notifications, steps and arrow highlighting. The 64-bit sum keeps
// track + maximum from overflowing near INT_MAX.
int Ex_ScrollBar::UpdateThumbLength() {
  const std::int64_t track = TrackLength();
  if (maximum_ <= 0 || track <= 0) {
    thumbLength_ = 0;
    return thumbLength_;
  }
  const std::int64_t length = track * track / (track + maximum_);
  // Never shorter than a comfortable grip, never longer than its track.
  thumbLength_ =
      static_cast<int>(std::min(std::max<std::int64_t>(length, kMinimumThumbLength), track));
  return thumbLength_;
}

// Maps the position linearly onto the free part of the track. With start 10, track 180 and thumb
// 135, free is 45; for range 0 to 60 at position 30, the offset is 30 × 45 / 60 = 22, so the thumb
// starts at 32.
int Ex_ScrollBar::ThumbStart() const {
  const int start = TrackStart();
  const std::int64_t free = TrackLength() - thumbLength_;
  const std::int64_t range = static_cast<std::int64_t>(maximum_) - minimum_;
  if (free <= 0 || range <= 0) return start;
  const std::int64_t offset = (static_cast<std::int64_t>(position_) - minimum_) * free / range;
  // A position outside the range is stored as it is; its thumb stays on the track.
  return start + static_cast<int>(std::clamp<std::int64_t>(offset, 0, free));
}

// This is the inverse of ThumbStart, rounded down, so a round trip can lose a step: coordinate 32
// gives 22 × 60 / 45 = 29.33, which becomes 29. When free is 0 or less, every coordinate hits one
// of the two early returns, so the division is never reached.
int Ex_ScrollBar::PositionFromCoordinate(int coordinate) const {
  const int start = TrackStart();
  const std::int64_t free = TrackLength() - thumbLength_;
  if (coordinate <= start) return minimum_;
  if (coordinate >= start + free) return maximum_;
  // Here start < coordinate < start + free, so free is at least 2.
  const std::int64_t range = static_cast<std::int64_t>(maximum_) - minimum_;
  return static_cast<int>(minimum_ + (coordinate - start) * range / free);
}

RectF Ex_ScrollBar::ThumbRect() const {
  RectF thumb = trackRect_;
  const float start = static_cast<float>(ThumbStart());
  const float length = static_cast<float>(thumbLength_);
  if (Horizontal()) {
    thumb.X = start;
    thumb.Width = length;
  } else {
    thumb.Y = start;
    thumb.Height = length;
  }
  return thumb;
}

// The thumb is tested before the track because it lies inside the track's rectangle.
int Ex_ScrollBar::PartAt(float x, float y) const {
  if (Contains(firstArrowRect_, x, y)) return kFirstArrow;
  if (Contains(secondArrowRect_, x, y)) return kSecondArrow;
  if (Contains(ThumbRect(), x, y)) return kThumb;
  if (Contains(trackRect_, x, y)) return kTrack;
  return kNoPart;
}

void Ex_ScrollBar::NotifyChange() {
  // Nothing is reported while there is no thumb, meaning no track length or no positive maximum.
  if (thumbLength_ == 0 || !changeHandler_) return;
  // A copy: the handler may replace itself or destroy the bar.
  ScrollChangeHandler handler = changeHandler_;
  handler(Parent(), position_);
}

void Ex_ScrollBar::Paint(int mode, WPARAM wParam, std::optional<POINT> mouse) {
  const RectF bounds = Bounds();
  // Without a pointer, −1 places the point outside every part, so hit-testing finds nothing.
  const float x = mouse ? static_cast<float>(mouse->x) - bounds.X : -1;
  const float y = mouse ? static_cast<float>(mouse->y) - bounds.Y : -1;

  // A drag is followed only when the move is addressed to this bar while its thumb is pressed. A
  // move that leaves the position unchanged returns before painting.
  if (mode == kMouseMoved && mouse && wParam == ControlParam(this) && pressedPart_ == kThumb) {
    const float along = Horizontal() ? x : y;
    const int position = PositionFromCoordinate(static_cast<int>(along) - dragOffset_);
    if (position == position_) return;
    position_ = position;
    if (liveTracking_) NotifyChange();
  }

  const RectF thumb = ThumbRect();
  // A repaint asked for from outside keeps the look the pointer gave the bar.
  const bool pointedAt = hovered_ || pressedPart_ != kNoPart;
  // The faint look shows only the thumb, at low alpha. It is used just for a plain repaint of a
  // faint-until-hovered bar that is neither hovered nor pressed.
  const bool full = mode != kPlainRepaint || !faintUntilHovered_ || pointedAt;
  int part = kNoPart;
  if (full) {
    if (pressedPart_ != kNoPart) {
      part = pressedPart_;
    } else if (mode == kPlainRepaint) {
      part = pointedAt ? hotPart_ : kNoPart;
    } else {
      part = mouse ? PartAt(x, y) : kNoPart;
      if (mode == kLeftPressed) {
        // The pointer's offset into the thumb is kept so the thumb does not jump under the
        // pointer. For example, with the thumb at x 32 and a press at x 50, the offset is 18, and
        // a later move to x 60 is read as coordinate 42.
        pressedPart_ = part;
        if (part == kThumb)
          dragOffset_ = static_cast<int>(Horizontal() ? x - thumb.X : y - thumb.Y);
      } else if (part == hotPart_ && part != kNoPart) {
        // A move that stays over the same hot part returns without painting, so the bar is not
        // repainted on every pixel of movement.
        return;
      }
    }
  }

  PaintContext context;
  if (!PaintBegin(this, context)) return;
  GpGraphics* graphics = context.graphics;
  int thumbFill = 40, thumbOutline = 30;
  if (graphics && full) {
    const RectF* cells[] = {&firstArrowRect_, &secondArrowRect_};
    for (int arrow = kFirstArrow; arrow <= kSecondArrow; ++arrow) {
      const RectF& cell = *cells[arrow - 1];
      const Triangle triangle = ArrowTriangle(cell, Horizontal(), arrow == kFirstArrow);
      // An arrow is highlighted only when it is the pressed or hot part and the bar has a thumb.
      if (arrow == part && thumbLength_ > 0) {
        DrawRoundRect(graphics, cell, 4, ColourToArgb(0, 160));
        DrawTriangle(graphics, triangle, 160, 140);
      } else {
        DrawTriangle(graphics, triangle, 100, 60);
      }
    }
    FillRoundRect(graphics, trackRect_, 6, ColourToArgb(0, 40));
    DrawRoundRect(graphics, trackRect_, 6, ColourToArgb(0, 30));
    thumbFill = 110;
    thumbOutline = 80;
  }
  if (graphics && thumbLength_ > 0) {
    FillRoundRect(graphics, thumb, 6, ColourToArgb(0, static_cast<std::uint32_t>(thumbFill)));
    DrawRoundRect(graphics, thumb, 6, ColourToArgb(0, static_cast<std::uint32_t>(thumbOutline)));
  }
  // A bar without a thumb keeps no hot part, so the next move over an arrow is painted again.
  if (thumbLength_ < 1) part = kNoPart;
  hotPart_ = part;
  // Every left press starts the timer, whatever part it hit. A tick finds a press on the thumb or
  // track and stops the timer at once.
  if (mode == kLeftPressed) StartTimer(kRepeatMilliseconds);
  PaintEnd(this, context);
}

// Each tick moves one arrow step and stops the timer at either end. For example, at position 5
// with minimum 0 and step 10, the move to −5 is clamped to 0 and the timer stops.
void Ex_ScrollBar::OnRepeatTick() {
  const int before = position_;
  // Wide enough for any position and step, so a step never wraps around.
  const std::int64_t step = arrowStep_;
  if (pressedPart_ == kFirstArrow) {
    const std::int64_t moved = position_ - step;
    position_ = static_cast<int>(std::max<std::int64_t>(moved, minimum_));
    if (moved <= minimum_) StopTimer();
  } else if (pressedPart_ == kSecondArrow) {
    const std::int64_t moved = position_ + step;
    position_ = static_cast<int>(std::min<std::int64_t>(moved, maximum_));
    if (moved >= maximum_) StopTimer();
  } else {
    // The press ended, or it was on the thumb or the track, which do not repeat.
    StopTimer();
    return;
  }
  Paint(kMouseMoved);
  if (position_ != before) NotifyChange();
}

// Makes the first step at the moment of the press; the repeat timer adds later arrow steps. A
// track press pages toward the side it hit. For example, at 30 with page 25 and maximum 60, a
// press after the thumb gives 55 and a second press is clamped to 60.
void Ex_ScrollBar::StepForPress(POINT mouse) {
  if (thumbLength_ == 0) return;
  const RectF bounds = Bounds();
  const float along = Horizontal() ? static_cast<float>(mouse.x) - bounds.X
                                   : static_cast<float>(mouse.y) - bounds.Y;
  // Wide enough for any position and step, so a step never wraps around.
  std::int64_t moved = position_;
  switch (pressedPart_) {
    case kFirstArrow:
      moved -= arrowStep_;
      break;
    case kSecondArrow:
      moved += arrowStep_;
      break;
    case kTrack:
      moved += along < static_cast<float>(ThumbStart()) ? -std::int64_t{pageStep_} : pageStep_;
      break;
    default:
      return;
  }
  const int target = static_cast<int>(std::clamp<std::int64_t>(moved, minimum_, maximum_));
  if (target == position_) return;
  position_ = target;
  Paint(kMouseMoved);
  NotifyChange();
}

void Ex_ScrollBar::OnHover(bool entered) {
  hovered_ = entered;
  // Leaving the bar repaints it in plain mode, so a faint-until-hovered bar goes back to faint.
  if (TransitionInterval() != 0) TransitionFrames(kHoverFadeFrames);
  Paint(entered ? kMouseMoved : kPlainRepaint);
}

LRESULT Ex_ScrollBar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT mouse{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case kMsgDestroying:
      // With the handler and range cleared, nothing can be reported after the bar starts going
      // away.
      thumbLength_ = 0;
      position_ = 0;
      changeHandler_ = nullptr;
      maximum_ = 0;
      minimum_ = 0;
      pressedPart_ = kNoPart;
      hovered_ = false;
      break;
    case kMsgPaint:
      Paint(kPlainRepaint);
      break;
    case WM_TIMER:
      OnRepeatTick();
      break;
    case WM_MOUSEMOVE:
      // While an arrow is held, pointer moves are ignored and the repeat timer alone moves the
      // position.
      if (pressedPart_ != kFirstArrow && pressedPart_ != kSecondArrow)
        Paint(kMouseMoved, wParam, mouse);
      break;
    case WM_LBUTTONDOWN:
      Paint(kLeftPressed, wParam, mouse);
      if (stepsOnPress_) StepForPress(mouse);
      break;
    case WM_LBUTTONUP:
      // Without live tracking, a thumb drag reports once, on release, with its final position.
      if (!liveTracking_ && pressedPart_ == kThumb) NotifyChange();
      // No repaint: a repeat timer still running dies at its next tick.
      pressedPart_ = kNoPart;
      break;
    case kMsgMouseEntered:
      OnHover(true);
      break;
    case kMsgMouseLeft:
      OnHover(false);
      break;
    case kMsgResized:
      // Width comes in wParam and height in lParam.
      Layout(static_cast<int>(wParam), static_cast<int>(lParam));
      break;
    case kMsgTakePress:
      return 1;
    case kMsgTransitionFinished:
      TransitionFrames(0);
      break;
    default:
      break;
  }
  return -1;
}

// The value is stored without clamping, and no setter calls the change handler.
int Ex_ScrollBar::Position(std::optional<int> value) {
  if (value && *value != position_) {
    position_ = *value;
    Redraw();
  }
  return position_;
}

// Raising the minimum pulls the position up to it. The thumb length does not change, because it
// depends only on the maximum.
int Ex_ScrollBar::Minimum(std::optional<int> value) {
  if (value && *value != minimum_) {
    minimum_ = *value;
    if (position_ < minimum_) position_ = minimum_;
    Redraw();
  }
  return minimum_;
}

int Ex_ScrollBar::Maximum(std::optional<int> value) {
  if (value) {
    const int before[] = {maximum_, position_, thumbLength_};
    maximum_ = *value;
    // The minimum is applied last, so a maximum below the minimum leaves the position at the
    // minimum.
    position_ = std::max(std::min(position_, maximum_), minimum_);
    UpdateThumbLength();
    // Setting the same maximum again repaints nothing, because nothing it affects changed.
    if (before[0] != maximum_ || before[1] != position_ || before[2] != thumbLength_) Redraw();
  }
  return maximum_;
}

int Ex_ScrollBar::PageStep(std::optional<int> value) {
  // A new page or arrow step takes effect at the next press and repaints nothing.
  if (value) pageStep_ = *value;
  return pageStep_;
}

int Ex_ScrollBar::ArrowStep(std::optional<int> value) {
  if (value) arrowStep_ = *value;
  return arrowStep_;
}

bool Ex_ScrollBar::LiveTracking(std::optional<bool> value) {
  if (value) liveTracking_ = *value ? 1 : 0;
  return liveTracking_ != 0;
}

bool Ex_ScrollBar::FaintUntilHovered(std::optional<bool> value) {
  if (value) faintUntilHovered_ = *value ? 1 : 0;
  return faintUntilHovered_ != 0;
}

void Ex_ScrollBar::SetChangeHandler(ScrollChangeHandler handler) {
  // The handler receives the bar's parent and the new position.
  changeHandler_ = std::move(handler);
}
