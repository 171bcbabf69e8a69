/*
 * Starts the UI framework, builds the main window and runs the Windows message loop until a quit
 * message arrives. Run does these three steps in order. OpenMainWindow creates a frame window,
 * attaches an Ex_Window to it with an embedded skin image and caption flags, shows it with a fade
 * and installs MainWindowHook. When the window is destroyed, the hook posts the quit message,
 * which ends RunMessageLoop and gives the program its exit code.
 */
#include "app/program_entry.h"

#include "ui/framework/embedded_images.h"
#include "ui/framework/framework.h"

namespace {

// Title, close, minimize and menu: no icon and no maximize button.
constexpr int kMainCaption = kCaptionTitle | kCaptionClose | kCaptionMinimize | kCaptionMenu;
constexpr COLORREF kMainThemeColour = RGB(255, 255, 255);
constexpr int kSkinStretched = 1;
constexpr int kFadeIn = 1;
constexpr int kFadeOut = 1;

}  // namespace

Program::Program() : mainWindow_(std::make_unique<Ex_Window>()) {}

Program::~Program() {
  mainWindow_.reset();
}

int Program::Run() {
  StartFramework();
  OpenMainWindow();
  return RunMessageLoop();
}

void Program::OpenMainWindow() {
  FrameWindowOptions frame;
  frame.title = kMainWindowTitle;
  frame.width = kMainWindowWidth;
  frame.height = kMainWindowHeight;
  mainWindowHandle_ = CreateFrameWindow(frame);

  AttachOptions skin;
  skin.skinImage = embedded_images::MainWindowSkinJpeg();
  skin.themeColour = kMainThemeColour;
  skin.captionFlags = kMainCaption;
  skin.skinLayout = kSkinStretched;
  skin.resizable = false;
  mainWindow_->Attach(mainWindowHandle_, skin);

  // Shown only now that everything it holds exists.
  mainWindow_->Show(kFadeIn);
  mainWindow_->SetCloseAnimation(kFadeOut);
  mainWindow_->SetMessageHook(&MainWindowHook);
}

LRESULT Program::MainWindowHook(HWND, UINT message, WPARAM, LPARAM) {
  // PostQuitMessage(0) makes the next GetMessageW return 0, so RunMessageLoop stops and returns 0
  // from the quit message's wParam.
  if (message == WM_DESTROY) PostQuitMessage(0);
  return -1;
}

int Program::RunMessageLoop() {
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) break;
    // A failed get (−1) leaves nothing to dispatch; the loop goes on.
    if (got == -1) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
