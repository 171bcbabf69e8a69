// ComposeMainWindow: the controls at their places with their captions and
// colours, the handlers, the menus, the list columns, the result image list
// and the caption's click hook.
#include "app/icons/icon_job.h"
#include "app/program/application.h"
#include "app/search/search_rules.h"
#include "net/colour.h"
#include "ui/framework/caption_button.h"
#include "ui/framework/window.h"

namespace {

constexpr char kWaitingStatus[] =
    "等待搜索...（版本软件可以搜索苹果应用并能查看应用历史版本的ID，方便对应用进行降级）";

// Both lists: single selection, orange hot text, black selected text on a
// blue background, no border.
ListViewOptions ListOptions() {
  ListViewOptions options;
  options.singleSelection = true;
  options.hotTextColour = ColourToArgb(0x0080FF, 254);
  options.selectedTextColour = ColourToArgb(0, 254);
  options.selectedBackground = ColourToArgb(0xFF8800, 254);
  options.border = 0;
  return options;
}

template <std::size_t N>
void AddColumns(Ex_ListView& list, const std::array<ListColumnSpec, N>& columns) {
  for (const ListColumnSpec& column : columns) {
    list.AddColumn(std::nullopt, Text(column.title), column.width, column.alignment);
  }
}

}  // namespace

void Application::ComposeMainWindow(Ex_Window& window) {
  const HWND host = window.Handle();
  mainWindow_ = host;
  display_.SetWindow(host);
  historyDisplay_.SetWindow(host);
  icons_.SetTarget(host);
  MainWindowControls& c = controls_;

  c.nameCaption.Create(host, 20, 45, 67, 23, "应用名称：");
  LabelOptions status;
  status.textColour = ColourToArgb(RGB(0, 0, 255), 254);
  status.liveRegion = true;
  c.statusLine.Create(host, 40, 70, 600, 23, kWaitingStatus, status);
  LabelOptions heading;
  heading.wordWrap = true;
  c.historyHeading.Create(host, 635, 45, 250, 50, "【历史版本】", heading);
  c.keywordBox.Create(host, 80, 45, 330, 20, "游戏");
  c.searchButton.Create(host, 420, 41, 84, 30, Text(kSearchButtonIdle));
  c.hidePaid.Create(host, 510, 30, 120, 30, "隐藏收费项目");
  c.searchMore.Create(host, 510, 50, 120, 30, "搜索更多内容");
  // The history heading and list lie right of the 640-pixel window until the
  // history view widens it.
  c.resultList.Create(host, 20, 100, 600, 378, ListOptions());
  c.historyList.Create(host, 640, 100, 240, 378, ListOptions());
  // Beyond the window's right edge until the history view widens it: the
  // keyboard must not reach a list nobody sees.
  c.historyList.Focusable(0);

  BindHandlers();
  BuildMenus();
  CreateColumns();
  c.resultImages.Create(kIconSize, kIconSize);
  c.resultList.SetImageLists(std::nullopt, std::nullopt, c.resultImages.Handle());

  window.SetClickHook([this](HWND, Ex_Control* control, WPARAM, LPARAM, int kind) {
    if (kind != Ex_CaptionButton::kKind || !control) return;
    if (static_cast<Ex_CaptionButton*>(control)->ButtonFlag() == kCaptionMenu) {
      controls_.downloadMenu.Popup(mainWindow_);
    }
  });
  // Enter searches at once.
  window.SetFocusControl(&c.keywordBox, false);
}

void Application::BindHandlers() {
  MainWindowControls& c = controls_;
  c.keywordBox.BindEvent(WM_KEYDOWN, [this](Ex_Control*, Ex_Control*, UINT, WPARAM key, LPARAM) {
    if (key == VK_RETURN) StartSearch();
  });
  c.searchButton.BindEvent(kMsgClick, [this](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) {
    search_.StartOrStopSearch();
  });
  c.resultList.BindEvent(WM_RBUTTONUP, [this](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) {
    PopupListMenu(controls_.resultMenu);
  });
  c.historyList.BindEvent(WM_RBUTTONUP, [this](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) {
    PopupListMenu(controls_.historyMenu);
  });
  BindListShortcuts();
}

void Application::CreateColumns() {
  AddColumns(controls_.resultList, kResultColumns);
  AddColumns(controls_.historyList, kHistoryColumns);
}
