#pragma once
// Screen truth: what a framework window shows on screen after any input
// must be what a full repaint of the same state draws. The check reads the
// window's pixels as the system shows them, has every control repaint itself
// whole (no kept faces, no layers or areas painted before), composes the
// whole window anew from them and compares the two pictures pixel for pixel.
// On a difference it saves both pictures and the difference as PNG files
// and names them in the failure. Afterwards the screen shows the fresh
// picture, so each later check sees only what later input did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tests/ui/pump.h"
#include "ui/framework/control.h"
#include "ui/framework/gdiplus_handles.h"
#include "ui/framework/window.h"

namespace screen_truth {

// Premultiplied ARGB pixels of a window-sized picture, top-down rows.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// The window's pixels as the system shows them. A plain window's are read
// from its own device context, which draws on its surface on screen; a
// layered window's surface cannot be read that way, so its pixels are read
// from the screen under it (nothing else lies there in the tests).
inline Picture ReadScreen(HWND window, bool layered) {
  RECT rect{};
  GetWindowRect(window, &rect);
  Picture picture;
  picture.width = rect.right - rect.left;
  picture.height = rect.bottom - rect.top;
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HWND owner = layered ? nullptr : window;
  HDC source = layered ? GetDC(nullptr) : GetWindowDC(window);
  const POINT from = layered ? POINT{rect.left, rect.top} : POINT{0, 0};
  HDC memory = CreateCompatibleDC(source);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib && bits) {
    HGDIOBJ previous = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, picture.width, picture.height, source, from.x, from.y, SRCCOPY);
    GdiFlush();
    const auto* read = static_cast<const std::uint32_t*>(bits);
    picture.pixels.assign(read, read + picture.pixels.size());
    SelectObject(memory, previous);
  }
  if (dib) DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(owner, source);
  return picture;
}

inline Picture ReadBackBuffer(const Ex_Window& window) {
  const DibSurface& buffer = window.BackBuffer();
  buffer.Sync();
  Picture picture;
  picture.width = buffer.Width();
  picture.height = buffer.Height();
  picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* row = buffer.Bits() + static_cast<std::ptrdiff_t>(y) * buffer.Stride();
    picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
  }
  return picture;
}

inline bool SavePicture(const Picture& picture, const std::filesystem::path& path) {
  using namespace Gdiplus::DllExports;
  if (picture.width <= 0 || picture.height <= 0) return false;
  // Opaque copies: a picture on screen has no alpha worth showing.
  std::vector<std::uint32_t> opaque(picture.pixels);
  for (std::uint32_t& pixel : opaque) pixel |= 0xFF000000u;
  Gdiplus::GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromScan0(picture.width, picture.height, picture.width * 4,
                                PixelFormat32bppARGB, reinterpret_cast<BYTE*>(opaque.data()),
                                &bitmap) != Gdiplus::Ok)
    return false;
  GdiplusBitmap owned(bitmap);
  CLSID png{};
  CLSIDFromString(L"{557CF406-1A04-11D3-9A73-0000F81EF32E}", &png);
  return GdipSaveImageToFile(bitmap, path.wstring().c_str(), &png, nullptr) == Gdiplus::Ok;
}

// Every control of the window, parents before their children.
inline void CollectControls(Ex_Control* first, std::vector<Ex_Control*>& controls) {
  for (Ex_Control* control = first; control; control = control->NextSibling()) {
    controls.push_back(control);
    CollectControls(control->FirstChild(), controls);
  }
}

inline bool TransitionRunning(const Ex_Window& window) {
  std::vector<Ex_Control*> controls;
  CollectControls(window.FirstControl(), controls);
  for (const Ex_Control* control : controls)
    if (control->TransitionRunning()) return true;
  return false;
}

// The window after input: its messages handled, its transitions played and
// every noted area composed and shown.
inline bool Settle(Ex_Window& window) {
  return PumpUntil([&] {
    return !window.IsBusy() && !TransitionRunning(window) && window.Painter().Queue().IsIdle();
  });
}

// The whole window composed anew into its back buffer from the skin and
// every control repainted whole. A control repaints without its transition,
// which would show its old picture for a while.
inline void ComposeFresh(Ex_Window& window) {
  std::vector<Ex_Control*> controls;
  CollectControls(window.FirstControl(), controls);
  for (Ex_Control* control : controls) {
    const std::uint64_t serial = window.ControlSerial(control);
    if (!window.IsSameControl(control, serial)) continue;
    const int frames = control->TransitionFrames();
    control->TransitionFrames(0);
    control->Redraw();
    if (window.IsSameControl(control, serial)) control->TransitionFrames(frames);
  }
  window.Painter().ComposeAll();
}

// Where screen and fresh picture may differ: a channel by this much (the
// rounding of the screen's own alpha blend).
inline constexpr int kChannelTolerance = 3;

inline bool SameOnScreen(std::uint32_t shown, std::uint32_t fresh) {
  // Only opaque pixels show as they are: a plain window shows only what its
  // frame region holds, and a translucent pixel of a layered window is
  // blended with what lies under it.
  if ((fresh >> 24) < 250) return true;
  for (int shift : {16, 8, 0}) {
    const int a = static_cast<int>((shown >> shift) & 0xFF);
    const int b = static_cast<int>((fresh >> shift) & 0xFF);
    if (a - b > kChannelTolerance || b - a > kChannelTolerance) return false;
  }
  return true;
}

// The folder that failures' pictures go to: beside the test program's
// working folder.
inline std::filesystem::path PictureFolder() {
  std::filesystem::path folder = std::filesystem::current_path() / "screen_truth";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

inline std::string FileName(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return name;
}

inline bool InsideAny(std::span<const RECT> areas, int x, int y) {
  for (const RECT& area : areas)
    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) return true;
  return false;
}

// Settles the window, reads the screen, composes the window fresh and
// compares; `name` names the pictures saved on a difference. `ignored`
// (window coordinates) is what the window draws beside its composition: an
// edit box's blinking caret.
inline ::testing::AssertionResult ScreenMatchesFreshComposition(
    Ex_Window& window, const std::string& name, std::span<const RECT> ignored = {}) {
  if (!Settle(window)) return ::testing::AssertionFailure() << name << ": the window never settled";
  const Picture screen = ReadScreen(window.Handle(), window.IsLayered());
  ComposeFresh(window);
  const Picture fresh = ReadBackBuffer(window);
  // From here on the screen shows the truth, whatever this check finds.
  window.Present();
  if (screen.width != fresh.width || screen.height != fresh.height)
    return ::testing::AssertionFailure()
           << name << ": the screen shows " << screen.width << " x " << screen.height
           << " pixels, the window composes " << fresh.width << " x " << fresh.height;
  Picture difference{fresh.width, fresh.height, std::vector<std::uint32_t>(fresh.pixels.size())};
  int count = 0;
  RECT box{fresh.width, fresh.height, -1, -1};
  POINT first{};
  for (int y = 0; y < fresh.height; ++y) {
    for (int x = 0; x < fresh.width; ++x) {
      const std::uint32_t shown = screen.At(x, y), drawn = fresh.At(x, y);
      const std::size_t at = static_cast<std::size_t>(y) * fresh.width + x;
      if (InsideAny(ignored, x, y) || SameOnScreen(shown, drawn)) {
        // The fresh picture, faint, shows where the differences lie.
        difference.pixels[at] = (drawn >> 2) & 0x3F3F3F;
        continue;
      }
      difference.pixels[at] = 0xFF00FF;
      if (count++ == 0) first = POINT{x, y};
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x);
      box.bottom = std::max<LONG>(box.bottom, y);
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  const std::filesystem::path folder = PictureFolder();
  const std::string base = FileName(name);
  SavePicture(screen, folder / (base + "-screen.png"));
  SavePicture(fresh, folder / (base + "-fresh.png"));
  SavePicture(difference, folder / (base + "-difference.png"));
  const std::uint32_t shown = screen.At(first.x, first.y), drawn = fresh.At(first.x, first.y);
  return ::testing::AssertionFailure()
         << name << ": " << count << " pixels on screen differ from a full repaint, within ("
         << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << "); at ("
         << first.x << ", " << first.y << ") the screen shows 0x" << std::hex << (shown & 0xFFFFFF)
         << ", the repaint 0x" << (drawn & 0xFFFFFF) << std::dec << "; pictures in "
         << (folder / (base + "-*.png")).string();
}

}  // namespace screen_truth
