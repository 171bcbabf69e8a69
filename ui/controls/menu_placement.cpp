#include "ui/controls/menu_placement.h"

#include <algorithm>

namespace {

// A popup's transparent margin may hang 5 pixels past the edge before the
// popup changes sides.
constexpr int kEdgeSlack = 5;
// A sub-menu overlaps its parent's margin and sits 7 pixels above its item,
// so that its first item is level with the opener.
constexpr int kSubmenuOverlap = 10;
constexpr int kSubmenuRise = 7;

int Clamp(int value, int low, int high) {
  // A popup larger than the area keeps its top-left corner inside.
  return std::max(low, std::min(value, high));
}

POINT Inside(POINT origin, SIZE size, const RECT& area) {
  return POINT{Clamp(origin.x, area.left, area.right - size.cx),
               Clamp(origin.y, area.top, area.bottom - size.cy)};
}

}  // namespace

RECT WorkAreaAt(POINT point) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
  if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcWork;
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

POINT PlaceRootPopup(POINT at, SIZE size, const RECT& workArea) {
  POINT origin = at;
  if (origin.x + size.cx - kEdgeSlack > workArea.right) origin.x -= size.cx;
  if (origin.y + size.cy > workArea.bottom) origin.y = origin.y - size.cy + kEdgeSlack;
  return Inside(origin, size, workArea);
}

SubmenuPlacement PlaceSubmenu(const RECT& parent, const RectF& opener, SIZE size,
                              const RECT& workArea) {
  const int openerTop = static_cast<int>(opener.Y);
  const int openerHeight = static_cast<int>(opener.Height);
  POINT origin{parent.right - kSubmenuOverlap, parent.top + openerTop - kSubmenuRise};
  bool toLeft = false;
  if (origin.x + size.cx - kEdgeSlack > workArea.right) {
    origin.x = parent.left - size.cx + kSubmenuOverlap;
    toLeft = true;
  }
  if (origin.y + size.cy > workArea.bottom)
    origin.y = parent.top + openerTop + openerHeight - size.cy + kSubmenuRise;
  return SubmenuPlacement{Inside(origin, size, workArea), toLeft};
}
