// Opens a framework window with the main window's skin so its look can be
// checked by eye or in a screenshot. Not a test: nothing is asserted.
//
//   ui_framework_demo.exe [--layered] [--seconds N] [--save FILE.png]
//
// --layered shows the layered variant (alpha 255, drop shadow); --seconds
// closes the window after N seconds (with its close animation); --save
// writes the back buffer as PNG once the window is shown.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "net/colour.h"
#include "ui/framework/embedded_images.h"
#include "ui/framework/framework.h"
#include "ui/framework/picture.h"
#include "ui/framework/window.h"

namespace {

struct DemoOptions {
  bool layered = false;
  int seconds = 0;
  std::wstring savePath;
};

DemoOptions ReadOptions() {
  DemoOptions options;
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) {
    const std::wstring argument = arguments[i];
    if (argument == L"--layered") {
      options.layered = true;
    } else if (argument == L"--seconds" && i + 1 < count) {
      options.seconds = _wtoi(arguments[++i]);
    } else if (argument == L"--save" && i + 1 < count) {
      options.savePath = arguments[++i];
    }
  }
  LocalFree(arguments);
  return options;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const DemoOptions options = ReadOptions();
  StartFramework();
  HWND hwnd = CreateFrameWindow({.title = "Zorvane V2016.12-1", .width = 640, .height = 500});
  if (!hwnd) return 1;
  Ex_Window window;
  AttachOptions attach;
  attach.skinImage = embedded_images::MainWindowSkinJpeg();
  attach.themeColour = RGB(255, 255, 255);
  attach.captionFlags = kCaptionTitle | kCaptionClose | kCaptionMinimize | kCaptionMenu;
  attach.skinLayout = 1;
  attach.resizable = false;
  if (options.layered) attach.layerAlpha = 255;
  if (!window.Attach(hwnd, attach)) return 1;

  // A few pictures over the skin: the message-box icons strip, and the
  // placeholder of result rows animating.
  Ex_Picture icons, placeholder, framed;
  icons.Create(hwnd, 40, 60, 200, 40, embedded_images::MessageBoxIconsPng());
  placeholder.Create(hwnd, 40, 120, 32, 32, embedded_images::ResultIconPlaceholderGif(), true);
  framed.Create(hwnd, 100, 120, 120, 60, {}, false, ColourToArgb(0xFFFFFF, 160), false, 1, {},
                kBorderSingle);
  icons.TooltipText("消息框图标");

  window.SetMessageHook([](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return -1;
  });
  window.Show(1);
  window.SetCloseAnimation(1);
  if (!options.savePath.empty()) window.SaveBackBuffer(options.savePath);
  if (options.seconds > 0) SetTimer(nullptr, 0, static_cast<UINT>(options.seconds * 1000), nullptr);

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // The thread timer of --seconds has no window.
    if (message.message == WM_TIMER && !message.hwnd) {
      PostMessageW(hwnd, WM_CLOSE, 0, 0);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
