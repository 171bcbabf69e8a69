#pragma once
// A framework window for the controls' tests, with helpers to send input and
// to read a control's own bitmap.
#include <gtest/gtest.h>

#include <functional>

#include "tests/ui/framework/test_window.h"

// Edges of the pixels of a bitmap that pass a test; empty when none does.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  bool Empty() const { return right < left; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  float CentreX() const { return (left + right) / 2.0f; }
  float CentreY() const { return (top + bottom) / 2.0f; }
};

// Channels of a straight (not premultiplied) ARGB pixel.
inline int Red(Gdiplus::ARGB pixel) {
  return (pixel >> 16) & 0xFF;
}
inline int Green(Gdiplus::ARGB pixel) {
  return (pixel >> 8) & 0xFF;
}
inline int Blue(Gdiplus::ARGB pixel) {
  return pixel & 0xFF;
}
inline int Alpha(Gdiplus::ARGB pixel) {
  return pixel >> 24;
}
inline int Luminance(Gdiplus::ARGB pixel) {
  return (299 * Red(pixel) + 587 * Green(pixel) + 114 * Blue(pixel)) / 1000;
}

// A straight ARGB pixel of the control's own bitmap.
inline Gdiplus::ARGB PixelOf(Ex_Control& control, int x, int y) {
  Gdiplus::ARGB pixel = 0;
  Gdiplus::DllExports::GdipBitmapGetPixel(control.Bitmap(), x, y, &pixel);
  return pixel;
}

// The box around the pixels of the control's bitmap that pass `wanted`.
inline PixelBox Find(Ex_Control& control, const std::function<bool(Gdiplus::ARGB)>& wanted) {
  PixelBox box;
  bool found = false;
  for (int y = 0; y < control.Height(); ++y) {
    for (int x = 0; x < control.Width(); ++x) {
      if (!wanted(PixelOf(control, x, y))) continue;
      if (!found) box = PixelBox{x, y, x, y};
      found = true;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// Counts the paints of a control (a handler sees message 15 after the class).
inline void CountPaints(Ex_Control& control, int& paints) {
  control.BindEvent(kMsgPaint,
                    [&paints](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) { ++paints; });
}

// Counts the clicks a control's handler receives.
inline void CountClicks(Ex_Control& control, int& clicks) {
  control.BindEvent(kMsgClick,
                    [&clicks](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) { ++clicks; });
}

// A 320 × 240 window with a blue theme, no caption objects and drag-move off.
class ControlsTest : public ::testing::Test {
 protected:
  static constexpr COLORREF kTheme = RGB(0, 0, 255);

  void SetUp() override {
    StartFramework();
    FrameWindowOptions frame;
    frame.x = 60;
    frame.y = 60;
    frame.width = 320;
    frame.height = 240;
    hwnd = CreateFrameWindow(frame);
    ASSERT_NE(hwnd, nullptr);
    AttachOptions options;
    options.themeColour = theme;
    options.captionFlags = 0;
    options.dragMove = false;
    options.layerAlpha = layerAlpha;
    ASSERT_TRUE(window.Attach(hwnd, options));
    Pump();
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    Pump();
  }

  void Move(int x, int y) { SendMessageW(hwnd, WM_MOUSEMOVE, 0, Point(x, y)); }
  void Press(int x, int y) { SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y)); }
  void Release(int x, int y) { SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(x, y)); }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  void Key(WPARAM key) { SendMessageW(hwnd, WM_KEYDOWN, key, 0); }
  // What the system sends for Alt + a character key.
  void AltCharacter(wchar_t character) {
    SendMessageW(hwnd, WM_SYSCHAR, character, static_cast<LPARAM>(1u << 29));
  }
  // Handles messages until the control's cross-fade, if one runs, has ended.
  static void AwaitTransition(Ex_Control& control) {
    EXPECT_TRUE(PumpUntil([&] { return !control.TransitionRunning(); }))
        << "the cross-fade did not end";
  }

  COLORREF theme = kTheme;
  // A fixture may make the window layered before SetUp.
  int layerAlpha = kNotLayered;
  HWND hwnd = nullptr;
  Ex_Window window;
};

inline bool IsRed(Gdiplus::ARGB pixel) {
  return Alpha(pixel) > 100 && Red(pixel) > 150 && Green(pixel) < 100 && Blue(pixel) < 100;
}
inline bool IsGreen(Gdiplus::ARGB pixel) {
  return Alpha(pixel) > 100 && Green(pixel) > 150 && Red(pixel) < 100 && Blue(pixel) < 100;
}
// Any visible pixel.
inline bool IsInked(Gdiplus::ARGB pixel) {
  return Alpha(pixel) > 60;
}
