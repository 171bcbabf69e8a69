/*
 * Keeps a picture control's image as encoded bytes (or an icon turned into a bitmap) and decodes
 * them into frames with per-frame delays. Each paint draws the current frame in one of four
 * layouts over a background, adding a border and a dashed focus border. currentFrame_ counts from
 * 1, and 0 means no image. Each paint advances it and, while animating, starts a timer for the
 * next frame's delay, so WM_TIMER drives the animation through Paint. While an image change plays
 * as a transition, pendingEffect_ holds the timer ticks back until kMsgTransitionFinished.
 */
#include "ui/framework/picture.h"

#include "ui/framework/image_drawing.h"
#include "ui/framework/paint.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {
// Hundredths of a second of a frame whose delay is missing or replaced.
constexpr int kDefaultDelay = 10;
}  // namespace

Ex_Picture::~Ex_Picture() {
  Destroy();
}

void Ex_Picture::LoadStoredBytes() {
  ReleaseImage(image_);
  image_ = LoadImageFromBytes(bytes_, false, true);
  GpImage* image = image_.image.get();
  frameCount_ = FrameCount(image);
  // A decoded image that reports no frames is treated as one still frame.
  if (frameCount_ == 0 && image) frameCount_ = 1;
  currentFrame_ = frameCount_ > 0 ? 1 : 0;
  // Delays are in hundredths of a second. When they cannot be read from an image, it gets a single
  // default delay, and frames past the end of the list fall back to the same default in
  // DelayOfFrame.
  if (!FrameDelays(image, delays_) && image) delays_ = {kDefaultDelay};
  if (replaceZeroDelays_) {
    for (int& delay : delays_)
      if (delay == 0) delay = kDefaultDelay;
  }
}

void Ex_Picture::StoreImage(std::span<const std::uint8_t> image, bool animate, Argb background,
                            bool replaceZeroDelays, int layout, RECT nineGrid,
                            std::uint32_t border) {
  // Settings are stored only before the control exists, for the paints that follow
  // Ex_Control::Create.
  if (Handle()) return;  // created already: Create does nothing
  bytes_.assign(image.begin(), image.end());
  animate_ = animate ? 1 : 0;
  border_ = border;
  background_ = background;
  replaceZeroDelays_ = replaceZeroDelays ? 1 : 0;
  layout_ = layout;
  nineGrid_ = nineGrid;
  pendingEffect_ = -1;
  LoadStoredBytes();
}

void Ex_Picture::StoreIcon(HICON icon, Argb background, int layout, std::uint32_t border) {
  if (Handle()) return;
  ReleaseImage(image_);
  bytes_.clear();
  // An icon has a single frame and no stored bytes, so Image() returns empty bytes for it until
  // new ones are given.
  GdiplusBitmap bitmap = IconToBitmap(icon);
  image_.image.reset(bitmap.release());
  animate_ = 0;
  border_ = border;
  background_ = background;
  layout_ = layout;
  frameCount_ = 1;
  currentFrame_ = 1;
  delays_ = {kDefaultDelay};
  pendingEffect_ = -1;
}

int Ex_Picture::Animate(std::optional<int> value) {
  if (value) {
    currentFrame_ = frameCount_ > 0 ? 1 : 0;
    animate_ = *value;
    if (!*value) stoppedFrame_ = 0;
    Redraw();
  }
  return animate_;
}

Bytes Ex_Picture::Image(std::optional<std::span<const std::uint8_t>> bytes,
                        std::optional<int> effect, int frames, int interval, bool redraw) {
  if (bytes) {
    // While pendingEffect_ is not -1, WM_TIMER ticks are ignored, so the new image does not
    // advance its frames during its transition.
    pendingEffect_ = effect.value_or(-1);
    if (effect) TransitionEffect(*effect);
    bytes_.assign(bytes->begin(), bytes->end());
    LoadStoredBytes();
    if (redraw) {
      // The frames and interval are set only with an effect and before Redraw, so the PaintEnd of
      // that paint starts the transition.
      if (effect) TransitionFrames(frames, interval);
      Redraw();
    }
  }
  return bytes_;
}

Argb Ex_Picture::Background(std::optional<Argb> value) {
  if (value) {
    background_ = *value;
    Redraw();
  }
  return background_;
}

int Ex_Picture::DelayOfFrame(int frame) const {
  // Frames count from 1; frame 0 becomes the largest size_t and so gets the default. Example: with
  // delays {5, 20}, frame 2 gives 20 and frame 3 gives 10.
  const size_t index = static_cast<size_t>(frame - 1);
  return index < delays_.size() ? delays_[index] : kDefaultDelay;
}

void Ex_Picture::Paint() {
  // Without an image (none given, or undecodable) only the background and
  // the border are painted.
  const bool hasImage = currentFrame_ != 0;
  // While disabled nothing is painted, yet the frame number still moves on by one.
  if (hasImage && Disabled()) {
    ++currentFrame_;
    return;
  }
  // A still image, or a frame number past the last, restarts at frame 1 before painting.
  if (hasImage && (!animate_ || currentFrame_ > frameCount_)) currentFrame_ = 1;
  PaintContext context;
  if (!PaintBegin(this, context, std::nullopt, true)) return;
  GpGraphics* graphics = context.graphics;
  const RectF& r = context.rect;
  if (background_ != 0) {
    GdiplusBrush brush = ::SolidBrush(background_);
    GdipFillRectangle(graphics, brush.get(), r.X, r.Y, r.Width - 1, r.Height - 1);
  }
  if (GpImage* image = image_.image.get()) {
    // SelectFrame takes an index from 0, one less than currentFrame_.
    if (frameCount_ > 1) SelectFrame(image, currentFrame_ - 1);
    const bool nineGrid = nineGrid_.right > nineGrid_.left && nineGrid_.bottom > nineGrid_.top;
    switch (layout_) {
      case kNatural:
        DrawImageNatural(graphics, image, r, false);
        break;
      case kStretched:
        DrawImageRect(graphics, image, r);
        break;
      case kCentred:
        DrawImageNatural(graphics, image, r, true);
        break;
      case kNineGrid:
        // A nine-grid layout with an empty cell falls back to natural size at the top left.
        if (nineGrid)
          DrawNineGrid(graphics, image, r,
                       MakeRect(nineGrid_.left, nineGrid_.top, nineGrid_.right - nineGrid_.left,
                                nineGrid_.bottom - nineGrid_.top));
        else
          DrawImageNatural(graphics, image, r, false);
        break;
      default:
        break;
    }
  }
  if (border_ != 0) DrawBorder(graphics, r, border_);
  // The control with keyboard focus also gets a dashed border over its own.
  if (WindowObject() && WindowObject()->KeyboardFocus() == this)
    DrawBorder(graphics, r, kBorderDashed);
  PaintEnd(this, context);

  if (!hasImage) return;
  // A single-frame image only advances its counter, and the next paint resets it to 1 before
  // drawing.
  if (frameCount_ < 2) {
    ++currentFrame_;
    return;
  }
  ++currentFrame_;
  // After the last frame the animation wraps to frame 1. The delay, in hundredths of a second, is
  // multiplied by 10 for the timer, so a delay of 20 waits 200 ms.
  if (currentFrame_ > frameCount_ || !animate_) currentFrame_ = 1;
  // Only a playing animation waits for its next frame; the window holds the
  // timer back while the picture cannot be seen.
  if (animate_)
    StartTimer(static_cast<UINT>(10 * DelayOfFrame(currentFrame_)));
  else
    StopTimer();
}

LRESULT Ex_Picture::HandleMessage(UINT message, WPARAM, LPARAM) {
  switch (message) {
    case kMsgDestroying:
      StopTimer();
      // Everything is reset, so a destroyed picture neither ticks nor keeps its decoded image or
      // bytes.
      animate_ = currentFrame_ = frameCount_ = stoppedFrame_ = replaceZeroDelays_ = 0;
      ReleaseImage(image_);
      delays_.clear();
      bytes_.clear();
      break;
    case WM_TIMER:
      // Ticks during an image transition are ignored, so the animation does not repaint over it.
      if (pendingEffect_ != -1) break;
      // A tick with no animation or no frames stops the timer instead of painting.
      if (!animate_ || frameCount_ == 0)
        StopTimer();
      else
        Paint();
      break;
    case kMsgPaint:
    case kMsgShown:
      Paint();
      break;
    case kMsgTransitionFinished:
      // Setting the transition frames back to zero keeps later paints, such as animation frames,
      // from playing the transition again.
      TransitionFrames(0);
      pendingEffect_ = -1;
      break;
    default:
      break;
  }
  return -1;
}
