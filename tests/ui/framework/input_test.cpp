/*
 * Drives Ex_Window's mouse, keyboard, focus, hover and tooltip routing by sending messages
 * directly to the test window with SendMessageW, so each handler finishes before the next check
 * runs. TestControl records every message it receives; Count and Last show what routing delivered
 * and with which wParam and lParam, while window hooks see the same events from the window side.
 * Controls are created with a rectangle, a kind number that hook calls report back, a visibility
 * flag and an optional focusable flag. ReplacedControlTest builds its control in fixed storage so
 * that a handler can destroy it and create another at the same address in the middle of routing.
 */
#include <algorithm>
#include <iterator>
#include <vector>

#include "test_window.h"

namespace {

class InputTest : public FrameWindowTest {
 protected:
  // Sends a press and a release at the same client point; Point builds the lParam from the
  // coordinates.
  void Click(int x, int y) {
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(x, y));
  }
  // Sends only WM_KEYDOWN, with lParam 0, which means a first press and not a repeat; no WM_CHAR
  // follows.
  void Key(WPARAM key) { SendMessageW(hwnd, WM_KEYDOWN, key, 0); }
};

// Records one hook call's control, wParam and kind so they can be checked after the messages have
// been handled.
struct HookCall {
  Ex_Control* control;
  WPARAM wParam;
  int kind;
};

// The press alone moves the focus, giving one kMsgFocusGained. The click comes on release, and
// afterwards the pointer is still over the button, so hover stays on it.
TEST_P(InputTest, PressAndReleaseOnTheSameControlClicksOnce) {
  TestControl button;
  button.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  std::vector<HookCall> clicks;
  window.SetClickHook([&](HWND, Ex_Control* c, WPARAM w, LPARAM, int kind) {
    clicks.push_back({c, w, kind});
  });
  Click(30, 30);
  ASSERT_EQ(button.Count(kMsgClick), 1);
  EXPECT_EQ(button.Last(kMsgClick)->wParam, ControlParam(&button));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].control, &button);
  EXPECT_EQ(clicks[0].kind, 2);
  EXPECT_EQ(window.Focus(), &button);
  EXPECT_EQ(button.Count(kMsgFocusGained), 1);
  EXPECT_FALSE(window.Pressed());
  EXPECT_EQ(window.Hover(), &button);
}

// While the button is pressed, moves go to the presser alone, so the other control gets no enter
// until the release. The release is off the presser, so there is no click, only a leave whose
// lParam is the control entered.
TEST_P(InputTest, MovingOffWhilePressedLeavesWithoutAClick) {
  TestControl button, other;
  button.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  other.Create(hwnd, RectF(100, 20, 40, 30), 2, true);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(30, 30));
  EXPECT_TRUE(window.Pressed());
  EXPECT_EQ(window.PressedControl(), &button);
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, Point(110, 30));
  // During the press the presser gets the move, with its own reference.
  ASSERT_NE(button.Last(WM_MOUSEMOVE), nullptr);
  EXPECT_EQ(button.Last(WM_MOUSEMOVE)->wParam, ControlParam(&button));
  EXPECT_EQ(other.Count(kMsgMouseEntered), 0);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(110, 30));
  EXPECT_EQ(button.Count(kMsgClick), 0);
  ASSERT_NE(button.Last(kMsgMouseLeft), nullptr);
  EXPECT_EQ(button.Last(kMsgMouseLeft)->lParam, reinterpret_cast<LPARAM>(&other));
  EXPECT_EQ(other.Count(kMsgMouseEntered), 1);
  EXPECT_EQ(window.Hover(), &other);
}

// The release at (-5, -7) must be read as a negative point inside corner, not as a large unsigned
// one; corner's leave and enter messages prove it was.
TEST_P(InputTest, PointerOutsideTheWindowHasNegativeCoordinates) {
  TestControl button, corner;
  button.Create(hwnd, RectF(50, 50, 30, 30), 2, true);
  corner.Create(hwnd, RectF(-10, -10, 20, 20), 2, true, false);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(60, 60));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(-5, -7));
  ASSERT_NE(button.Last(kMsgMouseLeft), nullptr);
  EXPECT_EQ(button.Last(kMsgMouseLeft)->lParam, reinterpret_cast<LPARAM>(&corner));
  EXPECT_EQ(corner.Count(kMsgMouseEntered), 1);
}

// Two moves inside a give one enter and two WM_MOUSEMOVE. Moving to b gives a's leave with lParam
// b and b's enter with lParam a, so each side learns of the other. WM_MOUSELEAVE then ends hover
// with a leave for b.
TEST_P(InputTest, HoverEntersAndLeavesAndMouseLeaveClearsIt) {
  TestControl a, b;
  a.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  b.Create(hwnd, RectF(100, 20, 40, 30), 2, true);
  std::vector<Ex_Control*> entered;
  window.SetMouseEnterHook([&](HWND, Ex_Control* c, WPARAM, LPARAM, int) { entered.push_back(c); });
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, Point(30, 30));
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, Point(35, 30));
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, Point(110, 30));
  EXPECT_EQ(a.Count(kMsgMouseEntered), 1);
  EXPECT_EQ(a.Count(kMsgMouseLeft), 1);
  EXPECT_EQ(a.Last(kMsgMouseLeft)->lParam, reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(b.Last(kMsgMouseEntered)->lParam, reinterpret_cast<LPARAM>(&a));
  EXPECT_EQ(a.Count(WM_MOUSEMOVE), 2);
  EXPECT_EQ(entered, (std::vector<Ex_Control*>{&a, &b}));
  SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(b.Count(kMsgMouseLeft), 1);
  EXPECT_EQ(window.Hover(), nullptr);
}

// WM_LBUTTONDBLCLK arrives in place of the second button-down and is handled as a press, so with
// its release it makes a second kClick, giving 2 in all, plus one kMsgDoubleClick and one hook
// call.
TEST_P(InputTest, DoubleClickArrivesAsAMarkedPress) {
  TestControl button;
  button.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  int doubles = 0, hookDoubles = 0;
  button.BindEvent(kMsgDoubleClick,
                   [&](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) { ++doubles; });
  window.SetDoubleClickHook([&](HWND, Ex_Control*, WPARAM, LPARAM, int) { ++hookDoubles; });
  Click(30, 30);
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(30, 30));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(30, 30));
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(hookDoubles, 1);
  EXPECT_EQ(button.Count(kMsgClick), 2);
}

// A double-click on empty space at y = 10 posts SC_MAXIMIZE, while one at y = 50 does not.
// maximizeRequested removes every posted WM_SYSCOMMAND, so each check sees only what the
// double-click just before it posted.
TEST_P(InputTest, DoubleClickNearTheTopOfEmptySpaceTogglesMaximize) {
  // A window with a maximize button (at its top right), drag-move off.
  HWND maximizable = CreateFrameWindow({.x = 50, .y = 50, .width = 200, .height = 150});
  ASSERT_NE(maximizable, nullptr);
  Ex_Window object;
  AttachOptions options;
  options.captionFlags = kCaptionMaximize;
  // Matches the window style of the run: 255 in the layered run.
  options.layerAlpha = Layered() ? 255 : -1;
  options.dragMove = false;
  ASSERT_TRUE(object.Attach(maximizable, options));
  auto maximizeRequested = [&] {
    MSG message{};
    bool found = false;
    while (PeekMessageW(&message, maximizable, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE))
      found = found || message.wParam == SC_MAXIMIZE;
    return found;
  };
  SendMessageW(maximizable, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(100, 50));
  EXPECT_FALSE(maximizeRequested());
  SendMessageW(maximizable, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(100, 10));
  EXPECT_TRUE(maximizeRequested());
  DestroyWindow(maximizable);
}

// label (kind 3, not focusable) gets WM_LBUTTONDOWN but does not take the press, so the window is
// not pressed and no click follows. picker (kind 1) takes the press and is clicked, yet gets no
// focus.
TEST_P(InputTest, ControlsThatDoNotTakePressesLetThePressThrough) {
  TestControl label, picker;
  label.Create(hwnd, RectF(20, 20, 40, 30), 3, true, false);
  picker.Create(hwnd, RectF(100, 20, 40, 30), 1, true, false);
  picker.takePress = 0;  // takes the press although it is not focusable
  Click(30, 30);
  EXPECT_FALSE(window.Pressed());
  EXPECT_EQ(label.Count(kMsgClick), 0);
  EXPECT_EQ(label.Count(WM_LBUTTONDOWN), 1);
  Click(110, 30);
  EXPECT_EQ(picker.Count(kMsgClick), 1);
  EXPECT_EQ(window.Focus(), nullptr);
}

// With drag-move on, a press that no control takes starts the system's move
// loop; the hook records that request and swallows it, since the real loop
// would hold the thread.
TEST_P(InputTest, DragMoveStartsOnPressesNoControlTakes) {
  TestControl button, label;
  button.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  label.Create(hwnd, RectF(100, 20, 40, 30), 3, true, false);
  int moveRequests = 0;
  // Returning 0 swallows WM_NCLBUTTONDOWN; every other message returns -1 and carries on.
  window.SetMessageHook([&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message != WM_NCLBUTTONDOWN) return -1;
    if (wParam == HTCAPTION) ++moveRequests;
    return 0;
  });
  window.DragMove(1);
  struct Case {
    const char* where;
    int x, y;
    int requests;
  };
  // A control that takes the press blocks the move, while a label that lets the press through
  // counts as empty space. Only the second case reaches the button, hence the single click checked
  // afterwards.
  for (const Case& c : {Case{"empty space", 150, 100, 1}, Case{"a control", 30, 30, 0},
                        Case{"a control that lets presses through", 110, 30, 1}}) {
    moveRequests = 0;
    Click(c.x, c.y);
    EXPECT_EQ(moveRequests, c.requests) << c.where;
  }
  EXPECT_EQ(button.Count(kMsgClick), 1);

  // With drag-move off, empty space no longer asks for a move.
  window.DragMove(0);
  moveRequests = 0;
  Click(150, 100);
  EXPECT_EQ(moveRequests, 0);
}

// Hit testing starts from window.LastControl(). The hidden and disabled controls cover parent but
// are skipped, and child wins at (25, 25). A rectangle includes its top-left edge (10, 10) but not
// x = 10 + 100 = 110.
TEST_P(InputTest, HitTestSkipsHiddenAndDisabledControlsAndPrefersChildren) {
  TestControl parent, child, hidden, disabled;
  parent.Create(hwnd, RectF(10, 10, 100, 100), 2, true);
  child.Create(&parent, RectF(20, 20, 10, 10), 2, true);
  hidden.Create(hwnd, RectF(10, 10, 100, 100), 2, false);
  disabled.Create(hwnd, RectF(10, 10, 100, 100), 2, true);
  disabled.Disabled(1);
  EXPECT_EQ(HitTest(window.LastControl(), 25, 25), &child);
  EXPECT_EQ(HitTest(window.LastControl(), 50, 50), &parent);
  EXPECT_EQ(HitTest(window.LastControl(), 110, 50), nullptr);  // right edge is outside
  EXPECT_EQ(HitTest(window.LastControl(), 10, 10), &parent);
}

// Tab visits only top-level, enabled controls of kind 2, so skippedKind (kind 1), disabled and
// inner (a child of last) are never reached. From no focus the first Tab lands on last, the stop
// after first, then wraps to first. KeyboardFocus follows Focus.
TEST_P(InputTest, TabWalksTopLevelFocusableControlsAndWraps) {
  TestControl first, skippedKind, disabled, last, inner;
  first.Create(hwnd, RectF(0, 0, 10, 10), 2, true);
  skippedKind.Create(hwnd, RectF(0, 20, 10, 10), 1, true);
  disabled.Create(hwnd, RectF(0, 40, 10, 10), 2, true);
  disabled.Disabled(1);
  last.Create(hwnd, RectF(0, 60, 10, 10), 2, true);
  inner.Create(&last, RectF(0, 60, 5, 5), 2, true);
  Key(VK_TAB);
  EXPECT_EQ(window.Focus(), &last);  // from no focus: after the first control
  EXPECT_EQ(window.KeyboardFocus(), &last);
  Key(VK_TAB);
  EXPECT_EQ(window.Focus(), &first);
  Key(VK_TAB);
  EXPECT_EQ(window.Focus(), &last);
  EXPECT_EQ(first.Count(kMsgFocusLost), 1);
  EXPECT_EQ(last.Last(kMsgFocusGained)->lParam, reinterpret_cast<LPARAM>(&first));
  // A control that consumes the key keeps it.
  last.keyAnswer = 0;
  Key(VK_TAB);
  EXPECT_EQ(window.Focus(), &last);
}

// Three stops, so that backwards differs from forwards: Shift+Tab goes to
// the stop before, skipping what takes no focus, and wraps at the first.
TEST_P(InputTest, ShiftTabWalksTheTabStopsBackwards) {
  TestControl first, skippedKind, second, disabled, third;
  first.Create(hwnd, RectF(0, 0, 10, 10), 2, true);
  skippedKind.Create(hwnd, RectF(0, 20, 10, 10), 1, true);
  second.Create(hwnd, RectF(0, 40, 10, 10), 2, true);
  disabled.Create(hwnd, RectF(0, 60, 10, 10), 2, true);
  disabled.Disabled(1);
  third.Create(hwnd, RectF(0, 80, 10, 10), 2, true);
  window.SetFocusControl(&first, false);
  // Shift is marked as down in this thread's key state for the four Tabs, and the saved state is
  // put back before the checks.
  BYTE keys[256];
  GetKeyboardState(keys);
  BYTE shifted[256];
  std::copy(std::begin(keys), std::end(keys), shifted);
  // 0x80, the high bit, marks a key as down.
  shifted[VK_SHIFT] = 0x80;
  SetKeyboardState(shifted);
  std::vector<TestControl*> walked;
  for (int n = 0; n < 4; ++n) {
    Key(VK_TAB);
    walked.push_back(static_cast<TestControl*>(window.Focus()));
  }
  SetKeyboardState(keys);
  // Going backwards from first: third (by wrapping), second, first, then third again.
  EXPECT_EQ(walked, (std::vector<TestControl*>{&third, &second, &first, &third}));
  EXPECT_EQ(window.KeyboardFocus(), &third);
  // Without Shift the same stops go the other way.
  Key(VK_TAB);
  EXPECT_EQ(window.Focus(), &first);
}

// The wheel turns what lies under the pointer without a click first; a
// child that cannot take the focus passes it to its parent, and over no
// control the focused control has it.
TEST_P(InputTest, TheWheelGoesToTheControlUnderThePointer) {
  TestControl focused, under, inner;
  focused.Create(hwnd, RectF(0, 0, 40, 40), 2, true);
  under.Create(hwnd, RectF(100, 0, 60, 60), 2, true);
  inner.Create(&under, RectF(140, 40, 10, 10), 2, true);
  inner.Focusable(0);
  window.SetFocusControl(&focused, false);
  // WM_MOUSEWHEEL carries screen coordinates, so the client point is converted first; -WHEEL_DELTA
  // in the high word is one notch down.
  auto wheel = [&](int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  };
  const struct {
    const char* where;
    POINT at;
    TestControl* receiver;
  } cases[] = {
      {"over another control", {120, 20}, &under},
      {"over its child that takes no focus", {145, 45}, &under},
      {"over the focused control", {20, 20}, &focused},
      {"over no control", {180, 120}, &focused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const int before[] = {focused.Count(WM_MOUSEWHEEL), under.Count(WM_MOUSEWHEEL),
                          inner.Count(WM_MOUSEWHEEL)};
    wheel(c.at.x, c.at.y);
    // Taking differences from the before counts shows which single control got this turn's wheel;
    // inner never gets one because it cannot take focus.
    EXPECT_EQ(focused.Count(WM_MOUSEWHEEL) - before[0], c.receiver == &focused ? 1 : 0);
    EXPECT_EQ(under.Count(WM_MOUSEWHEEL) - before[1], c.receiver == &under ? 1 : 0);
    EXPECT_EQ(inner.Count(WM_MOUSEWHEEL), before[2]);
  }
  EXPECT_EQ(window.Focus(), &focused) << "the wheel moves no focus";
}

// Enter and Space click only the focused control. A keyboard click has wParam 0, unlike a mouse
// click, whose wParam is the control's ControlParam.
TEST_P(InputTest, EnterAndSpaceClickTheFocusedControl) {
  TestControl button;
  button.Create(hwnd, RectF(0, 0, 10, 10), 2, true);
  int hookClicks = 0;
  window.SetClickHook([&](HWND, Ex_Control* c, WPARAM, LPARAM, int) {
    EXPECT_EQ(c, &button);
    ++hookClicks;
  });
  Key(VK_RETURN);
  EXPECT_EQ(button.Count(kMsgClick), 0);  // nothing has the focus
  window.SetFocusControl(&button, true);
  Key(VK_RETURN);
  Key(VK_SPACE);
  EXPECT_EQ(button.Count(kMsgClick), 2);
  EXPECT_EQ(button.Last(kMsgClick)->wParam, 0u);
  EXPECT_EQ(hookClicks, 2);
  // A held key's repeats press nothing more.
  constexpr LPARAM kRepeat = 1 << 30;
  SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, kRepeat | 1);
  SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, kRepeat | 1);
  EXPECT_EQ(button.Count(kMsgClick), 2);
}

// kMsgSetMnemonic takes the control and a letter. Alt+letter arrives as WM_SYSCHAR and matches
// without regard to case: 's' is set and 'S' is pressed, 'Q' is set and 'q' is pressed. A disabled
// control is not clicked, and mnemonic 0 removes the binding.
TEST_P(InputTest, AltLetterClicksTheControlWithThatMnemonic) {
  TestControl save, quit;
  save.Create(hwnd, RectF(0, 0, 10, 10), 2, true);
  quit.Create(hwnd, RectF(0, 20, 10, 10), 2, true);
  EXPECT_EQ(SendMessageW(hwnd, kMsgSetMnemonic, ControlParam(&save), 's'), 1);
  SendMessageW(hwnd, kMsgSetMnemonic, ControlParam(&quit), 'Q');
  SendMessageW(hwnd, WM_SYSCHAR, 'S', 0);
  SendMessageW(hwnd, WM_SYSCHAR, 'q', 0);
  EXPECT_EQ(save.Count(kMsgClick), 1);
  EXPECT_EQ(quit.Count(kMsgClick), 1);
  quit.Disabled(1);
  SendMessageW(hwnd, WM_SYSCHAR, 'q', 0);
  EXPECT_EQ(quit.Count(kMsgClick), 1);
  SendMessageW(hwnd, kMsgSetMnemonic, ControlParam(&save), 0);
  SendMessageW(hwnd, WM_SYSCHAR, 's', 0);
  EXPECT_EQ(save.Count(kMsgClick), 1);
}

// SetFocusControl refuses the non-focusable b and the kind-1 caption, leaving no focus, but
// kMsgFocusGained sent to the window with a as lParam does set it. Disabling the focused control
// clears the focus at once; its kMsgFocusLost is checked only after Pump.
TEST_P(InputTest, ProgrammaticFocusRefusesWhatCannotTakeIt) {
  TestControl a, b, caption;
  a.Create(hwnd, RectF(0, 0, 10, 10), 2, true);
  b.Create(hwnd, RectF(0, 20, 10, 10), 2, true, false);
  caption.Create(hwnd, RectF(0, 40, 10, 10), 1, true);
  window.SetFocusControl(&b, false);
  window.SetFocusControl(&caption, false);
  EXPECT_EQ(window.Focus(), nullptr);
  SendMessageW(hwnd, kMsgFocusGained, 0, reinterpret_cast<LPARAM>(&a));
  EXPECT_EQ(window.Focus(), &a);
  EXPECT_TRUE(a.HasFocus());
  a.Disabled(1);
  EXPECT_EQ(window.Focus(), nullptr);
  Pump();
  EXPECT_EQ(a.Count(kMsgFocusLost), 1);
}

// Destroying the control mid-press ends the press and gives up mouse capture. received is cleared
// so that only messages after the destruction are counted, and the later release adds none.
TEST_P(InputTest, DestroyingThePresserReleasesThePress) {
  TestControl button;
  button.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(30, 30));
  EXPECT_EQ(GetCapture(), hwnd);
  button.Destroy();
  EXPECT_FALSE(window.Pressed());
  EXPECT_EQ(window.PressedControl(), nullptr);
  EXPECT_NE(GetCapture(), hwnd);
  button.received.clear();
  SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(30, 30));
  EXPECT_TRUE(button.received.empty());
}

// Deactivation also takes focus and hover from the control, giving exactly one kMsgFocusLost and
// one kMsgMouseLeft.
TEST_P(InputTest, DeactivationEndsThePress) {
  TestControl button;
  button.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(30, 30));
  SendMessageW(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(window.Pressed());
  EXPECT_EQ(button.Count(kMsgFocusLost), 1);
  EXPECT_EQ(button.Count(kMsgMouseLeft), 1);
}

// The right-up hook gets the control under the pointer with its kind 8, or null over empty space
// at (150, 130); only the first release reaches the control itself.
TEST_P(InputTest, RightButtonHooksGetTheControlUnderTheMouse) {
  TestControl control;
  control.Create(hwnd, RectF(20, 20, 40, 30), 8, true);
  std::vector<HookCall> ups;
  window.SetRightUpHook([&](HWND, Ex_Control* c, WPARAM w, LPARAM, int kind) {
    ups.push_back({c, w, kind});
  });
  SendMessageW(hwnd, WM_RBUTTONUP, 0, Point(30, 30));
  SendMessageW(hwnd, WM_RBUTTONUP, 0, Point(150, 130));
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_EQ(ups[0].control, &control);
  EXPECT_EQ(ups[0].kind, 8);
  EXPECT_EQ(ups[1].control, nullptr);
  EXPECT_EQ(control.Count(WM_RBUTTONUP), 1);
}

// WM_TIMER's wParam is matched against live controls; 12345 matches none and reaches nothing.
TEST_P(InputTest, TimerTicksReachOnlyLiveControls) {
  TestControl control;
  control.Create(hwnd, RectF(0, 0, 10, 10), 2, true);
  SendMessageW(hwnd, WM_TIMER, ControlParam(&control), 0);
  SendMessageW(hwnd, WM_TIMER, 12345, 0);
  EXPECT_EQ(control.Count(WM_TIMER), 1);
}

// Setting tooltip text creates the window's tooltip. Judged by TTM_GETTOOLCOUNT, hovering the
// tipped control registers one tool, and moving to the plain control removes it.
TEST_P(InputTest, TooltipFollowsTheHoveredControl) {
  TestControl tipped, plain;
  tipped.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  plain.Create(hwnd, RectF(100, 20, 40, 30), 2, true);
  tipped.TooltipText("提示");
  ASSERT_NE(window.TooltipWindow(), nullptr);
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, Point(30, 30));
  EXPECT_EQ(SendMessageW(window.TooltipWindow(), TTM_GETTOOLCOUNT, 0, 0), 1);
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, Point(110, 30));
  EXPECT_EQ(SendMessageW(window.TooltipWindow(), TTM_GETTOOLCOUNT, 0, 0), 0);
}

// The fixture's window is not resizable, so its filter passes (2, 70) on. The WS_THICKFRAME window
// treats (2, 100) near its left edge as a resize border, which also ends hover with a leave for
// inside, and passes (100, 100) on.
TEST_P(InputTest, ResizeBordersOfAResizableWindowTakeTheMouse) {
  EXPECT_FALSE(window.ResizeBorderFilter(WM_MOUSEMOVE, Point(2, 70)));  // not resizable
  HWND resizableWindow = CreateFrameWindow({.style = WS_POPUP | WS_THICKFRAME});
  Ex_Window resizable;
  ASSERT_TRUE(resizable.Attach(resizableWindow, {.dragMove = false}));
  TestControl inside;
  inside.Create(resizableWindow, RectF(0, 0, 380, 250), 2, true);
  SendMessageW(resizableWindow, WM_MOUSEMOVE, 0, Point(100, 100));
  EXPECT_EQ(resizable.Hover(), &inside);
  EXPECT_TRUE(resizable.ResizeBorderFilter(WM_MOUSEMOVE, Point(2, 100)));
  EXPECT_EQ(resizable.Hover(), nullptr);
  EXPECT_EQ(inside.Count(kMsgMouseLeft), 1);
  EXPECT_FALSE(resizable.ResizeBorderFilter(WM_MOUSEMOVE, Point(100, 100)));
  DestroyWindow(resizableWindow);
}

// A control at (100, 20) that a handler or hook replaces, in the middle of
// routing, by a new control made at the same address far from the pointer.
class ReplacedControlTest : public FrameWindowTest {
 protected:
  // Builds the first control with placement new in storage, so Replace can destroy it and build a
  // new one at the same address; the checks can tell old from new only by position.
  void SetUp() override {
    FrameWindowTest::SetUp();
    target = new (storage) TestControl;
    target->Create(hwnd, RectF(100, 20, 40, 30), 2, true);
  }
  // Destroys whichever control is in storage now; the storage is a member and needs no freeing.
  void TearDown() override {
    target->~TestControl();
    FrameWindowTest::TearDown();
  }
  // The new control sits at (150, 110, 20, 20), away from the (110, 30) pointer the tests use, so
  // routing that kept the old address would reach a control that is not under the pointer.
  void Replace() {
    target->~TestControl();
    target = new (storage) TestControl;
    target->Create(hwnd, RectF(150, 110, 20, 20), 2, true);
    replaced = true;
  }

  alignas(TestControl) unsigned char storage[sizeof(TestControl)];
  TestControl* target = nullptr;
  // Keeps each handler from replacing the control more than once.
  bool replaced = false;
};

// left's leave handler replaces the control about to be entered. Routing must stop rather than
// enter or move the new control, and hover stays empty until the next move finds it at (155, 115).
TEST_P(ReplacedControlTest, ALeaveHandlerReplacingTheControlEnteredEndsTheRouting) {
  TestControl left;
  left.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  left.BindEvent(kMsgMouseLeft, [this](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) {
    if (!replaced) Replace();
  });
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, Point(30, 30));
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, Point(110, 30));
  ASSERT_TRUE(replaced);
  EXPECT_EQ(target->Count(kMsgMouseEntered), 0);
  EXPECT_EQ(target->Count(WM_MOUSEMOVE), 0);
  EXPECT_EQ(window.Hover(), nullptr);
  // The next move finds what is there now.
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, Point(155, 115));
  EXPECT_EQ(window.Hover(), target);
}

// The mouse-down hook replaces the pressed control, so the press, focus and capture are all
// dropped, and the later release gives the new control nothing.
TEST_P(ReplacedControlTest, AMouseDownHookReplacingThePressedControlEndsThePress) {
  window.SetMouseDownHook([this](HWND, Ex_Control* control, WPARAM, LPARAM, int) {
    if (control == target && !replaced) Replace();
  });
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(110, 30));
  ASSERT_TRUE(replaced);
  EXPECT_FALSE(window.Pressed());
  EXPECT_EQ(window.PressedControl(), nullptr);
  EXPECT_NE(window.Focus(), target);
  EXPECT_NE(GetCapture(), hwnd);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(110, 30));
  EXPECT_EQ(target->Count(kMsgFocusGained), 0);
  EXPECT_EQ(target->Count(WM_LBUTTONDOWN), 0);
  EXPECT_EQ(target->Count(kMsgClick), 0);
}

// The click handler replaces its own control; the click hook still runs once, but with null rather
// than the destroyed address, and hover is cleared.
TEST_P(ReplacedControlTest, AClickHandlerReplacingItsControlGetsNoHookCallForIt) {
  std::vector<Ex_Control*> hooked;
  window.SetClickHook([&](HWND, Ex_Control* c, WPARAM, LPARAM, int) { hooked.push_back(c); });
  target->BindEvent(kMsgClick, [this](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) {
    if (!replaced) Replace();
  });
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(110, 30));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(110, 30));
  ASSERT_TRUE(replaced);
  EXPECT_EQ(hooked, std::vector<Ex_Control*>{nullptr});
  EXPECT_EQ(window.Hover(), nullptr);
}

TEST_P(ReplacedControlTest, AFocusHookReplacingTheControlUnderThePressEndsTheRouting) {
  // The window takes the keyboard focus on a press; whatever runs for that
  // may replace the control under the mouse.
  HWND other = CreateFrameWindow();
  ASSERT_NE(other, nullptr);
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  ShowWindow(other, SW_SHOWNOACTIVATE);
  // Focus goes to another window first, so the press makes hwnd take the keyboard focus and the
  // hook runs on WM_SETFOCUS.
  SetFocus(other);
  ASSERT_NE(GetFocus(), hwnd);
  window.SetMessageHook([this](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_SETFOCUS && !replaced) Replace();
    return -1;
  });
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(110, 30));
  DestroyWindow(other);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(target->Count(kMsgTakePress), 0);
  EXPECT_EQ(target->Count(WM_LBUTTONDOWN), 0);
  EXPECT_FALSE(window.Pressed());
  EXPECT_NE(window.Focus(), target);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(110, 30));
  EXPECT_EQ(target->Count(kMsgClick), 0);
}

// Both suites run once with the Bool parameter false and once with it true, with names from
// LayeredName.
INSTANTIATE_TEST_SUITE_P(Windows, ReplacedControlTest, ::testing::Bool(), LayeredName);

INSTANTIATE_TEST_SUITE_P(Windows, InputTest, ::testing::Bool(), LayeredName);

}  // namespace
