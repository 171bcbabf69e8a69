/*
 * Plays the window's show and close animations and the skin fade-in. Each frame blends the
 * compositor's back buffer into a scratch surface, which is then pushed as the layered window's
 * image. The show and close loops sleep and pump waiting messages between frames, and stop once
 * the window is detached. While they run, animating_ holds back any WM_CLOSE, and Show posts that
 * close afterwards. The fade-in instead runs on a 50 ms timer whose identifier is the object's
 * address; fading_ keeps the window busy only once until EndFadeIn.
 */
#include "ui/framework/window.h"

#include <algorithm>

#include "net/message_pump.h"

namespace {

// Stretches the source rectangle onto the target at a constant alpha capped at 255; with
// perPixelAlpha the source's own alpha channel counts too. An empty size or an alpha of 0 or less
// draws nothing.
void Blend(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy,
           int sourceWidth, int sourceHeight, int alpha, bool perPixelAlpha) {
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0 || alpha <= 0) return;
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(std::min(alpha, 255)),
                            static_cast<BYTE>(perPixelAlpha ? AC_SRC_ALPHA : 0)};
  GdiAlphaBlend(target, x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, blend);
}

// The same area of `source` onto `target`.
void BlendArea(HDC target, HDC source, int x, int y, int width, int height, int alpha) {
  Blend(target, x, y, width, height, source, x, y, width, height, alpha, true);
}

}  // namespace

// hwnd_ becomes null when the attachment ended while messages were handled.
bool Ex_Window::PumpAndCheck() {
  // A quit stops the animation.
  return HandleWaitingMessages() && hwnd_ != nullptr;
}

BOOL Ex_Window::Show(int animation, int duration) {
  if (!hwnd_) return FALSE;
  HWND window = hwnd_;
  // Pumping may detach the object or attach it elsewhere, so the handle is compared with the one
  // saved before.
  PumpAndCheck();
  if (!hwnd_ || hwnd_ != window) return FALSE;
  if (animation == kShowAtOnce) {
    // The blur area is inset 6 pixels at the left and top and 5 at the right and bottom, with
    // corner 6; the animations use the same area.
    if (blurBehind_) EnableBlur(RECT{6, 6, width_ - 5, height_ - 5}, 6);
    return ShowWindow(hwnd_, SW_SHOWNORMAL);
  }
  PlayShowAnimation(animation, duration);
  if (!hwnd_) return FALSE;
  Present();
  const BOOL result = RedrawWindow(hwnd_, nullptr, nullptr,
                                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // A close that arrived during the animation was only recorded by OnClose; it is sent now that
  // animating_ is false.
  if (closePending_) {
    closePending_ = false;
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
  }
  return result;
}

void Ex_Window::PlayShowAnimation(int type, int duration) {
  const LONG_PTR exStyle = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  // Layering is added only for the animation and removed at its end. SetWindowRgn owns the region
  // once it succeeds, so it is released from the wrapper only then.
  const bool addedLayer = !(exStyle & WS_EX_LAYERED);
  if (addedLayer) {
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    if (cornerStyle_ != kCornersImageOnly) {
      GdiRegion region = FrameRegion(IsZoomed(hwnd_) ? 5 : 6, 5);
      if (SetWindowRgn(hwnd_, region.get(), TRUE)) region.release();
    }
  }
  BeginBusy();
  animating_ = true;
  DibSurface surface;
  surface.Create(compositor_.WindowDc(), width_, height_);
  compositor_.PushLayered(surface.Dc());
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  // An empty rectangle keeps the blur off while frames are partly transparent.
  if (blurBehind_) EnableBlur(RECT{0, 0, 0, 0}, 6);
  // There are ten frames: for example, a duration of 200 gives a 20 ms pause per frame.
  // Grow-from-centre ignores the duration and sleeps 10, 9, … 1 ms.
  const int pause = std::max(duration / 10, 0);
  bool attached = hwnd_ != nullptr;
  for (int i = 1; i <= 10 && attached; ++i) {
    // Messages were handled since the last frame: a resize may have made
    // a new back buffer of another size.
    const int w = width_, h = height_;
    if (surface.Width() != w || surface.Height() != h) surface.Create(compositor_.WindowDc(), w, h);
    compositor_.BackBuffer().Sync();
    HDC back = compositor_.BackBuffer().Dc();
    // Alpha runs 0, 25, … 225, so the first frame is fully transparent; full opacity comes only in
    // the frame after the loop.
    const int alpha = 25 * (i - 1);
    // Cleared to fully transparent for every type: a transparent white
    // would add white where the back buffer is transparent.
    surface.Fill(0);
    HDC target = surface.Dc();
    if (type == kShowFadeIn) {
      BlendArea(target, back, 0, 0, w, h, alpha);
    } else if (type == kShowGrowFromCentre) {
      // w * 0.1 / 10 is w/100, truncated. For w = 400, sx is 4 * (10 − i): a 36-pixel inset at i =
      // 1, and none at i = 10.
      const int sx = (10 - i) * static_cast<int>(w * 0.1 / 10);
      const int sy = (10 - i) * static_cast<int>(h * 0.1 / 10);
      Blend(target, sx, sy, w - 2 * sx, h - 2 * sy, back, 0, 0, w, h, alpha, true);
    } else if (type == kShowRevealFromLeft || type == kShowRevealFromRight) {
      // The first e pixels are drawn at the frame's alpha, followed by up to 100 single-pixel
      // columns that fade from alpha down to alpha/100. For example, w = 400 and i = 3 give e =
      // 80, and the fading columns are 80–179.
      const int e = (w / 10) * (i - 1);
      const bool fromLeft = type == kShowRevealFromLeft;
      BlendArea(target, back, fromLeft ? 0 : w - e, 0, e, h, alpha);
      for (int k = 1; k <= 100; ++k) {
        const int x = fromLeft ? e + k - 1 : w - e - k;
        if (x < 0 || x >= w) break;
        BlendArea(target, back, x, 0, 1, h, static_cast<int>(alpha / 100.0 * (101 - k)));
      }
    } else {
      const int e = (h / 10) * (i - 1);
      const bool fromTop = type == kShowRevealFromTop;
      BlendArea(target, back, 0, fromTop ? 0 : h - e, w, e, alpha);
      for (int k = 1; k <= 100; ++k) {
        const int y = fromTop ? e + k - 1 : h - e - k;
        if (y < 0 || y >= h) break;
        BlendArea(target, back, 0, y, w, 1, static_cast<int>(alpha / 100.0 * (101 - k)));
      }
    }
    GdiFlush();
    compositor_.PushLayered(surface.Dc());
    Sleep(static_cast<DWORD>(type == kShowGrowFromCentre ? 11 - i : pause));
    attached = PumpAndCheck();
  }
  if (!hwnd_) return;
  // The last frame is the whole back buffer at full opacity, taken at the current size.
  const int w = width_, h = height_;
  if (surface.Width() != w || surface.Height() != h) surface.Create(compositor_.WindowDc(), w, h);
  compositor_.BackBuffer().Sync();
  surface.Fill(0);
  BlendArea(surface.Dc(), compositor_.BackBuffer().Dc(), 0, 0, w, h, 255);
  GdiFlush();
  compositor_.PushLayered(surface.Dc());
  if (blurBehind_) EnableBlur(RECT{6, 6, w - 5, h - 5}, 6);
  if (addedLayer)
    SetWindowLongPtrW(
        hwnd_, GWL_EXSTYLE,
        GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
  animating_ = false;
  EndBusy();
}

void Ex_Window::StartFadeIn() {
  // A fade that starts again while one runs restarts it: the window stays
  // busy once for the fade, however many skins changed during it.
  if (!fading_) {
    fading_ = true;
    BeginBusy();
  }
  // A restart fades from zero again, with the same timer identifier, so no second timer runs.
  fadeAlpha_ = 0;
  SetTimer(hwnd_, reinterpret_cast<UINT_PTR>(this), 50, &FadeInTick);
}

void Ex_Window::EndFadeIn() {
  if (!fading_) return;
  fading_ = false;
  KillTimer(hwnd_, reinterpret_cast<UINT_PTR>(this));
  fadeSurface_.Release();
  if (IsLayered()) Present();
  EndBusy();
}

// Ticks from an unknown window, a foreign identifier or a finished fade only kill their timer.
void CALLBACK Ex_Window::FadeInTick(HWND window, UINT, UINT_PTR identifier, DWORD) {
  Ex_Window* object = FromHandle(window);
  if (!object || identifier != reinterpret_cast<UINT_PTR>(object) || !object->fading_) {
    KillTimer(window, identifier);
    return;
  }
  // Alpha rises by 51 per tick: 51, 102, 153, 204, 255. That is five ticks, about 250 ms.
  object->fadeAlpha_ = std::min(object->fadeAlpha_ + 51, 255);
  const int w = object->width_, h = object->height_;
  object->compositor_.BackBuffer().Sync();
  if (object->IsLayered()) {
    // The surface is pushed before this tick's blend, so a layered window shows the previous step.
    // EndFadeIn's Present shows the final image.
    if (object->fadeSurface_.Valid()) {
      object->compositor_.PushLayered(object->fadeSurface_.Dc());
      Blend(object->fadeSurface_.Dc(), 0, 0, w, h, object->compositor_.BackBuffer().Dc(), 0, 0, w,
            h, object->fadeAlpha_, false);
    }
  } else {
    // Without layering, each tick blends straight onto the window, over what the earlier ticks
    // drew.
    Blend(object->compositor_.WindowDc(), 0, 0, w, h, object->compositor_.BackBuffer().Dc(), 0, 0,
          w, h, object->fadeAlpha_, false);
  }
  GdiFlush();
  if (object->fadeAlpha_ >= 255) object->EndFadeIn();
}

LRESULT Ex_Window::OnClose(WPARAM wParam, LPARAM lParam) {
  // A second close during the close animation is ignored.
  if (closing_) return 0;
  if (animating_) {
    // Handled when the running animation ends.
    closePending_ = true;
    return 0;
  }
  closing_ = true;
  PlayCloseAnimation();
  if (!hwnd_) return 0;
  // The window is hidden before the default close handling runs.
  ShowWindow(hwnd_, SW_HIDE);
  return DefaultHandling(WM_CLOSE, wParam, lParam);
}

// The blur area trails the visible band, 100 pixels past the wiped edge. For example, a rightward
// wipe with w = 400 and o = 100 gives left = 200. A leftward or upward edge that would reach 5 or
// less becomes 6.
void Ex_Window::BlurFollowingWipe(int effect, int o) {
  const int w = width_, h = height_;
  RECT area{6, 6, w - 5, h - 5};
  if (effect == kCloseWipeToRight) {
    area.left = std::min(w - 5, o + 100);
  } else if (effect == kCloseWipeToLeft) {
    area.right = w - o - 100 > 5 ? w - o - 100 : 6;
  } else if (effect == kCloseWipeToBottom) {
    area.top = o + 100;
  } else {
    area.bottom = h - o - 100 > 5 ? h - o - 100 : 6;
  }
  EnableBlur(area, 6);
}

void Ex_Window::PlayCloseAnimation() {
  const int effect = closeAnimation_;
  if (effect == kCloseAtOnce || !hwnd_) return;
  BeginBusy();
  animating_ = true;
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) | WS_EX_LAYERED);
  DibSurface surface;
  surface.Create(compositor_.WindowDc(), width_, height_);
  compositor_.BackBuffer().Sync();
  // The first layered image is a copy of the current back buffer, so the window looks unchanged
  // when layering starts.
  BitBlt(surface.Dc(), 0, 0, width_, height_, compositor_.BackBuffer().Dc(), 0, 0, SRCCOPY);
  GdiFlush();
  compositor_.PushLayered(surface.Dc());
  // There are 15 frames, or 20 for swell-and-shrink. The shared alpha is 255 − 17i: 238 at i = 1
  // and 0 at i = 15.
  const int frames = effect == kCloseSwellAndShrink ? 20 : 15;
  bool attached = true;
  for (int i = 1; i <= frames && attached; ++i) {
    // Messages were handled since the last frame: a resize may have made
    // a new back buffer of another size.
    const int w = width_, h = height_;
    if (surface.Width() != w || surface.Height() != h) surface.Create(compositor_.WindowDc(), w, h);
    compositor_.BackBuffer().Sync();
    HDC back = compositor_.BackBuffer().Dc();
    surface.Fill(0);
    HDC target = surface.Dc();
    int pause = 8;
    const int alpha = 255 - 17 * i;
    switch (effect) {
      case kCloseFadeOut:
        BlendArea(target, back, 0, 0, w, h, alpha);
        pause = 10;
        break;
      case kCloseSwellAndShrink: {
        // Swell fades as 255 − 12i, reaching 15 at i = 20. For i ≤ 3 the image grows 0, 1 and 2
        // pixels outward per side, and its size by 1, 3 and 4 pixels. After that it shrinks: at i
        // = 4 the offset is −4 with size w + 8, and at i = 20 the offset is 12 with size w − 24.
        const int fading = 255 - 12 * i;
        if (i <= 3) {
          const int grow = static_cast<int>(0.75 * i);
          Blend(target, -grow, -grow, w + static_cast<int>(1.5 * i), h + static_cast<int>(1.5 * i),
                back, 0, 0, w, h, fading, true);
        } else {
          const int g = 2 * (i - 3);
          Blend(target, g / 2 - 5, g / 2 - 5, w + 10 - g, h + 10 - g, back, 0, 0, w, h, fading,
                true);
        }
        // The pause falls from 15 ms to 10 ms and then stays there.
        pause = std::max(16 - i, 10);
        break;
      }
      case kCloseShrinkToCentre: {
        // For w = 300, the step is int(2.0) = 2, so the inset grows by 2 pixels per frame, to 28
        // at i = 15.
        const int sx = static_cast<int>(w * 0.1 / 15) * (i - 1);
        const int sy = static_cast<int>(h * 0.1 / 15) * (i - 1);
        Blend(target, sx, sy, w - 2 * sx, h - 2 * sy, back, 0, 0, w, h, alpha, true);
        pause = std::max(13 - i, 1);
        break;
      }
      case kCloseWipeToRight:
      case kCloseWipeToLeft: {
        // o is the width wiped so far. Each remaining column's alpha scales with its distance from
        // o. For example, with w = 300 and i = 1, o = 20, so column 70 lies 50 pixels away and
        // gets 238 × 0.5 = 119.
        const int o = i * (w / 15);
        const bool toRight = effect == kCloseWipeToRight;
        const int left = toRight ? o : 0, right = toRight ? w : w - o;
        // Columns within 100 pixels of the wiped edge fade out.
        for (int x = left; x < right; ++x) {
          const int distance = toRight ? x - o : (w - o) - x;
          const int a = distance > 100 ? alpha : static_cast<int>(alpha / 100.0 * distance);
          BlendArea(target, back, x, 0, 1, h, a);
        }
        if (blurBehind_) BlurFollowingWipe(effect, o);
        break;
      }
      default: {
        const int o = i * (h / 15);
        const bool toBottom = effect == kCloseWipeToBottom;
        const int top = toBottom ? o : 0, bottom = toBottom ? h : h - o;
        for (int y = top; y < bottom; ++y) {
          const int distance = toBottom ? y - o : (h - o) - y;
          const int a = distance > 100 ? alpha : static_cast<int>(alpha / 100.0 * distance);
          BlendArea(target, back, 0, y, w, 1, a);
        }
        if (blurBehind_) BlurFollowingWipe(effect, o);
        break;
      }
    }
    GdiFlush();
    compositor_.PushLayered(surface.Dc());
    Sleep(static_cast<DWORD>(pause));
    attached = PumpAndCheck();
  }
  if (!hwnd_) return;
  // A fully transparent last frame leaves nothing visible before OnClose hides the window.
  surface.Fill(0);
  compositor_.PushLayered(surface.Dc());
  animating_ = false;
  EndBusy();
}
