/*
 * Adds wheel deltas, scaled by lines a notch, into whole lines and keeps the rest of a line for
 * the next message; also reads the system's lines and characters a notch.
 */
#include "ui/controls/wheel_steps.h"

#include <algorithm>
#include <climits>

int WheelSteps::Add(int delta, int linesPerNotch) {
  if ((delta > 0 && pending_ < 0) || (delta < 0 && pending_ > 0)) pending_ = 0;
  pending_ += static_cast<long long>(delta) * linesPerNotch;
  // Division truncates towards zero: a part of a line stays pending either way.
  const long long lines = pending_ / WHEEL_DELTA;
  // Worked numbers: delta 40 at 1 line leaves 40 pending and returns 0; a delta of -200 at 1 line
  // returns -1 and keeps -80.
  pending_ -= lines * WHEEL_DELTA;
  return static_cast<int>(lines);
}

namespace {

UINT Setting(UINT action) {
  UINT value = 3;
  if (!SystemParametersInfoW(action, 0, &value, 0)) return 3;
  return value;
}

}  // namespace

int WheelLinesPerNotch(int page) {
  const UINT lines = Setting(SPI_GETWHEELSCROLLLINES);
  if (lines == WHEEL_PAGESCROLL) return page;
  return static_cast<int>(std::min<UINT>(lines, INT_MAX));
}

int WheelCharactersPerNotch() {
  return static_cast<int>(std::min<UINT>(Setting(SPI_GETWHEELSCROLLCHARS), INT_MAX));
}
