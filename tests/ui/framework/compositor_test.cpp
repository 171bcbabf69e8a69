#include "test_window.h"

namespace {

// Counts what the window composes and shows for one change, from the moment
// everything before it has settled.
class CompositorTest : public FrameWindowTest {
 protected:
  void Settle() {
    Pump();
    window.Painter().ResetCounts();
  }
  const PaintCounts& Counts() const { return window.Painter().Counts(); }
  static std::int64_t Area(const RectF& r) {
    return static_cast<std::int64_t>(r.Width) * static_cast<std::int64_t>(r.Height);
  }
};

TEST_P(CompositorTest, AHoverFadeComposesAndShowsItsAreaOncePerFrame) {
  TestControl button(0xFEFE0000);
  button.Create(hwnd, RectF(20, 20, 40, 30), 2, true, true, nullptr, 30);
  Settle();
  button.colour = 0xFE00FE00;
  button.TransitionFrames(4);
  button.Redraw();
  EXPECT_TRUE(PumpUntil([&] { return !button.TransitionRunning(); }));
  Pump();
  // One per frame, and none before the first: nothing was playing, so what
  // is on screen already is the old picture.
  EXPECT_EQ(Counts().composes, 4);
  EXPECT_EQ(Counts().composedPixels, 4 * Area(button.Bounds()));
  EXPECT_EQ(Counts().presents, 4);
  EXPECT_EQ(Counts().presentedPixels, 4 * Area(button.Bounds()));
  EXPECT_TRUE(PixelNear(Pixel(40, 35), 0xFE00FE00, 2));
}

TEST_P(CompositorTest, TwoFadesStartedTogetherShareEachFramesPush) {
  TestControl left(0xFEFE0000), right(0xFEFE0000);
  left.Create(hwnd, RectF(20, 20, 40, 30), 2, true, true, nullptr, 30, 0);
  right.Create(hwnd, RectF(100, 20, 40, 30), 2, true, true, nullptr, 30, 0);
  Settle();
  for (TestControl* control : {&left, &right}) {
    control->colour = 0xFE00FE00;
    control->TransitionFrames(4);
    control->Redraw();
  }
  EXPECT_TRUE(PumpUntil([&] { return !left.TransitionRunning() && !right.TransitionRunning(); }));
  Pump();
  EXPECT_EQ(Counts().composes, 8);
  // A plain window takes a copy of each area. A layered one takes one update
  // per frame of both: four, or one or two more when the machine stalled
  // between the two starts and their first frames fell on different ticks;
  // eight only if the frames were not shared at all.
  if (Layered()) {
    EXPECT_GE(Counts().presents, 4);
    EXPECT_LT(Counts().presents, 8);
  } else {
    EXPECT_EQ(Counts().presents, 8);
  }
}

TEST_P(CompositorTest, ARestartedFadeComposesWhatTheStoppedOneLeft) {
  TestControl button(0xFEFE0000);
  button.Create(hwnd, RectF(20, 20, 40, 30), 2, true, true, nullptr, 1000);
  Settle();
  button.TransitionFrames(4);
  button.Redraw();
  // The first frame of the clock; the long interval keeps the next one away
  // from the counts below.
  ASSERT_TRUE(PumpEachUntil([&] { return button.TransitionStep() == 1; }));
  window.Painter().ResetCounts();
  button.Redraw();  // stops the fade half-way and starts another
  Pump();
  EXPECT_EQ(Counts().composes, 1);
  EXPECT_EQ(Counts().composedPixels, Area(button.Bounds()));
}

TEST_P(CompositorTest, AResizeComposesTheUnionOfBothAreasOnce) {
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  const struct {
    RectF to;
    std::int64_t pixels;
  } cases[] = {
      {RectF(20, 20, 60, 50), 60 * 50},  // grows
      {RectF(20, 20, 30, 20), 60 * 50},  // shrinks back inside
      {RectF(25, 24, 30, 20), 35 * 24},  // moves a little
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    Settle();
    control.SetBounds(c.to.X, c.to.Y, c.to.Width, c.to.Height);
    Pump();
    EXPECT_EQ(Counts().composes, 1);
    EXPECT_EQ(Counts().composedPixels, c.pixels);
    EXPECT_EQ(Counts().presents, 1);
    EXPECT_EQ(Counts().presentedPixels, c.pixels);
  }
}

TEST_P(CompositorTest, InvalidationsOfOneFrameAreMergedAndShownOnce) {
  std::vector<std::unique_ptr<TestControl>> rows;
  for (int i = 0; i < 5; ++i) {
    rows.push_back(std::make_unique<TestControl>(0xFEFE0000));
    rows.back()->Create(hwnd, RectF(20, 20 + 20.0f * i, 100, 20), 2, true);
  }
  Settle();
  for (auto& row : rows) row->Invalidate();
  for (auto& row : rows) row->Invalidate();
  Pump();
  // Five rows side by side: one area of 100 × 100.
  EXPECT_EQ(Counts().composes, 1);
  EXPECT_EQ(Counts().composedPixels, 100 * 100);
  EXPECT_EQ(Counts().presents, 1);
}

TEST_P(CompositorTest, NothingIsComposedWhileBusyAndAllOfItOnceAfterwards) {
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  window.SetSkin({}, std::nullopt, kSkinFadeIn);  // a fade-in keeps the window busy
  Settle();
  control.colour = 0xFE00FE00;
  control.Redraw();
  control.Invalidate();
  control.SetBounds(30, 30, std::nullopt, std::nullopt);
  EXPECT_EQ(Counts().composes, 0);
  ASSERT_TRUE(PumpUntil([&] { return !window.IsBusy(); }));
  Pump();
  EXPECT_EQ(Counts().composes, 1);
  EXPECT_TRUE(PixelNear(Pixel(55, 45), 0xFE00FE00, 2));
  EXPECT_TRUE(PixelNear(Pixel(22, 22), ThemePixel(), 1));
}

// A disabled control whose class asks for itself again whenever the window
// composes it.
class AskingAgainWhenComposed : public TestControl {
 public:
  using TestControl::TestControl;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgDisabledOpacity) {
      ++composed;
      if (askAgain) Invalidate();
    }
    return TestControl::HandleMessage(message, wParam, lParam);
  }
  int composed = 0;
  bool askAgain = true;
};

TEST_P(CompositorTest, AClassAskingForItselfWhileComposedLeavesTheThreadToItsInput) {
  AskingAgainWhenComposed control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  control.Disabled(1);
  Pump();
  control.Invalidate();
  // Its next frames wait until nothing else is queued for the thread.
  bool ranEmpty = false;
  MSG message{};
  for (int i = 0; i < 2000 && !ranEmpty; ++i) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ranEmpty = true;
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  EXPECT_TRUE(ranEmpty);
  const int before = control.composed;
  EXPECT_TRUE(PumpUntil([&] { return control.composed >= before + 3; }));
  control.askAgain = false;
  Pump();
}

// A disabled control (so its class is asked for its opacity whenever it is
// composed) that starts its transition again while the window composes
// the transition's last frame.
class RestartingOnItsLastFrame : public TestControl {
 public:
  using TestControl::TestControl;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = TestControl::HandleMessage(message, wParam, lParam);
    if (message == kMsgDisabledOpacity && restart && TransitionStep() == TransitionFrames()) {
      restart = false;
      Paint();
    }
    return result;
  }
  bool restart = false;
};

TEST_P(CompositorTest, ATransitionStartedAgainDuringItsLastFramePlaysToItsEnd) {
  RestartingOnItsLastFrame button(0xFEFE0000);
  button.Create(hwnd, RectF(20, 20, 40, 30), 2, true, true, nullptr, 30);
  button.Disabled(1);
  button.TransitionFrames(4);
  Settle();
  button.restart = true;
  button.Redraw();
  ASSERT_TRUE(PumpUntil([&] { return !button.restart; }));
  EXPECT_TRUE(button.TransitionRunning());
  EXPECT_TRUE(PumpUntil([&] { return !button.TransitionRunning(); }));
  EXPECT_EQ(button.Count(kMsgTransitionStarted), 2);
}

TEST_P(CompositorTest, AreasOutsideTheWindowAreNotNoted) {
  Settle();
  for (const RectF& outside : {RectF(-300, 10, 100, 20), RectF(10, 400, 50, 50),
                               RectF(200, 0, 10, 10), RectF(-1e6f, -1e6f, 5e5f, 5e5f)})
    window.Painter().Invalidate(outside);
  EXPECT_TRUE(window.Painter().Queue().IsIdle());
  window.Painter().Invalidate(RectF(180, 140, 50, 50));  // partly inside
  Pump();
  EXPECT_EQ(Counts().composes, 1);
  EXPECT_EQ(Counts().composedPixels, 20 * 10);
}

// Controls off whole pixels are drawn by GDI+, not blended: its clip must be
// what the blend keeps to.
TEST_P(CompositorTest, ControlsDrawnByGdiPlusStayInsideTheAreaTheirParentAndTheFrame) {
  constexpr Argb kRed = 0xFEFE0000, kGreen = 0xFE00FE00;
  const std::uint32_t corner = Pixel(2, 2);  // outside the frame controls are kept in
  TestControl control(kRed), parent(kRed), child(kGreen), atCorner(kGreen);
  control.Create(hwnd, RectF(20.5f, 20.5f, 40, 30), 2, true);
  parent.Create(hwnd, RectF(100, 20, 40, 30), 2, true);
  child.Create(&parent, RectF(120.5f, 30.5f, 40, 30), 2, true);
  atCorner.Create(hwnd, RectF(0.5f, 0.5f, 15, 15), 2, true);
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(130, 40), kGreen, 2));
  EXPECT_TRUE(PixelNear(Pixel(150, 40), ThemePixel(), 1));  // the child outside its parent
  EXPECT_TRUE(PixelNear(Pixel(130, 55), ThemePixel(), 1));
  EXPECT_TRUE(PixelNear(Pixel(10, 10), kGreen, 2));
  EXPECT_EQ(Pixel(2, 2), corner);

  // The bitmap changes, but only part of the control is composed again.
  control.LockRedraw();
  control.colour = kGreen;
  control.Redraw();
  window.ComposeArea(RectF(30, 30, 10, 10));
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(35, 35), kGreen, 2));
  EXPECT_TRUE(PixelNear(Pixel(25, 25), kRed, 2));
  EXPECT_TRUE(PixelNear(Pixel(45, 35), kRed, 2));
  EXPECT_TRUE(PixelNear(Pixel(35, 45), kRed, 2));
}

INSTANTIATE_TEST_SUITE_P(Windows, CompositorTest, ::testing::Bool(), LayeredName);

}  // namespace
