#pragma once
// Keys and clicks kept from a window while a popup of it is up and runs a
// modal loop (a menu): a framework window takes none while it is held,
// whichever loop hands them over, as it takes none while it is disabled.
// Input queued before the popup came up, or posted to the window, would
// otherwise still arrive through the nested loops that run meanwhile (a
// long task handling its pending messages).
#include <windows.h>

// Keyboard and mouse messages, the ones a modal loop keeps from other windows.
bool IsInputMessage(UINT message);

// Whether a popup that holds `window` (HeldInput) is visible now.
bool IsInputHeld(HWND window);

// Holds `window` while `popup` is visible, for as long as this object lives:
// a popup hidden before its loop ends (a menu running the chosen item's
// routine) gives the window its input back. A newer hold of the same window
// stands in for an older one until it ends.
class HeldInput {
 public:
  HeldInput(HWND window, HWND popup);
  ~HeldInput();
  HeldInput(const HeldInput&) = delete;
  HeldInput& operator=(const HeldInput&) = delete;

 private:
  HWND window_ = nullptr;
  HANDLE previous_ = nullptr;
};
