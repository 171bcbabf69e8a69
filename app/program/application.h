#pragma once
// The application's process-wide objects after the main window object, and
// what they do on the main window: its composition, the search, the icons,
// the history view, the menus and their actions.
//
// application.cpp: the objects and the main window's messages;
// main_window/main_window_composition.cpp: ComposeMainWindow;
// main_window/menu_actions.cpp: the menus, the copy and open actions and the
// about box; main_window/list_shortcuts.cpp: the lists' double click and
// keys. The search and the history are runs of their own (search/,
// history/) shown through the main window's displays.
#include <windows.h>

#include "app/history/history_run.h"
#include "app/icons/icon_loading.h"
#include "app/main_window/address_opener.h"
#include "app/main_window/main_window_controls.h"
#include "app/main_window/main_window_history_display.h"
#include "app/main_window/main_window_search_display.h"
#include "app/program/app_messages.h"
#include "app/search/search_run.h"
#include "net/cookie_jar.h"
#include "net/http_get.h"
#include "net/http_session.h"

class Ex_Window;

class Application {
 public:
  // Makes the objects in their order; the controls exist as objects only
  // until ComposeMainWindow creates them.
  Application();
  // Members go in reverse order: the search run deletes an answer file left
  // unread before the session it used goes.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Creates the controls on the main window (its object attached to it),
  // binds the handlers, builds the menus, the list columns and the result
  // image list, sets the caption's click hook and gives the keyword box the
  // focus.
  void ComposeMainWindow(Ex_Window& window);

  // The main window's messages that belong to the application: the answer
  // timer's ticks, the icons' arrivals, kMsgOpenHistory, Escape while a
  // search runs, which stops it, and the close, which ends a search that
  // waits for its answer (the window's own close goes on: −1). −1 for every
  // other message.
  LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // The actions.
  void StartSearch() { search_.StartSearch(); }
  void ShowHistoryVersions() { history_.ShowHistoryVersions(); }
  void OpenStorePage();
  void CopyStoreAddress();
  void CopyHistoryVersion();
  void CopyHistoryId();
  void CopyHistoryList();
  void ShowAbout();
  // Opens the address of the download menu's link `index` (from 0).
  void OpenDownloadLink(std::size_t index);

  // Test seam: tests and benchmarks replace the opener and the limits and
  // reach the objects below; the program itself uses none of these.
  // Where addresses are opened; the system's open service unless replaced.
  void SetAddressOpener(AddressOpener opener) { opener_ = std::move(opener); }
  // The limits of each history request.
  void SetHistoryLimits(const HttpGetLimits& limits) { historyLimits_ = limits; }

  MainWindowControls& Controls() { return controls_; }
  SearchRun& Search() { return search_; }
  IconLoader& Icons() { return icons_; }

 private:
  void BindHandlers();
  // A double click or Enter on a result row opens its history; Ctrl+C in a
  // list copies the first thing its menu copies; the menu key and Shift+F10
  // open a list's menu at its selected row.
  void BindListShortcuts();
  // kMsgOpenHistory: the history of the row, when it is still selected and
  // no history view is running.
  void OpenHistoryOfRow(WPARAM row);
  void OnListKey(Ex_ListView& list, UINT message, WPARAM key, LPARAM flags);
  void ShowListMenu(Ex_ListView& list, Ex_Menu& menu);
  // Shows a list's menu at the screen point (x, y), or at the mouse when
  // both are 0, its copy items disabled while they have nothing to copy.
  void PopupListMenu(Ex_Menu& menu, int x = 0, int y = 0);
  // Opens a web address with the opener; tells the user when it failed.
  void OpenAndTell(std::string_view address);
  void BuildMenus();
  void CreateColumns();
  void ApplyIcon(const IconArrival& arrival);
  // The history service's answer for an app, the window working meanwhile.
  HistoryAnswer FetchVersions(std::string_view appId);
  // Column `column` of the list's selected row; empty without a selection.
  static Text SelectedCell(Ex_ListView& list, int column);
  // Nothing when `text` is empty.
  void PutOnClipboard(std::string_view text);

  MainWindowControls controls_;
  CookieJar cookies_;
  HttpSession session_{cookies_};
  IconLoader icons_;
  MainWindowSearchDisplay display_{controls_};
  SearchRun search_{session_, icons_};
  AddressOpener opener_ = &OpenWithSystem;
  MainWindowHistoryDisplay historyDisplay_{controls_};
  HistoryRun history_{[this](std::string_view appId) { return FetchVersions(appId); }};
  HWND mainWindow_ = nullptr;
  // The result row whose double click opens its history when the button is
  // released over it; 0 none.
  int doubleClickedRow_ = 0;
  HttpGetLimits historyLimits_;
};
