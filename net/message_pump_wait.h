#pragma once
// Waiting for a handle on a thread that owns windows: the wait wakes for
// every window message and dispatches it, so the windows stay responsive.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <optional>

enum class PumpWaitEnd {
  kSignalled,  // the handle was signalled
  kTimedOut,   // the time limit passed first
  kQuit,       // a WM_QUIT arrived; it has been posted again for the
               // thread's own message loop
  kFailed,     // the handle cannot be waited on
  kStopped,    // a message handled meanwhile set the stop flag
};

// `stop`, when given, is looked at after every message handled: a handler
// that sets it (the user stopping what is waited for) ends the wait.
PumpWaitEnd WaitPumpingMessages(HANDLE handle,
                                std::optional<std::chrono::milliseconds> limit = std::nullopt,
                                const std::atomic<bool>* stop = nullptr);
