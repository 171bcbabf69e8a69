#pragma once
// One item of a shown popup menu: a command, a separator or a sub-menu item.
// It highlights while the mouse is over it (or while it has the keyboard
// highlight, or its sub-menu is open), opens its sub-menu after the mouse
// has rested on it for 500 ms or on a click, and delivers its command when
// chosen.
#include <memory>
#include <optional>

#include "ui/controls/menu.h"
#include "ui/framework/accessible_control.h"
#include "ui/framework/control.h"
#include "ui/framework/gdiplus_handles.h"

class MenuPopup;

class Ex_MenuItem final : public Ex_Control, public AccessibleControl {
 public:
  static constexpr int kKind = 20;
  // Height of a command or sub-menu item and of a separator.
  static constexpr int kItemHeight = 22;
  static constexpr int kSeparatorHeight = 3;

  Ex_MenuItem();
  ~Ex_MenuItem() override;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  Ex_Control* Create(HWND parent, int left, int top, int width, int height,
                     const MenuItemRecord& item, bool visible = true);
  // The item record; a given one replaces it and repaints.
  const MenuItemRecord& Item(std::optional<MenuItemRecord> item = std::nullopt);
  // The mouse has rested on the item (or it was clicked): opens its
  // sub-menu, or closes the sub-menu open beside this popup when the mouse
  // has moved on to another item.
  void HoverTimeout(bool click);
  void Paint(bool hot);

  bool Hot() const { return hot_; }
  bool IsSeparator() const { return item_.type == kMenuSeparator; }
  bool IsSubmenuItem() const { return item_.type == kMenuSubmenu; }
  // Opens this item's sub-menu when none is open beside its popup; true when
  // one is open afterwards.
  bool OpenSubmenu();
  // Keeps the popup of the sub-menu this item opened until the item goes
  // (or opens another one): its frames may still be running then.
  void AdoptSubmenu(std::unique_ptr<MenuPopup> popup);

  // Accessibility (accessible_controls.cpp).
  long AccessibleRole() override;
  std::wstring AccessibleName() override;
  long AccessibleState() override;
  std::wstring AccessibleDefaultAction() override;

 private:
  void OnMouseEntered();
  void OnClick();
  void CheckHover(bool click, bool asHover);
  // The item's command, after its chain of popups has been closed.
  void Deliver();
  bool HoldsFocus() const;

  MenuItemRecord item_;
  GdiplusStringFormat format_;
  GdiplusBitmap icon_;
  bool hot_ = false;
  std::unique_ptr<MenuPopup> submenu_;
};

// The open sub-menu beside `popup`, or null.
HWND OpenSubmenuOf(HWND popup);
// Closes the sub-menu open beside `popup`, keeping `popup` in front.
void CloseSubmenuOf(HWND popup);
