/*
 * The quit rule of the nested loops lives here: each path that takes a WM_QUIT from the queue
 * posts it again with the same exit code and returns false.
 */
#include "net/message_pump.h"

bool HandleQueuedMessage(const MSG& message) {
  if (message.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(message.wParam));
    return false;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

bool HandleWaitingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (!HandleQueuedMessage(message)) return false;
  }
  return true;
}

bool HandleNextMessage(const MessageSkip& skip) {
  MSG message{};
  const BOOL got = GetMessageW(&message, nullptr, 0, 0);
  // GetMessage takes a WM_QUIT out with 0; it must still reach the thread's
  // own loop.
  if (got == 0) return HandleQueuedMessage(message);
  // A result of -1 means the queue could not be read, and the caller's loop ends as it would for a
  // quit.
  if (got == -1) return false;
  if (skip && skip(message)) return true;
  return HandleQueuedMessage(message);
}
