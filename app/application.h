#pragma once
// The application's process-wide objects after the main window object, and
// what they do on the main window: its composition, the search, the icons,
// the history view, the menus and their actions.
//
// application.cpp: the objects and the main window's messages;
// main_window_composition.cpp: ComposeMainWindow; history_view.cpp: the
// history view; menu_actions.cpp: the menus, the copy and open actions and
// the about box.
#include <windows.h>

#include "app/address_opener.h"
#include "app/icon_loading.h"
#include "app/main_window_controls.h"
#include "app/main_window_search_display.h"
#include "app/search_run.h"
#include "net/cookie_jar.h"
#include "net/http_session.h"

class Ex_Window;

class Application {
 public:
  // Makes the objects in their order; the controls exist as objects only
  // until ComposeMainWindow creates them.
  Application();
  // Members go in reverse order: the search run deletes an answer file that
  // an abandoned download may still hold, before the session it used goes.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Creates the controls on the main window (its object attached to it),
  // binds the handlers, builds the menus, the list columns and the result
  // image list, sets the caption's click hook and gives the keyword box the
  // focus.
  void ComposeMainWindow(Ex_Window& window);

  // The main window's messages that belong to the application: the answer
  // timer's ticks and the icons' arrivals. −1 for every other message.
  LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // The actions.
  void StartSearch() { search_.StartSearch(); }
  void ShowHistoryVersions();
  void OpenStorePage();
  void CopyStoreAddress();
  void CopyHistoryVersion();
  void CopyHistoryId();
  void CopyHistoryList();
  void ShowAbout();
  // Opens the address of the download menu's link `index` (from 0).
  void OpenDownloadLink(std::size_t index);

  // Where addresses are opened; the system's open service unless replaced.
  void SetAddressOpener(AddressOpener opener) { opener_ = std::move(opener); }

  MainWindowControls& Controls() { return controls_; }
  SearchRun& Search() { return search_; }
  IconLoader& Icons() { return icons_; }
  HWND MainWindow() const { return mainWindow_; }

 private:
  void BindHandlers();
  void BuildMenus();
  void CreateColumns();
  void ApplyIcon(const IconArrival& arrival);
  // Column `column` of the list's selected row; empty without a selection.
  static Text SelectedCell(Ex_ListView& list, int column);
  void PutOnClipboard(std::string_view text);

  MainWindowControls controls_;
  CookieJar cookies_;
  HttpSession session_{cookies_};
  IconLoader icons_;
  MainWindowSearchDisplay display_{controls_};
  SearchRun search_{session_, icons_};
  AddressOpener opener_ = &OpenWithSystem;
  HWND mainWindow_ = nullptr;
  // History views started so far.
  int historyViews_ = 0;
};
