#pragma once
// One shown level of a popup menu: its layered popup window, the window
// object attached to it and one item control per item that is not hidden.
// A root popup belongs to the Popup call that shows it; a sub-menu's popup
// belongs to the item that opened it.
#include <memory>
#include <vector>

#include "ui/controls/menu.h"
#include "ui/controls/menu_item.h"
#include "ui/framework/window.h"

class MenuPopup {
 public:
  MenuPopup() = default;
  // Destroys the window when it is still there, then the items.
  ~MenuPopup();
  MenuPopup(const MenuPopup&) = delete;
  MenuPopup& operator=(const MenuPopup&) = delete;

  // Shows `menu` at the screen point (the mouse when both are 0) for
  // `owner`; false when no window could be made.
  bool OpenRoot(const Ex_Menu& menu, HWND owner, int x, int y);
  // Shows `menu` beside `opener`, the focused item of `parent`.
  bool OpenSubmenu(const Ex_Menu& menu, HWND parent, Ex_MenuItem& opener);

  HWND Handle() const { return hwnd_; }
  Ex_Window& Window() { return frame_; }

 private:
  // Makes and fills the window; shows nothing yet.
  bool Build(const Ex_Menu& menu, HWND owner, POINT origin, SIZE size, HWND root);

  HWND hwnd_ = nullptr;
  Ex_Window frame_;
  std::vector<std::unique_ptr<Ex_MenuItem>> items_;
};
