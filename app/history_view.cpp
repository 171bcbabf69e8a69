// The history view: the selected app's earlier versions beside the results,
// in a window widened to 900 pixels.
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
  const int view = ++historyViews_;
  c.historyList.Clear();
  MoveWindow(mainWindow_, place.left, place.top, kWideWidth, kWideHeight, TRUE);

  // On the window thread, as long as the plain GET's deadlines allow.
  const HistoryAnswer answer = FetchHistory(appId);
  c.historyHeading.Caption(kHistoryHeading + SelectedCell(c.resultList, kResultNameColumn));
  // A failure must not look like an app without earlier versions.
  if (!answer.readable) c.statusLine.Caption(kHistoryFailedStatus);
  for (const HistoryVersion& version : answer.versions) {
    const int row = c.historyList.AddItem(std::nullopt, version.rowNumber);
    c.historyList.SetItemText(row, 2, version.version, false);
    c.historyList.SetItemText(row, 3, version.identifier);
    if (!HandlePendingMessages(mainWindow_) || view != historyViews_) return;
  }
}
