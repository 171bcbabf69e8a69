#pragma once
// A thin (10-pixel) drawn scroll bar that lives inside another control: two
// arrow cells, a track and a thumb, in translucent black. By default only a
// faint thumb shows until the mouse comes over the bar. Holding an arrow
// moves the position every 100 ms; dragging the thumb moves it to where the
// thumb is. Every change the user makes is reported to the owner through the
// change handler.
#include <functional>
#include <optional>

#include "ui/framework/accessible_control.h"
#include "ui/framework/control.h"
#include "ui/framework/drawing.h"

// What Create takes besides position and size; every field has its default.
struct ScrollBarOptions {
  int minimum = 0;
  int maximum = 100;
  int pageStep = 10;
  int arrowStep = 1;
  // On: every change while the thumb is dragged is reported; off: one report
  // when it is released.
  bool liveTracking = true;
  int orientation = 1;  // 1 horizontal, anything else vertical
  bool faintUntilHovered = true;
  bool visible = true;
  // On: a press on an arrow steps at once and one on the track moves a
  // page step towards the press, each reported like any other change (the
  // bars of a view). Off: the first step comes with the first repeat and
  // the track does not page.
  bool stepsOnPress = false;
};

// Called with the bar's parent control (null for a top-level bar) and the new
// position.
using ScrollChangeHandler = std::function<void(Ex_Control* owner, int position)>;

class Ex_ScrollBar : public Ex_Control, public AccessibleControl {
 public:
  static constexpr int kKind = 19;
  static constexpr int kThickness = 10;
  // The parts of the bar, as held and hit.
  enum Part : int { kNoPart = 0, kFirstArrow = 1, kSecondArrow = 2, kThumb = 3, kTrack = 4 };
  // How Paint was asked: a plain repaint, a mouse move, a left press.
  enum PaintMode : int { kPlainRepaint = 0, kMouseMoved = 1, kLeftPressed = 2 };

  ~Ex_ScrollBar() override;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // `mouse` is the pointer in window coordinates; without it nothing is hit.
  // `wParam` is that of the mouse message (the bar itself while it holds the
  // press).
  void Paint(int mode, WPARAM wParam = 0, std::optional<POINT> mouse = std::nullopt);
  // The position a thumb starting at `coordinate` (along the axis, in the
  // bar's own coordinates) stands for.
  int PositionFromCoordinate(int coordinate) const;
  // Where the thumb starts along the axis, always inside the track.
  int ThumbStart() const;
  int UpdateThumbLength();
  void NotifyChange();
  void Layout(int width, int height);
  // A new bar starts at its minimum.
  template <typename Parent>
  Ex_Control* Create(Parent parent, int left, int top, int width, int height,
                     const ScrollBarOptions& options = {}) {
    if (Handle()) return Handle();
    StoreOptions(options);
    Layout(width, height);
    return Ex_Control::Create(parent, MakeRect(left, top, width, height), kKind, options.visible,
                              true, nullptr, kTransitionInterval);
  }
  // A given value that differs is stored as it is (the owner keeps it inside
  // the range) and shown.
  int Position(std::optional<int> value = std::nullopt);
  // A position below a new minimum is raised to it.
  int Minimum(std::optional<int> value = std::nullopt);
  // The position is brought into the new range and the thumb resized.
  int Maximum(std::optional<int> value = std::nullopt);
  // What a press on the track moves when the bar steps on presses.
  int PageStep(std::optional<int> value = std::nullopt);
  int ArrowStep(std::optional<int> value = std::nullopt);
  bool LiveTracking(std::optional<bool> value = std::nullopt);
  bool FaintUntilHovered(std::optional<bool> value = std::nullopt);
  void SetChangeHandler(ScrollChangeHandler handler);

  bool Horizontal() const { return orientation_ == 1; }
  int ThumbLength() const { return thumbLength_; }
  int PressedPart() const { return pressedPart_; }
  int HotPart() const { return hotPart_; }
  RectF TrackRect() const { return trackRect_; }
  RectF FirstArrowRect() const { return firstArrowRect_; }
  RectF SecondArrowRect() const { return secondArrowRect_; }
  // The thumb as it would be drawn now.
  RectF ThumbRect() const;

  // Accessibility (accessible_controls.cpp).
  long AccessibleRole() override;
  std::wstring AccessibleName() override;
  std::optional<std::wstring> AccessibleValue() override;

 private:
  static constexpr int kTransitionInterval = 60;
  static constexpr int kHoverFadeFrames = 5;
  static constexpr UINT kRepeatMilliseconds = 100;

  void StoreOptions(const ScrollBarOptions& options);
  int PartAt(float x, float y) const;
  // Start and length of the track along the axis.
  int TrackStart() const;
  int TrackLength() const;
  void OnRepeatTick();
  void OnHover(bool entered);
  // The step of a press on an arrow or the track, for a bar that steps on
  // presses; `mouse` in window coordinates.
  void StepForPress(POINT mouse);

  int minimum_ = 0;
  int maximum_ = 100;
  int pageStep_ = 10;
  int arrowStep_ = 1;
  int liveTracking_ = 1;
  int orientation_ = 1;
  int pressedPart_ = kNoPart;
  int faintUntilHovered_ = 1;
  bool stepsOnPress_ = false;
  int position_ = 0;
  int thumbLength_ = 0;
  int dragOffset_ = 0;
  RectF trackRect_;
  RectF firstArrowRect_;
  RectF secondArrowRect_;
  ScrollChangeHandler changeHandler_;
  int hotPart_ = kNoPart;
  // The pointer is over the bar (between its entry and its leaving).
  bool hovered_ = false;
};
