#include "app/main_window/main_window_history_display.h"

#include <algorithm>

#include "app/history/history_run.h"
#include "app/program/pending_messages.h"
#include "ui/controls/msg_box.h"

Text MainWindowHistoryDisplay::SelectedResultCell(int column) {
  Ex_ListView& list = controls_.resultList;
  return list.GetItemText(list.SelectedIndex(), column);
}

Text MainWindowHistoryDisplay::SelectedStoreAddress() {
  return SelectedResultCell(kResultStorePageColumn);
}

Text MainWindowHistoryDisplay::SelectedAppName() {
  return SelectedResultCell(kResultNameColumn);
}

void MainWindowHistoryDisplay::ShowNoAppMessage() {
  MsgBoxOptions options;
  options.msgBoxButtons = true;
  Ex_MsgBox(window_, Text(kNoAppMessage), options);
}

void MainWindowHistoryDisplay::OpenHistoryView() {
  controls_.historyList.Clear();
  // The window keeps its top and, where it can, its left; once wide it stays
  // so for the rest of the run. It stays inside its monitor's work area: a
  // part past the screen's edge was never painted when it came into view
  // (black, the caption buttons gone, the history list's rows stale there),
  // and the lists' menus opened away from the pointer at that edge.
  RECT place{};
  GetWindowRect(window_, &place);
  int left = place.left;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) {
    left = std::max<int>(monitor.rcWork.left,
                         std::min<int>(left, monitor.rcWork.right - kHistoryViewWidth));
  }
  MoveWindow(window_, left, place.top, kHistoryViewWidth, kHistoryViewHeight, TRUE);
  controls_.historyList.Focusable(1);
}

void MainWindowHistoryDisplay::SetHeading(std::string_view heading) {
  controls_.historyHeading.Caption(Text(heading));
}

void MainWindowHistoryDisplay::AddVersionRow(const HistoryVersion& version) {
  Ex_ListView& list = controls_.historyList;
  // The row is painted once, when its last cell is set.
  const int row = list.AddItem(std::nullopt, version.rowNumber);
  list.SetItemText(row, kHistoryVersionColumn, version.version, false);
  list.SetItemText(row, kHistoryIdentifierColumn, version.identifier, false);
  list.SetItemText(row, kHistoryDateColumn, version.releaseDate);
}

Text MainWindowHistoryDisplay::Status() {
  return controls_.statusLine.Caption();
}

void MainWindowHistoryDisplay::SetStatus(std::string_view status) {
  controls_.statusLine.Caption(Text(status));
}

bool MainWindowHistoryDisplay::HandlePendingMessages() {
  return ::HandlePendingMessages(window_);
}
