// The history view: the selected app's earlier versions beside the results,
// in a window widened to 900 pixels.
#include <algorithm>

#include "app/application.h"
#include "app/pending_messages.h"
#include "app/service_answers.h"
#include "ui/controls/msg_box.h"

namespace {

constexpr int kWideWidth = 900;
constexpr int kWideHeight = 500;
constexpr char kNoAppMessage[] = "未选中应用或ID错误，暂时无法查询该应用的历史版本！";
constexpr char kHistoryHeading[] = "【历史版本】";
constexpr char kHistoryFailedStatus[] = "历史版本查询出错，请重试！";

}  // namespace

void Application::ShowHistoryVersions() {
  MainWindowControls& c = controls_;
  const Text appId = ExtractAppId(SelectedCell(c.resultList, kResultStorePageColumn));
  RECT place{};
  GetWindowRect(mainWindow_, &place);
  if (appId.empty()) {
    MsgBoxOptions options;
    options.msgBoxButtons = true;
    Ex_MsgBox(mainWindow_, kNoAppMessage, options);
    return;
  }
  // A history view started while this one fills its rows takes the list;
  // one that only says nothing is selected leaves it to this one.
  // Only the outermost view clears the mark: the menu's item may start a
  // view while this one's rows are filled.
  const bool outer = !historyRunning_;
  historyRunning_ = true;
  ListHistory(appId, place);
  if (outer) historyRunning_ = false;
}

void Application::ListHistory(const Text& appId, const RECT& place) {
  MainWindowControls& c = controls_;
  const int view = ++historyViews_;
  c.historyList.Clear();
  // The wider window stays inside its monitor's work area: a part past the
  // screen's edge was never painted when it came into view (black, the
  // caption buttons gone, the history list's rows stale there), and the
  // lists' menus opened away from the pointer at that edge.
  int left = place.left;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromWindow(mainWindow_, MONITOR_DEFAULTTONEAREST), &monitor))
    left = std::max<int>(monitor.rcWork.left,
                         std::min<int>(left, monitor.rcWork.right - kWideWidth));
  MoveWindow(mainWindow_, left, place.top, kWideWidth, kWideHeight, TRUE);
  c.historyList.Focusable(1);

  // The window keeps working while the answer is awaited: the selection may
  // change, a search may begin, another history view may take the list or
  // the window may close meanwhile.
  const Text appName = SelectedCell(c.resultList, kResultNameColumn);
  HttpGetLimits limits = historyLimits_;
  limits.handleMessages = true;
  const HistoryAnswer answer = FetchHistory(appId, limits);
  if (!HandlePendingMessages(mainWindow_) || view != historyViews_) return;
  c.historyHeading.Caption(kHistoryHeading + appName);
  ShowHistoryOutcome(answer.readable);
  for (const HistoryVersion& version : answer.versions) {
    const int row = c.historyList.AddItem(std::nullopt, version.rowNumber);
    c.historyList.SetItemText(row, kHistoryVersionColumn, version.version, false);
    c.historyList.SetItemText(row, kHistoryIdentifierColumn, version.identifier, false);
    c.historyList.SetItemText(row, kHistoryDateColumn, version.releaseDate);
    if (!HandlePendingMessages(mainWindow_) || view != historyViews_) return;
  }
}

void Application::ShowHistoryOutcome(bool readable) {
  Ex_Label& status = controls_.statusLine;
  const bool errorShown = status.Caption() == kHistoryFailedStatus;
  if (!readable) {
    // A failure must not look like an app without earlier versions. The
    // text it covers comes back with the next good answer.
    if (!errorShown) statusBeforeHistoryError_ = status.Caption();
    status.Caption(kHistoryFailedStatus);
  } else if (errorShown) {
    status.Caption(statusBeforeHistoryError_);
  }
}
