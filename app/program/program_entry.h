#pragma once
// The program from entry to exit: the process-wide objects, start-up in its
// fixed order, the one message loop and the exit routine.
#include <windows.h>

#include <memory>

#include "app/program/application.h"
#include "ui/framework/window.h"

class Program {
 public:
  // Creates the process-wide objects: the main window object, then the
  // application's objects.
  Program();
  // The exit routine: destroys the process-wide objects in creation order.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts the drawing framework, opens the main window with its contents
  // and runs the message loop until the window is gone. Returns the process
  // exit code (the quit message's value).
  int Run();

 private:
  void OpenMainWindow();
  // Ends the message loop when the main window is destroyed, and hands the
  // application its messages; −1 for the rest.
  LRESULT MainWindowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static int RunMessageLoop();

  std::unique_ptr<Ex_Window> mainWindow_;
  std::unique_ptr<Application> application_;
  // Host of every control and timer of the application.
  HWND mainWindowHandle_ = nullptr;
};
