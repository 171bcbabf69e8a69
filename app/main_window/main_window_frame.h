#pragma once
// The main window as the program opens it, before its contents: a hidden
// frame window of the framework's class, centred in the work area, with the
// main window object attached (skin, white theme, drawn caption).
#include <windows.h>

class Ex_Window;

inline constexpr char kMainWindowTitle[] = "Zorvane V2016.12-1";
inline constexpr int kMainWindowWidth = 640;
inline constexpr int kMainWindowHeight = 500;

// Creates the window "Zorvane V2016.12-1", 640 × 500, and attaches `window`
// to it: the embedded skin stretched, theme colour white, caption with
// title, close, minimize and menu buttons. Returns its handle; null when
// the window could not be made.
HWND CreateMainWindow(Ex_Window& window);
