/*
 * Checks that an attached window does no work at rest: with only static controls it gets no timer
 * ticks, paints, compositions or pushes over a measured second. The animated picture and the
 * glowing message-box button stop ticking while the window is never shown, minimized or hidden,
 * and while those controls are hidden. Each test runs twice, on a plain and on a layered window.
 * SetUp creates the static controls and installs a counting hook, Animate adds the moving ones,
 * and Measure first waits for pending paint work to drain and only then counts.
 */
#include "tests/ui/controls/controls_window.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/label.h"
#include "ui/controls/msg_box_button.h"
#include "ui/framework/embedded_images.h"
#include "ui/framework/picture.h"

namespace {

// What a window receives and does over about one second: timer ticks and
// paint messages (through its message hook), compositions and pushes.
struct OneSecond {
  int ticks = 0, paints = 0, composes = 0, presents = 0;
};

// Plain and layered: a layered window pushes every frame itself.
class WindowAtRestTest : public ControlsTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // The parameter picks the layered case by setting layerAlpha before the base SetUp runs.
    if (GetParam()) layerAlpha = 255;
    ControlsTest::SetUp();
    window.SetMessageHook([this](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
      if (message == WM_TIMER) ++ticks;
      if (message == WM_PAINT) ++paints;
      // Returning -1 lets every message go on to normal handling, so the hook only counts.
      return -1;
    });
    label.Create(hwnd, 20, 20, 120, 20, "Zorvane");
    button.Create(hwnd, 20, 50, 70, 28, "确定");
    box.Create(hwnd, 100, 50, 120, 28, "隐藏收费项目");
    still.Create(hwnd, 230, 20, 32, 32, embedded_images::MessageBoxIconsPng());
  }
  // Shows the animated placeholder and a glowing message-box button.
  void Animate() {
    animated.Create(hwnd, 230, 60, 32, 32, embedded_images::ResultIconPlaceholderGif(), true);
    glowing.Create(hwnd, 20, 100, 70, 28, "取消");
    window.SetFocusControl(&glowing, true);
  }
  bool Ticking() {
    ticks = 0;
    // The count is cleared first so only ticks after this call matter; this gives false if three
    // do not arrive before PumpUntil gives up.
    return PumpUntil([this] { return ticks >= 3; });
  }
  // Once nothing is left to paint or compose: ten ticks of a 100 ms timer.
  OneSecond Measure() {
    EXPECT_TRUE(PumpUntil(
        [&] { return !GetUpdateRect(hwnd, nullptr, FALSE) && window.Painter().Queue().IsIdle(); }));
    Pump();
    // Counters are cleared only once there is no update region and the paint queue is idle, so
    // work left from creating or showing controls is not counted.
    ticks = paints = 0;
    window.Painter().ResetCounts();
    PumpWhileTimerTicks(10, 100);
    return OneSecond{ticks, paints, window.Painter().Counts().composes,
                     window.Painter().Counts().presents};
  }
  static void ExpectIdle(const OneSecond& second) {
    EXPECT_EQ(second.ticks, 0);
    EXPECT_EQ(second.paints, 0);
    EXPECT_EQ(second.composes, 0);
    EXPECT_EQ(second.presents, 0);
  }

  int ticks = 0, paints = 0;
  Ex_Label label;
  Ex_Button button;
  Ex_CheckBox box;
  Ex_Picture still, animated;
  Ex_MsgBoxButton glowing;
};

TEST_P(WindowAtRestTest, AShownWindowWithNothingAnimatedReceivesNothing) {
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  ExpectIdle(Measure());
}

TEST_P(WindowAtRestTest, AnimationsWaitWhileTheWindowIsHiddenOrMinimized) {
  Animate();
  {
    SCOPED_TRACE("never shown");
    ExpectIdle(Measure());
  }
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(Ticking());
  ShowWindow(hwnd, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(hwnd));
  {
    SCOPED_TRACE("minimized");
    ExpectIdle(Measure());
  }
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_TRUE(Ticking());
  ShowWindow(hwnd, SW_HIDE);
  {
    SCOPED_TRACE("hidden");
    ExpectIdle(Measure());
  }
}

TEST_P(WindowAtRestTest, AnimationsWaitWhileTheirControlsAreHidden) {
  Animate();
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(Ticking());
  animated.Visible(0);
  glowing.Visible(0);
  // With both moving controls hidden no timer should run; showing either one alone must start the
  // ticks again.
  EXPECT_EQ(Measure().ticks, 0);
  glowing.Visible(1);
  EXPECT_TRUE(Ticking());
  glowing.Visible(0);
  animated.Visible(1);
  EXPECT_TRUE(Ticking());
}

INSTANTIATE_TEST_SUITE_P(PlainAndLayered, WindowAtRestTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // A true parameter names the Layered case and false the Plain one.
                           return info.param ? "Layered" : "Plain";
                         });

}  // namespace
