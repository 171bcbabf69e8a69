#pragma once
// The base of every drawn element. A control has no window of its own: it
// paints into its own premultiplied 32-bit bitmap, and its host window
// composes the bitmaps of its controls, in list order, onto the screen.
//
// A control's reference is its address. Windows keep a registry of the
// controls created on them and ignore messages naming any other address.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "net/text_types.h"
#include "ui/framework/gdiplus_handles.h"
#include "ui/framework/messages.h"

class Ex_Window;
struct PaintContext;

// A handler bound with BindEvent. `parent` is the control's parent, or null
// for a top-level control.
using EventHandler = std::function<void(class Ex_Control* parent, class Ex_Control* control,
                                        UINT message, WPARAM wParam, LPARAM lParam)>;

class Ex_Control {
 public:
  Ex_Control() = default;
  // Destroys the control. A derived class calls Destroy in its own
  // destructor so that its HandleMessage still sees message 2.
  virtual ~Ex_Control();
  Ex_Control(const Ex_Control&) = delete;
  Ex_Control& operator=(const Ex_Control&) = delete;

  // Creates the control on a framework window, or as the last child of a
  // created control. Returns this, or null (and stays uncreated) when the
  // parent belongs to no framework window. A second Create does nothing.
  Ex_Control* Create(HWND parentWindow, const RectF& bounds, int kind, bool visible,
                     bool focusable = true, HCURSOR cursor = nullptr, int interval = 0,
                     int frames = 0, int effect = kCrossFade);
  Ex_Control* Create(Ex_Control* parentControl, const RectF& bounds, int kind, bool visible,
                     bool focusable = true, HCURSOR cursor = nullptr, int interval = 0,
                     int frames = 0, int effect = kCrossFade);
  Ex_Control* Handle() const { return reference_; }
  HWND HostWindow() const { return hostWindow_; }
  Ex_Control* Parent() const { return parent_; }
  // Moves the control to the end of `parent`'s children (or of the window's
  // top-level controls for null).
  void SetParent(Ex_Control* parent);
  void Destroy();
  RectF Bounds(std::optional<RectF> bounds = std::nullopt);
  int Visible(std::optional<int> visible = std::nullopt);
  int Disabled(std::optional<int> disabled = std::nullopt);
  int Focusable(std::optional<int> focusable = std::nullopt);
  bool HasFocus();
  // Asks the class to paint itself (message 15).
  LRESULT Redraw();
  // Has the window recompose the control's area from the existing bitmaps.
  void Invalidate();
  void SetBounds(std::optional<float> x, std::optional<float> y, std::optional<float> width,
                 std::optional<float> height, bool redraw = true);
  Text TooltipText(std::optional<Text> text = std::nullopt, bool showNow = false);
  void ShowTooltip(const Text& text);
  // One handler per message number; binding again replaces it.
  void BindEvent(UINT message, EventHandler handler);
  Ex_Control* Self() { return this; }
  int Opacity(std::optional<int> value = std::nullopt, bool redraw = true);
  int TransitionFrames(std::optional<int> frames = std::nullopt,
                       std::optional<int> interval = std::nullopt);
  int TransitionInterval(std::optional<int> milliseconds = std::nullopt);
  int TransitionStep() const { return step_; }
  int TransitionEffect(std::optional<int> effect = std::nullopt);
  // Delivers a message to this control through its window's message queue:
  // sent (returning the dispatch result) or posted.
  LRESULT SendControlMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void PostControlMessage(UINT message, WPARAM wParam, LPARAM lParam);
  HCURSOR Cursor(std::optional<HCURSOR> cursor = std::nullopt);
  Text Tag(std::optional<Text> tag = std::nullopt);
  int Left(std::optional<int> value = std::nullopt);
  int Top(std::optional<int> value = std::nullopt);
  int Width(std::optional<int> value = std::nullopt);
  int Height(std::optional<int> value = std::nullopt);
  // Where 2 puts the control first in its list (drawn first, hit last),
  // anything else last.
  Ex_Control* ZOrder(std::optional<int> where = std::nullopt, bool redraw = true);
  Ex_Control* Unlink();
  // A timer of the control on its host window, named by the control's
  // reference: its ticks reach the class as WM_TIMER while the control (with
  // its ancestors) and the window can be seen. While either is hidden or the
  // window is minimized the timer waits, and it goes on when they are shown
  // again. Starting it again restarts it with the new period.
  bool StartTimer(UINT milliseconds);
  void StopTimer();
  void LockRedraw() { redrawEnabled_ = 0; }
  void UnlockRedraw() { redrawEnabled_ = 1; }
  // Whether finished paints are pushed to the window.
  bool RedrawEnabled() const { return redrawEnabled_ != 0; }
  virtual void BeforePaint(PaintContext& context);
  virtual void AfterPaint(PaintContext& context);
  // The class's reaction to a message; −1 means not handled.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  // Read access for the window, the paint bracket and derived classes.
  int Kind() const { return kind_; }
  Ex_Window* WindowObject() const { return window_; }
  Ex_Control* FirstChild() const { return firstChild_; }
  Ex_Control* LastChild() const { return lastChild_; }
  Ex_Control* PreviousSibling() const { return previous_; }
  Ex_Control* NextSibling() const { return next_; }
  Gdiplus::GpBitmap* Bitmap() const { return bitmap_.get(); }
  Gdiplus::GpGraphics* Graphics() const { return graphics_.get(); }
  Gdiplus::GpBitmap* TransitionSnapshot() const { return snapshot_.get(); }
  RectF PreviousBounds() const { return previousBounds_; }
  // Whether a transition is being played (between 10263 and 10264).
  bool TransitionRunning() const { return transitionRunning_ && step_ < frames_; }
  Ex_Control* Companion(std::optional<Ex_Control*> companion = std::nullopt);

 protected:
  // Classes that change their kind when created (check box, message-box
  // button) set it here.
  void SetKind(int kind) { kind_ = kind; }

 private:
  friend class Ex_Window;
  friend class Compositor;
  friend bool PaintBegin(Ex_Control*, PaintContext&, std::optional<RectF>, bool);
  friend void PaintEnd(Ex_Control*, PaintContext&);
  friend LRESULT DispatchToControl(Ex_Control*, UINT, WPARAM, LPARAM);

  Ex_Control* CreateOn(Ex_Window* window, HWND host, Ex_Control* parent, const RectF& bounds,
                       int kind, bool visible, bool focusable, HCURSOR cursor, int interval,
                       int frames, int effect);
  // Destroy; the class hears of it (message 2) only when `tellClass`.
  void Release(bool tellClass);
  bool MakeBitmap(int width, int height);
  void LinkLast(Ex_Control* parent);
  void LinkFirst(Ex_Control* parent);
  void MoveDescendants(float dx, float dy);
  bool IsAncestorOrSelf(const Ex_Control* control) const;
  // Ends a running transition at once (snapshot dropped); whether one ran.
  bool StopTransition();

  HWND hostWindow_ = nullptr;
  Ex_Control* reference_ = nullptr;
  Ex_Control* parent_ = nullptr;
  int visible_ = 0;
  int disabled_ = 0;
  int focusable_ = 0;
  int redrawEnabled_ = 1;
  HCURSOR cursor_ = nullptr;
  std::vector<std::pair<UINT, EventHandler>> events_;
  RectF bounds_;
  Text tooltip_;
  Text tag_;
  int kind_ = 0;
  Ex_Control* firstChild_ = nullptr;
  Ex_Control* lastChild_ = nullptr;
  Ex_Control* previous_ = nullptr;
  Ex_Control* next_ = nullptr;
  int step_ = 0;
  // The bitmap's pixels: the memory is kept while it holds the control's
  // size, so a control resized again and again neither allocates nor first
  // touches new memory each time. Declared before the bitmap that uses it.
  std::unique_ptr<std::uint32_t[]> pixels_;
  std::size_t pixelCapacity_ = 0;
  GdiplusBitmap bitmap_;
  GdiplusGraphics graphics_;
  Ex_Window* window_ = nullptr;
  int opacity_ = 255;
  GdiplusBitmap snapshot_;
  int interval_ = 0;
  Ex_Control* companion_ = nullptr;
  RectF previousBounds_;
  int frames_ = 0;
  int effect_ = kCrossFade;
  bool transitionRunning_ = false;
};

// The single entry through which messages reach a control: the class's
// HandleMessage first, then the first bound handler that matches. Returns
// the class's result; 0 for no control.
LRESULT DispatchToControl(Ex_Control* control, UINT message, WPARAM wParam, LPARAM lParam);

// Control references travel in message parameters.
inline WPARAM ControlParam(Ex_Control* control) {
  return reinterpret_cast<WPARAM>(control);
}
inline Ex_Control* ControlFromParam(WPARAM value) {
  return reinterpret_cast<Ex_Control*>(value);
}
inline Ex_Control* ControlFromParam(LPARAM value) {
  return reinterpret_cast<Ex_Control*>(value);
}
