/*
 * Implements the base control: creation on a framework window or under a created control, the
 * sibling lists that set drawing order, the bitmap and its reused pixel memory, bounds changes,
 * teardown, and message delivery. CreateOn registers the control with its window, appends it to
 * its list, makes the bitmap and then sends the created and paint messages. SetBounds clamps
 * coordinates, shifts descendants by the same whole-pixel step, remakes the bitmap only when the
 * size changed, and tells the host. Release destroys children first, then drops timer, transition
 * and registration. Messages travel as records issued by the window, and DispatchToControl runs
 * the class and then one bound handler.
 */
#include "ui/framework/control.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ui/framework/accessible_control.h"
#include "ui/framework/paint.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Changes no larger than this count as none, so setting the same bounds again returns early and
// sends nothing.
constexpr float kGeometryTolerance = 1e-7f;
// Coordinates are held within this distance of the window's origin, so that
// every conversion to whole pixels stays in range; nothing this far out can
// be seen anyway.
constexpr float kLargestCoordinate = 1e6f;

bool Differs(float a, float b) {
  return std::fabs(a - b) > kGeometryTolerance;
}

// NaN becomes 0 and other values are clamped; for example 2e6 becomes 1e6 and -3e6 becomes -1e6,
// and infinities clamp the same way.
float Held(float value) {
  if (std::isnan(value)) return 0;
  return std::clamp(value, -kLargestCoordinate, kLargestCoordinate);
}

// Each field is clamped on its own, so a negative width or height survives and is left for
// MakeBitmap to refuse.
RectF Held(const RectF& rect) {
  return RectF(Held(rect.X), Held(rect.Y), Held(rect.Width), Held(rect.Height));
}

// No control bitmap is larger than the largest window the screen allows:
// more of a control can never be seen, and GDI+ may crash on far larger
// bitmaps (a byte count beyond 32 bits, paths too long to flatten) instead
// of refusing them.
int LargestBitmapSide(int metric) {
  // Used when GetSystemMetrics reports 0, that is when it gives no size.
  constexpr int kWithoutScreen = 4096;
  const int side = GetSystemMetrics(metric);
  return side > 0 ? side : kWithoutScreen;
}

}  // namespace

// The class part is gone by now, so it is not told (message 2); classes
// destroy themselves in their own destructors first.
Ex_Control::~Ex_Control() {
  Release(false);
}

Ex_Control* Ex_Control::Create(HWND parentWindow, const RectF& bounds, int kind, bool visible,
                               bool focusable, HCURSOR cursor, int interval, int frames,
                               int effect) {
  // A control that is already created returns itself unchanged.
  if (reference_ == this) return this;
  Ex_Window* window = Ex_Window::FromHandle(parentWindow);
  if (!window) return nullptr;
  return CreateOn(window, parentWindow, nullptr, bounds, kind, visible, focusable, cursor, interval,
                  frames, effect);
}

Ex_Control* Ex_Control::Create(Ex_Control* parentControl, const RectF& bounds, int kind,
                               bool visible, bool focusable, HCURSOR cursor, int interval,
                               int frames, int effect) {
  if (reference_ == this) return this;
  // The parent must itself be created: a created control's reference equals its own address.
  if (!parentControl || parentControl->reference_ != parentControl) return nullptr;
  HWND host = parentControl->hostWindow_;
  Ex_Window* window = parentControl->window_;
  // The parent's host handle must still lead to the same window object the parent records.
  if (!window || Ex_Window::FromHandle(host) != window) return nullptr;
  return CreateOn(window, host, parentControl, bounds, kind, visible, focusable, cursor, interval,
                  frames, effect);
}

Ex_Control* Ex_Control::CreateOn(Ex_Window* window, HWND host, Ex_Control* parent,
                                 const RectF& bounds, int kind, bool visible, bool focusable,
                                 HCURSOR cursor, int interval, int frames, int effect) {
  // Setting the reference first marks the control as created.
  reference_ = this;
  bounds_ = Held(bounds);
  previousBounds_ = bounds_;
  tooltip_.clear();
  parent_ = nullptr;
  opacity_ = 255;
  kind_ = kind;
  cursor_ = cursor;
  visible_ = visible ? 1 : 0;
  disabled_ = 0;
  focusable_ = focusable ? 1 : 0;
  redrawEnabled_ = 1;
  previous_ = next_ = nullptr;
  hostWindow_ = host;
  window_ = window;
  // Registered before any message is sent, since windows ignore messages naming unregistered
  // addresses.
  window->RegisterControl(this);
  if (parent) {
    // LinkLast takes the list from its argument, so parent_ can be set afterwards.
    LinkLast(parent);
    parent_ = parent;
  } else {
    LinkLast(nullptr);
  }
  // A zero or negative size leaves the control without a bitmap: it then
  // paints nothing, like any other failed bitmap creation.
  MakeBitmap(static_cast<int>(bounds_.Width), static_cast<int>(bounds_.Height));
  interval_ = interval;
  frames_ = frames;
  effect_ = effect;
  step_ = 0;
  // Both messages carry the bitmap and graphics, which are null when MakeBitmap failed.
  SendControlMessage(kMsgCreated, reinterpret_cast<WPARAM>(bitmap_.get()),
                     reinterpret_cast<LPARAM>(graphics_.get()));
  SendControlMessage(kMsgPaint, reinterpret_cast<WPARAM>(bitmap_.get()),
                     reinterpret_cast<LPARAM>(graphics_.get()));
  // Null when a handler destroyed the control during the messages above, since Release clears
  // reference_.
  return reference_;
}

bool Ex_Control::MakeBitmap(int width, int height) {
  // Graphics draw into the bitmap and the bitmap wraps pixels_, so they go in that order before
  // the memory is touched.
  graphics_.reset();
  bitmap_.reset();
  if (width <= 0 || height <= 0) {
    // Nothing to draw holds no memory either.
    pixels_.reset();
    pixelCapacity_ = 0;
    return false;
  }
  // The bitmap may be smaller than the bounds: a width of 10000 with a screen limit of 3000 gives
  // a 3000-pixel-wide bitmap.
  width = std::min(width, LargestBitmapSide(SM_CXMAXTRACK));
  height = std::min(height, LargestBitmapSide(SM_CYMAXTRACK));
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // A much smaller control gives the memory back.
  if (count > pixelCapacity_ || pixelCapacity_ > 4 * count) {
    // A control that grows gets room to grow further.
    const std::size_t room = count > pixelCapacity_ && pixelCapacity_ > 0 ? count / 2 : 0;
    pixels_.reset();
    pixelCapacity_ = 0;
    // The larger try may fail without throwing; the exact size is then tried, and if both fail the
    // control has no pixels and no bitmap.
    for (const std::size_t capacity : {count + room, count}) {
      pixels_.reset(new (std::nothrow) std::uint32_t[capacity]);
      if (pixels_) {
        pixelCapacity_ = capacity;
        break;
      }
    }
    if (!pixels_) return false;
  }
  // Only the pixels in use are cleared; zero is transparent in premultiplied ARGB, and the stride
  // is four bytes per pixel.
  std::fill_n(pixels_.get(), count, 0u);
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppPARGB,
                                reinterpret_cast<BYTE*>(pixels_.get()), &bitmap) != Ok)
    return false;
  bitmap_.reset(bitmap);
  GpGraphics* graphics = nullptr;
  // Here the bitmap stays set but without graphics, and false is returned.
  if (GdipGetImageGraphicsContext(bitmap, &graphics) != Ok) return false;
  graphics_.reset(graphics);
  GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(graphics, TextRenderingHintAntiAliasGridFit);
  return true;
}

void Ex_Control::LinkLast(Ex_Control* parent) {
  // References to the list ends: the parent's children, or the window's top-level controls for
  // null.
  Ex_Control*& first = parent ? parent->firstChild_ : window_->firstControl_;
  Ex_Control*& last = parent ? parent->lastChild_ : window_->lastControl_;
  // The control must be out of every list first, as callers ensure by calling Unlink beforehand.
  previous_ = last;
  next_ = nullptr;
  if (last) last->next_ = this;
  last = this;
  if (!first) first = this;
}

void Ex_Control::LinkFirst(Ex_Control* parent) {
  Ex_Control*& first = parent ? parent->firstChild_ : window_->firstControl_;
  Ex_Control*& last = parent ? parent->lastChild_ : window_->lastControl_;
  previous_ = nullptr;
  next_ = first;
  if (first) first->previous_ = this;
  first = this;
  if (!last) last = this;
}

// Walks up from `control`; true when this object is that control or any of its ancestors.
bool Ex_Control::IsAncestorOrSelf(const Ex_Control* control) const {
  for (const Ex_Control* c = control; c; c = c->parent_)
    if (c == this) return true;
  return false;
}

void Ex_Control::SetParent(Ex_Control* parent) {
  if (!window_ || parent == parent_) return;
  // A control cannot move under itself, nor under another window's control.
  if (parent && (IsAncestorOrSelf(parent) || parent->window_ != window_)) return;
  // Unlink finds the old list through parent_, so it must run before parent_ changes.
  Unlink();
  LinkLast(parent);
  parent_ = parent;
  // Only the bounds are recomposed; reparenting does not move the control.
  Invalidate();
}

void Ex_Control::Destroy() {
  Release(true);
}

void Ex_Control::Release(bool tellClass) {
  // Returns at once for an uncreated or released control, so the destructor after Destroy does
  // nothing.
  if (!reference_ || !window_) return;
  Ex_Window* window = window_;
  HWND host = hostWindow_;
  // Hidden before the invalidation so that its area is recomposed without it.
  visible_ = 0;
  Invalidate();
  // Each child's Destroy unlinks it, which advances firstChild_ and ends the loop.
  while (firstChild_) {
    Ex_Control* child = firstChild_;
    child->Destroy();
    // A child left linked (it was not created here) must not loop forever.
    if (firstChild_ == child) child->Unlink();
  }
  // The class hears of it after its children are gone but while the control is still registered
  // and linked.
  if (tellClass) HandleMessage(kMsgDestroying, 0, 0);
  // The timer identifier is the control's address on the host window, as StartTimer names it.
  KillTimer(host, reinterpret_cast<UINT_PTR>(this));
  window->Painter().ForgetTransition(this);
  window->ForgetControl(this);
  // Before parent_ and window_ are cleared, since Unlink needs both to find the list.
  Unlink();
  window->UnregisterControl(this);
  tooltip_.clear();
  tag_.clear();
  graphics_.reset();
  bitmap_.reset();
  pixels_.reset();
  pixelCapacity_ = 0;
  snapshot_.reset();
  events_.clear();
  hostWindow_ = nullptr;
  reference_ = nullptr;
  parent_ = nullptr;
  visible_ = disabled_ = focusable_ = redrawEnabled_ = 0;
  cursor_ = nullptr;
  bounds_ = RectF();
  kind_ = 0;
  firstChild_ = lastChild_ = previous_ = next_ = nullptr;
  step_ = 0;
  window_ = nullptr;
  opacity_ = 0;
  interval_ = 0;
  companion_ = nullptr;
  previousBounds_ = RectF();
  frames_ = 0;
  effect_ = 0;
  transitionRunning_ = false;
}

RectF Ex_Control::Bounds(std::optional<RectF> bounds) {
  if (bounds) {
    // Each value is truncated toward zero: 10.7 becomes 10 and -3.5 becomes -3.
    SetBounds(std::trunc(bounds->X), std::trunc(bounds->Y), std::trunc(bounds->Width),
              std::trunc(bounds->Height), true);
  }
  return bounds_;
}

int Ex_Control::Visible(std::optional<int> visible) {
  // Only the truth of the value counts: passing 5 to a visible control changes nothing.
  if (visible && (*visible != 0) != (visible_ != 0)) {
    visible_ = *visible ? 1 : 0;
    SendControlMessage(visible_ ? kMsgShown : kMsgHidden, 0, 0);
    Invalidate();
    // Control timers wait while a control is hidden, so the window rechecks them.
    if (window_) window_->RefreshTimers();
  }
  return visible_;
}

int Ex_Control::Disabled(std::optional<int> disabled) {
  if (disabled && *disabled != disabled_) {
    disabled_ = *disabled;
    // A control that gains or loses the disabled state gives up the window's focus, and the loss
    // is posted to it.
    if (window_ && HasFocus()) {
      window_->focus_ = nullptr;
      PostControlMessage(kMsgFocusLost, 0, 0);
    }
    PostControlMessage(kMsgMouseLeft, 0, 0);
    Invalidate();
    AnnounceAccessibleEvent(EVENT_OBJECT_STATECHANGE, this);
  }
  return disabled_;
}

int Ex_Control::Focusable(std::optional<int> focusable) {
  if (focusable) focusable_ = *focusable;
  return focusable_;
}

bool Ex_Control::HasFocus() {
  // The class may answer itself: 1 means focused, another value other than -1 means not, and -1
  // leaves it to the window's focus.
  const LRESULT answer = SendControlMessage(kMsgHasFocus, 0, 0);
  if (answer != -1) return answer == 1;
  return window_ && window_->focus_ == this;
}

LRESULT Ex_Control::Redraw() {
  return SendControlMessage(kMsgPaint, 0, 0);
}

void Ex_Control::Invalidate() {
  if (window_ && hostWindow_) window_->Painter().Invalidate(bounds_);
}

// Recursive: every descendant moves by the same step, its coordinates clamped like any other.
void Ex_Control::MoveDescendants(float dx, float dy) {
  for (Ex_Control* child = firstChild_; child; child = child->next_) {
    child->bounds_.X = Held(child->bounds_.X + dx);
    child->bounds_.Y = Held(child->bounds_.Y + dy);
    child->MoveDescendants(dx, dy);
  }
}

void Ex_Control::SetBounds(std::optional<float> x, std::optional<float> y,
                           std::optional<float> width, std::optional<float> height, bool redraw) {
  if (!reference_) return;
  // Parts not given keep their current values.
  const RectF wanted = Held(RectF(x.value_or(bounds_.X), y.value_or(bounds_.Y),
                                  width.value_or(bounds_.Width), height.value_or(bounds_.Height)));
  if (!Differs(wanted.X, bounds_.X) && !Differs(wanted.Y, bounds_.Y) &&
      !Differs(wanted.Width, bounds_.Width) && !Differs(wanted.Height, bounds_.Height))
    return;
  previousBounds_ = bounds_;
  bounds_ = wanted;
  // Steps are truncated: moving from 10 to 12.6 moves the children by 2.
  MoveDescendants(std::trunc(wanted.X - previousBounds_.X),
                  std::trunc(wanted.Y - previousBounds_.Y));
  if (Differs(wanted.Width, previousBounds_.Width) ||
      Differs(wanted.Height, previousBounds_.Height)) {
    // Truncated sizes: a width of 99.9 makes a 99-pixel bitmap and is reported as 99.
    const int w = static_cast<int>(wanted.Width), h = static_cast<int>(wanted.Height);
    MakeBitmap(w, h);
    SendControlMessage(kMsgResized, static_cast<WPARAM>(w), static_cast<LPARAM>(h));
    SendControlMessage(kMsgPaint, static_cast<WPARAM>(w), static_cast<LPARAM>(h));
  }
  // A busy window keeps the two areas and redraws them when it is done, so
  // this is asked once and never waited on.
  if (hostWindow_)
    SendMessageW(hostWindow_, kMsgBoundsChanged, ControlParam(this), (visible_ && redraw) ? 1 : 0);
}

Text Ex_Control::TooltipText(std::optional<Text> text, bool showNow) {
  if (text) {
    tooltip_ = *text;
    if (showNow) ShowTooltip(tooltip_);
  }
  return tooltip_;
}

void Ex_Control::ShowTooltip(const Text& text) {
  if (window_) window_->PointTooltip(this, text);
}

void Ex_Control::BindEvent(UINT message, EventHandler handler) {
  // Binding a message already bound replaces the handler in place, keeping its position.
  for (auto& binding : events_) {
    if (binding.first == message) {
      binding.second = std::move(handler);
      return;
    }
  }
  events_.emplace_back(message, std::move(handler));
}

int Ex_Control::Opacity(std::optional<int> value, bool redraw) {
  if (value) {
    opacity_ = *value;
    // The class is told before the area is recomposed.
    SendControlMessage(kMsgOpacityChanged, 0, static_cast<LPARAM>(*value));
    if (redraw) Invalidate();
  }
  return opacity_;
}

int Ex_Control::TransitionFrames(std::optional<int> frames, std::optional<int> interval) {
  if (frames) frames_ = *frames;
  if (interval) interval_ = *interval;
  return frames_;
}

int Ex_Control::TransitionInterval(std::optional<int> milliseconds) {
  if (milliseconds) interval_ = *milliseconds;
  return interval_;
}

int Ex_Control::TransitionEffect(std::optional<int> effect) {
  if (effect) effect_ = *effect;
  return effect_;
}

LRESULT Ex_Control::SendControlMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window_ || !hostWindow_) return 0;
  Ex_Window* window = window_;
  // The window holds the message's parameters in a record; the sent message carries only the
  // control and that record.
  const LPARAM record = window->IssueControlMessage(this, message, wParam, lParam);
  const LRESULT result = SendMessageW(hostWindow_, kMsgControlMessage, ControlParam(this), record);
  // Not taken when a hook swallowed the message or the window is gone.
  if (Ex_Window::FromHandle(window->Handle()) == window) window->DiscardControlMessage(record);
  return result;
}

void Ex_Control::PostControlMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window_ || !hostWindow_) return;
  const LPARAM record = window_->IssueControlMessage(this, message, wParam, lParam);
  // A posted record is left to the receiver; it is discarded here only when posting failed.
  if (!PostMessageW(hostWindow_, kMsgControlMessage, ControlParam(this), record))
    window_->DiscardControlMessage(record);
}

bool Ex_Control::StartTimer(UINT milliseconds) {
  if (!window_ || !hostWindow_) return false;
  window_->StartControlTimer(this, milliseconds);
  return true;
}

void Ex_Control::StopTimer() {
  if (window_) window_->StopControlTimer(this);
}

HCURSOR Ex_Control::Cursor(std::optional<HCURSOR> cursor) {
  if (cursor) cursor_ = *cursor;
  return cursor_;
}

Text Ex_Control::Tag(std::optional<Text> tag) {
  if (tag) tag_ = *tag;
  return tag_;
}

int Ex_Control::Left(std::optional<int> value) {
  // The integer is compared with the float bound, and the result is truncated back to an integer.
  if (value && Differs(static_cast<float>(*value), bounds_.X))
    SetBounds(static_cast<float>(*value), std::nullopt, std::nullopt, std::nullopt);
  return static_cast<int>(bounds_.X);
}

int Ex_Control::Top(std::optional<int> value) {
  if (value && Differs(static_cast<float>(*value), bounds_.Y))
    SetBounds(std::nullopt, static_cast<float>(*value), std::nullopt, std::nullopt);
  return static_cast<int>(bounds_.Y);
}

int Ex_Control::Width(std::optional<int> value) {
  if (value && Differs(static_cast<float>(*value), bounds_.Width))
    SetBounds(std::nullopt, std::nullopt, static_cast<float>(*value), std::nullopt);
  return static_cast<int>(bounds_.Width);
}

int Ex_Control::Height(std::optional<int> value) {
  if (value && Differs(static_cast<float>(*value), bounds_.Height))
    SetBounds(std::nullopt, std::nullopt, std::nullopt, static_cast<float>(*value));
  return static_cast<int>(bounds_.Height);
}

Ex_Control* Ex_Control::ZOrder(std::optional<int> where, bool redraw) {
  if (!window_) return reference_;
  Unlink();
  // Only 2 puts it first; no value or any other value puts it last.
  if (where == 2)
    LinkFirst(parent_);
  else
    LinkLast(parent_);
  if (redraw) Invalidate();
  return reference_;
}

Ex_Control* Ex_Control::Unlink() {
  if (!window_) return reference_;
  // The list is chosen through parent_; an end of the list moves to the neighbour when this
  // control was that end.
  Ex_Control*& first = parent_ ? parent_->firstChild_ : window_->firstControl_;
  Ex_Control*& last = parent_ ? parent_->lastChild_ : window_->lastControl_;
  if (previous_) previous_->next_ = next_;
  if (next_) next_->previous_ = previous_;
  if (first == this) first = next_;
  if (last == this) last = previous_;
  previous_ = next_ = nullptr;
  return reference_;
}

bool Ex_Control::StopTransition() {
  // Reports the flag alone, whatever the step; TransitionRunning also needs the step below the
  // frame count.
  const bool running = transitionRunning_;
  transitionRunning_ = false;
  snapshot_.reset();
  if (window_) window_->Painter().ForgetTransition(this);
  return running;
}

void Ex_Control::BeforePaint(PaintContext&) {}
void Ex_Control::AfterPaint(PaintContext&) {}

Ex_Control* Ex_Control::Companion(std::optional<Ex_Control*> companion) {
  if (companion) companion_ = *companion;
  return companion_;
}

LRESULT DispatchToControl(Ex_Control* control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!control) return 0;
  const LRESULT result = control->HandleMessage(message, wParam, lParam);
  // A press whose wParam carries kDoubleClickMark is the second click of a double click.
  const bool doubleClick = message == WM_LBUTTONDOWN && wParam == kDoubleClickMark;
  for (const auto& binding : control->events_) {
    // 515 is bindable only: it matches the marked press, never itself.
    const bool matches = binding.first == message ? message != kMsgDoubleClick
                                                  : doubleClick && binding.first == kMsgDoubleClick;
    if (!matches) continue;
    // A copy: the handler may rebind or destroy the control.
    EventHandler handler = binding.second;
    // The handler receives parent_, which is null for a top-level control.
    if (handler) handler(control->parent_, control, message, wParam, lParam);
    // Only the first matching binding runs.
    break;
  }
  return result;
}
