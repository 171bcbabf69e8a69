#include "net/message_pump_wait.h"

#include <algorithm>

#include "net/message_pump.h"

PumpWaitEnd WaitPumpingMessages(HANDLE handle, std::optional<std::chrono::milliseconds> limit,
                                const std::atomic<bool>* stop) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = limit ? Clock::now() + *limit : Clock::time_point::max();
  for (;;) {
    DWORD timeout = INFINITE;
    if (limit) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      timeout = left > 0 ? static_cast<DWORD>(std::min<long long>(left, INFINITE - 1)) : 0;
    }
    // MWMO_INPUTAVAILABLE also wakes for messages that were already queued
    // when the wait began.
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(1, &handle, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) return PumpWaitEnd::kSignalled;
    if (woke == WAIT_TIMEOUT) return PumpWaitEnd::kTimedOut;
    if (woke != WAIT_OBJECT_0 + 1) return PumpWaitEnd::kFailed;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!HandleQueuedMessage(message)) return PumpWaitEnd::kQuit;
      if (stop && stop->load()) return PumpWaitEnd::kStopped;
      // Messages that keep coming (a timer storm, a window that posts to
      // itself) must not hold the wait past its end.
      if (WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) return PumpWaitEnd::kSignalled;
      if (limit && Clock::now() >= deadline) return PumpWaitEnd::kTimedOut;
    }
  }
}
