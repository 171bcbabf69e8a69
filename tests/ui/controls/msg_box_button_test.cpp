#include "ui/controls/msg_box_button.h"
#include "tests/ui/controls/controls_window.h"
#include "ui/controls/button.h"

namespace {

class MsgBoxButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    button.Create(hwnd, 20, 20, 70, 28, "确定");
    other.Create(hwnd, 120, 20, 70, 28, "取消");
  }
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i)
      SendMessageW(hwnd, WM_TIMER, reinterpret_cast<WPARAM>(&button), 0);
  }
  bool At(float x, float y, int phase) const {
    return button.GlowPoint().X == x && button.GlowPoint().Y == y && button.Phase() == phase;
  }
  // How much brighter the outline is at x on the top edge than far from the spot.
  int TopEdgeGlow(int x) {
    return Luminance(PixelOf(button, x, 0)) - Luminance(PixelOf(button, 50, 0));
  }

  Ex_MsgBoxButton button;
  Ex_Button other;
};

TEST_F(MsgBoxButtonTest, TheSpotStartsOnTheTopEdgeAndTravelsClockwise) {
  EXPECT_EQ(button.Kind(), Ex_MsgBoxButton::kKind);
  EXPECT_FALSE(button.Focused());
  window.SetFocusControl(&button, true);
  ASSERT_TRUE(button.Focused());
  EXPECT_TRUE(At(6, 0, Ex_MsgBoxButton::kTopEdge));
  Tick();
  EXPECT_TRUE(At(12, 0, Ex_MsgBoxButton::kTopEdge));
  EXPECT_GT(TopEdgeGlow(12), 20);
  // 6 pixels a tick; each edge ends 2 (right) and 4 (bottom) pixels early.
  Tick(10);
  EXPECT_TRUE(At(68, 0, Ex_MsgBoxButton::kRightEdge));
  Tick(4);
  EXPECT_TRUE(At(68, 24, Ex_MsgBoxButton::kBottomEdge));
  Tick(12);
  EXPECT_TRUE(At(0, 24, Ex_MsgBoxButton::kLeftEdge));
  Tick(4);
  EXPECT_TRUE(At(0, 0, Ex_MsgBoxButton::kTopEdge));
}

TEST_F(MsgBoxButtonTest, ItsTimerMovesTheSpotUntilTheFocusGoes) {
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);  // the glow waits while nothing can be seen
  const int unlit = TopEdgeGlow(30);
  window.SetFocusControl(&button, true);
  ASSERT_TRUE(PumpUntil([&] { return button.GlowPoint().X >= 6 + 2 * 6; }));
  const Gdiplus::PointF moved = button.GlowPoint();
  EXPECT_GT(TopEdgeGlow(static_cast<int>(moved.X)), unlit + 20);

  window.SetFocusControl(&other, true);
  EXPECT_FALSE(button.Focused());
  EXPECT_FALSE(KillTimer(hwnd, reinterpret_cast<UINT_PTR>(&button)));  // stopped already
  const Gdiplus::PointF stopped = button.GlowPoint();
  PumpWhileTimerTicks(3, 100);
  EXPECT_EQ(button.GlowPoint().X, stopped.X);
  EXPECT_EQ(button.GlowPoint().Y, stopped.Y);
  // The ring is gone at the next paint.
  EXPECT_NEAR(TopEdgeGlow(static_cast<int>(stopped.X)), unlit, 3);
}

TEST_F(MsgBoxButtonTest, ACrossFadePausesTheTimerAndItResumesAfterwards) {
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  window.SetFocusControl(&button, true);
  ASSERT_TRUE(PumpUntil([&] { return button.GlowPoint().X > 6; }));
  Move(40, 30);  // hover: a four-frame cross-fade
  EXPECT_TRUE(button.TransitionRunning());
  // Paused: the frames of the cross-fade move the spot meanwhile.
  EXPECT_FALSE(KillTimer(hwnd, reinterpret_cast<UINT_PTR>(&button)));
  AwaitTransition(button);
  ASSERT_FALSE(button.TransitionRunning());
  EXPECT_EQ(button.VisualState(), Ex_TextControl::kHot);
  const float before = button.GlowPoint().X;
  EXPECT_TRUE(PumpUntil([&] { return button.GlowPoint().X > before; }));
}

}  // namespace
