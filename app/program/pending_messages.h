#pragma once
// Letting the window catch up inside a long loop on the window thread: the
// messages already waiting are handled (a new row is painted, a click is
// answered), and the loop goes on without waiting for more.
#include <windows.h>

// Handles every message waiting for the thread. False when the program is
// quitting (the WM_QUIT is posted again for the message loop) or `window`
// is gone: the loop must stop and touch nothing of the window.
bool HandlePendingMessages(HWND window);
