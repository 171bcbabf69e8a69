#pragma once
// The controls and menus of the main window, in the order they are made:
// the application's first process-wide objects after the main window
// object. ComposeMainWindow creates them on the window.
#include "app/main_window/list_columns.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/image_list.h"
#include "ui/controls/label.h"
#include "ui/controls/list_view.h"
#include "ui/controls/menu.h"

struct MainWindowControls {
  Ex_Label nameCaption;     // "应用名称：" before the keyword box
  Ex_Label statusLine;      // the search's status
  Ex_Label historyHeading;  // "【历史版本】" and the app whose versions are listed
  Ex_Edit keywordBox;
  Ex_Button searchButton;
  Ex_CheckBox hidePaid;    // "隐藏收费项目"
  Ex_CheckBox searchMore;  // "搜索更多内容"
  Ex_ListView resultList;
  Ex_ListView historyList;
  Ex_ImageList resultImages;  // 32 × 32 icons of the result list
  Ex_Menu resultMenu;         // right-click menu of the result list
  Ex_Menu downloadMenu;       // menu of the caption's menu button
  Ex_Menu historyMenu;        // right-click menu of the history list

  MainWindowControls() = default;
  // The image list is the one object here that the window does not take
  // down with it.
  ~MainWindowControls() { resultImages.Destroy(); }
  MainWindowControls(const MainWindowControls&) = delete;
  MainWindowControls& operator=(const MainWindowControls&) = delete;
};
