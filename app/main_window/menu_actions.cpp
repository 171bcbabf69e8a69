// The three application menus and the actions behind their items: opening
// the store page and the download pages, the copy actions, the about box.
#include "app/history/history_list_text.h"
#include "app/main_window/about_box.h"
#include "app/main_window/download_links.h"
#include "app/program/application.h"
#include "ui/controls/clipboard_text.h"
#include "ui/controls/msg_box.h"

namespace {

// Wraps a routine as the options of a plain menu item, with every other option left at its
// default.
MenuItemOptions Runs(MenuRoutine routine) {
  MenuItemOptions options;
  options.routine = std::move(routine);
  return options;
}

// The copy items, numbered from 1 in the order BuildMenus adds them.
constexpr int kCopyStoreAddressItem = 2;
// All three history menu items are copy items, so they sit at positions 1 to 3; the result menu's
// copy item is its second.
constexpr int kCopyVersionItem = 1;
constexpr int kCopyIdItem = 2;
constexpr int kCopyListItem = 3;

// Greys out or restores one item without removing it, so the positions of the later items do not
// shift.
void EnableItem(Ex_Menu& menu, int index, bool enabled) {
  menu.ItemState(index, enabled ? kMenuItemNormal : kMenuItemDisabled);
}

}  // namespace

void Application::BuildMenus() {
  Ex_Menu& result = controls_.resultMenu;
  result.AddItem("打开下载页面", {}, Runs([this] { OpenStorePage(); }));
  result.AddItem("复制下载地址", {}, Runs([this] { CopyStoreAddress(); }));
  result.AddItem("查看历史版本", {}, Runs([this] { ShowHistoryVersions(); }));
  result.AddItem("关于软件....", {}, Runs([this] { ShowAbout(); }));

  Ex_Menu& download = controls_.downloadMenu;
  // The download menu opens with a disabled heading at position 1, so link i (from 0) sits at
  // position i + 2. Each item's routine captures its own i by value.
  MenuItemOptions heading;
  heading.state = kMenuItemDisabled;
  download.AddItem(Text(kDownloadMenuHeading), {}, heading);
  for (std::size_t i = 0; i < kDownloadLinks.size(); ++i) {
    download.AddItem(Text(kDownloadLinks[i].label), {}, Runs([this, i] { OpenDownloadLink(i); }));
  }

  Ex_Menu& history = controls_.historyMenu;
  history.AddItem("复制版本号", {}, Runs([this] { CopyHistoryVersion(); }));
  history.AddItem("复制 ID 号", {}, Runs([this] { CopyHistoryId(); }));
  history.AddItem("复制整列表", {}, Runs([this] { CopyHistoryList(); }));
}

void Application::PopupListMenu(Ex_Menu& menu, int x, int y) {
  // Each popup first refreshes the copy items of both menus from the current selections, whichever
  // menu is shown. An item is greyed when the selected row's cell is empty, which is also the case
  // when nothing is selected.
  Ex_ListView& results = controls_.resultList;
  Ex_ListView& history = controls_.historyList;
  EnableItem(controls_.resultMenu, kCopyStoreAddressItem,
             !SelectedCell(results, kResultStorePageColumn).empty());
  EnableItem(controls_.historyMenu, kCopyVersionItem,
             !SelectedCell(history, kHistoryVersionColumn).empty());
  EnableItem(controls_.historyMenu, kCopyIdItem,
             !SelectedCell(history, kHistoryIdentifierColumn).empty());
  // Copying the whole list needs only rows, not a selection.
  EnableItem(controls_.historyMenu, kCopyListItem, history.ItemCount() > 0);
  menu.Popup(mainWindow_, x, y);
}

Text Application::SelectedCell(Ex_ListView& list, int column) {
  return list.GetItemText(list.SelectedIndex(), column);
}

void Application::PutOnClipboard(std::string_view text) {
  // Nothing to copy leaves the clipboard holding what the user put there.
  if (!text.empty()) WriteClipboardText(mainWindow_, text);
}

void Application::OpenStorePage() {
  const Text address = SelectedCell(controls_.resultList, kResultStorePageColumn);
  // An empty cell, as when no row is selected, opens nothing and shows no message.
  if (!address.empty()) OpenAndTell(address);
}

void Application::OpenDownloadLink(std::size_t index) {
  // An index past the end of the link table is ignored.
  if (index < kDownloadLinks.size()) OpenAndTell(kDownloadLinks[index].address);
}

void Application::OpenAndTell(std::string_view address) {
  // Every outcome other than kFailed stays silent; only a failure shows the message box.
  if (OpenAddress(address, opener_) != AddressOpening::kFailed) return;
  MsgBoxOptions options;
  options.msgBoxButtons = true;
  Ex_MsgBox(mainWindow_, Text(kOpenFailedMessage), options);
}

void Application::CopyStoreAddress() {
  PutOnClipboard(SelectedCell(controls_.resultList, kResultStorePageColumn));
}

void Application::CopyHistoryVersion() {
  PutOnClipboard(SelectedCell(controls_.historyList, kHistoryVersionColumn));
}

void Application::CopyHistoryId() {
  PutOnClipboard(SelectedCell(controls_.historyList, kHistoryIdentifierColumn));
}

void Application::CopyHistoryList() {
  Ex_ListView& list = controls_.historyList;
  std::vector<HistoryListRow> rows;
  // Rows are numbered from 1, so the loop runs up to ItemCount inclusive; with three rows it reads
  // rows 1, 2 and 3.
  for (int row = 1; row <= list.ItemCount(); ++row) {
    rows.push_back({list.GetItemText(row, kHistoryVersionColumn),
                    list.GetItemText(row, kHistoryIdentifierColumn)});
  }
  // The clipboard is left alone only when HistoryListText makes an empty text.
  PutOnClipboard(HistoryListText(rows));
}

void Application::ShowAbout() {
  MsgBoxOptions options;
  options.kind = kMsgBoxAbortRetryIgnore;
  options.buttonCaptions = std::vector<Text>{Text(kAboutCloseCaption), Text(kAboutCopyCaption)};
  options.centreOnOwner = true;
  options.captionFlags = kCaptionTitle;
  options.msgBoxButtons = true;
  // A message box of the abort/retry/ignore kind with two custom captions. Only the retry result
  // copies the about link; every other result copies nothing.
  if (Ex_MsgBox(mainWindow_, AboutText(), options) == kMsgBoxRetry) PutOnClipboard(kAboutLink);
}
