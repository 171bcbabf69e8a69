/*
 * Builds the shared edit-box menu once: three command items from the pair list, a separator, then
 * select all, each sent as a command that carries its identifier.
 */
#include "ui/controls/edit_menu.h"

namespace {

Ex_Menu MakeEditContextMenu() {
  Ex_Menu menu;
  MenuItemOptions command;
  command.delivery = kDeliverByCommand;
  for (const auto& [text, identifier] :
       {std::pair{"剪切(&T)", kEditCut}, {"复制(&C)", kEditCopy}, {"粘贴(&P)", kEditPaste}}) {
    command.identifier = identifier;
    menu.AddItem(text, {}, command);
  }
  // The separator gets its own options, so `command` keeps its delivery for the select-all item
  // after it.
  MenuItemOptions separator;
  separator.type = kMenuSeparator;
  menu.AddItem("", {}, separator);
  command.identifier = kEditSelectAll;
  menu.AddItem("全部选择(&A)", {}, command);
  return menu;
}

}  // namespace

Ex_Menu& EditContextMenu() {
  // Built on the first call; every later call returns this same object.
  static Ex_Menu menu = MakeEditContextMenu();
  return menu;
}
