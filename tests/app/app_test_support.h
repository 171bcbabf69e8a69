#pragma once
// What the application's in-process tests share: waiting on a condition
// while the thread's messages are handled, a message-only window that hands
// its messages to the test, and reading a bitmap's pixels.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

// Handles the thread's messages until `condition` holds or `limit` has
// passed; returns whether it holds. A WM_QUIT is left for the caller.
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return condition();
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// Removes a WM_QUIT waiting in the thread's queue; true when there was one.
inline bool TakeQuitMessage() {
  MSG message;
  return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

// A message-only window whose messages go to `handler` (then to the default
// procedure when it answers nothing).
class MessageWindow {
 public:
  using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

  explicit MessageWindow(Handler handler) : handler_(std::move(handler)) {
    static const ATOM atom = [] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = &Procedure;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.lpszClassName = L"ZorvaneTestMessageWindow";
      return RegisterClassW(&windowClass);
    }();
    handle_ = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(atom)), L"", 0, 0,
                              0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
  }
  ~MessageWindow() {
    if (handle_) DestroyWindow(handle_);
  }
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND Handle() const { return handle_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->handler_ && self->handler_(message, wParam, lParam)) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
  }

  Handler handler_;
  HWND handle_ = nullptr;
};

struct Rgb {
  int red = 0, green = 0, blue = 0;
};

// The colour of pixel (x, y) of a bitmap; black when it cannot be read.
inline Rgb BitmapPixel(HBITMAP bitmap, int x, int y) {
  BITMAP info{};
  if (!GetObjectW(bitmap, sizeof info, &info) || x >= info.bmWidth || y >= info.bmHeight) {
    return {};
  }
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = info.bmWidth;
  format.bmiHeader.biHeight = -info.bmHeight;  // top-down
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(info.bmWidth) * info.bmHeight);
  HDC screen = GetDC(nullptr);
  const int lines =
      GetDIBits(screen, bitmap, 0, info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (lines != info.bmHeight) return {};
  const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * info.bmWidth + x];
  return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
          static_cast<int>(pixel & 0xFF)};
}

inline bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

// The fake service's artwork of app index i (row i + 1) at pixel (0, 0):
// JPEG, GIF or BMP by the index (see search_answers.py).
inline Rgb ArtworkCorner(int appIndex) {
  if (appIndex % 10 == 3) return {12, 174, 0};   // icon.gif
  if (appIndex % 10 == 7) return {170, 0, 170};  // icon.bmp
  return {250, 103, 8};                          // icon.jpg
}
// The held artwork is pure red.
inline constexpr Rgb kHeldArtwork{255, 0, 0};
