// What the window really shows: its pixels read back from the screen (the X
// server under Wine) against its back buffer.
#include <cstdint>
#include <sstream>
#include <vector>

#include "test_window.h"

namespace {

class OnScreenTest : public FrameWindowTest {
 protected:
  // The screen's pixels under the window, top-down rows of 0x00RRGGBB.
  std::vector<std::uint32_t> Screen() const {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const auto* source = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = source[i] & 0xFFFFFF;
    SelectObject(memory, previous);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
  }

  // Where the back buffer is opaque, the screen shows its colours; where it
  // is transparent (outside the frame), it does not show the theme colour.
  ::testing::AssertionResult ScreenShowsTheBackBuffer() const {
    const std::vector<std::uint32_t> screen = Screen();
    const int width = window.Width(), height = window.Height();
    if (screen.size() != static_cast<std::size_t>(width) * height)
      return ::testing::AssertionFailure() << "the window is not the back buffer's size";
    int differences = 0;
    std::ostringstream first;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t back = Pixel(x, y);
        const std::uint32_t shown = screen[static_cast<std::size_t>(y) * width + x];
        bool wrong = false;
        if (AlphaOf(back) >= 250) {
          wrong = !PixelNear(shown, back & 0xFFFFFF, 3);
        } else if (AlphaOf(back) == 0) {
          wrong = PixelNear(shown, ThemePixel() & 0xFFFFFF, 8);
        }
        if (wrong && differences++ == 0)
          first << std::hex << "at (" << std::dec << x << ", " << y << ") the screen shows 0x"
                << std::hex << shown << ", the back buffer holds 0x" << back;
      }
    }
    if (differences == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences << " pixels differ; " << first.str();
  }
};

TEST_P(OnScreenTest, TheScreenShowsTheBackBufferAndFollowsItsChanges) {
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  window.Show(0);
  EXPECT_TRUE(PumpUntil([&] { return bool(ScreenShowsTheBackBuffer()); }))
      << ScreenShowsTheBackBuffer().message();

  control.colour = 0xFE00FE00;
  control.Redraw();
  control.SetBounds(120, 90, std::nullopt, std::nullopt);
  // The window composes the change when it next paints.
  ASSERT_TRUE(PumpUntil([&] { return PixelNear(Pixel(130, 100), 0xFE00FE00, 2); }));
  EXPECT_TRUE(PumpUntil([&] { return bool(ScreenShowsTheBackBuffer()); }))
      << ScreenShowsTheBackBuffer().message();
}

// A resize shows the window's new picture once, all of it, and the screen
// shows it; nothing is put on screen a second time when the window paints.
TEST_P(OnScreenTest, AResizeIsShownOnceAndTheScreenShowsIt) {
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  window.Show(0);
  ASSERT_TRUE(PumpUntil([&] { return bool(ScreenShowsTheBackBuffer()); }))
      << ScreenShowsTheBackBuffer().message();
  struct Size {
    int width, height;
  };
  for (const Size& size : {Size{240, 180}, Size{200, 150}}) {
    Pump();
    window.Painter().ResetCounts();
    SetWindowPos(hwnd, nullptr, 0, 0, size.width, size.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil([&] { return bool(ScreenShowsTheBackBuffer()); }))
        << ScreenShowsTheBackBuffer().message();
    const std::int64_t whole = static_cast<std::int64_t>(size.width) * size.height;
    EXPECT_EQ(window.Painter().Counts().composes, 1);
    EXPECT_EQ(window.Painter().Counts().presents, 1);
    EXPECT_EQ(window.Painter().Counts().presentedPixels, whole);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, OnScreenTest, ::testing::Bool(), LayeredName);

}  // namespace
