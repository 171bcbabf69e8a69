#pragma once
// Keys and clicks kept from a window while a popup of it runs a modal loop
// (a menu): a framework window takes none while it is held, whichever loop
// hands them over, as it takes none while it is disabled. Input queued
// before the popup came up, or posted to the window, would otherwise still
// arrive through the nested loops that run meanwhile (a long task handling
// its pending messages).
#include <windows.h>

// Keyboard and mouse messages, the ones a modal loop keeps from other windows.
bool IsInputMessage(UINT message);

// Whether a HeldInput holds `window` now.
bool IsInputHeld(HWND window);

// Holds `window` for as long as it lives. Holds nest; a window that went
// meanwhile has nothing to release.
class HeldInput {
 public:
  explicit HeldInput(HWND window);
  ~HeldInput();
  HeldInput(const HeldInput&) = delete;
  HeldInput& operator=(const HeldInput&) = delete;

 private:
  HWND window_ = nullptr;
};
