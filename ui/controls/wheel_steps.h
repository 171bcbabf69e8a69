#pragma once
// Turns wheel messages into whole lines to scroll. A notched wheel sends
// deltas of 120 (WHEEL_DELTA) a notch; precise wheels and touch pads send
// smaller pieces, which add up here: what is left of a line waits for the
// next message, and a turn the other way starts afresh.
#include <windows.h>

class WheelSteps {
 public:
  // Lines for `delta` at `linesPerNotch` lines a notch, with the delta's
  // sign (positive: up, or right for a tilted wheel).
  int Add(int delta, int linesPerNotch);

 private:
  // Delta times lines, less the lines already scrolled.
  long long pending_ = 0;
};

// The system's wheel settings, Windows' default of 3 when they cannot be
// read: lines a notch, where the setting "a page a notch" (WHEEL_PAGESCROLL)
// gives `page`; and characters a notch of the tilted wheel.
int WheelLinesPerNotch(int page);
int WheelCharactersPerNotch();
