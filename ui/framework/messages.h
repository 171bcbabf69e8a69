#pragma once
// The framework's own message numbers. Controls receive them through
// dispatch; windows receive the ones controls send them.
#include <windows.h>

enum FrameworkMessage : UINT {
  kMsgCreated = 1,
  kMsgDestroying = 2,
  kMsgPaint = 15,
  kMsgFocusGained = 10240,  // also to a window: lParam takes the focus
  kMsgFocusLost = 10241,
  kMsgMouseEntered = 10242,
  kMsgMouseLeft = 10243,
  kMsgClick = 10244,
  kMsgResized = 10245,
  kMsgHidden = 10246,
  kMsgShown = 10247,
  kMsgComposeTransition = 10248,
  kMsgTakePress = 10250,
  kMsgSetMnemonic = 10251,  // to a window
  kMsgPresent = 10253,      // to a window
  kMsgDisabledOpacity = 10254,
  // 10256 is no message of the framework: a window takes no redraw asked by
  // message, whose lParam would be the address of a rectangle that any
  // process could post. Areas are asked for with Ex_Control::Invalidate or
  // Ex_Window::QueueRedraw.
  kMsgBoundsChanged = 10257,   // to a window, then to the control
  kMsgControlMessage = 10258,  // to a window
  kMsgHasFocus = 10260,
  kMsgOpacityChanged = 10261,
  kMsgSkinChanged = 10262,
  kMsgTransitionStarted = 10263,
  kMsgTransitionFinished = 10264,
  // To a window, posted when a control goes: what was queued for it before
  // has been handled once this arrives.
  kMsgControlRetired = 10265,
  // To a window, posted once per frame: compose and show what was asked.
  kMsgEndFrame = 10266,
  // To a window, posted: a control's default action, and a selection, asked
  // for by assistive technology (window_accessibility.cpp).
  kMsgAccessibleAction = 10267,
  kMsgAccessibleSelection = 10268,
};

// Bindable only: a handler bound to it runs on a double click.
inline constexpr UINT kMsgDoubleClick = WM_LBUTTONDBLCLK;
// wParam of a WM_LBUTTONDOWN that is the second press of a double click.
inline constexpr WPARAM kDoubleClickMark = 10086;

// How Ex_Window::QueueRedraw takes an area: composed at the end of the
// frame, or at once. Areas of one frame are merged, so an area put before
// the others is composed with them: prepending is appending.
enum RedrawKind : int { kRedrawAppend = 0, kRedrawNow = 1, kRedrawPrepend = 2 };

// Transition effects of a control's animated repaint.
enum TransitionEffect : int {
  kCrossFade = 0,
  kSlideDown = 1,
  kSlideUp = 2,
  kSlideRight = 3,
  kSlideLeft = 4,
};
