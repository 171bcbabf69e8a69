/*
 * Runs the program from start to exit. It starts the framework, creates the main window and fills
 * it with the application's controls, shows it with a fade, and hooks it so that its messages
 * reach the application; the loop then runs until the quit message.
 */
#include "app/program/program_entry.h"

#include "app/main_window/main_window_frame.h"
#include "ui/framework/framework.h"

Program::Program()
    : mainWindow_(std::make_unique<Ex_Window>()), application_(std::make_unique<Application>()) {}

Program::~Program() {
  mainWindow_.reset();
  application_.reset();
}

int Program::Run() {
  StartFramework();
  OpenMainWindow();
  return RunMessageLoop();
}

void Program::OpenMainWindow() {
  mainWindowHandle_ = CreateMainWindow(*mainWindow_);
  application_->ComposeMainWindow(*mainWindow_);
  // Shown only now that everything it holds exists.
  mainWindow_->Show(kShowFadeIn);
  mainWindow_->SetCloseAnimation(kCloseFadeOut);
  mainWindow_->SetMessageHook([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MainWindowHook(window, message, wParam, lParam);
  });
}

LRESULT Program::MainWindowHook(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    // Ends the message loop; returning −1 leaves the destruction itself to the window's own
    // handling.
    PostQuitMessage(0);
    return -1;
  }
  return application_->HandleWindowMessage(message, wParam, lParam);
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
  // On the quit message GetMessageW returns 0 and leaves the code posted with it in wParam.
  return static_cast<int>(message.wParam);
}
