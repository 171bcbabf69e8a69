#include "ui/framework/window.h"

#include <windowsx.h>

#include <algorithm>

#include "net/code_page.h"
#include "net/message_pump.h"
#include "ui/framework/accessible_control.h"
#include "ui/framework/caption_title.h"
#include "ui/framework/input_hold.h"

namespace {

constexpr float kHitTolerance = 1e-7f;

int KindOf(Ex_Control* control) {
  return control ? control->Kind() : 0;
}

wchar_t LowerCase(wchar_t character) {
  // CharLowerW converts a single character passed in the pointer's low word.
  return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(
      CharLowerW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(character)))));
}

// Mnemonics are whole characters, letters in either case. Control characters
// are no mnemonics, so keys that type nothing visible never match one.
bool SameCharacter(int code, WPARAM character) {
  if (code < 0x20 || code > 0xFFFF || character < 0x20 || character > 0xFFFF) return false;
  if (static_cast<WPARAM>(code) == character) return true;
  return LowerCase(static_cast<wchar_t>(code)) == LowerCase(static_cast<wchar_t>(character));
}

// On the window whose modal loop runs: the loop's depth among the modal
// loops of its thread, from 1. The innermost loop is the deepest.
constexpr wchar_t kModalLoopProperty[] = L"Ex_ModalLoop";

UINT_PTR ModalLoopDepth(HWND window) {
  return reinterpret_cast<UINT_PTR>(GetPropW(window, kModalLoopProperty));
}

BOOL CALLBACK NoteModalLoopDepth(HWND window, LPARAM deepest) {
  UINT_PTR& depth = *reinterpret_cast<UINT_PTR*>(deepest);
  depth = std::max(depth, ModalLoopDepth(window));
  return TRUE;
}

// The depth of the innermost modal loop running on `thread`; 0 for none.
UINT_PTR InnermostModalLoop(DWORD thread) {
  UINT_PTR deepest = 0;
  EnumThreadWindows(thread, &NoteModalLoopDepth, reinterpret_cast<LPARAM>(&deepest));
  return deepest;
}

// The top-level control Shift+Tab moves to: the one before the focused
// control (or the last one), wrapping around, that can take the focus.
Ex_Control* PreviousTabStop(const Ex_Window& window) {
  Ex_Control* start = window.Focus() ? window.Focus() : window.FirstControl();
  if (!start) return nullptr;
  while (start->Parent()) start = start->Parent();
  auto preceding = [&window](Ex_Control* c) {
    return c->PreviousSibling() ? c->PreviousSibling() : window.LastControl();
  };
  Ex_Control* candidate = preceding(start);
  for (Ex_Control* c = candidate;;) {
    if (c->Visible() && c->Focusable() && c->Kind() != 1 && !c->Disabled()) return c;
    c = preceding(c);
    if (c == candidate) return nullptr;
  }
}

}  // namespace

Ex_Control* HitTest(Ex_Control* first, float x, float y) {
  for (Ex_Control* control = first; control; control = control->PreviousSibling()) {
    if (control->Visible() != 1 || control->Disabled()) continue;
    const RectF b = control->Bounds();
    if (x - b.X >= -kHitTolerance && y - b.Y >= -kHitTolerance && x < b.X + b.Width &&
        y < b.Y + b.Height) {
      if (Ex_Control* child = HitTest(control->LastChild(), x, y)) return child;
      return control;
    }
  }
  return nullptr;
}

// The wheel turns what lies under the pointer, without a click first: the
// innermost focusable control there (a list, not the list's scroll bar).
// Over none the focused control takes it.
Ex_Control* Ex_Window::WheelTarget(LPARAM lParam) const {
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (IsBusy() || !ScreenToClient(hwnd_, &at)) return focus_;
  for (Ex_Control* control = HitTest(lastControl_, static_cast<float>(at.x),
                                     static_cast<float>(at.y));
       control; control = control->Parent())
    if (control->Focusable()) return control;
  return focus_;
}

LRESULT Ex_Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The framework's own bookkeeping comes before the application's hook: a
  // hook that took these would leave a frame or a retired control pending
  // for good.
  switch (message) {
    case kMsgEndFrame:
      compositor_.EndFrame();
      return 0;
    case kMsgControlRetired:
      registry_.Unretire(ControlFromParam(wParam));
      return 0;
    default:
      break;
  }
  // A disabled or held window takes no keys and clicks, whichever loop hands
  // them over: input queued before its modal box or menu came up, or posted
  // to it, still arrives through the nested loops that run meanwhile.
  if (IsInputMessage(message) && (!IsWindowEnabled(hwnd_) || IsInputHeld(hwnd_))) return 0;
  if (messageHook_) {
    // A copy: the hook may replace itself.
    MessageHook hook = messageHook_;
    HWND window = hwnd_;
    const LRESULT result = hook(window, message, wParam, lParam);
    if (result != -1) return result;
    // The hook ended the window (or detached this object from it).
    if (hwnd_ != window) return 0;
  }
  switch (message) {
    case WM_DESTROY: {
      HWND window = hwnd_;
      WNDPROC previous = previousProc_;
      RemovePropW(window, kModalLoopProperty);
      OnDestroy(window);
      return CallWindowProcW(previous, window, message, wParam, lParam);
    }
    case WM_SIZE:
      OnSize(hwnd_, static_cast<UINT>(wParam), lParam);
      OnVisibilityChanged();
      break;
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (position && (position->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) OnVisibilityChanged();
      break;
    }
    case WM_ERASEBKGND:
      // The window paints its whole client area itself: nothing is filled
      // with the class brush first.
      return 1;
    case WM_ACTIVATE:
      OnActivate(wParam, lParam);
      break;
    case WM_SETTEXT: {
      const LRESULT result = CallWindowProcW(previousProc_, hwnd_, message, wParam, lParam);
      // The drawn title follows the window text.
      if (result == TRUE && (captionFlags_ & kCaptionTitle) && titleLabel_)
        titleLabel_->CaptionWide(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
      return result;
    }
    case WM_PAINT:
      compositor_.OnPaint();
      return 0;
    case WM_CLOSE:
      return OnClose(wParam, lParam);
    case WM_SYSCOMMAND:
      // The system's own handling (Wine's, at least) ignores commands to a
      // disabled window, but a window under its modal box must still close
      // when asked from outside, as the taskbar asks: its end takes the box
      // along first.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        SendMessageW(hwnd_, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == hwnd_) return OnSetCursor(wParam, lParam);
      break;
    case WM_NCACTIVATE:
      return 1;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_STYLECHANGED: {
      const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
      if (style & (WS_DLGFRAME | WS_BORDER))
        SetWindowLongPtrW(hwnd_, GWL_STYLE, style & ~(WS_DLGFRAME | WS_BORDER));
      break;
    }
    case WM_NCCALCSIZE:
      // The whole window is client area.
      if (wParam) return 1;
      break;
    case WM_KEYDOWN:
      OnKeyDown(message, wParam, lParam);
      break;
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_COMMAND:
      DispatchToControl(focus_, message, wParam, lParam);
      break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      DispatchToControl(WheelTarget(lParam), message, wParam, lParam);
      break;
    case WM_IME_COMPOSITION:
      // A result the focus took must not come again as characters, which
      // the system makes of a composition passed on.
      if (focus_ && DispatchToControl(focus_, message, wParam, lParam) == 0) return 0;
      break;
    case WM_SYSCHAR:
      if (OnSysChar(message, wParam, lParam)) return 0;
      break;
    case WM_TIMER: {
      // Only a control's own timers carry its reference; others (forged,
      // stale, or the program's own) are not the controls' business.
      Ex_Control* control = ControlFromParam(wParam);
      if (IsLiveControl(control) && !registry_.IsRetired(control))
        DispatchToControl(control, WM_TIMER, wParam, lParam);
      break;
    }
    case WM_MOUSEMOVE:
      if (!mouseTracking_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd_, 0};
        mouseTracking_ = TrackMouseEvent(&track) ? 1 : 0;
      }
      RouteMouse(message, wParam, lParam);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      RouteMouse(message, wParam, lParam);
      break;
    case WM_LBUTTONDBLCLK:
      SendMessageW(hwnd_, WM_LBUTTONDOWN, kDoubleClickMark, lParam);
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave(wParam, lParam);
      break;
    case kMsgFocusGained: {
      Ex_Control* control = ControlFromParam(lParam);
      if (IsLiveControl(control)) SetFocusControl(control, false);
      break;
    }
    case kMsgSetMnemonic: {
      Ex_Control* control = ControlFromParam(wParam);
      if (!IsLiveControl(control)) return 0;
      return SetMnemonic(control, static_cast<int>(lParam));
    }
    case kMsgPresent:
      if (IsLayered()) Present();
      break;
    case kMsgBoundsChanged:
      return OnBoundsChanged(wParam, lParam);
    case kMsgControlMessage:
      return OnControlMessage(wParam, lParam);
    case WM_GETOBJECT:
      if (const LRESULT object = OnGetObject(wParam, lParam)) return object;
      break;
    case kMsgAccessibleAction:
      return OnAccessibleAction(wParam, lParam);
    case kMsgAccessibleSelection:
      return OnAccessibleSelection(wParam, lParam);
    default:
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}

LRESULT Ex_Window::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd_) return 0;
  return CallWindowProcW(previousProc_, hwnd_, message, wParam, lParam);
}

LRESULT Ex_Window::OnBoundsChanged(WPARAM wParam, LPARAM lParam) {
  Ex_Control* control = ControlFromParam(wParam);
  if (!IsLiveControl(control)) return 0;
  DispatchToControl(control, kMsgBoundsChanged, 0, 0);
  if (lParam != 1 || !IsLiveControl(control)) return 1;
  // Both areas are composed at the end of the frame, as one where they
  // overlap; a busy window keeps them until it is done.
  compositor_.Invalidate(control->PreviousBounds());
  compositor_.Invalidate(control->Bounds());
  return 1;
}

LRESULT Ex_Window::OnControlMessage(WPARAM wParam, LPARAM lParam) {
  const std::optional<ControlMessageRecord> record = controlMessages_.Take(lParam);
  Ex_Control* control = ControlFromParam(wParam);
  if (!record || record->control != control || !IsLiveControl(control)) return 0;
  return DispatchToControl(control, record->message, record->wParam, record->lParam);
}

LRESULT Ex_Window::OnSetCursor(WPARAM, LPARAM) {
  HCURSOR cursor = hover_ && hover_->Cursor() ? hover_->Cursor() : defaultCursor_;
  SetCursor(cursor);
  return 1;
}

void Ex_Window::OnActivate(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != WA_INACTIVE) {
    if (pressed_ && pressedControl_)
      DispatchToControl(pressedControl_, kMsgFocusGained, wParam, lParam);
    return;
  }
  DispatchToControl(hover_, kMsgMouseLeft, wParam, lParam);
  if (pressed_ && pressedControl_) {
    DispatchToControl(pressedControl_, kMsgFocusLost, wParam, lParam);
    if (GetCapture() == hwnd_) ReleaseCapture();
    pressed_ = 0;
  }
}

void Ex_Window::OnMouseLeave(WPARAM wParam, LPARAM lParam) {
  mouseTracking_ = 0;
  if (GetCapture() == hwnd_) ReleaseCapture();
  if (Ex_Control* left = hover_) {
    const HeldControl held = Hold(left);
    hover_ = nullptr;
    HWND window = hwnd_;
    DispatchToControl(left, kMsgMouseLeft, wParam, lParam);
    if (hwnd_ == window && Alive(held)) CallHook(mouseLeaveHook_, left, 0, 0);
  }
}

void Ex_Window::OnGetMinMaxInfo(MINMAXINFO* info) {
  if (!info) return;
  const WorkArea area = GetWorkArea();
  info->ptMaxSize = POINT{area.width + 14, area.height + 14};
  info->ptMaxPosition = POINT{area.left - 7, area.top - 7};
  if (captionFlags_ != 0) {
    const int buttons = static_cast<int>(captionButtons_.size());
    info->ptMinTrackSize.x = buttons * 28 + ((captionFlags_ & kCaptionClose) ? 11 : 0) + 36;
    info->ptMinTrackSize.y = 38;
  } else {
    info->ptMinTrackSize.x = 21;
    info->ptMinTrackSize.y = 20;
  }
}

void Ex_Window::CallHook(const ControlHook& hook, Ex_Control* control, WPARAM wParam,
                         LPARAM lParam) {
  if (!hook) return;
  ControlHook copy = hook;
  copy(hwnd_, control, wParam, lParam, KindOf(control));
}

bool Ex_Window::AnnounceEntered(Ex_Control* entered, Ex_Control* previous, WPARAM wParam) {
  HWND window = hwnd_;
  const HeldControl held = Hold(entered);
  DispatchToControl(entered, kMsgMouseEntered, wParam, ControlParam(previous));
  if (hwnd_ != window) return false;
  if (entered && !Alive(held)) return true;
  CallHook(mouseEnterHook_, entered, wParam, ControlParam(previous));
  if (hwnd_ != window) return false;
  if (Ex_Control* still = Alive(held)) PointTooltip(still);
  return true;
}

// Every class reaction and hook below may destroy controls, make new ones
// at the same addresses, or end the window's attachment: controls are held
// by serial and looked at again after each of them.
void Ex_Window::RouteMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsBusy() || ResizeBorderFilter(message, lParam)) return;
  HWND window = hwnd_;
  auto attached = [this, window] { return hwnd_ == window; };
  // Signed: with the capture held, a pointer left of or above the window is
  // negative.
  const float x = static_cast<float>(GET_X_LPARAM(lParam));
  const float y = static_cast<float>(GET_Y_LPARAM(lParam));

  if (pressed_ && pressedControl_) {
    const HeldControl presser = Hold(pressedControl_);
    DispatchToControl(presser.control, message, ControlParam(presser.control), lParam);
    if (!attached() || message != WM_LBUTTONUP) return;
    CallHook(mouseUpHook_, Alive(presser), wParam, lParam);
    if (!attached()) return;
    if (GetCapture() == hwnd_) ReleaseCapture();
    // The press is over before anyone hears of its end: a handler that
    // runs a nested message loop sees no press held.
    pressed_ = 0;
    pressedControl_ = nullptr;
    HeldControl h = Hold(HitTest(lastControl_, x, y));
    if (Ex_Control* released = Alive(presser)) {
      if (h.control == released) {
        DispatchToControl(released, kMsgClick, ControlParam(released), lParam);
        if (!attached()) return;
        CallHook(clickHook_, Alive(presser), ControlParam(released), lParam);
      } else if (released->Visible()) {
        DispatchToControl(released, kMsgMouseLeft, wParam, ControlParam(h.control));
        if (!attached()) return;
        CallHook(mouseLeaveHook_, Alive(presser), wParam, ControlParam(h.control));
        if (!attached()) return;
        if (!h.control || Alive(h)) {
          if (!AnnounceEntered(h.control, released, wParam)) return;
        }
      }
      if (!attached()) return;
    }
    hover_ = Alive(h);
    return;
  }

  HeldControl h = Hold(HitTest(lastControl_, x, y));
  if (hover_ && hover_ != h.control && hover_->Visible()) {
    const HeldControl left = Hold(hover_);
    DispatchToControl(left.control, kMsgMouseLeft, wParam, ControlParam(h.control));
    if (!attached()) return;
    CallHook(mouseLeaveHook_, Alive(left), wParam, ControlParam(h.control));
    if (!attached()) return;
    // What went meanwhile is not under the mouse any more.
    if (!Alive(h)) h = HeldControl{};
  }
  switch (message) {
    case WM_LBUTTONDOWN: {
      const bool doubleClick = wParam == kDoubleClickMark;
      if (GetFocus() != hwnd_) SetFocus(hwnd_);
      // Taking the focus runs the window's and the hook's code.
      if (!attached()) return;
      if (!Alive(h)) h = HeldControl{};
      if (h.control) {
        const bool asked = DispatchToControl(h.control, kMsgTakePress, 0, 0) != -1;
        if (!attached()) return;
        const bool takes = Alive(h) && (asked || h.control->Focusable());
        if (takes) {
          CallHook(mouseDownHook_, h.control, wParam, lParam);
          if (!attached()) return;
        }
        if (takes && Alive(h)) {
          pressed_ = 1;
          pressedControl_ = h.control;
          if (h.control->Focusable() && focus_ != h.control) {
            const HeldControl old = Hold(focus_);
            focus_ = h.control;
            keyboardFocus_ = nullptr;
            DispatchToControl(old.control, kMsgFocusLost, wParam, ControlParam(h.control));
            if (!attached()) return;
            if (Ex_Control* lost = Alive(old)) {
              CallHook(focusLostHook_, lost, wParam, ControlParam(h.control));
              if (!attached()) return;
            }
            if (Alive(h)) {
              DispatchToControl(h.control, kMsgFocusGained, wParam, ControlParam(old.control));
              if (!attached()) return;
            }
            if (Alive(h)) {
              CallHook(focusGainedHook_, h.control, wParam, ControlParam(old.control));
              if (!attached()) return;
            }
          }
          if (doubleClick && Alive(h)) {
            CallHook(doubleClickHook_, h.control, wParam, lParam);
            if (!attached()) return;
          }
          // Destroying the control meanwhile ended the press.
          if (pressed_ && pressedControl_ == h.control && Alive(h)) SetCapture(hwnd_);
        } else if (doubleClick && h.control == titleLabel_.get() &&
                   (captionFlags_ & kCaptionTitle) && (captionFlags_ & kCaptionMaximize)) {
          ToggleMaximize();
        }
        if (!pressed_ && dragMove_) StartMoving();
      } else if (doubleClick) {
        if (y < 30 && (captionFlags_ & kCaptionMaximize)) ToggleMaximize();
      } else if (dragMove_) {
        StartMoving();
      }
      break;
    }
    case WM_RBUTTONDOWN:
      CallHook(rightDownHook_, h.control, wParam, lParam);
      break;
    case WM_RBUTTONUP:
      CallHook(rightUpHook_, h.control, wParam, lParam);
      break;
    case WM_MOUSEMOVE:
      if (h.control != hover_ && !AnnounceEntered(h.control, hover_, wParam)) return;
      break;
    default:
      break;
  }
  if (!attached()) return;
  if (Ex_Control* under = Alive(h)) {
    DispatchToControl(under, message, wParam, lParam);
    if (!attached()) return;
  }
  hover_ = Alive(h);
}

void Ex_Window::ToggleMaximize() {
  PostMessageW(hwnd_, WM_SYSCOMMAND, IsZoomed(hwnd_) ? SC_RESTORE : SC_MAXIMIZE, 0);
}

void Ex_Window::StartMoving() {
  SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

bool Ex_Window::ResizeBorderFilter(UINT message, LPARAM lParam) {
  if (!resizable_ || pressed_ || (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN) ||
      IsZoomed(hwnd_))
    return false;
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  const int w = width_, h = height_;
  int zone = 0;
  LPCWSTR cursor = nullptr;
  if (y > 7 && y <= h - 10) {
    if (x <= 7)
      zone = 1, cursor = IDC_SIZEWE;
    else if (x > w - 10)
      zone = 2, cursor = IDC_SIZEWE;
  } else if (y <= 7) {
    if (x <= 9)
      zone = 4, cursor = IDC_SIZENWSE;
    else if (x > w - 10)
      zone = 5, cursor = IDC_SIZENESW;
    else
      zone = 3, cursor = IDC_SIZENS;
  } else {  // y > h − 10
    if (x <= 9)
      zone = 7, cursor = IDC_SIZENESW;
    else if (x > w - 10)
      zone = 8, cursor = IDC_SIZENWSE;
    else
      zone = 6, cursor = IDC_SIZENS;
  }
  if (!zone) return false;
  SetCursor(LoadCursorW(nullptr, cursor));
  if (Ex_Control* left = hover_) {
    hover_ = nullptr;
    DispatchToControl(left, kMsgMouseLeft, 0, 0);
  }
  if (message == WM_LBUTTONDOWN) SendMessageW(hwnd_, WM_SYSCOMMAND, SC_SIZE + zone, lParam);
  return true;
}

LRESULT Ex_Window::OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT consumed = DispatchToControl(focus_, message, wParam, lParam);
  if (consumed != -1 && focus_) return 0;
  switch (wParam) {
    case VK_TAB: {
      Ex_Control* next = GetKeyState(VK_SHIFT) < 0 ? PreviousTabStop(*this) : NextTabStop();
      if (next && next != focus_) SetFocusControl(next, true);
      return reinterpret_cast<LRESULT>(next);
    }
    case VK_RETURN:
    case VK_SPACE:
      // One click per press: a held key's repeats (bit 30: the key was down
      // already) would press the button over and over, as a stop button
      // that becomes a start button again.
      if ((lParam & (1 << 30)) == 0) ClickControl(focus_);
      return 0;
    default:
      return 0;
  }
}

Ex_Control* Ex_Window::NextTabStop() {
  Ex_Control* start = focus_ ? focus_ : firstControl_;
  if (!start) return nullptr;
  while (start->Parent()) start = start->Parent();
  auto following = [this](Ex_Control* c) {
    return c->NextSibling() ? c->NextSibling() : firstControl_;
  };
  Ex_Control* candidate = following(start);
  for (Ex_Control* c = candidate;;) {
    if (c->Visible() && c->Focusable() && c->Kind() != 1 && !c->Disabled()) return c;
    c = following(c);
    if (c == candidate) return nullptr;
  }
}

int Ex_Window::OnSysChar(UINT message, WPARAM wParam, LPARAM lParam) {
  DispatchToControl(focus_, message, wParam, lParam);
  for (const Mnemonic& entry : std::vector<Mnemonic>(mnemonics_)) {
    if (!SameCharacter(entry.code, static_cast<int>(wParam))) continue;
    if (ClickControl(entry.control, wParam, lParam)) return 1;
  }
  return 0;
}

bool Ex_Window::ClickControl(Ex_Control* control, WPARAM wParam, LPARAM lParam) {
  if (!IsLiveControl(control) || !ShowsOnScreen(control) || control->Disabled()) return false;
  const HeldControl held = Hold(control);
  HWND window = hwnd_;
  DispatchToControl(control, kMsgClick, 0, 0);
  if (hwnd_ == window) CallHook(clickHook_, Alive(held), wParam, lParam);
  return true;
}

bool Ex_Window::TakesInput() const {
  if (!hwnd_ || !IsWindowEnabled(hwnd_) || IsInputHeld(hwnd_)) return false;
  const UINT_PTR innermost = InnermostModalLoop(GetWindowThreadProcessId(hwnd_, nullptr));
  return innermost == 0 || ModalLoopDepth(hwnd_) == innermost;
}

int Ex_Window::SetMnemonic(Ex_Control* control, int code) {
  auto found = std::find_if(mnemonics_.begin(), mnemonics_.end(),
                            [control](const Mnemonic& m) { return m.control == control; });
  if (code == 0) {
    if (found != mnemonics_.end()) mnemonics_.erase(found);
  } else if (found != mnemonics_.end()) {
    found->code = code;
  } else {
    mnemonics_.push_back(Mnemonic{control, code});
  }
  return 1;
}

void Ex_Window::SetFocusControl(Ex_Control* control, bool fromKeyboard) {
  if (!IsLiveControl(control) || control->Disabled() || !control->Visible() ||
      !control->Focusable() || control->Kind() == 1 || control == focus_)
    return;
  const HeldControl held = Hold(control);
  Ex_Control* old = focus_;
  focus_ = control;
  keyboardFocus_ = nullptr;
  if (old) old->SendControlMessage(kMsgFocusLost, 0, ControlParam(control));
  if (!Alive(held)) return;
  if (fromKeyboard && focus_ == control) keyboardFocus_ = control;
  control->SendControlMessage(kMsgFocusGained, 0, ControlParam(old));
  if (Alive(held) && focus_ == control) AnnounceAccessibleEvent(EVENT_OBJECT_FOCUS, control);
}

void Ex_Window::ClearFocus() {
  focus_ = nullptr;
  keyboardFocus_ = nullptr;
}

void Ex_Window::PointTooltip(Ex_Control* control, std::optional<Text> text) {
  if (!control || !tooltip_) return;
  SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tooltipRecord_));
  const Text shown = text ? *text : control->TooltipText();
  if (shown.empty()) return;
  tooltipText_ = ToWindowsWide(shown);
  const RectF b = control->Bounds();
  tooltipRecord_.rect = RECT{static_cast<LONG>(b.X), static_cast<LONG>(b.Y),
                             static_cast<LONG>(b.X + b.Width), static_cast<LONG>(b.Y + b.Height)};
  tooltipRecord_.lpszText = tooltipText_.data();
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tooltipRecord_));
  SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tooltipRecord_));
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tooltipRecord_));
}

void RunModalLoop(HWND window) {
  if (!IsWindow(window)) return;
  // Marked for as long as the loop keeps input from the other windows, so
  // that assistive technology is refused for them too (TakesInput).
  SetPropW(window, kModalLoopProperty,
           reinterpret_cast<HANDLE>(InnermostModalLoop(GetCurrentThreadId()) + 1));
  const auto inputForOthers = [window](const MSG& message) {
    return message.hwnd != window && IsInputMessage(message.message);
  };
  while (IsWindow(window)) {
    if (!HandleNextMessage(inputForOthers)) break;
  }
  // The loop also ends on the program's quit, with the window still there.
  if (IsWindow(window)) RemovePropW(window, kModalLoopProperty);
}

bool MakeTopmost(HWND window) {
  return SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE) != FALSE;
}
