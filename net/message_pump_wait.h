#pragma once
// Waiting for a handle on a thread that owns windows: the wait wakes for
// every window message and dispatches it, so the windows stay responsive.
#include <windows.h>

#include <chrono>
#include <optional>

enum class PumpWaitEnd {
  kSignalled,  // the handle was signalled
  kTimedOut,   // the time limit passed first
  kQuit,       // a WM_QUIT arrived; it has been posted again for the
               // thread's own message loop
  kFailed,     // the handle cannot be waited on
};

PumpWaitEnd WaitPumpingMessages(HANDLE handle,
                                std::optional<std::chrono::milliseconds> limit = std::nullopt);
