/*
 * Checks that a framed window and its controls stay whole under hostile or badly timed input:
 * forged and stale framework messages, a control rebuilt at a dead control's address, absurd
 * control bounds, hooks that resize or destroy the window, and closes, resizes or destroys
 * arriving during animations and nested message loops. Each test runs once per value of the Bool
 * parameter, which Layered() reports. Several tests start a thread timer with no window, whose
 * callback finds the window through the shared timerTarget; those tests must set it to hwnd before
 * calling SetTimer.
 */
#include <limits>

#include "test_window.h"

namespace {

class RobustnessTest : public FrameWindowTest {};

// Thread timers started with a null window give their callback no handle of ours, so the callbacks
// below read the target window from here.
HWND timerTarget = nullptr;

void CALLBACK CloseTarget(HWND, UINT, UINT_PTR id, DWORD) {
  // SetTimer(nullptr, 0, ...) makes a fresh id each time; killing it first makes each callback
  // fire only once.
  KillTimer(nullptr, id);
  PostMessageW(timerTarget, WM_CLOSE, 0, 0);
}

void CALLBACK ResizeTarget(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  // 260 × 190 is larger than the 200 × 150 window, so pixels that exist only after the resize can
  // be checked.
  SetWindowPos(timerTarget, nullptr, 0, 0, 260, 190, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CALLBACK DestroyTarget(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  DestroyWindow(timerTarget);
}

// Each forged message carries either a real control's parameter with a junk lParam, or 0x1000,
// which names no control; all must return 0, reach no control and give no focus.
TEST_P(RobustnessTest, ForgedFrameworkMessagesAreIgnored) {
  TestControl control;
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  control.received.clear();
  const LPARAM junk = 0x12345678;
  EXPECT_EQ(SendMessageW(hwnd, kMsgControlMessage, ControlParam(&control), junk), 0);
  EXPECT_EQ(SendMessageW(hwnd, kMsgControlMessage, 0x1000, junk), 0);
  // A redraw asked by message, a rectangle's address in lParam: not taken.
  constexpr UINT kRedrawRequest = 10256;
  // lParam would be read as a rectangle's address; junk there must not be dereferenced.
  EXPECT_EQ(SendMessageW(hwnd, kRedrawRequest, kRedrawNow, junk), 0);
  EXPECT_EQ(SendMessageW(hwnd, kRedrawRequest, kRedrawAppend, junk), 0);
  EXPECT_EQ(SendMessageW(hwnd, kMsgBoundsChanged, 0x1000, 1), 0);
  EXPECT_EQ(SendMessageW(hwnd, kMsgSetMnemonic, 0x1000, 'a'), 0);
  SendMessageW(hwnd, kMsgFocusGained, 0, junk);
  // A timer tick whose id is no control's parameter must not be routed to any control.
  PostMessageW(hwnd, WM_TIMER, 0x1000, 0);
  Pump();
  EXPECT_TRUE(control.received.empty());
  EXPECT_EQ(window.Focus(), nullptr);
}

// The click and the invalidation are queued before Destroy, so both are still pending when the
// control is gone; (30, 30) lies inside its old bounds (20..60, 20..50).
TEST_P(RobustnessTest, MessagesForADestroyedControlAreDropped) {
  TestControl control;
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  control.PostControlMessage(kMsgClick, 0, 0);
  control.Invalidate();
  control.Destroy();
  control.received.clear();
  Pump();
  EXPECT_TRUE(control.received.empty());
  // The invalidated area is kept as a copy: recomposing it cannot read the
  // dead control.
  EXPECT_TRUE(PixelNear(Pixel(30, 30), ThemePixel(), 1));
}

TEST_P(RobustnessTest, StaleMessagesDoNotReachAControlMadeAtTheSameAddress) {
  // Placement new into the same storage gives the fresh control the dead one's address, so
  // ControlParam yields the same value; the ASSERT below confirms it.
  alignas(TestControl) unsigned char storage[sizeof(TestControl)];
  auto* old = new (storage) TestControl;
  old->Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  old->PostControlMessage(kMsgClick, 0, 0);
  PostMessageW(hwnd, WM_TIMER, ControlParam(old), 0);  // a tick already queued
  old->~TestControl();
  auto* fresh = new (storage) TestControl;
  ASSERT_EQ(static_cast<Ex_Control*>(fresh), static_cast<Ex_Control*>(old));
  ASSERT_EQ(fresh->Create(hwnd, RectF(20, 20, 40, 30), 2, true), fresh);
  fresh->received.clear();
  Pump();
  EXPECT_EQ(fresh->Count(kMsgClick), 0);
  EXPECT_EQ(fresh->Count(WM_TIMER), 0);
  // What is sent to the new control itself still arrives.
  fresh->PostControlMessage(kMsgClick, 0, 0);
  // The timer's id is the control's parameter, which is how a WM_TIMER tick is routed to this
  // control.
  ASSERT_TRUE(SetTimer(hwnd, ControlParam(fresh), 10, nullptr));
  EXPECT_TRUE(
      PumpUntil([&] { return fresh->Count(kMsgClick) == 1 && fresh->Count(WM_TIMER) > 0; }));
  // Storage from placement new is not freed by scope, so the destructor must run by hand.
  fresh->~TestControl();
}

TEST_P(RobustnessTest, NoSizeOrPlaceOfAControlHarmsTheWindow) {
  // No control bitmap may grow larger than the largest window the system allows, whatever bounds
  // it is given.
  const int largestWidth = GetSystemMetrics(SM_CXMAXTRACK);
  const int largestHeight = GetSystemMetrics(SM_CYMAXTRACK);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  enum Expect { kShows, kAbsent, kUnchecked };
  const struct {
    RectF bounds;
    int x, y;  // a point of the window to look at
    Expect expect;
  } cases[] = {
      {RectF(-50, -40, 100, 80), 30, 30, kShows},              // reaching out at the top left
      {RectF(20, 20, 0, 0), 25, 25, kAbsent},                  // empty
      {RectF(20, 20, -30, -10), 15, 15, kAbsent},              // negative size
      {RectF(10, 10, 100000, 100000), 150, 120, kShows},       // huge
      {RectF(150, 100, 400, 300), 170, 120, kShows},           // beyond the bottom right
      {RectF(5000, 5000, 50, 50), 100, 75, kAbsent},           // outside the window
      {RectF(nan, nan, 50, 50), 30, 30, kShows},               // not a number: at the origin
      {RectF(-1e9f, -1e9f, 3e9f, 3e9f), 100, 75, kUnchecked},  // far beyond every screen
      {RectF(30, 30, 60, 40), 50, 50, kShows},                 // and back to an ordinary place
  };
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  for (const auto& c : cases) {
    // The trace shows the index of the failing case.
    SCOPED_TRACE(&c - cases);
    // Cases run one after another on the same control, so each also tests leaving the previous,
    // odd state; e.g. the NaN case lands at the origin, covering (30, 30).
    control.SetBounds(c.bounds.X, c.bounds.Y, c.bounds.Width, c.bounds.Height);
    Pump();
    // An odd size must not leave the window stuck in a busy state.
    EXPECT_FALSE(window.IsBusy());
    EXPECT_LE(ImageWidth(control.Bitmap()), largestWidth);
    EXPECT_LE(ImageHeight(control.Bitmap()), largestHeight);
    if (c.expect == kShows) {
      EXPECT_TRUE(PixelNear(Pixel(c.x, c.y), 0xFEFE0000, 2));
    } else if (c.expect == kAbsent) {
      EXPECT_TRUE(PixelNear(Pixel(c.x, c.y), ThemePixel(), 1));
    }
  }
  // Nothing of the control is left where it was before.
  EXPECT_TRUE(PixelNear(Pixel(170, 120), ThemePixel(), 1));
}

TEST_P(RobustnessTest, RecordsAreFreedOnlyOnce) {
  TestControl control;
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  control.PostControlMessage(kMsgClick, 0, 0);
  // Catch the posted message and deliver it twice.
  MSG message{};
  // Removed from the queue so the same record can be dispatched twice; the second dispatch must
  // find it already freed and deliver nothing.
  ASSERT_TRUE(PeekMessageW(&message, hwnd, kMsgControlMessage, kMsgControlMessage, PM_REMOVE));
  DispatchMessageW(&message);
  DispatchMessageW(&message);
  EXPECT_EQ(control.Count(kMsgClick), 1);
}

TEST_P(RobustnessTest, RedrawsDuringABusyTimeAreDoneWhenItEnds) {
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  Pump();
  window.SetSkin({}, std::nullopt, kSkinFadeIn);  // fade-in: busy for five ticks
  ASSERT_TRUE(window.IsBusy());
  // The move is put off while the window is busy; the old spot keeps red until the fade ends.
  control.SetBounds(100, 80, std::nullopt, std::nullopt);
  // No waiting on the busy window: only ticks end the fade, and none ran.
  ASSERT_TRUE(window.IsBusy());
  EXPECT_TRUE(PixelNear(Pixel(30, 30), 0xFEFE0000, 2));  // put off, not done
  control.colour = 0xFE00FE00;
  control.Redraw();
  // After the fade, the old spot (30, 30) shows the theme and the new spot (110, 90), inside
  // 100..140 × 80..110, shows green, so the redraw asked while busy was done too.
  ASSERT_TRUE(PumpUntil([&] { return !window.IsBusy(); }));
  EXPECT_TRUE(PixelNear(Pixel(30, 30), ThemePixel(), 1));
  EXPECT_TRUE(PixelNear(Pixel(110, 90), 0xFE00FE00, 2));
}

TEST_P(RobustnessTest, QuitTakenByANestedLoopIsPostedAgain) {
  // A quit posted before the nested loop is taken by it and must be posted again with the same
  // code, 7; the close animation's own message loop must do the same with 9.
  PostQuitMessage(7);
  RunModalLoop(hwnd);
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);

  PostQuitMessage(9);
  window.SetCloseAnimation(1);
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 9u);
}

TEST_P(RobustnessTest, ModalLoopEndsWithItsWindowAndDropsOtherWindowsInput) {
  HWND other = CreateFrameWindow();
  Ex_Window otherWindow;
  // A second attached window whose queued mouse press the modal loop for hwnd must drop, not
  // deliver.
  ASSERT_TRUE(otherWindow.Attach(other, {.dragMove = false}));
  TestControl control;
  control.Create(other, RectF(0, 0, 50, 50), 2, true);
  PostMessageW(other, WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10));
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  RunModalLoop(hwnd);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(control.Count(WM_LBUTTONDOWN), 0);
  DestroyWindow(other);
}

TEST_P(RobustnessTest, CloseAnimationMakesTheWindowLayeredAndASecondCloseIsIgnored) {
  bool layeredAtDestroy = false;
  int destroys = 0;
  window.SetCloseAnimation(3);
  // Returning -1 lets each message through; the hook only watches WM_DESTROY, which must come
  // once, with the window already layered even when the parameter says plain.
  window.SetMessageHook([&](HWND w, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_DESTROY) {
      ++destroys;
      layeredAtDestroy = (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    }
    return -1;
  });
  // A second close arrives while the animation pumps messages.
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(destroys, 1);
  EXPECT_TRUE(layeredAtDestroy);
}

TEST_P(RobustnessTest, CloseDuringTheShowAnimationWaitsForItsEnd) {
  timerTarget = hwnd;
  // The close fires 20 ms into a 200 ms fade-in; Show returns with the window alive and the close
  // runs afterwards.
  SetTimer(nullptr, 0, 20, &CloseTarget);
  window.Show(kShowFadeIn, 200);
  EXPECT_TRUE(IsWindow(hwnd));  // the close was put off
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
}

TEST_P(RobustnessTest, AResizeDuringTheShowAnimationIsShownAtItsNewSize) {
  timerTarget = hwnd;
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  // The resize fires 40 ms into a 300 ms fade-in; afterwards the buffer is 260 wide and the
  // layered style matches the parameter again.
  SetTimer(nullptr, 0, 40, &ResizeTarget);
  EXPECT_TRUE(window.Show(kShowFadeIn, 300));
  EXPECT_FALSE(window.IsBusy());
  EXPECT_EQ(window.BackBuffer().Width(), 260);
  EXPECT_TRUE(PixelNear(Pixel(240, 170), ThemePixel(), 1));
  EXPECT_TRUE(PixelNear(Pixel(40, 35), 0xFEFE0000, 2));
  EXPECT_EQ((GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0, Layered());
}

TEST_P(RobustnessTest, DestroyingTheWindowDuringAnAnimationStopsIt) {
  timerTarget = hwnd;
  SetTimer(nullptr, 0, 20, &DestroyTarget);
  // The window is destroyed 20 ms into a 300 ms reveal, so Show reports failure and the wrapper
  // forgets the handle.
  EXPECT_FALSE(window.Show(kShowRevealFromRight, 300));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(window.Handle(), nullptr);
}

// A disabled control whose class resizes the window once while it is asked
// for its opacity, that is while the window is composing it.
class ResizingWhenComposed : public TestControl {
 public:
  using TestControl::TestControl;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgDisabledOpacity && resizeTo.cx) {
      // resizeTo is cleared before SetWindowPos because the resize makes the window compose again,
      // which asks for the opacity again; without clearing, it would resize without end.
      const SIZE size = resizeTo;
      resizeTo = SIZE{};
      SetWindowPos(HostWindow(), nullptr, 0, 0, size.cx, size.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TestControl::HandleMessage(message, wParam, lParam);
  }
  SIZE resizeTo{};
};

TEST_P(RobustnessTest, AClassResizingTheWindowWhileComposedLeavesItWhole) {
  ResizingWhenComposed control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  control.disabledAnswer = 0;  // keeps its full opacity
  control.Disabled(1);
  Pump();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Sizes 230 × 170, 250 × 180, 270 × 190; the theme pixel checked below, e.g. (200, 140) for
    // the first, lies just inside the new size and outside the previous one.
    control.resizeTo = SIZE{230 + 20 * i, 170 + 10 * i};
    control.Invalidate();
    // Waits until the resize has actually happened and the window is no longer busy.
    ASSERT_TRUE(PumpUntil([&] { return control.resizeTo.cx == 0 && !window.IsBusy(); }));
    Pump();
    EXPECT_EQ(window.BackBuffer().Width(), 230 + 20 * i);
    EXPECT_TRUE(PixelNear(Pixel(40, 35), 0xFEFE0000, 2));
    EXPECT_TRUE(PixelNear(Pixel(200 + 20 * i, 140 + 10 * i), ThemePixel(), 1));
  }
}

TEST_P(RobustnessTest, ABackgroundHookDestroyingTheWindowEndsTheSkinChange) {
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  Pump();
  int calls = 0;
  window.SetBackgroundPaintHook([&](HWND target, Gdiplus::GpGraphics*, int, int) {
    ++calls;
    DestroyWindow(target);
  });
  // The hook destroys the window in the middle of the skin change, so it runs once and the window
  // must end not busy and without a handle; the Pump afterwards drains what was queued for the
  // gone window.
  EXPECT_EQ(window.SetSkin({}, RGB(0, 255, 0), kSkinShowNow), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(window.Handle(), nullptr);
  EXPECT_FALSE(window.IsBusy());
  Pump();
}

TEST_P(RobustnessTest, ABackgroundHookResizingTheWindowLeavesItWhole) {
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  Pump();
  bool resized = false;
  window.SetBackgroundPaintHook([&](HWND target, Gdiplus::GpGraphics*, int, int) {
    // The resize repaints the background, which calls the hook again; the flag keeps it to one
    // resize.
    if (resized) return;
    resized = true;
    SetWindowPos(target, nullptr, 0, 0, 240, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  });
  window.SetSkin({}, std::nullopt, kSkinShowNow);
  EXPECT_TRUE(resized);
  EXPECT_FALSE(window.IsBusy());
  EXPECT_EQ(window.BackBuffer().Width(), 240);
  // (220, 160) lies outside the old 200 × 150 window, so it shows that the new area got the skin.
  EXPECT_TRUE(PixelNear(Pixel(220, 160), ThemePixel(), 1));
  EXPECT_TRUE(PixelNear(Pixel(40, 35), 0xFEFE0000, 2));
  // The skin alone stays behind the controls: a control moved away leaves
  // no trace of itself.
  control.SetBounds(100, 80, std::nullopt, std::nullopt);
  Pump();
  EXPECT_TRUE(PixelNear(Pixel(40, 35), ThemePixel(), 1));
  EXPECT_TRUE(PixelNear(Pixel(120, 95), 0xFEFE0000, 2));
}

TEST_P(RobustnessTest, AResizeHookDestroyingTheWindowMakesNoBuffersForIt) {
  // The hook destroys the window inside its own resize, so no back buffer may be made for the new
  // size.
  window.SetResizeHook([](HWND target, int, int) { DestroyWindow(target); });
  SetWindowPos(hwnd, nullptr, 0, 0, 240, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(window.Handle(), nullptr);
  EXPECT_FALSE(window.BackBuffer().Valid());
}

TEST_P(RobustnessTest, AHookTakingEveryMessageLeavesTheFramesToTheWindow) {
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  Pump();
  window.SetMessageHook(
      [](HWND, UINT message, WPARAM, LPARAM) -> LRESULT { return message >= WM_USER ? 0 : -1; });
  for (Argb colour : {0xFE00FE00u, 0xFEFE0000u}) {
    control.colour = colour;
    control.Paint();
    EXPECT_TRUE(PumpUntil([&] { return PixelNear(Pixel(40, 35), colour, 2); }));
  }
}

TEST_P(RobustnessTest, MessageHookSeesEverythingFirstAndCanSwallow) {
  TestControl control;
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  int seen = 0;
  window.SetMessageHook([&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_LBUTTONDOWN) {
      ++seen;
      return 0;
    }
    return -1;
  });
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(30, 30));
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(control.Count(WM_LBUTTONDOWN), 0);
  // A swallowed control message leaves no record behind once it returns.
  window.SetMessageHook([](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    // Swallowing the control message means the control never sees it, and its record must still be
    // released.
    return message == kMsgControlMessage ? 0 : -1;
  });
  control.received.clear();
  control.Redraw();
  EXPECT_TRUE(control.received.empty());
}

TEST_P(RobustnessTest, BackBufferCanBeSavedAsPng) {
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  Pump();
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path =
      std::wstring(folder) + (Layered() ? L"zorvane_layered.png" : L"zorvane_plain.png");
  ASSERT_TRUE(window.SaveBackBuffer(path));
  {
    Gdiplus::GpBitmap* decoded = nullptr;
    ASSERT_EQ(Gdiplus::DllExports::GdipCreateBitmapFromFile(path.c_str(), &decoded), Gdiplus::Ok);
    const GdiplusBitmap saved(decoded);
    EXPECT_EQ(ImageWidth(saved.get()), 200);
    EXPECT_EQ(ImageHeight(saved.get()), 150);
    // The file holds straight alpha; the back buffer premultiplied.
    const auto at = [&](int x, int y) {
      Gdiplus::ARGB pixel = 0;
      Gdiplus::DllExports::GdipBitmapGetPixel(saved.get(), x, y, &pixel);
      return static_cast<std::uint32_t>(pixel);
    };
    // The theme pixel at (100, 100) is expected as 0xFE0000FF; the control gets a tolerance of 3,
    // one more than elsewhere, for the conversion from premultiplied.
    EXPECT_TRUE(PixelNear(at(100, 100), 0xFE0000FF, 2));  // the theme colour
    EXPECT_TRUE(PixelNear(at(40, 35), 0xFEFE0000, 3));    // the control
    EXPECT_EQ(AlphaOf(at(1, 1)), 0);                      // outside the frame
  }
  // Removing the file also checks that the saved file was released.
  EXPECT_TRUE(DeleteFileW(path.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Windows, RobustnessTest, ::testing::Bool(), LayeredName);

}  // namespace
