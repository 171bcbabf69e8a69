/*
 * Tests of Ex_ScrollBar. Tables check the track length, thumb length, thumb start and
 * coordinate-to-position mapping over many sizes and ranges. The fixture puts a horizontal bar
 * inside an owner control on a shown window and records every change report in order. Tests drive
 * the bar with presses, moves and releases, and step its repeat timer by sending WM_TIMER
 * directly, so no test waits on the clock except one that pumps. RepeatTimerWasRunning also kills
 * the timer it checks for, so each call leaves no timer running.
 */
#include <climits>
#include <utility>
#include <vector>

#include "tests/ui/controls/controls_window.h"
#include "ui/controls/scroll_bar.h"

namespace {

// Alpha of 100 or more counts as dark; the faint resting bar must stay below it, while the tests
// accept anything over 20 as visible.
bool Dark(Gdiplus::ARGB pixel) {
  return Alpha(pixel) >= 100;
}

// Scans the half-open area [X, X+Width) × [Y, Y+Height) with edges truncated to int, so
// MakeRect(75, 0, 115, 10) covers bar x 75 to 189, 1150 pixels.
int CountPixels(Ex_Control& control, const RectF& area, bool (*wanted)(Gdiplus::ARGB)) {
  int count = 0;
  for (int y = static_cast<int>(area.Y); y < static_cast<int>(area.Y + area.Height); ++y)
    for (int x = static_cast<int>(area.X); x < static_cast<int>(area.X + area.Width); ++x)
      count += wanted(PixelOf(control, x, y)) ? 1 : 0;
  return count;
}

// Orientation 1 is read as horizontal (the track's width is its length) and 2 as vertical.
// thumbStarts maps a set position to the expected thumb start, and positions maps a coordinate
// along the axis to the expected position.
struct GeometryCase {
  const char* name;
  int width, height, orientation, minimum, maximum;
  int trackLength, thumbLength;
  std::vector<std::pair<int, int>> thumbStarts;  // position → thumb start
  std::vector<std::pair<int, int>> positions;    // coordinate → position
};

class ScrollBarTest : public ControlsTest {
 protected:
  // A horizontal bar at (20, 20), 200 × 10, range 0–100: its track runs
  // from x 30 to 210 in the window, its thumb is 115 pixels long.
  void CreateBar(const ScrollBarOptions& options = {}) {
    // The repeat timer ticks only while the bar can be seen.
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    // The bar lives inside the owner, so change reports name the owner as their sender, not the
    // bar.
    owner.Create(hwnd, MakeRect(0, 0, 320, 240), 2, true, false);
    bar.Create(&owner, 20, 20, 200, 10, options);
    bar.SetChangeHandler(
        [this](Ex_Control* from, int position) { reports.emplace_back(from, position); });
  }
  // Delivers one repeat tick at once: the bar's address is the timer id, the same id that
  // RepeatTimerWasRunning kills.
  void Tick() { SendMessageW(hwnd, WM_TIMER, reinterpret_cast<WPARAM>(&bar), 0); }
  // True when the bar's repeat timer was still running (it is stopped now).
  bool RepeatTimerWasRunning() { return KillTimer(hwnd, reinterpret_cast<UINT_PTR>(&bar)) != 0; }
  // Keeps the reported positions in arrival order and drops their senders.
  std::vector<int> ReportedPositions() const {
    std::vector<int> positions;
    for (const auto& report : reports) positions.push_back(report.second);
    return positions;
  }

  TestControl owner{0};
  Ex_ScrollBar bar;
  std::vector<std::pair<Ex_Control*, int>> reports;
};

// Worked case: a 200-pixel bar gives a 180-pixel track after its two arrows. The 115-pixel thumb
// starts at 10 at position 0 and at 75 at 100, ending at 190, the track's end. Position 50 starts
// it at 42, and coordinate 42 maps back to 49, not 50. Coordinates before or past the track clamp
// to the range.
TEST_F(ScrollBarTest, ThumbAndMappingFollowSizeAndRange) {
  const GeometryCase cases[] = {
      {"horizontal 200, range 0-100",
       200,
       10,
       1,
       0,
       100,
       180,
       115,
       {{0, 10}, {50, 42}, {100, 75}},
       {{9, 0}, {10, 0}, {42, 49}, {74, 98}, {75, 100}, {500, 100}}},
      {"vertical 100, range 0-1000",
       10,
       100,
       2,
       0,
       1000,
       80,
       30,
       {{0, 10}, {500, 35}, {1000, 60}},
       {{10, 0}, {35, 500}, {59, 980}, {60, 1000}}},
      {"range of 0 positions has no thumb",
       200,
       10,
       1,
       0,
       0,
       180,
       0,
       {{0, 10}},
       {{10, 0}, {100, 0}, {300, 0}}},
      {"range of 1 position", 200, 10, 1, 0, 1, 180, 179, {{0, 10}, {1, 11}}, {{10, 0}, {11, 1}}},
      {"minimum equal to maximum",
       200,
       10,
       1,
       5,
       5,
       180,
       175,
       {{5, 10}},
       {{10, 5}, {12, 5}, {300, 5}}},
      {"negative maximum", 200, 10, 1, 0, -180, 180, 0, {{0, 10}}, {{10, 0}, {300, -180}}},
      {"horizontal bar of 10 pixels",
       10,
       10,
       1,
       0,
       100,
       0,
       0,
       {{0, 10}, {100, 10}},
       {{0, 0}, {10, 0}, {11, 100}}},
      {"vertical bar of 10 pixels",
       10,
       10,
       2,
       0,
       100,
       0,
       0,
       {{0, 10}, {100, 10}},
       {{0, 0}, {10, 0}, {11, 100}}},
      {"track shorter than the least thumb",
       10,
       25,
       2,
       0,
       100,
       5,
       5,
       {{0, 10}, {50, 10}, {100, 10}},
       {{10, 0}, {11, 100}}},
  };
  // Each case builds a fresh bar straight on the window, with no owner and no handler.
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollBarOptions options;
    options.orientation = c.orientation;
    options.minimum = c.minimum;
    options.maximum = c.maximum;
    Ex_ScrollBar subject;
    ASSERT_TRUE(subject.Create(hwnd, 10, 10, c.width, c.height, options));
    // A new bar starts at its minimum, which is 5 in the equal-ends case.
    EXPECT_EQ(subject.Position(), c.minimum);
    const RectF track = subject.TrackRect();
    EXPECT_EQ(static_cast<int>(c.orientation == 1 ? track.Width : track.Height), c.trackLength);
    EXPECT_EQ(subject.ThumbLength(), c.thumbLength);
    // At every listed position the thumb must stay inside the track.
    for (const auto& [position, start] : c.thumbStarts) {
      subject.Position(position);
      EXPECT_EQ(subject.ThumbStart(), start) << "position " << position;
      const RectF thumb = subject.ThumbRect();
      if (c.orientation == 1) {
        EXPECT_GE(thumb.X, track.X);
        EXPECT_LE(thumb.X + thumb.Width, track.X + track.Width);
      } else {
        EXPECT_GE(thumb.Y, track.Y);
        EXPECT_LE(thumb.Y + thumb.Height, track.Y + track.Height);
      }
    }
    for (const auto& [coordinate, position] : c.positions)
      EXPECT_EQ(subject.PositionFromCoordinate(coordinate), position) << "at " << coordinate;
  }
}

// In 120 pixels the arrows take 0–8 and 111–119, leaving the track 10 to 110. At 60 pixels the
// track shrinks to 40 and the thumb to 30.
TEST_F(ScrollBarTest, ArrowsAndTrackLieAlongTheAxis) {
  Ex_ScrollBar vertical;
  ScrollBarOptions options;
  options.orientation = 2;
  vertical.Create(hwnd, 0, 0, 10, 120, options);
  const RectF first = vertical.FirstArrowRect(), second = vertical.SecondArrowRect();
  EXPECT_EQ(first.Y, 0);
  EXPECT_EQ(first.Height, 9);
  EXPECT_EQ(second.Y, 111);
  EXPECT_EQ(vertical.TrackRect().Y, 10);
  EXPECT_EQ(vertical.TrackRect().Height, 100);
  vertical.Height(60);
  EXPECT_EQ(vertical.SecondArrowRect().Y, 51);
  EXPECT_EQ(vertical.TrackRect().Height, 40);
  EXPECT_EQ(vertical.ThumbLength(), 30);
}

TEST_F(ScrollBarTest, DraggingPastBothEndsGivesExactlyTheEnds) {
  CreateBar();
  // Window x 40 is bar x 20, on the thumb, which spans bar x 10 to 124 at position 0.
  Press(40, 25);
  EXPECT_EQ(bar.PressedPart(), Ex_ScrollBar::kThumb);
  // Every press starts the repeat timer; the thumb's dies at its first tick.
  EXPECT_TRUE(RepeatTimerWasRunning());
  Move(70, 25);
  const int middle = bar.Position();
  EXPECT_GT(middle, 0);
  EXPECT_LT(middle, 100);
  // A drag past either end clamps to exactly the end, and each change is reported once.
  Move(400, 25);
  EXPECT_EQ(bar.Position(), 100);
  Move(-50, 25);
  EXPECT_EQ(bar.Position(), 0);
  Release(-50, 25);
  EXPECT_EQ(ReportedPositions(), (std::vector<int>{middle, 100, 0}));
  for (const auto& report : reports) EXPECT_EQ(report.first, &owner);
}

// Without live tracking the position still follows the drag, but the report waits for the release
// and carries only the final position.
TEST_F(ScrollBarTest, WithoutLiveTrackingOneReportFollowsTheRelease) {
  ScrollBarOptions options;
  options.liveTracking = false;
  CreateBar(options);
  Press(40, 25);
  Move(90, 25);
  Move(400, 25);
  EXPECT_EQ(bar.Position(), 100);
  EXPECT_TRUE(reports.empty());
  Release(400, 25);
  EXPECT_EQ(ReportedPositions(), (std::vector<int>{100}));
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsEveryTickAndStopsAtTheEnd) {
  ScrollBarOptions options;
  options.arrowStep = 2;
  CreateBar(options);
  bar.Position(5);
  // Window x 22 is bar x 2, inside the first arrow.
  Press(22, 25);
  EXPECT_EQ(bar.PressedPart(), Ex_ScrollBar::kFirstArrow);
  // The first step comes with the first tick, not with the press.
  EXPECT_EQ(bar.Position(), 5);
  Tick();
  EXPECT_EQ(bar.Position(), 3);
  Tick();
  Tick();
  // With a step of 2 from 5 the ticks give 3, 1, then 0: the last step is clamped, and reaching
  // the end stops the timer.
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_FALSE(RepeatTimerWasRunning());
  EXPECT_EQ(ReportedPositions(), (std::vector<int>{3, 1, 0}));
  Release(22, 25);
}

TEST_F(ScrollBarTest, TheRepeatTimerRunsUntilTheMaximum) {
  CreateBar();
  bar.Maximum(3);
  // Window x 215 is bar x 195, inside the second arrow. Here the real timer runs, and the default
  // step of one gives the reports 1, 2, 3.
  Press(215, 25);
  EXPECT_EQ(bar.PressedPart(), Ex_ScrollBar::kSecondArrow);
  ASSERT_TRUE(PumpUntil([this] { return bar.Position() == 3; }));
  EXPECT_FALSE(RepeatTimerWasRunning());
  EXPECT_EQ(ReportedPositions(), (std::vector<int>{1, 2, 3}));
}

// At the end already, the first tick moves nothing, sends no report and stops the timer.
TEST_F(ScrollBarTest, AnArrowHeldAtItsEndStopsAtTheNextTickWithoutAReport) {
  CreateBar();
  Press(22, 25);
  Tick();
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_FALSE(RepeatTimerWasRunning());
  EXPECT_TRUE(reports.empty());
}

TEST_F(ScrollBarTest, AnArrowStepOfAnySizeStopsAtTheEnd) {
  const struct {
    const char* name;
    int start, step;
    POINT arrow;
    int expected;
  } cases[] = {
      {"first arrow from inside the range", 50, INT_MAX, {25, 25}, 0},
      {"first arrow from below the minimum", -5, INT_MAX, {25, 25}, 0},
      {"second arrow from inside the range", 50, INT_MAX, {215, 25}, 100},
      {"second arrow from above the maximum", 150, INT_MAX, {215, 25}, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CreateBar();
    // A step of INT_MAX must clamp to the end instead of wrapping. Starting outside the range, at
    // -5 or 150, it must land on the end as well.
    bar.ArrowStep(c.step);
    bar.Position(c.start);
    Press(c.arrow.x, c.arrow.y);
    Tick();
    EXPECT_EQ(bar.Position(), c.expected);
    EXPECT_FALSE(RepeatTimerWasRunning());
    Release(c.arrow.x, c.arrow.y);
    // CreateBar builds a new owner and bar on the next pass, so both go first.
    bar.Destroy();
    owner.Destroy();
    // The window takes the next bar's ticks once it has seen this one go.
    Pump();
  }
}

TEST_F(ScrollBarTest, ReleasingOrPressingTheTrackEndsTheRepeat) {
  CreateBar();
  bar.Position(50);
  Press(215, 25);
  // A tick after the release must not step: releasing ends the repeat.
  Release(215, 25);
  Tick();
  EXPECT_EQ(bar.Position(), 50);
  EXPECT_FALSE(RepeatTimerWasRunning());

  // Without stepsOnPress a track press pages nothing: its first tick stops the timer with the
  // position unchanged.
  Press(200, 25);  // on the track, right of the thumb
  EXPECT_EQ(bar.PressedPart(), Ex_ScrollBar::kTrack);
  Tick();
  EXPECT_EQ(bar.Position(), 50);
  EXPECT_FALSE(RepeatTimerWasRunning());
  Release(200, 25);
  EXPECT_TRUE(reports.empty());
}

// The bars of a view step at the press: an arrow by the arrow step, the
// track by the page step towards the press, held at the ends; each step is
// reported as any other change.
TEST_F(ScrollBarTest, ABarThatStepsOnPressesMovesAtThePress) {
  const struct {
    const char* name;
    int start, x, expected;
  } cases[] = {
      {"first arrow", 50, 25, 48},
      {"second arrow", 50, 215, 52},
      {"track before the thumb", 50, 40, 20},
      {"track after the thumb", 50, 200, 80},
      {"track after the thumb, a page short of the end", 90, 206, 100},
      {"first arrow at the minimum", 0, 25, 0},
      {"the thumb itself", 50, 100, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollBarOptions options;
    options.stepsOnPress = true;
    options.arrowStep = 2;
    options.pageStep = 30;
    CreateBar(options);
    bar.Position(c.start);
    Press(c.x, 25);
    EXPECT_EQ(bar.Position(), c.expected);
    EXPECT_EQ(ReportedPositions(),
              c.expected == c.start ? std::vector<int>{} : std::vector<int>{c.expected});
    Release(c.x, 25);
    // The result is ignored: the call only stops any timer the press left, so the next pass starts
    // clean.
    RepeatTimerWasRunning();
    reports.clear();
    bar.Destroy();
    owner.Destroy();
    // The window takes the next bar's ticks once it has seen this one go.
    Pump();
  }
}

TEST_F(ScrollBarTest, NoMaximumMeansNoThumbNoHighlightAndNoReports) {
  CreateBar();
  // A maximum of 0 leaves no thumb. Hovering then lights no part, and presses and drags report
  // nothing.
  bar.Maximum(0);
  EXPECT_EQ(bar.ThumbLength(), 0);
  Move(22, 25);
  EXPECT_EQ(bar.HotPart(), Ex_ScrollBar::kNoPart);
  Press(215, 25);
  Tick();
  Release(215, 25);
  Press(100, 25);
  Move(300, 25);
  Release(300, 25);
  EXPECT_TRUE(reports.empty());
  Move(60, 25);
  EXPECT_GT(Alpha(PixelOf(bar, 40, 5)), 20);  // the track shows, with no thumb on it
  // The mouse rests over the bar, so the track is drawn, yet nothing dark lies between the arrows.
  EXPECT_EQ(CountPixels(bar, MakeRect(12, 0, 176, 10), Dark), 0);
}

TEST_F(ScrollBarTest, FaintUntilTheMouseComesOver) {
  CreateBar();
  // Over-range or not, position 100 puts the thumb at the track's end.
  bar.Position(100);  // thumb at x 75–189 of the bar
  const RectF whole = MakeRect(0, 0, 200, 10);
  EXPECT_EQ(CountPixels(bar, whole, Dark), 0);
  EXPECT_GT(Alpha(PixelOf(bar, 130, 5)), 20);  // a faint thumb
  EXPECT_EQ(Alpha(PixelOf(bar, 40, 5)), 0);    // and nothing else
  EXPECT_EQ(Alpha(PixelOf(bar, 4, 4)), 0);

  Move(60, 25);  // over the track
  EXPECT_EQ(bar.HotPart(), Ex_ScrollBar::kTrack);
  const int darkInThumb = CountPixels(bar, MakeRect(75, 0, 115, 10), Dark);
  // More than 460 of the thumb's 1150 pixels must turn dark on hover.
  EXPECT_GT(darkInThumb, 115 * 4);
  EXPECT_EQ(CountPixels(bar, MakeRect(10, 0, 65, 10), Dark), 0);
  EXPECT_GT(Alpha(PixelOf(bar, 40, 5)), 20);  // the track shows
  EXPECT_GT(Alpha(PixelOf(bar, 4, 4)), 60);   // and the arrows
  // Leaving fades the bar back at once, with no delay.
  Move(400, 200);                             // away again
  EXPECT_EQ(Alpha(PixelOf(bar, 40, 5)), 0);
  EXPECT_EQ(CountPixels(bar, whole, Dark), 0);
}

TEST_F(ScrollBarTest, MovingWithinOnePartDoesNotRepaint) {
  CreateBar();
  Move(40, 25);
  EXPECT_EQ(bar.HotPart(), Ex_ScrollBar::kThumb);
  // A mark the next paint would clear.
  GdiplusBrush red = SolidBrush(0xFFFF0000);
  // Drawn straight into the bar's surface, the mark survives until the bar repaints.
  Gdiplus::DllExports::GdipFillRectangle(bar.Graphics(), red.get(), 0, 0, 2, 2);
  // Window x 60 is bar x 40, still on the thumb, so the hot part does not change and nothing
  // repaints.
  Move(60, 25);
  EXPECT_TRUE(IsRed(PixelOf(bar, 0, 0)));
  Move(22, 25);
  EXPECT_EQ(bar.HotPart(), Ex_ScrollBar::kFirstArrow);
  EXPECT_FALSE(IsRed(PixelOf(bar, 0, 0)));
}

TEST_F(ScrollBarTest, PropertiesKeepTheRangeTheirOwnWay) {
  CreateBar();
  // Out-of-range positions are stored, but the thumb is drawn clamped at 75. Lowering the maximum
  // pulls the position down, and raising the minimum pulls it up. Setters send no reports.
  bar.Position(150);  // stored as given
  EXPECT_EQ(bar.Position(), 150);
  EXPECT_EQ(bar.ThumbStart(), 75);
  bar.Maximum(80);
  EXPECT_EQ(bar.Position(), 80);
  bar.Position(-10);
  bar.Minimum(10);
  EXPECT_EQ(bar.Position(), 10);
  EXPECT_EQ(bar.PageStep(), 10);
  EXPECT_EQ(bar.ArrowStep(3), 3);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ScrollBarTest, DestroyingTheBarStopsItsRepeatTimer) {
  CreateBar();
  Press(215, 25);
  // Destroying the bar mid-press stops its timer and clears the window's press, so the later
  // release reaches no bar.
  bar.Destroy();
  EXPECT_FALSE(RepeatTimerWasRunning());
  EXPECT_FALSE(window.Pressed());
  Release(215, 25);
}

}  // namespace
