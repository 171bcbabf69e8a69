/*
 * Handles the thread's waiting messages without blocking. It then reports whether the caller's
 * loop may go on with its window still alive.
 */
#include "app/pending_messages.h"

#include "ui/framework/window.h"

bool HandlePendingMessages(HWND window) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The quit is posted again so that the main loop still sees it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return IsWindow(window) && Ex_Window::FromHandle(window) != nullptr;
}
