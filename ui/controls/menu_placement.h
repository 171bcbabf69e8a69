#pragma once
// Where a popup menu opens. Every popup stays wholly inside the work area of
// the monitor that holds its point; within it, a popup that would run past
// the right or bottom edge opens on the other side of its point (a root) or
// of its parent popup (a sub-menu).
#include <windows.h>

#include "ui/framework/gdiplus_handles.h"

// The work area of the monitor that holds `point`, or of the nearest one.
RECT WorkAreaAt(POINT point);

// Top-left corner of a root popup of `size` opened at the screen point `at`.
POINT PlaceRootPopup(POINT at, SIZE size, const RECT& workArea);

struct SubmenuPlacement {
  POINT origin;
  bool toLeft;  // opens left of its parent
};
// A sub-menu of `size` beside the parent popup's window rectangle, level
// with `opener` (the item that opens it, in the parent's client coordinates).
SubmenuPlacement PlaceSubmenu(const RECT& parent, const RectF& opener, SIZE size,
                              const RECT& workArea);
