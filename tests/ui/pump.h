#pragma once
// Waiting in UI tests without guessing how fast the machine is: handle the
// thread's messages until a condition holds, with a generous ceiling, or for
// as long as a timer takes to tick a given number of times.
#include <windows.h>

#include <algorithm>

// How long a condition may take to come true on a busy machine.
inline constexpr DWORD kPumpCeilingMs = 10000;

// Handles every message the thread has now.
inline void Pump() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Handles the thread's messages (timers among them) until `condition()`
// holds or `ceilingMs` have passed. Returns whether it holds, so a test
// asserts on it: ASSERT_TRUE(PumpUntil([&] { return ...; })).
template <typename Condition>
bool PumpUntil(Condition condition, DWORD ceilingMs = kPumpCeilingMs) {
  const ULONGLONG end = GetTickCount64() + ceilingMs;
  for (;;) {
    Pump();
    if (condition()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    // Wakes for input and timers; the short cap also sees conditions that
    // another thread makes true.
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)),
                                QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

// Like PumpUntil, but looks at `condition()` after every single message:
// for a state a timer moves on step by step (a transition's frames), where
// the step that made it true is to be looked at before the next tick.
template <typename Condition>
bool PumpEachUntil(Condition condition, DWORD ceilingMs = kPumpCeilingMs) {
  const ULONGLONG end = GetTickCount64() + ceilingMs;
  MSG message{};
  for (;;) {
    if (condition()) return true;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
      continue;
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)),
                                QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

// Handles the thread's messages until a timer of `periodMs`, started now,
// has ticked `ticks` times. A timer of the same period started earlier has
// come due at least as often meanwhile, however slow the machine: this is
// the wait for checks that something does NOT happen on a timer.
inline void PumpWhileTimerTicks(int ticks, UINT periodMs) {
  const UINT_PTR timer = SetTimer(nullptr, 0, periodMs, nullptr);
  int seen = 0;
  MSG message{};
  while (seen < ticks && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == timer) {
      ++seen;
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  KillTimer(nullptr, timer);
  // A quit taken here still belongs to whoever runs the thread's loop.
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
}
