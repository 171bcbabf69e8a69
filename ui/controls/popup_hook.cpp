#include <vector>

#include "ui/controls/menu_item.h"
#include "ui/controls/popup_accessibility.h"
#include "ui/controls/popup_properties.h"
#include "ui/framework/window.h"

namespace {

HWND RootOf(HWND popup) {
  auto root = static_cast<HWND>(GetPropW(popup, kMenuHostProperty));
  return root ? root : popup;
}

bool IsSubmenuPopup(HWND popup) {
  return RootOf(popup) != popup;
}

// Closes a menu popup; a sub-menu hands the activation back to its parent
// first, so that the rest of the chain stays open.
void ClosePopup(HWND popup) {
  HWND parent = IsSubmenuPopup(popup) ? GetWindow(popup, GW_OWNER) : nullptr;
  if (parent && OpenSubmenuOf(parent) == popup) {
    CloseSubmenuOf(parent);
    return;
  }
  PostMessageW(popup, WM_CLOSE, 0, 0);
}

std::vector<Ex_MenuItem*> Choosable(Ex_Window& window) {
  std::vector<Ex_MenuItem*> items;
  for (Ex_Control* control = window.FirstControl(); control; control = control->NextSibling()) {
    auto* item = dynamic_cast<Ex_MenuItem*>(control);
    if (item && !item->IsSeparator() && item->Visible() && !item->Disabled()) items.push_back(item);
  }
  return items;
}

// The item the keyboard acts on: the focused one, else the one under the
// mouse.
Ex_MenuItem* Highlighted(Ex_Window& window) {
  for (Ex_Control* control : {window.Focus(), window.Hover()}) {
    auto* item = dynamic_cast<Ex_MenuItem*>(control);
    if (item && !item->IsSeparator() && item->Visible() && !item->Disabled()) return item;
  }
  return nullptr;
}

void Highlight(Ex_Window& window, Ex_MenuItem* item) {
  Ex_Control* hovered = window.Hover();
  if (hovered && hovered != item) DispatchToControl(hovered, kMsgMouseLeft, 0, 0);
  window.SetFocusControl(item, true);
}

// Up and Down: to the next choosable item, wrapping at either end.
void MoveHighlight(HWND popup, Ex_Window& window, int step) {
  const std::vector<Ex_MenuItem*> items = Choosable(window);
  if (items.empty()) return;
  const int count = static_cast<int>(items.size());
  Ex_MenuItem* current = Highlighted(window);
  int index = -1;
  for (int i = 0; i < count; ++i)
    if (items[static_cast<size_t>(i)] == current) index = i;
  const int next = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
  if (OpenSubmenuOf(popup)) CloseSubmenuOf(popup);
  Highlight(window, items[static_cast<size_t>(next)]);
}

// Right, or Enter on a sub-menu item: opens it with its first item
// highlighted.
void EnterSubmenu(HWND popup, Ex_MenuItem& item) {
  if (!item.OpenSubmenu()) return;
  HWND sub = OpenSubmenuOf(popup);
  Ex_Window* subWindow = Ex_Window::FromHandle(sub);
  if (!subWindow) return;
  SetForegroundWindow(sub);
  if (!Highlighted(*subWindow)) MoveHighlight(sub, *subWindow, 1);
}

// The keys of a menu popup; true when the key was used.
bool MenuKeyDown(HWND popup, WPARAM key) {
  Ex_Window* window = Ex_Window::FromHandle(popup);
  if (!window) return false;
  switch (key) {
    case VK_ESCAPE:
      ClosePopup(popup);
      return true;
    case VK_LEFT:
      if (IsSubmenuPopup(popup)) ClosePopup(popup);
      return true;
    case VK_UP:
    case VK_DOWN:
      MoveHighlight(popup, *window, key == VK_DOWN ? 1 : -1);
      return true;
    case VK_RIGHT:
      if (Ex_MenuItem* item = Highlighted(*window); item && item->IsSubmenuItem())
        EnterSubmenu(popup, *item);
      return true;
    case VK_RETURN:
    case VK_SPACE:
      if (Ex_MenuItem* item = Highlighted(*window)) {
        if (item->IsSubmenuItem())
          EnterSubmenu(popup, *item);
        else
          DispatchToControl(item, kMsgClick, 0, 0);
      }
      return true;
    default:
      return false;
  }
}

LRESULT MenuPopupMessage(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE: {
      // Another window than one of this chain's popups came to the front; a
      // popup of another menu counts as outside: one menu is open at a time.
      auto activated = reinterpret_cast<HWND>(lParam);
      if (LOWORD(wParam) == WA_INACTIVE &&
          (!activated || GetPropW(activated, kMenuHostProperty) != RootOf(popup)))
        PostMessageW(RootOf(popup), WM_CLOSE, 0, 0);
      return -1;
    }
    case WM_KEYDOWN:
      return MenuKeyDown(popup, wParam) ? 0 : -1;
    case WM_CHAR: {
      // Mnemonics go by the character the key typed, never by its key code.
      Ex_Window* window = Ex_Window::FromHandle(popup);
      if (window && window->OnSysChar(WM_SYSCHAR, wParam, lParam)) return 0;
      return -1;
    }
    case WM_DESTROY:
      for (const wchar_t* property : {kMenuHostProperty, kMenuSubProperty, kMenuOpenerProperty,
                                      kMenuEventProperty, kPopupFlagsProperty})
        RemovePropW(popup, property);
      return -1;
    default:
      return -1;
  }
}

LRESULT MessageBoxMessage(HWND box, UINT message, WPARAM wParam) {
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
    PostMessageW(box, WM_CLOSE, 0, 0);
  } else if (message == WM_DESTROY) {
    RemovePropW(box, kMessageBoxIconProperty);
    RemovePropW(box, kPopupFlagsProperty);
  }
  return -1;
}

}  // namespace

LRESULT PopupMessageHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Closed when hidden or destroyed, whichever comes first.
  if ((message == WM_SHOWWINDOW && !wParam) || message == WM_DESTROY) AnnouncePopupClosed(window);
  switch (PopupFlags(window)) {
    case kMenuPopupFlag:
      return MenuPopupMessage(window, message, wParam, lParam);
    case kMessageBoxFlag:
      return MessageBoxMessage(window, message, wParam);
    default:
      return -1;
  }
}
