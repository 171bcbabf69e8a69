#pragma once
// Menus and message boxes run modal loops of their own: a test acts on them
// from inside, through a script that a thread timer starts once the popup is
// up (showing a window handles the pending messages, the timer's among
// them, before the loop starts). A failsafe ends a loop that a failed script
// left running; its clock starts with the first tick that a loop handles, so
// the time a busy machine takes to build a large popup does not count.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "tests/ui/framework/test_window.h"
#include "tests/ui/pump.h"

class LoopScript {
 public:
  // Runs `script` from the message loop that handles the first timer tick
  // at which `ready` holds; `stuck` runs when a loop is still going 20 s
  // after it handled its first tick, and must end it.
  LoopScript(std::function<bool()> ready, std::function<void()> script,
             std::function<void()> stuck) {
    Ready() = std::move(ready);
    Script() = std::move(script);
    Stuck() = std::move(stuck);
    start_ = SetTimer(nullptr, 0, 5, &RunScript);
  }
  ~LoopScript() {
    KillTimer(nullptr, start_);
    KillTimer(nullptr, std::exchange(Failsafe(), 0));
    Ready() = nullptr;
    Script() = nullptr;
    Stuck() = nullptr;
  }
  LoopScript(const LoopScript&) = delete;
  LoopScript& operator=(const LoopScript&) = delete;

 private:
  static std::function<bool()>& Ready() {
    static std::function<bool()> ready;
    return ready;
  }
  static std::function<void()>& Script() {
    static std::function<void()> script;
    return script;
  }
  static std::function<void()>& Stuck() {
    static std::function<void()> stuck;
    return stuck;
  }
  static UINT_PTR& Failsafe() {
    static UINT_PTR failsafe = 0;
    return failsafe;
  }
  static void CALLBACK RunScript(HWND, UINT, UINT_PTR id, DWORD) {
    if (!Failsafe()) Failsafe() = SetTimer(nullptr, 0, 20000, &RunStuck);
    if (Ready() && !Ready()()) return;
    KillTimer(nullptr, id);
    std::function<void()> script = std::exchange(Script(), nullptr);
    if (script) script();
  }
  static void CALLBACK RunStuck(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Failsafe() = 0;
    ADD_FAILURE() << "the modal loop was still running after 20 s";
    std::function<void()> stuck = std::exchange(Stuck(), nullptr);
    if (stuck) stuck();
  }

  UINT_PTR start_ = 0;
};

// What the keyboard driver posts for a key: the translating loop turns it
// into the character the layout gives.
inline void PostKey(HWND window, UINT key) {
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  PostMessageW(window, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
  PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
}
