// The result and history lists' shortcuts: the double click and Enter on a
// result row, Ctrl+C, the menu key and Shift+F10.
#include <windowsx.h>

#include <utility>

#include "app/program/application.h"
#include "ui/framework/window.h"

namespace {

enum class ListCommand { kNone, kOpen, kCopy, kMenu };

bool Held(int key) {
  return GetKeyState(key) < 0;
}

// What a key pressed in a list asks for. F10 comes as a system key, and so
// does Enter with Alt, which is no command here. A held key's repeats ask
// for nothing: each would open the history or the menu once more.
ListCommand CommandOfKey(UINT message, WPARAM key, LPARAM flags) {
  constexpr LPARAM kRepeat = LPARAM{1} << 30;
  if (flags & kRepeat) return ListCommand::kNone;
  switch (key) {
    case VK_RETURN:
      return message == WM_KEYDOWN ? ListCommand::kOpen : ListCommand::kNone;
    case 'C':
      return message == WM_KEYDOWN && Held(VK_CONTROL) ? ListCommand::kCopy : ListCommand::kNone;
    case VK_APPS:
      return ListCommand::kMenu;
    case VK_F10:
      return Held(VK_SHIFT) ? ListCommand::kMenu : ListCommand::kNone;
    default:
      return ListCommand::kNone;
  }
}

// The row under a point in window coordinates; 0 none.
int RowAt(Ex_ListView& list, LPARAM at) {
  int row = 0, column = 0;
  list.HitTest(static_cast<float>(GET_X_LPARAM(at)), static_cast<float>(GET_Y_LPARAM(at)), row,
               column);
  return row;
}

}  // namespace

void Application::BindListShortcuts() {
  Ex_ListView& results = controls_.resultList;
  // Every press sets or clears the mark, so a double click whose release
  // never came cannot make a later single click open a history. The press
  // has selected the row under the pointer; the history opens once the
  // window has let the mouse go: it may wait for the service or ask in a
  // message box.
  results.BindEvent(WM_LBUTTONDOWN, [this](Ex_Control*, Ex_Control*, UINT, WPARAM mark, LPARAM at) {
    Ex_ListView& list = controls_.resultList;
    const int row = mark == kDoubleClickMark ? RowAt(list, at) : 0;
    doubleClickedRow_ = row == list.SelectedIndex() ? row : 0;
  });
  // The list gets the release of every press it took, wherever it ends.
  results.BindEvent(WM_LBUTTONUP, [this](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM at) {
    const int row = std::exchange(doubleClickedRow_, 0);
    if (row != 0 && RowAt(controls_.resultList, at) == row) {
      PostMessageW(mainWindow_, kMsgOpenHistory, static_cast<WPARAM>(row), 0);
    }
  });
  for (Ex_ListView* list : {&results, &controls_.historyList}) {
    for (const UINT message : {WM_KEYDOWN, WM_SYSKEYDOWN}) {
      list->BindEvent(message, [this, list](Ex_Control*, Ex_Control*, UINT m, WPARAM key,
                                            LPARAM flags) { OnListKey(*list, m, key, flags); });
    }
  }
}

void Application::OpenHistoryOfRow(WPARAM row) {
  // Another row may have been selected in between; a history still asking
  // or filling its rows is not started again inside itself.
  if (row != 0 && static_cast<WPARAM>(controls_.resultList.SelectedIndex()) == row &&
      !history_.IsRunning()) {
    ShowHistoryVersions();
  }
}

void Application::OnListKey(Ex_ListView& list, UINT message, WPARAM key, LPARAM flags) {
  const bool results = &list == &controls_.resultList;
  const int row = list.SelectedIndex();
  const bool selected = row != 0;
  switch (CommandOfKey(message, key, flags)) {
    case ListCommand::kOpen:
      // Like the double click, once the key handler has returned.
      if (results && selected)
        PostMessageW(mainWindow_, kMsgOpenHistory, static_cast<WPARAM>(row), 0);
      break;
    case ListCommand::kCopy:
      // Without a row the clipboard keeps what it holds.
      if (!selected) break;
      if (results) {
        CopyStoreAddress();
      } else {
        CopyHistoryId();
      }
      break;
    case ListCommand::kMenu:
      ShowListMenu(list, results ? controls_.resultMenu : controls_.historyMenu);
      break;
    case ListCommand::kNone:
      break;
  }
}

void Application::ShowListMenu(Ex_ListView& list, Ex_Menu& menu) {
  // Below the selected row's left end; without one, at the rows' top left.
  const int row = list.SelectedIndex();
  if (row) list.ScrollRowIntoView(row);
  const RectF shown = row ? list.ShownItemRect(row) : RectF();
  POINT at{};
  if (shown.Height > 0) {
    at = {static_cast<LONG>(shown.X), static_cast<LONG>(shown.Y + shown.Height)};
  } else {
    const RectF bounds = list.Bounds();
    const RectF view = list.ItemView();
    at = {static_cast<LONG>(bounds.X + view.X), static_cast<LONG>(bounds.Y + view.Y)};
  }
  ClientToScreen(mainWindow_, &at);
  PopupListMenu(menu, at.x, at.y);
  // Opening handed the focus to the control under the pointer; the keyboard
  // goes on in the list.
  Ex_Window* window = Ex_Window::FromHandle(mainWindow_);
  if (window && window->IsLiveControl(&list)) window->SetFocusControl(&list, false);
}
