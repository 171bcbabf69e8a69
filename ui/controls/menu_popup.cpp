#include "ui/controls/menu_popup.h"

#include <algorithm>

#include "ui/controls/menu_placement.h"
#include "ui/controls/popup_accessibility.h"
#include "ui/controls/popup_properties.h"

namespace {

constexpr char kMenuTitle[] = "Re_DovizaRO_Menu";
constexpr int kMenuLayerAlpha = 240;
constexpr int kSubmenuShowDuration = 100;  // ms
// Items start below the popup's top margin, inside its side margins; a
// separator leaves the icon gutter free.
constexpr int kItemsTop = 8;
constexpr int kItemLeft = 8;
constexpr int kSeparatorLeft = 33;

HANDLE AsProperty(const void* value) {
  return const_cast<HANDLE>(value);
}

int HeightOf(const MenuItemRecord& item) {
  return item.type == kMenuSeparator ? Ex_MenuItem::kSeparatorHeight : Ex_MenuItem::kItemHeight;
}

// A popup never outgrows the work area it opens in: an overlong text is cut
// short with an ellipsis, and of a menu too long for the screen only the
// leading items that fit are shown. A larger window would ask for bitmaps
// beyond what GDI+ and the display can hold.
SIZE FittedSize(const Ex_Menu& menu, const RECT& workArea) {
  SIZE size = menu.PopupSize();
  size.cx = std::min<LONG>(size.cx, std::max<LONG>(workArea.right - workArea.left, 1));
  const LONG areaHeight = workArea.bottom - workArea.top;
  if (size.cy <= areaHeight) return size;
  LONG height = 2 * kItemsTop;
  for (const MenuItemRecord& item : menu.Items()) {
    if (item.state == kMenuItemHidden) continue;
    if (height + HeightOf(item) > areaHeight) break;
    height += HeightOf(item);
  }
  size.cy = height;
  return size;
}

}  // namespace

MenuPopup::~MenuPopup() {
  if (hwnd_ && Ex_Window::FromHandle(hwnd_) == &frame_) DestroyWindow(hwnd_);
  items_.clear();
}

bool MenuPopup::OpenRoot(const Ex_Menu& menu, HWND owner, int x, int y) {
  POINT at{x, y};
  if (x == 0 && y == 0) GetCursorPos(&at);
  const RECT workArea = WorkAreaAt(at);
  const SIZE size = FittedSize(menu, workArea);
  if (!Build(menu, owner, PlaceRootPopup(at, size, workArea), size, nullptr)) return false;
  frame_.Show(kShowAtOnce);
  if (Ex_Window::FromHandle(hwnd_) != &frame_) return false;
  SetForegroundWindow(hwnd_);
  AnnouncePopupOpened(hwnd_);
  return true;
}

bool MenuPopup::OpenSubmenu(const Ex_Menu& menu, HWND parent, Ex_MenuItem& opener) {
  RECT parentRect{};
  if (!GetWindowRect(parent, &parentRect)) return false;
  const RectF at = opener.Bounds();
  const POINT openerCentre{parentRect.left + static_cast<LONG>(at.X + at.Width / 2),
                           parentRect.top + static_cast<LONG>(at.Y + at.Height / 2)};
  const RECT workArea = WorkAreaAt(openerCentre);
  const SIZE size = FittedSize(menu, workArea);
  const SubmenuPlacement place = PlaceSubmenu(parentRect, at, size, workArea);
  auto root = static_cast<HWND>(GetPropW(parent, kMenuHostProperty));
  if (!Build(menu, parent, place.origin, size, root ? root : parent)) return false;
  SetPropW(parent, kMenuSubProperty, hwnd_);
  frame_.Show(place.toLeft ? kShowRevealFromRight : kShowRevealFromLeft, kSubmenuShowDuration);
  if (Ex_Window::FromHandle(hwnd_) != &frame_) return false;
  SetForegroundWindow(hwnd_);
  AnnouncePopupOpened(hwnd_);
  return true;
}

bool MenuPopup::Build(const Ex_Menu& menu, HWND owner, POINT origin, SIZE size, HWND root) {
  FrameWindowOptions options;
  options.parent = owner;
  options.title = kMenuTitle;
  options.x = origin.x;
  options.y = origin.y;
  options.width = size.cx;
  options.height = size.cy;
  options.style = WS_POPUP;
  options.extendedStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  hwnd_ = CreateFrameWindow(options);
  if (!hwnd_) return false;
  SetPropW(hwnd_, kPopupFlagsProperty, AsProperty(reinterpret_cast<void*>(kMenuPopupFlag)));
  SetPropW(hwnd_, kMenuHostProperty, root ? root : hwnd_);
  if (!root) {
    // The owner's control under the mouse takes the focus, so that a command
    // sent to the owner reaches it.
    Ex_Window* ownerWindow = Ex_Window::FromHandle(owner);
    Ex_Control* underMouse = ownerWindow ? ownerWindow->Hover() : nullptr;
    SetPropW(hwnd_, kMenuEventProperty, AsProperty(underMouse));
    if (underMouse) SendMessageW(owner, kMsgFocusGained, 0, reinterpret_cast<LPARAM>(underMouse));
  }

  if (menu.Painter())
    frame_.SetBackgroundPaintHook(menu.Painter());
  else
    frame_.SetBackgroundPaintHook(&PaintMenuBackground);
  frame_.SetMessageHook(&PopupMessageHook);
  frame_.SetAccessibleRole(ROLE_SYSTEM_MENUPOPUP);
  AttachOptions look;
  look.themeColour = RGB(255, 255, 255);
  look.captionFlags = 0;
  look.layerAlpha = kMenuLayerAlpha;
  // The window draws no skin of its own: the menu's painter draws it all.
  look.cornerStyle = kCornersImageOnly;
  look.resizable = false;
  look.dragMove = false;
  look.fadeSkinEdges = false;
  if (!frame_.Attach(hwnd_, look)) {
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    return false;
  }

  int y = kItemsTop;
  for (const MenuItemRecord& item : menu.Items()) {
    if (item.state == kMenuItemHidden) continue;
    // The items that did not fit the work area get no control.
    if (y + HeightOf(item) > size.cy - kItemsTop) break;
    auto control = std::make_unique<Ex_MenuItem>();
    if (item.type == kMenuSeparator)
      control->Create(hwnd_, kSeparatorLeft, y, size.cx - 40, HeightOf(item), item);
    else
      control->Create(hwnd_, kItemLeft, y, size.cx - 2 * kItemLeft, HeightOf(item), item);
    y += HeightOf(item);
    if (item.state == kMenuItemDisabled) control->Disabled(1);
    items_.push_back(std::move(control));
  }
  if (menu.OnOpen()) {
    // A copy: the routine may change the menu.
    MenuOpenRoutine routine = menu.OnOpen();
    routine(hwnd_, root == nullptr);
  }
  return Ex_Window::FromHandle(hwnd_) == &frame_;
}
