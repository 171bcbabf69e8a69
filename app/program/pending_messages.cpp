/*
 * Runs the shared message pump, then checks that the window and its framework object still exist.
 */
#include "app/program/pending_messages.h"

#include "net/message_pump.h"
#include "ui/framework/window.h"

bool HandlePendingMessages(HWND window) {
  return HandleWaitingMessages() && IsWindow(window) && Ex_Window::FromHandle(window) != nullptr;
}
