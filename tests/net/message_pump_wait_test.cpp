/*
 * Tests WaitPumpingMessages and the nested loops HandleWaitingMessages and HandleNextMessage on a
 * thread whose message queue never empties. BusyWindow keeps one WM_APP message pending at all
 * times, so a wait can end only by its time limit or its handle, never by an empty queue. The
 * nested loop tests check that a WM_QUIT ends each loop and is posted again for the thread's outer
 * loop, and that a skip predicate takes a message from the queue without dispatching it.
 */
#include "net/message_pump_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "net/message_pump.h"
#include "net/windows_handles.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A message-only window that posts itself a message for every message it
// handles, so the thread's queue is never empty; after `signalAfter`
// messages it signals `event`.
struct BusyWindow {
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_APP) return DefWindowProcW(window, message, wParam, lParam);
    // The pointer is stored by the constructor before the first WM_APP is posted, so it is set by
    // the time a WM_APP is dispatched.
    auto* self = reinterpret_cast<BusyWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // A negative signalAfter never equals the count, which starts at 1, so the event is never set.
    if (++self->handled == self->signalAfter) SetEvent(self->event);
    // Posting again from inside the handler leaves exactly one WM_APP queued after each one
    // handled.
    PostMessageW(window, WM_APP, 0, 0);
    return 0;
  }

  BusyWindow(HANDLE signalled, int after) : event(signalled), signalAfter(after) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZorvaneBusyWindow";
    // A second registration fails because the class already exists; the result is ignored and the
    // window is created from the existing class.
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, L"ZorvaneBusyWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             windowClass.hInstance, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    PostMessageW(window, WM_APP, 0, 0);
  }
  ~BusyWindow() {
    DestroyWindow(window);
    MSG message;
    // Removes any WM_APP still queued so it is not left behind for a later test on this thread.
    while (PeekMessageW(&message, nullptr, WM_APP, WM_APP, PM_REMOVE)) {
    }
  }

  HANDLE event;
  int signalAfter;
  int handled = 0;
  HWND window = nullptr;
};

TEST(WaitPumpingMessages, EndsByItsLimitWhileMessagesKeepComing) {
  const KernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  // With -1 the event stays unset, so the wait must end on its 500 ms limit.
  BusyWindow busy(event.get(), -1);
  const auto start = Clock::now();
  EXPECT_EQ(WaitPumpingMessages(event.get(), milliseconds(500)), PumpWaitEnd::kTimedOut);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  // More than one message handled shows the wait dispatched messages while it waited.
  EXPECT_GT(busy.handled, 1);
}

TEST(WaitPumpingMessages, SeesItsHandleWhileMessagesKeepComing) {
  const KernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  BusyWindow busy(event.get(), 100);
  // With no time limit, the wait returns only once the 100th message sets the event.
  EXPECT_EQ(WaitPumpingMessages(event.get(), std::nullopt), PumpWaitEnd::kSignalled);
  EXPECT_GE(busy.handled, 100);
}

// Every nested loop ends on a quit and hands it on to the thread's own loop.
TEST(NestedLoops, AQuitEndsTheLoopAndIsPostedAgain) {
  struct Loop {
    const char* name;
    std::function<bool()> run;
  };
  const Loop loops[] = {
      {"waiting", [] { return HandleWaitingMessages(); }},
      {"next", [] { return HandleNextMessage(); }},
      {"wait",
       [] {
         const KernelHandle never(CreateEventW(nullptr, TRUE, FALSE, nullptr));
         // Returns false on kQuit, matching the false the other two loops return on a quit.
         return WaitPumpingMessages(never.get(), milliseconds(2000)) != PumpWaitEnd::kQuit;
       }},
  };
  for (const Loop& loop : loops) {
    PostQuitMessage(7);
    EXPECT_FALSE(loop.run()) << loop.name;
    MSG message{};
    // The quit must have been posted again, so it is found still queued with its exit code of 7.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) << loop.name;
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT)) << loop.name;
    EXPECT_EQ(message.wParam, 7u) << loop.name;
  }
}

TEST(NestedLoops, ASkippedMessageIsTakenButNotHandled) {
  const KernelHandle never(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  BusyWindow busy(never.get(), 1000);
  MSG peeked{};
  // PM_NOREMOVE confirms a WM_APP is pending without taking it.
  ASSERT_TRUE(PeekMessageW(&peeked, busy.window, WM_APP, WM_APP, PM_NOREMOVE));
  // The predicate marks WM_APP as skipped: it is removed but Procedure never runs, so handled
  // stays 0 and nothing is posted again.
  EXPECT_TRUE(HandleNextMessage([](const MSG& message) { return message.message == WM_APP; }));
  EXPECT_EQ(busy.handled, 0);
  // The skip left the queue without a WM_APP, so one is posted to check plain handling.
  PostMessageW(busy.window, WM_APP, 0, 0);
  EXPECT_TRUE(HandleNextMessage());
  EXPECT_EQ(busy.handled, 1);
}

}  // namespace
