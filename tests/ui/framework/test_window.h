#pragma once
// A framework window and a small control class for the framework's tests.
#include <gtest/gtest.h>

#include <vector>

#include "net/colour.h"
#include "tests/ui/pump.h"
#include "ui/framework/control.h"
#include "ui/framework/drawing.h"
#include "ui/framework/framework.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/paint.h"
#include "ui/framework/window.h"

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Paints itself in one colour and records every message it receives.
class TestControl : public Ex_Control {
 public:
  explicit TestControl(Argb colour = ColourToArgb(0x0000FF)) : colour(colour) {}
  ~TestControl() override { Destroy(); }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    received.push_back({message, wParam, lParam});
    switch (message) {
      case kMsgPaint:
        Paint();
        return -1;
      case kMsgTakePress:
        return takePress;
      case kMsgDisabledOpacity:
        return disabledAnswer;
      case WM_KEYDOWN:
        return keyAnswer;
      case kMsgComposeTransition:
        ++transitionFrames;
        return -1;
      default:
        return -1;
    }
  }

  void Paint() {
    PaintContext context;
    if (!PaintBegin(this, context)) return;
    GdiplusBrush brush = SolidBrush(colour);
    Gdiplus::DllExports::GdipFillRectangle(context.graphics, brush.get(), context.rect.X,
                                           context.rect.Y, context.rect.Width, context.rect.Height);
    PaintEnd(this, context);
  }

  int Count(UINT message) const {
    int count = 0;
    for (const Received& r : received) count += r.message == message;
    return count;
  }
  const Received* Last(UINT message) const {
    for (auto it = received.rbegin(); it != received.rend(); ++it)
      if (it->message == message) return &*it;
    return nullptr;
  }

  Argb colour;
  std::vector<Received> received;
  LRESULT takePress = -1;
  LRESULT disabledAnswer = -1;
  LRESULT keyAnswer = -1;
  int transitionFrames = 0;
};

// A width × height image encoded as PNG whose pixel (x, y) is the straight
// ARGB colour pixelAt(x, y).
template <typename PixelAt>
std::vector<std::uint8_t> EncodedImage(int width, int height, PixelAt pixelAt) {
  using namespace Gdiplus::DllExports;
  Gdiplus::GpBitmap* bitmap = nullptr;
  GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
  GdiplusBitmap owned(bitmap);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) GdipBitmapSetPixel(bitmap, x, y, pixelAt(x, y));
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  CLSID png{};
  CLSIDFromString(L"{557CF406-1A04-11D3-9A73-0000F81EF32E}", &png);
  GdipSaveImageToStream(bitmap, stream, &png, nullptr);
  HGLOBAL block = nullptr;
  GetHGlobalFromStream(stream, &block);
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
  std::vector<std::uint8_t> encoded(bytes, bytes + stat.cbSize.QuadPart);
  GlobalUnlock(block);
  stream->Release();
  return encoded;
}

// A width × height image of one ARGB colour, encoded as PNG.
inline std::vector<std::uint8_t> EncodedPng(Gdiplus::ARGB colour, int width = 4, int height = 4) {
  return EncodedImage(width, height, [colour](int, int) { return colour; });
}

inline LPARAM Point(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Channels of a premultiplied pixel.
inline int AlphaOf(std::uint32_t pixel) {
  return pixel >> 24;
}
inline int RedOf(std::uint32_t pixel) {
  return (pixel >> 16) & 0xFF;
}
inline int GreenOf(std::uint32_t pixel) {
  return (pixel >> 8) & 0xFF;
}
inline int BlueOf(std::uint32_t pixel) {
  return pixel & 0xFF;
}

inline ::testing::AssertionResult PixelNear(std::uint32_t actual, std::uint32_t expected,
                                            int tolerance) {
  for (int shift : {24, 16, 8, 0}) {
    const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (a - e > tolerance || e - a > tolerance)
      return ::testing::AssertionFailure()
             << std::hex << "pixel 0x" << actual << ", expected 0x" << expected;
  }
  return ::testing::AssertionSuccess();
}

// A framework window of 200 × 150 with a blue theme, drag-move off and no
// caption objects (so the tests' controls are the only ones); layered when
// the parameter is true.
class FrameWindowTest : public ::testing::TestWithParam<bool> {
 protected:
  static constexpr COLORREF kTheme = RGB(0, 0, 255);

  void SetUp() override {
    StartFramework();
    FrameWindowOptions frame;
    frame.x = 50;
    frame.y = 50;
    frame.width = 200;
    frame.height = 150;
    hwnd = CreateFrameWindow(frame);
    ASSERT_NE(hwnd, nullptr);
    AttachOptions options;
    options.themeColour = kTheme;
    options.captionFlags = 0;
    options.layerAlpha = Layered() ? 255 : -1;
    options.dragMove = false;
    ASSERT_TRUE(window.Attach(hwnd, options));
    // Left hidden: under Xvfb without a window manager, hiding a shown
    // window waits two seconds for the unmap.
    Pump();
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    Pump();
  }
  bool Layered() const { return GetParam(); }
  std::uint32_t Pixel(int x, int y) const { return window.BackBuffer().Pixel(x, y); }
  // The theme colour as the back buffer holds it (alpha 254, premultiplied).
  std::uint32_t ThemePixel() const { return 0xFE0000FE; }

  HWND hwnd = nullptr;
  Ex_Window window;
};

inline std::string LayeredName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Layered" : "Plain";
}
