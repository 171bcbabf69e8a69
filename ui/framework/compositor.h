#pragma once
// The paint protocol of one framework window, in one place: the window DC,
// the back buffer (the picture on screen) and the background buffer (the
// skin alone), the busy count, the areas waiting to be composed, and the
// clock that plays the controls' transitions.
//
// Work is done once per frame. Requests (a control's finished paint, an
// invalidation, a bounds change, a transition frame) only note their areas.
// At the end of the frame (the message posted for it, the end of a busy
// time, a tick of the clock) the noted areas, merged, are composed once each
// from the background and the controls' bitmaps, and what changed goes to
// the screen once: a BitBlt per area for a plain window, one update of the
// union of the areas for a layered one. While the window is busy nothing is
// composed or shown; the areas wait for its end.
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/framework/dib_surface.h"
#include "ui/framework/gdi_handles.h"
#include "ui/framework/gdiplus_handles.h"
#include "ui/framework/paint_queue.h"

class Ex_Control;
class Ex_Window;

// What a window's composition did, counted for tests and benchmarks.
struct PaintCounts {
  int composes = 0;  // areas composed from background and controls
  std::int64_t composedPixels = 0;
  int presents = 0;  // pushes to the screen
  std::int64_t presentedPixels = 0;
};

class Compositor {
 public:
  explicit Compositor(Ex_Window& owner) : owner_(owner) {}
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Takes the window's DC and makes both buffers of width × height.
  bool Attach(HWND window, int width, int height, bool layered);
  // Stops the clock and releases the buffers and the DC.
  void Detach();
  // Buffers of width × height, transparent (their memory kept when it is
  // large enough); their pictures are made again by the next skin.
  bool Resize(int width, int height);
  // Changes whenever the buffers are made again or released: code that ran
  // a class, a hook or a message pump in between holds none of them (nor
  // their graphics) any more when it differs from what it saw before.
  std::uint64_t Generation() const { return generation_; }

  HWND Window() const { return hwnd_; }
  HDC WindowDc() const { return windowDc_.get(); }
  bool IsLayered() const { return layered_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  DibSurface& BackBuffer() { return backBuffer_; }
  const DibSurface& BackBuffer() const { return backBuffer_; }
  DibSurface& Background() { return background_; }

  // A busy window (attaching, re-skinning, fading in, animating) composes
  // and shows nothing; what was asked meanwhile is done when busy ends.
  void BeginBusy() { ++busy_; }
  void EndBusy();
  bool IsBusy() const { return busy_ > 0; }

  // The region controls are clipped to (the inside of a rounded frame);
  // none clips them to the window only.
  void SetControlClip(HRGN clip);

  // Notes `area` for composition at the end of this frame.
  void Invalidate(const RectF& area);
  // Composes `area` at once (unless busy or a composition is under way,
  // which then takes it along); it is shown at the end of the frame.
  void ComposeNow(const RectF& area);
  // Composes the whole window at once, busy or not, for the skin change
  // that holds the busy time; what was noted before is covered by it, and
  // showing it is left to the caller.
  void ComposeAll();
  // Composes what is noted and shows what was composed; once.
  void EndFrame();
  // Puts `area` of the back buffer (the whole window when not given) on
  // screen at once.
  void Present(std::optional<RectF> area = std::nullopt);
  // Puts a surface of the window's size on a layered window (animations).
  void PushLayered(HDC source);
  // WM_PAINT: the window paints its whole client area itself.
  void OnPaint();
  Ex_PaintQueue& Queue() { return queue_; }

  // The clock plays every running transition of the window, one frame per
  // transition interval, composing and showing all of a tick's frames once.
  void StartTransition(Ex_Control* control);
  void ForgetTransition(const Ex_Control* control);

  const PaintCounts& Counts() const { return counts_; }
  void ResetCounts() { counts_ = PaintCounts{}; }

 private:
  struct Transition {
    Ex_Control* control;
    std::uint64_t serial;
    DWORD interval;  // ms between frames
    DWORD due;       // tick count of its next frame
  };

  static void CALLBACK ClockTick(HWND window, UINT message, UINT_PTR identifier, DWORD time);
  // Its own address: a member of the window object, never the window's
  // address (its fade-in timer) nor a control's.
  UINT_PTR ClockId() const { return reinterpret_cast<UINT_PTR>(this); }
  // The one-shot timer of a late frame: inside this object too.
  UINT_PTR LateFrameId() const { return reinterpret_cast<UINT_PTR>(this) + 1; }
  static void CALLBACK LateFrameTick(HWND window, UINT message, UINT_PTR identifier, DWORD time);
  // Areas a class noted while it was composed wait for a timer tick, which
  // comes only when no input or posted message is waiting: a class that
  // asks for itself on every compose cannot keep the window from input.
  void RequestLateFrame();
  void TickClock();
  void ArmClock();
  void FinishTransition(Ex_Control* control);
  void RequestFrame();
  void Note(const RectF& area);
  // Composes every noted area, merged; areas noted meanwhile join in.
  void ComposePending();
  void ComposePixels(RECT area);
  // `pixels` is the area in whole pixels, with every enclosing control's
  // bounds taken out; none when one of them lies between pixels.
  void ComposeControls(Ex_Control* first, const RectF& area, std::optional<RECT> pixels);
  void ComposeControl(Ex_Control* control, const RectF& area, std::optional<RECT> pixels);
  // Sets the GDI+ clip of what is being composed, for a draw with GDI+.
  // Most controls are blended without GDI+ and need none.
  void ApplyClip();
  void DrawControlBitmap(Gdiplus::GpBitmap* bitmap, const RectF& bounds, int alpha,
                         const std::optional<RECT>& pixels);
  void ComposeTransition(Ex_Control* control, const RectF& area);
  // Pushes what was composed since the last push.
  void Show();
  // False when the system did not copy the pixels.
  bool Blit(const RECT& area);
  void UpdateLayered(HDC source, const RECT& dirty);
  bool IsAlive(const Ex_Control* control, std::uint64_t serial) const;

  Ex_Window& owner_;
  HWND hwnd_ = nullptr;
  bool layered_ = false;
  int width_ = 0;
  int height_ = 0;
  ::WindowDc windowDc_;
  DibSurface backBuffer_;
  DibSurface background_;
  int busy_ = 0;
  std::uint64_t generation_ = 0;
  GdiplusRegion controlClip_;
  // The same region as rectangles, for drawing without GDI+; empty when the
  // region could not be read (GDI+ then draws every control).
  std::vector<RECT> controlClipRects_;
  Ex_PaintQueue queue_;
  // Composed since the last push, merged.
  std::vector<RECT> shown_;
  bool framePosted_ = false;
  bool lateFrame_ = false;
  bool composing_ = false;
  // What is being composed: its area narrowed to the bounds of the controls
  // whose children are composed, within the control clip.
  RectF clipRect_;
  // The back buffer's graphics hold a clip this composition set.
  bool clipSet_ = false;
  std::vector<Transition> transitions_;
  UINT clockPeriod_ = 0;  // 0: the clock is stopped
  PaintCounts counts_;
};
