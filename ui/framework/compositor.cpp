/*
 * Composes a window's controls into a back buffer and puts the changed parts on screen. Invalidate
 * notes whole-pixel areas clipped to the window and posts kMsgEndFrame once. EndFrame composes the
 * queue through ComposePending and ComposePixels, and then Show copies the merged areas in shown_
 * to the window: by BitBlt, or for a layered window as one update of their union. ComposePixels
 * restores each area from background_ and then draws every visible control's bitmap, or its
 * transition frame, followed by its children under a narrowing clip. Control classes receive
 * messages during composition and may destroy controls or resize or detach the window, so control
 * serials and generation_ are checked again after each dispatch. One timer per window, running at
 * the shortest interval, advances all transitions.
 */
#include "ui/framework/compositor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/framework/control.h"
#include "ui/framework/drawing.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/pixel_blend.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// A clock tick may come this much before a transition's frame is due.
constexpr LONG kEarlyTick = 10;

// Shared by every window for the cross-fade of transitions; it only grows.
DibSurface& ScratchSurface() {
  // A function-local static: one surface per process, created on first use.
  static DibSurface surface;
  return surface;
}

// A growth that fails (a window too large for a surface) keeps the surface
// every other window is using.
void GrowScratchSurface(HDC reference, int width, int height) {
  DibSurface& scratch = ScratchSurface();
  // Example: a scratch surface of 800 × 600 and a window of 1024 × 500 grow the surface to 1024 ×
  // 600, the larger value in each dimension.
  if (scratch.Valid() && scratch.Width() >= width && scratch.Height() >= height) return;
  DibSurface grown;
  if (grown.Create(reference, std::max(width, scratch.Width()), std::max(height, scratch.Height())))
    scratch.Swap(grown);
}

bool Intersects(const RectF& a, const RectF& b) {
  const float left = std::max(a.X, b.X), top = std::max(a.Y, b.Y);
  const float right = std::min(a.X + a.Width, b.X + b.Width);
  const float bottom = std::min(a.Y + a.Height, b.Y + b.Height);
  // Rectangles that only touch, with zero overlap, do not intersect.
  return right - left > 0 && bottom - top > 0;
}

RectF Intersection(const RectF& a, const RectF& b) {
  const float left = std::max(a.X, b.X), top = std::max(a.Y, b.Y);
  const float right = std::min(a.X + a.Width, b.X + b.Width);
  const float bottom = std::min(a.Y + a.Height, b.Y + b.Height);
  // Disjoint rectangles give a zero-size rectangle rather than a negative one.
  return RectF(left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f));
}

RECT Inside(RECT area, int width, int height) {
  area.left = std::max<LONG>(area.left, 0);
  area.top = std::max<LONG>(area.top, 0);
  area.right = std::min<LONG>(area.right, width);
  area.bottom = std::min<LONG>(area.bottom, height);
  // Example: a left of 900 in a window 800 wide gives a right of min(…, 800) = 800, which is
  // raised to 900, an empty area.
  if (area.right < area.left) area.right = area.left;
  if (area.bottom < area.top) area.bottom = area.top;
  return area;
}

bool IsEmpty(const RECT& area) {
  return area.right <= area.left || area.bottom <= area.top;
}

std::int64_t PixelCount(const RECT& area) {
  // Computed in 64 bits so that the product of a large window's width and height cannot overflow
  // int.
  return static_cast<std::int64_t>(area.right - area.left) * (area.bottom - area.top);
}

bool IsWhole(float value) {
  return value == std::floor(value);
}

bool IsWholePixels(const RectF& rect) {
  return IsWhole(rect.X) && IsWhole(rect.Y) && IsWhole(rect.Width) && IsWhole(rect.Height);
}

RectF ToRectF(const RECT& pixels) {
  return RectF(static_cast<REAL>(pixels.left), static_cast<REAL>(pixels.top),
               static_cast<REAL>(pixels.right - pixels.left),
               static_cast<REAL>(pixels.bottom - pixels.top));
}

// Where a control's bitmap of width × height is drawn: its bounds, unless
// the bitmap was bounded to less, then the bitmap at its own size from the
// bounds' corner.
RectF BitmapPlace(const RectF& bounds, int width, int height) {
  RectF place = bounds;
  // Example: bounds 100 wide and a bitmap 80 wide place the bitmap at 80. Bounds 100.5 wide and a
  // bitmap 100 wide keep 100.5, since 100.5 < 101.
  if (place.Width >= static_cast<float>(width) + 1) place.Width = static_cast<float>(width);
  if (place.Height >= static_cast<float>(height) + 1) place.Height = static_cast<float>(height);
  return place;
}

// Vista and later update only the changed part of a layered window; older
// systems have no such call and take the whole window.
using UpdateLayeredIndirect = BOOL(WINAPI*)(HWND, const UPDATELAYEREDWINDOWINFO*);
UpdateLayeredIndirect LayeredIndirect() {
  // Looked up once per process; it stays null where user32 lacks the call.
  static const auto function = reinterpret_cast<UpdateLayeredIndirect>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "UpdateLayeredWindowIndirect")));
  return function;
}

}  // namespace

Compositor::~Compositor() {
  Detach();
}

bool Compositor::Attach(HWND window, int width, int height, bool layered) {
  // Detaching first kills the timers and releases the surfaces of any window attached before.
  Detach();
  hwnd_ = window;
  layered_ = layered;
  windowDc_ = ::WindowDc(window);
  return Resize(width, height);
}

void Compositor::Detach() {
  // Raising the generation tells a composition further up the stack that its buffers are gone.
  ++generation_;
  if (hwnd_ && clockPeriod_) KillTimer(hwnd_, ClockId());
  if (hwnd_ && lateFrame_) KillTimer(hwnd_, LateFrameId());
  clockPeriod_ = 0;
  lateFrame_ = false;
  transitions_.clear();
  queue_.Clear();
  shown_.clear();
  controlClip_.reset();
  controlClipRects_.clear();
  backBuffer_.Release();
  background_.Release();
  windowDc_.Reset();
  hwnd_ = nullptr;
  layered_ = false;
  width_ = height_ = 0;
  busy_ = 0;
  framePosted_ = composing_ = false;
}

bool Compositor::Resize(int width, int height) {
  // A composition running while the window resizes sees the new generation and queues its area
  // again.
  ++generation_;
  width_ = width;
  height_ = height;
  queue_.Clear();
  shown_.clear();
  const bool made = backBuffer_.Reshape(windowDc_.get(), width, height) &&
                    background_.Reshape(windowDc_.get(), width, height);
  // A scratch surface that cannot grow does not change the result; a cross-fade then clips to the
  // smaller surface.
  GrowScratchSurface(windowDc_.get(), width, height);
  return made;
}

void Compositor::SetControlClip(HRGN clip) {
  controlClip_.reset();
  controlClipRects_.clear();
  if (!clip) return;
  // Kept both as a GDI+ region for the drawn path and as rectangles for BlendBitmap's direct path.
  controlClip_ = RegionFromHrgn(clip);
  controlClipRects_ = RegionRects(clip);
}

void Compositor::EndBusy() {
  // An unbalanced EndBusy leaves the count at zero. The frame held back while the window was busy
  // ends here.
  if (busy_ > 0) --busy_;
  if (busy_ == 0 && (!queue_.IsIdle() || !shown_.empty())) EndFrame();
}

void Compositor::Invalidate(const RectF& area) {
  if (!hwnd_) return;
  Note(area);
  RequestFrame();
}

// Only what lies inside the window is noted: areas outside it would only
// be merged with each other while the window is busy.
void Compositor::Note(const RectF& area) {
  queue_.Enqueue(Inside(PixelsOf(area), width_, height_));
}

void Compositor::ComposeNow(const RectF& area) {
  if (!hwnd_) return;
  Note(area);
  // The area is composed now, and the frame that RequestFrame posts puts it on screen through
  // Show.
  ComposePending();
  RequestFrame();
}

void Compositor::ComposeAll() {
  if (!hwnd_ || !backBuffer_.Valid()) return;
  queue_.Clear();
  // Saved and restored, so a full composition nested in another does not clear the outer one's
  // flag.
  const bool nested = composing_;
  composing_ = true;
  ComposePixels(RECT{0, 0, width_, height_});
  composing_ = nested;
  // Covered: what was noted while the controls repainted for the skin.
  queue_.Clear();
  shown_.clear();
}

void Compositor::EndFrame() {
  // Cleared first, so an area noted during this frame can post the next frame.
  framePosted_ = false;
  ComposePending();
  Show();
}

void Compositor::RequestFrame() {
  // What is noted during a composition waits for the late frame.
  if (framePosted_ || composing_ || !hwnd_ || (queue_.IsIdle() && shown_.empty())) return;
  // The flag is set only when the post succeeded, so the frame is not waited on forever.
  framePosted_ = PostMessageW(hwnd_, kMsgEndFrame, 0, 0) != FALSE;
  // A full queue cannot take the message: the frame ends now instead.
  if (!framePosted_) EndFrame();
}

void Compositor::RequestLateFrame() {
  if (lateFrame_ || !hwnd_) return;
  // lateFrame_ keeps a second timer from being armed; the timer fires after the shortest period
  // the system allows.
  lateFrame_ = SetTimer(hwnd_, LateFrameId(), USER_TIMER_MINIMUM, &LateFrameTick) != 0;
}

void CALLBACK Compositor::LateFrameTick(HWND window, UINT, UINT_PTR identifier, DWORD) {
  // A one-shot timer, killed at its first tick.
  KillTimer(window, identifier);
  Ex_Window* owner = Ex_Window::FromHandle(window);
  // The window may now be attached to another compositor state, so the tick acts only when the
  // identifier still matches.
  if (!owner || identifier != owner->Painter().LateFrameId()) return;
  owner->Painter().lateFrame_ = false;
  owner->Painter().EndFrame();
}

void Compositor::ComposePending() {
  // While the window is busy or composing, the queue waits for EndBusy or the late frame.
  if (!hwnd_ || !backBuffer_.Valid() || IsBusy() || composing_) return;
  composing_ = true;
  // Take empties the queue. Areas noted by classes during these compositions refill it and are
  // handled by the late frame.
  for (const RECT& area : queue_.Take()) ComposePixels(area);
  composing_ = false;
  if (!queue_.IsIdle()) RequestLateFrame();
}

void Compositor::ComposePixels(RECT area) {
  area = Inside(area, width_, height_);
  if (IsEmpty(area) || !backBuffer_.Valid()) return;
  const RectF rect = ToRectF(area);
  // A composition inside another (a class that re-skins the window while it
  // is composed) gives the outer one its clip back.
  const RectF outer = std::exchange(clipRect_, rect);
  // GdiFlush after the BitBlt makes the restored background complete before the controls draw over
  // it with GDI+.
  backBuffer_.Sync();
  BitBlt(backBuffer_.Dc(), area.left, area.top, area.right - area.left, area.bottom - area.top,
         background_.Dc(), area.left, area.top, SRCCOPY);
  GdiFlush();
  const std::uint64_t generation = generation_;
  // The area is first refilled from background_, so the old pixels of moved or hidden controls
  // disappear.
  ComposeControls(owner_.FirstControl(), rect, area);
  // A control's class may have resized or ended the window meanwhile: the
  // graphics above went with the old buffers, and the area is composed
  // again into the new ones.
  if (generation_ != generation) {
    clipRect_ = outer;
    clipSet_ = false;
    if (hwnd_) queue_.Enqueue(area);
    return;
  }
  clipRect_ = outer;
  // The clip is reset only if ApplyClip set it during this composition.
  if (clipSet_) ResetClip(backBuffer_.Graphics());
  clipSet_ = false;
  ++counts_.composes;
  counts_.composedPixels += PixelCount(area);
  // Merged into the areas Show will put on screen.
  MergeArea(shown_, area);
}

bool Compositor::IsAlive(const Ex_Control* control, std::uint64_t serial) const {
  return owner_.IsSameControl(control, serial);
}

// Classes answer messages while they are composed and may destroy controls
// then, so each control is looked at again before it is drawn.
void Compositor::ComposeControls(Ex_Control* first, const RectF& area, std::optional<RECT> pixels) {
  // The sibling list is captured with serials before any dispatch, because a class may unlink or
  // destroy controls, which changes next_.
  std::vector<std::pair<Ex_Control*, std::uint64_t>> controls;
  for (Ex_Control* control = first; control; control = control->next_)
    controls.emplace_back(control, owner_.ControlSerial(control));
  const std::uint64_t generation = generation_;
  for (const auto& [control, serial] : controls) {
    // A resize or detach during a sibling stops the rest of the list, since the outer call queues
    // the whole area again.
    if (generation_ != generation) return;
    if (IsAlive(control, serial) && control->visible_ && Intersects(control->bounds_, area))
      ComposeControl(control, area, pixels);
  }
}

void Compositor::ApplyClip() {
  GpGraphics* graphics = backBuffer_.Graphics();
  // The window's control clip comes first, intersected with the rectangle being composed.
  if (controlClip_)
    SetClipRegion(graphics, controlClip_.get());
  else
    ResetClip(graphics);
  SetClipRect(graphics, clipRect_, CombineModeIntersect);
  clipSet_ = true;
}

void Compositor::DrawControlBitmap(GpBitmap* bitmap, const RectF& bounds, int alpha,
                                   const std::optional<RECT>& pixels) {
  const int width = ImageWidth(bitmap), height = ImageHeight(bitmap);
  const RectF place = BitmapPlace(bounds, width, height);
  const RECT window{0, 0, width_, height_};
  const std::span<const RECT> clips =
      controlClip_ ? std::span<const RECT>(controlClipRects_) : std::span<const RECT>(&window, 1);
  // The direct path requires a known pixel area and a bitmap placed 1:1 at whole-pixel
  // coordinates. If BlendBitmap fails, the bitmap is drawn with GDI+ instead.
  if (pixels && !clips.empty() && IsWholePixels(place) && static_cast<int>(place.Width) == width &&
      static_cast<int>(place.Height) == height &&
      BlendBitmap(backBuffer_, bitmap, static_cast<int>(place.X), static_cast<int>(place.Y),
                  *pixels, clips, alpha))
    return;
  ApplyClip();
  DrawImageAlpha(backBuffer_.Graphics(), bitmap, place, alpha);
}

void Compositor::ComposeControl(Ex_Control* control, const RectF& area,
                                std::optional<RECT> pixels) {
  const std::uint64_t serial = owner_.ControlSerial(control);
  const std::uint64_t generation = generation_;
  if (control->disabled_) {
    int alpha = control->opacity_;
    // Example: if the class answers -1, an opacity of 255 is drawn at 127.
    if (DispatchToControl(control, kMsgDisabledOpacity, 0, 1) == -1) alpha = alpha / 2;
    // Checked after the dispatch, because the class may have destroyed the control or resized the
    // window.
    if (!IsAlive(control, serial) || generation_ != generation) return;
    if (GpBitmap* bitmap = control->bitmap_.get())
      DrawControlBitmap(bitmap, control->bounds_, alpha, pixels);
  } else if (!control->TransitionRunning()) {
    if (GpBitmap* bitmap = control->bitmap_.get())
      DrawControlBitmap(bitmap, control->bounds_, control->opacity_, pixels);
  } else {
    ComposeTransition(control, area);
  }
  if (!IsAlive(control, serial) || generation_ != generation || !control->firstChild_) return;
  // Children are clipped to their parent's bounds too.
  const RectF outer = std::exchange(clipRect_, Intersection(clipRect_, control->bounds_));
  std::optional<RECT> inside;
  // Children take the direct pixel path only when their parent's bounds are whole pixels;
  // otherwise they get no pixel area and are drawn with GDI+.
  if (pixels && IsWholePixels(control->bounds_)) {
    const RECT bounds = PixelsOf(control->bounds_);
    inside = RECT{std::max(pixels->left, bounds.left), std::max(pixels->top, bounds.top),
                  std::min(pixels->right, bounds.right), std::min(pixels->bottom, bounds.bottom)};
  }
  ComposeControls(control->firstChild_, area, inside);
  clipRect_ = outer;
}

// The record a class receives with 10248 to compose its own transition frame.
struct TransitionComposition {
  // Gives the class both the back buffer and the scratch surface, each as a DC and as GDI+
  // graphics, along with the new bitmap and the old snapshot.
  HDC backBufferDc;
  GpGraphics* backBufferGraphics;
  HDC scratchDc;
  GpGraphics* scratchGraphics;
  GpBitmap* bitmap;
  GpBitmap* snapshot;
  // bounds is the place BitmapPlace computes for the current bitmap; areaX and areaY are the
  // corner of the area being composed.
  RectF bounds;
  float areaX, areaY;
};

void Compositor::ComposeTransition(Ex_Control* control, const RectF& area) {
  DibSurface& scratch = ScratchSurface();
  // The class may draw with the graphics, and the frames below are drawn
  // with GDI+.
  ApplyClip();
  GpGraphics* graphics = backBuffer_.Graphics();
  GpBitmap* const current = control->bitmap_.get();
  TransitionComposition record{
      backBuffer_.Dc(),
      graphics,
      scratch.Dc(),
      scratch.Graphics(),
      current,
      control->snapshot_.get(),
      BitmapPlace(control->bounds_, ImageWidth(current), ImageHeight(current)),
      area.X,
      area.Y};
  const std::uint64_t serial = owner_.ControlSerial(control);
  const std::uint64_t generation = generation_;
  // An answer of 1 or more means the class drew the frame itself, so the default effect is
  // skipped.
  if (DispatchToControl(control, kMsgComposeTransition, 0, reinterpret_cast<LPARAM>(&record)) >=
          1 ||
      !IsAlive(control, serial) || generation_ != generation)
    return;
  // A composition inside the class's handler left the graphics unclipped.
  ApplyClip();
  const RectF b = record.bounds;
  // At least 1 frame, so the divisions below never divide by zero.
  const int frames = std::max(control->frames_, 1);
  const int step = control->step_;
  GpBitmap* bitmap = control->bitmap_.get();
  GpBitmap* snapshot = control->snapshot_.get();
  if (control->effect_ == kCrossFade) {
    if (!scratch.Valid()) return;
    // The control's part of the area inside the window, in whole pixels.
    const RECT pixels = Inside(PixelsOf(Intersection(area, b)), std::min(width_, scratch.Width()),
                               std::min(height_, scratch.Height()));
    const int pw = pixels.right - pixels.left, ph = pixels.bottom - pixels.top;
    if (pw <= 0 || ph <= 0) return;
    backBuffer_.Sync();
    // The scratch surface gets the same backdrop as the back buffer before the new bitmap is drawn
    // on it. The old snapshot then goes straight onto the back buffer, and the scratch surface is
    // blended over it.
    BitBlt(scratch.Dc(), pixels.left, pixels.top, pw, ph, backBuffer_.Dc(), pixels.left, pixels.top,
           SRCCOPY);
    GdiFlush();
    if (snapshot) DrawImageAlpha(graphics, snapshot, b, control->opacity_);
    if (bitmap) {
      GpGraphics* scratchGraphics = scratch.Graphics();
      SetClipRect(scratchGraphics, MakeRect(pixels.left, pixels.top, pw, ph));
      DrawImageAlpha(scratchGraphics, bitmap, b, control->opacity_);
      ResetClip(scratchGraphics);
    }
    backBuffer_.Sync();
    scratch.Sync();
    BLENDFUNCTION blend{AC_SRC_OVER, 0,
                        static_cast<BYTE>(std::clamp(control->opacity_ * step / frames, 0, 255)),
                        0};
    GdiAlphaBlend(backBuffer_.Dc(), pixels.left, pixels.top, pw, ph, scratch.Dc(), pixels.left,
                  pixels.top, pw, ph, blend);
    GdiFlush();
    return;
  }
  const bool vertical = control->effect_ == kSlideDown || control->effect_ == kSlideUp;
  const float progress = static_cast<float>(
      step * static_cast<int>((vertical ? b.Height : b.Width) / static_cast<float>(frames)));
  RectF old = b, fresh = b;
  switch (control->effect_) {
    // Example: with a height of 40 and a progress of 10, the old picture moves down to +10 and the
    // new one enters from -30.
    case kSlideDown:
      old.Y += progress;
      fresh.Y += progress - b.Height;
      break;
    case kSlideUp:
      old.Y -= progress;
      fresh.Y += b.Height - progress;
      break;
    case kSlideRight:
      old.X += progress;
      fresh.X += progress - b.Width;
      break;
    // Any effect value other than the three above slides left.
    default:  // slide left
      old.X -= progress;
      fresh.X += b.Width - progress;
      break;
  }
  GpRegion* saved = nullptr;
  GdipCreateRegion(&saved);
  GdiplusRegion savedClip(saved);
  // The clip in force is saved so that later controls are drawn under it again.
  if (saved) GdipGetClip(graphics, saved);
  // A sliding picture stays inside its control.
  SetClipRect(graphics, b, CombineModeIntersect);
  if (snapshot) DrawImageNatural(graphics, snapshot, old, false);
  if (bitmap) DrawImageNatural(graphics, bitmap, fresh, false);
  if (saved) SetClipRegion(graphics, saved);
}

void Compositor::Show() {
  // A minimized window keeps what changed until it is restored.
  if (shown_.empty() || IsBusy() || !hwnd_ || !backBuffer_.Valid() || IsIconic(hwnd_)) return;
  std::vector<RECT> areas;
  // Swapped out first, so areas noted while showing start a new list.
  areas.swap(shown_);
  backBuffer_.Sync();
  if (layered_) {
    RECT dirty = areas.front();
    // Example: (0, 0, 10, 10) and (50, 50, 60, 60) push (0, 0, 60, 60).
    for (const RECT& area : areas) UnionRect(&dirty, &dirty, &area);
    UpdateLayered(backBuffer_.Dc(), dirty);
    return;
  }
  for (const RECT& area : areas) Blit(area);
}

void Compositor::Present(std::optional<RectF> area) {
  if (!hwnd_ || !backBuffer_.Valid()) return;
  backBuffer_.Sync();
  const RECT whole{0, 0, width_, height_};
  // With no area given, the whole window is presented.
  const RECT pixels = area ? Inside(PixelsOf(*area), width_, height_) : whole;
  if (IsEmpty(pixels)) return;
  if (layered_) {
    UpdateLayered(backBuffer_.Dc(), pixels);
    return;
  }
  // All of the window is on screen: a paint the system asked for meanwhile
  // (a resize, a new region) would only put it there again.
  if (Blit(pixels) && !area) ValidateRect(hwnd_, nullptr);
}

bool Compositor::Blit(const RECT& area) {
  const bool copied =
      BitBlt(windowDc_.get(), area.left, area.top, area.right - area.left, area.bottom - area.top,
             backBuffer_.Dc(), area.left, area.top, SRCCOPY) != FALSE;
  GdiFlush();
  ++counts_.presents;
  counts_.presentedPixels += PixelCount(area);
  return copied;
}

void Compositor::PushLayered(HDC source) {
  // Pushes the whole window from any source DC, not just the back buffer.
  UpdateLayered(source, RECT{0, 0, width_, height_});
}

void Compositor::UpdateLayered(HDC source, const RECT& dirty) {
  SIZE size{width_, height_};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const RECT whole{0, 0, width_, height_};
  RECT pushed = whole;
  bool done = false;
  if (UpdateLayeredIndirect indirect = LayeredIndirect()) {
    UPDATELAYEREDWINDOWINFO info{};
    info.cbSize = sizeof(info);
    info.psize = &size;
    info.hdcSrc = source;
    info.pptSrc = &origin;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = &dirty;
    done = indirect(hwnd_, &info) != FALSE;
    // Only the dirty rectangle is counted when the indirect call succeeded.
    if (done) pushed = dirty;
  }
  if (!done)
    UpdateLayeredWindow(hwnd_, nullptr, nullptr, &size, source, &origin, 0, &blend, ULW_ALPHA);
  ++counts_.presents;
  counts_.presentedPixels += PixelCount(pushed);
}

// Copies only the rectangle the system asks for from the back buffer; nothing is composed here.
void Compositor::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd_, &paint);
  if (dc && backBuffer_.Valid()) {
    backBuffer_.Sync();
    const RECT& r = paint.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, backBuffer_.Dc(), r.left, r.top,
           SRCCOPY);
    ++counts_.presents;
    // The counted area is clamped to the window, even though the copy uses the paint rectangle as
    // given.
    counts_.presentedPixels += PixelCount(Inside(r, width_, height_));
  }
  EndPaint(hwnd_, &paint);
}

void Compositor::StartTransition(Ex_Control* control) {
  if (!hwnd_ || !control) return;
  // Restarting replaces any entry the control already has, so each control has at most one.
  std::erase_if(transitions_, [control](const Transition& t) { return t.control == control; });
  // The interval is at least 1 ms, and the first frame is due one interval from now.
  const DWORD interval = static_cast<DWORD>(std::max(control->interval_, 1));
  transitions_.push_back(
      {control, owner_.ControlSerial(control), interval, GetTickCount() + interval});
  ArmClock();
}

void Compositor::ForgetTransition(const Ex_Control* control) {
  const size_t before = transitions_.size();
  std::erase_if(transitions_, [control](const Transition& t) { return t.control == control; });
  // The timer is re-armed only when an entry was removed.
  if (transitions_.size() != before) ArmClock();
}

void Compositor::FinishTransition(Ex_Control* control) {
  ForgetTransition(control);
  // State is cleared before the class is told, so the class may start a new transition from its
  // handler.
  control->snapshot_.reset();
  control->transitionRunning_ = false;
  control->step_ = 0;
  DispatchToControl(control, kMsgTransitionFinished, 0, 0);
}

void CALLBACK Compositor::ClockTick(HWND window, UINT, UINT_PTR identifier, DWORD) {
  Ex_Window* owner = Ex_Window::FromHandle(window);
  // A tick for a window that is gone, or for a stale timer identifier, kills that timer.
  if (!owner || identifier != owner->Painter().ClockId()) {
    KillTimer(window, identifier);
    return;
  }
  owner->Painter().TickClock();
}

void Compositor::TickClock() {
  const DWORD now = GetTickCount();
  std::vector<std::pair<Ex_Control*, std::uint64_t>> finished;
  // Transitions whose control died or stopped running are dropped first.
  std::erase_if(transitions_, [this](const Transition& t) {
    return !IsAlive(t.control, t.serial) || !t.control->transitionRunning_;
  });
  for (Transition& t : transitions_) {
    Ex_Control* control = t.control;
    // The signed difference survives GetTickCount wrapping. Example: with a due time of 1000, a
    // tick at 992 gives -8 ≥ -10, and the frame is taken.
    if (static_cast<LONG>(now - t.due) < -kEarlyTick) continue;
    // One frame per tick: a transition that fell behind goes on from now.
    t.due = static_cast<LONG>(now - t.due) >= static_cast<LONG>(t.interval) ? now + t.interval
                                                                            : t.due + t.interval;
    ++control->step_;
    Note(control->bounds_);
    // Collected here but finished only after EndFrame, so the last step is composed before the
    // snapshot is dropped.
    if (control->step_ >= control->frames_) finished.emplace_back(control, t.serial);
  }
  EndFrame();
  // A class may have started its transition again during the frame.
  for (const auto& [control, serial] : finished)
    if (hwnd_ && IsAlive(control, serial) && control->transitionRunning_ &&
        control->step_ >= control->frames_)
      FinishTransition(control);
  // The list may have shrunk, so the period is computed again.
  ArmClock();
}

void Compositor::ArmClock() {
  if (!hwnd_) return;
  UINT period = 0;
  // The shortest interval wins. Example: intervals of 60 and 30 give a period of 30.
  for (const Transition& t : transitions_)
    period = period ? std::min<UINT>(period, t.interval) : t.interval;
  // An unchanged period leaves the running timer alone. SetTimer on the same identifier replaces
  // the period, and a period of 0 means no transitions are left.
  if (period == clockPeriod_) return;
  if (period == 0)
    KillTimer(hwnd_, ClockId());
  else
    SetTimer(hwnd_, ClockId(), period, &ClockTick);
  clockPeriod_ = period;
}
