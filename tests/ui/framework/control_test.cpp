/*
 * Tests of the control layer, run against a frame window created by the fixture, once plain and
 * once layered. Each test builds TestControl objects on hwnd and drives them through Create,
 * SetBounds, Redraw, Visible, ZOrder, SetParent and Destroy. It then checks two things: what the
 * control was sent, read from its received log through Count and Last, and what reached the screen
 * after Pump, using Pixel against the colour or ThemePixel. Transitions only move when their
 * frames arrive, so those tests pump until a condition holds rather than once.
 */
#include "test_window.h"

namespace {

class ControlTest : public FrameWindowTest {
 protected:
  static constexpr std::uint32_t kRed = 0xFEFE0000;
  static constexpr std::uint32_t kGreen = 0xFE00FE00;
};

// Create returns the control itself. Its first two messages are kMsgCreated, whose wParam carries
// the new bitmap, and then kMsgPaint. A second Create with other bounds returns the same pointer
// and leaves the width at 40.
TEST_P(ControlTest, CreateLinksTheControlAndSendsCreatedThenPaint) {
  TestControl control;
  ASSERT_EQ(control.Create(hwnd, RectF(20, 20, 40, 30), 2, true), &control);
  ASSERT_GE(control.received.size(), 2u);
  EXPECT_EQ(control.received[0].message, kMsgCreated);
  EXPECT_EQ(control.received[0].wParam, reinterpret_cast<WPARAM>(control.Bitmap()));
  EXPECT_EQ(control.received[1].message, kMsgPaint);
  EXPECT_EQ(ImageWidth(control.Bitmap()), 40);
  EXPECT_EQ(window.FirstControl(), &control);
  EXPECT_TRUE(window.IsLiveControl(&control));
  EXPECT_EQ(control.Create(hwnd, RectF(0, 0, 5, 5), 2, true),
            &control);  // a second Create does nothing
  EXPECT_EQ(control.Width(), 40);
}

// A plain STATIC popup and a parent control that was never created both make Create return nullptr
// with no handle. The third Create, onto the fixture's window, still succeeds, so a failure leaves
// nothing half linked.
TEST_P(ControlTest, FailedCreateLeavesTheControlUncreatedAndRetryable) {
  HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
  TestControl control, orphanParent;
  EXPECT_EQ(control.Create(plain, RectF(0, 0, 10, 10), 2, true), nullptr);
  EXPECT_EQ(control.Handle(), nullptr);
  EXPECT_EQ(control.Create(&orphanParent, RectF(0, 0, 10, 10), 2, true), nullptr);
  EXPECT_EQ(control.Handle(), nullptr);
  EXPECT_EQ(control.Create(hwnd, RectF(0, 0, 10, 10), 2, true), &control);
  DestroyWindow(plain);
}

// The green marker is drawn straight into the window's back buffer, outside the control. After the
// control turns blue and is pumped, the marker is still green, which shows that only the control's
// own area was composed again.
TEST_P(ControlTest, PaintedControlIsComposedAndOnlyItsAreaIsRecomposed) {
  TestControl control(kRed);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(40, 35), kRed, 2));
  EXPECT_TRUE(PixelNear(Pixel(100, 100), ThemePixel(), 1));
  // A marker outside the control survives its next repaint.
  GdiplusBrush marker = SolidBrush(ColourToArgb(0x00FF00));
  Gdiplus::DllExports::GdipFillRectangle(window.BackBuffer().Graphics(), marker.get(), 120, 90, 10,
                                         10);
  control.colour = ColourToArgb(0xFF0000);  // blue
  control.Redraw();
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(40, 35), 0xFE0000FE, 2));
  EXPECT_TRUE(PixelNear(Pixel(125, 95), kGreen, 1));
}

// Each visibility change sends its message once. The control's area shows the theme while hidden
// and red again once shown.
TEST_P(ControlTest, HiddenControlsAreNotComposed) {
  TestControl control(kRed);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  control.Visible(0);
  EXPECT_EQ(control.Count(kMsgHidden), 1);
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(40, 35), ThemePixel(), 1));
  control.Visible(1);
  EXPECT_EQ(control.Count(kMsgShown), 1);
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(40, 35), kRed, 2));
}

// The later control covers the earlier one where they overlap at 50, 40. After ZOrder(2) it heads
// the window's list, so the earlier control is drawn over it, and a hit test started from
// LastControl finds the red one.
TEST_P(ControlTest, LaterControlsAreDrawnOverEarlierOnesUntilReordered) {
  TestControl below(kRed), above(kGreen);
  below.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  above.Create(hwnd, RectF(40, 30, 40, 30), 2, true);
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(50, 40), kGreen, 2));
  above.ZOrder(2);
  Pump();
  EXPECT_EQ(window.FirstControl(), &above);
  EXPECT_TRUE(PixelNear(Pixel(50, 40), kRed, 2));
  EXPECT_EQ(HitTest(window.LastControl(), 50, 40), &below);
}

// Opacity 0 leaves only the theme. Disabling at full opacity lets the class's answer halve the
// alpha, so white over the blue theme reads about 127 in red.
TEST_P(ControlTest, OpacityAndDisabledStateSetTheComposedAlpha) {
  TestControl control(0xFEFFFFFF);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  control.Opacity(0);
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(40, 35), ThemePixel(), 1));
  control.Opacity(255);
  control.Disabled(1);
  Pump();
  // Half the opacity: white over blue.
  EXPECT_NEAR(RedOf(Pixel(40, 35)), 127, 4);
  control.disabledAnswer = 0;  // this class draws itself at full opacity when disabled
  // The class is asked for its disabled opacity when the control is composed, so Invalidate is
  // what makes the new answer of 0 take effect.
  control.Invalidate();
  Pump();
  EXPECT_NEAR(RedOf(Pixel(40, 35)), 254, 2);
}

// Calling SetBounds with the bounds the parent already has sends nothing. The move to 50.7, 40
// sends kMsgBoundsChanged but no kMsgResized. The child moves by 30 and 20, from 30, 30 to 60, 50.
// The resize then sends kMsgResized with the new width in wParam and gives a 90 × 70 bitmap, which
// now spans about 50 to 140 across, so 120, 100 is red.
TEST_P(ControlTest, SetBoundsMovesChildrenAndResizesTheBitmap) {
  TestControl parent(kRed), child(kGreen);
  parent.Create(hwnd, RectF(20, 20, 80, 60), 2, true);
  child.Create(&parent, RectF(30, 30, 10, 10), 2, true);
  EXPECT_EQ(parent.FirstChild(), &child);
  parent.received.clear();
  parent.SetBounds(20, 20, 80, 60);
  EXPECT_TRUE(parent.received.empty());  // nothing changed
  parent.SetBounds(50.7f, 40, std::nullopt, std::nullopt);
  EXPECT_EQ(child.Left(), 60);  // moved by the whole-pixel offset 30
  EXPECT_EQ(child.Top(), 50);
  EXPECT_EQ(parent.Count(kMsgBoundsChanged), 1);
  EXPECT_EQ(parent.Count(kMsgResized), 0);
  parent.SetBounds(std::nullopt, std::nullopt, 90, 70);
  EXPECT_EQ(parent.Count(kMsgResized), 1);
  EXPECT_EQ(parent.Last(kMsgResized)->wParam, 90u);
  EXPECT_EQ(ImageWidth(parent.Bitmap()), 90);
  EXPECT_EQ(ImageHeight(parent.Bitmap()), 70);
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(30, 30), ThemePixel(), 1));  // the old area is restored
  EXPECT_TRUE(PixelNear(Pixel(120, 100), kRed, 2));
  EXPECT_TRUE(PixelNear(Pixel(65, 55), kGreen, 2));
}

// A control whose class never paints: its bitmap holds what the framework
// gave it.
class UnpaintedControl : public TestControl {
 public:
  // Answers -1 to kMsgPaint and passes every other message to TestControl.
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    return message == kMsgPaint ? -1 : TestControl::HandleMessage(message, wParam, lParam);
  }
};

// Whether or not the memory of the old bitmap is used again, a resized
// control's new bitmap is wholly transparent.
TEST_P(ControlTest, AResizedControlStartsFromATransparentBitmapOfItsNewSize) {
  // Each step first makes the bitmap opaque red through its Graphics, then resizes it. The sizes
  // shrink, grow, return to the original and go very small, and after every one the corners and
  // the centre must read 0.
  UnpaintedControl control;
  control.Create(hwnd, RectF(20, 20, 80, 60), 2, true);
  struct Size {
    int width, height;
  };
  for (const Size& size : {Size{60, 40}, Size{100, 70}, Size{80, 60}, Size{8, 4}, Size{90, 50}}) {
    ASSERT_NE(control.Graphics(), nullptr);
    Gdiplus::DllExports::GdipGraphicsClear(control.Graphics(), 0xFFFF0000);
    control.SetBounds(std::nullopt, std::nullopt, static_cast<float>(size.width),
                      static_cast<float>(size.height));
    ASSERT_EQ(ImageWidth(control.Bitmap()), size.width);
    ASSERT_EQ(ImageHeight(control.Bitmap()), size.height);
    for (const POINT& at : {POINT{0, 0}, POINT{size.width - 1, size.height - 1},
                            POINT{size.width / 2, size.height / 2}}) {
      // Starts at 1 so that a read that fails cannot pass as a transparent pixel.
      Gdiplus::ARGB pixel = 1;
      Gdiplus::DllExports::GdipBitmapGetPixel(control.Bitmap(), at.x, at.y, &pixel);
      EXPECT_EQ(pixel, 0u) << size.width << " × " << size.height << " at " << at.x << ", " << at.y;
    }
  }
}

// A handler runs after the class has seen the message: inside it, the child's log already ends
// with WM_LBUTTONDOWN. Only a press whose wParam is kDoubleClickMark reaches the kMsgDoubleClick
// handler, and m is still WM_LBUTTONDOWN there. The handler gets the control's parent as p, which
// is nullptr for a control placed directly on the window.
TEST_P(ControlTest, HandlersRunAfterTheClassAndTheFirstMatchWins) {
  TestControl parent, child;
  parent.Create(hwnd, RectF(10, 10, 100, 100), 2, true);
  child.Create(&parent, RectF(20, 20, 10, 10), 2, true);
  std::vector<std::string> calls;
  child.BindEvent(kMsgDoubleClick, [&](Ex_Control* p, Ex_Control* c, UINT m, WPARAM, LPARAM) {
    EXPECT_EQ(p, &parent);
    EXPECT_EQ(c, &child);
    EXPECT_EQ(m, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(child.received.back().message, static_cast<UINT>(WM_LBUTTONDOWN));
    calls.push_back("double");
  });
  DispatchToControl(&child, WM_LBUTTONDOWN, kDoubleClickMark, 0);
  DispatchToControl(&child, WM_LBUTTONDOWN, 1, 0);
  DispatchToControl(&child, kMsgDoubleClick, 0, 0);  // the real 515 never matches
  EXPECT_EQ(calls, std::vector<std::string>{"double"});

  TestControl top;
  top.Create(hwnd, RectF(150, 10, 10, 10), 2, true);
  top.BindEvent(WM_LBUTTONDOWN, [&](Ex_Control* p, Ex_Control*, UINT, WPARAM, LPARAM) {
    EXPECT_EQ(p, nullptr);
    calls.push_back("press");
  });
  top.BindEvent(kMsgDoubleClick,
                [&](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) { calls.push_back("double"); });
  // The top control has handlers for both the press and the double click. Only "press" is recorded
  // for a marked press, so the first binding that matches is the one that runs.
  DispatchToControl(&top, WM_LBUTTONDOWN, kDoubleClickMark, 0);
  EXPECT_EQ(calls.back(), "press");
  // Binding the same message a second time replaces the earlier handler.
  top.BindEvent(WM_LBUTTONDOWN, [&](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) {
    calls.push_back("replaced");
  });
  DispatchToControl(&top, WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(calls.back(), "replaced");
  EXPECT_EQ(DispatchToControl(nullptr, WM_LBUTTONDOWN, 0, 0), 0);
}

// Redraw with four frames starts a transition at step 0, sending kMsgTransitionStarted once.
// PumpEachUntil checks after every message, so each step can be seen. At step 2 red and green are
// each near 127. kMsgTransitionFinished comes after step 3, which resets the step to 0, and three
// frames were composed in all.
TEST_P(ControlTest, CrossFadeTakesItsFramesInTicks) {
  TestControl control(kRed);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true, true, nullptr, 20);
  Pump();
  control.colour = kGreen;
  control.TransitionFrames(4);
  control.Redraw();
  EXPECT_EQ(control.Count(kMsgTransitionStarted), 1);
  EXPECT_TRUE(control.TransitionRunning());
  EXPECT_EQ(control.TransitionStep(), 0);
  // The window's clock plays one frame per tick; each is looked at before
  // the next tick is handled.
  ASSERT_TRUE(PumpEachUntil([&] { return control.TransitionStep() == 2; }));
  // Halfway: red and green mixed.
  EXPECT_NEAR(RedOf(Pixel(40, 35)), 127, 8);
  EXPECT_NEAR(GreenOf(Pixel(40, 35)), 127, 8);
  ASSERT_TRUE(PumpEachUntil([&] { return control.TransitionStep() == 3; }));
  EXPECT_EQ(control.Count(kMsgTransitionFinished), 0);
  ASSERT_TRUE(PumpEachUntil([&] { return control.Count(kMsgTransitionFinished) == 1; }));
  EXPECT_EQ(control.TransitionStep(), 0);
  EXPECT_FALSE(control.TransitionRunning());
  EXPECT_EQ(control.transitionFrames, 3);  // ticks 1–3 composed a transition frame
  EXPECT_TRUE(PixelNear(Pixel(40, 35), kGreen, 2));
}

// Pumped only until the finish message, the transition still plays to its end on its timer. With
// zero frames the Redraw starts no transition, so the started count stays at 1, and the new red
// shows after one pump.
TEST_P(ControlTest, TransitionRunsOnItsTimerAndFramesZeroShowsAtOnce) {
  TestControl control(kRed);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true, true, nullptr, 20);
  control.colour = kGreen;
  control.TransitionFrames(4);
  control.Redraw();
  ASSERT_TRUE(PumpUntil([&] { return control.Count(kMsgTransitionFinished) == 1; }));
  EXPECT_TRUE(PixelNear(Pixel(40, 35), kGreen, 2));
  control.colour = kRed;
  control.TransitionFrames(0);
  control.Redraw();
  EXPECT_EQ(control.Count(kMsgTransitionStarted), 1);
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(40, 35), kRed, 2));
}

// The control spans y 20 to 50. At step 1 of 2 it is split at its middle: green above, red below,
// and the theme just under it at y 55.
TEST_P(ControlTest, SlideDownMovesTheOldPictureOutAndTheNewOneIn) {
  TestControl control(kRed);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true, true, nullptr, 20, 0, kSlideDown);
  Pump();
  control.colour = kGreen;
  control.TransitionFrames(2);
  control.Redraw();
  ASSERT_TRUE(PumpEachUntil([&] { return control.TransitionStep() == 1; }));
  EXPECT_TRUE(PixelNear(Pixel(40, 25), kGreen, 2));        // upper half: the new picture
  EXPECT_TRUE(PixelNear(Pixel(40, 45), kRed, 2));          // lower half: the old one
  EXPECT_TRUE(PixelNear(Pixel(40, 55), ThemePixel(), 1));  // nothing below the control
}

// Moving b under a leaves a and c as direct neighbours. Parenting a under its own child would make
// a loop, so the call is refused. Destroying a takes b with it, which empties the window's list.
TEST_P(ControlTest, UnlinkAndSetParentKeepTheListsConsistent) {
  TestControl a, b, c;
  a.Create(hwnd, RectF(0, 0, 10, 10), 2, true);
  b.Create(hwnd, RectF(0, 0, 10, 10), 2, true);
  c.Create(hwnd, RectF(0, 0, 10, 10), 2, true);
  b.SetParent(&a);
  EXPECT_EQ(a.NextSibling(), &c);
  EXPECT_EQ(c.PreviousSibling(), &a);
  EXPECT_EQ(a.FirstChild(), &b);
  EXPECT_EQ(b.Parent(), &a);
  a.SetParent(&b);  // under its own child: refused
  EXPECT_EQ(a.Parent(), nullptr);
  c.Destroy();
  EXPECT_EQ(window.LastControl(), &a);
  a.Destroy();
  EXPECT_EQ(window.FirstControl(), nullptr);
  EXPECT_EQ(b.Handle(), nullptr);  // children go with their parent
  EXPECT_FALSE(window.IsLiveControl(&b));
}

// The timer is set on the window with the control's address as its id, and it reaches the control
// as WM_TIMER. Destroy kills it, so KillTimer then fails, and pumping later delivers nothing to
// the control.
TEST_P(ControlTest, DestroyKillsTheControlsTimersAndForgetsIt) {
  TestControl control;
  control.Create(hwnd, RectF(0, 0, 10, 10), 2, true);
  const UINT_PTR id = reinterpret_cast<UINT_PTR>(&control);
  ASSERT_TRUE(SetTimer(hwnd, id, 10, nullptr));
  ASSERT_TRUE(PumpUntil([&] { return control.Count(WM_TIMER) > 0; }));
  control.Destroy();
  EXPECT_FALSE(KillTimer(hwnd, id));  // already gone
  EXPECT_EQ(control.Count(kMsgDestroying), 1);
  control.received.clear();
  PumpWhileTimerTicks(3, 10);
  EXPECT_TRUE(control.received.empty());
}

// A class that leaves its destruction to the base.
class SilentControl : public Ex_Control {
 public:
  // Answers every message with -1 and never calls Destroy.
  LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return -1; }
};

// Only the destructor can unlink this control. Once the block ends, the window no longer knows the
// address, and the final Pump composes with the control gone.
TEST_P(ControlTest, DestructionUnlinksAControlThatDoesNotDestroyItself) {
  const Ex_Control* address = nullptr;
  {
    SilentControl control;
    ASSERT_TRUE(control.Create(hwnd, RectF(0, 0, 10, 10), 2, true));
    address = &control;
    EXPECT_TRUE(window.IsLiveControl(address));
  }
  EXPECT_FALSE(window.IsLiveControl(address));
  EXPECT_EQ(window.FirstControl(), nullptr);
  Pump();
}

// Every test runs twice through ::testing::Bool(), once for a plain window and once for a layered
// one, and LayeredName names the two runs.
INSTANTIATE_TEST_SUITE_P(Windows, ControlTest, ::testing::Bool(), LayeredName);

}  // namespace
