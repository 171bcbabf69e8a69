#pragma once
// The right-click menu every edit box shares: cut, copy, paste, a separator
// and select all. Each command reaches the owner window as WM_COMMAND whose
// identifier is the letter of its Ctrl shortcut, so the edit box handles a
// chosen command like the key. The menu is filled on first use and lives
// until the process ends; an edit box enables its items before showing it.
#include "ui/controls/menu.h"

enum EditMenuCommand : int {
  kEditCut = 'X',
  kEditCopy = 'C',
  kEditPaste = 'V',
  kEditSelectAll = 'A',
};
// The items' indices in the menu.
enum EditMenuItem : int {
  kEditMenuCut = 1,
  kEditMenuCopy = 2,
  kEditMenuPaste = 3,
  kEditMenuSeparator = 4,
  kEditMenuSelectAll = 5,
};

Ex_Menu& EditContextMenu();
