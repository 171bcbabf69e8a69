#pragma once
// A history view from the main window: the selected row's app is looked up
// by its store page address, the version-history service is asked while
// the window keeps working, and the history list is filled row by row.
//
//   idle → asking → filling → idle
//
// The window works meanwhile, so a view may be asked for inside a running
// one: the menu's "查看历史版本" starts a newer view, which takes the list
// (the older one stops touching it); a double click or Enter on a row does
// not start one while a view runs (see IsRunning). A failed answer covers
// the status line with the error; the next good answer gives back the text
// it covered.
#include <functional>
#include <string_view>

#include "app/history/history_display.h"
#include "app/services/service_answers.h"
#include "net/text_types.h"

enum class HistoryState { kIdle, kAsking, kFilling };

inline constexpr std::string_view kNoAppMessage =
    "未选中应用或ID错误，暂时无法查询该应用的历史版本！";
inline constexpr std::string_view kHistoryHeading = "【历史版本】";
inline constexpr std::string_view kHistoryFailedStatus = "历史版本查询出错，请重试！";
inline constexpr std::string_view kHistoryUnreachableStatus =
    "无法连接历史版本服务，请检查网络后重试！";
inline constexpr std::string_view kHistoryTimedOutStatus = "历史版本服务响应超时，请稍后重试！";
inline constexpr std::string_view kHistoryBusyStatus = "历史版本服务繁忙，请稍等片刻再试！";
// Followed by the wait the service named and "后再试！".
inline constexpr std::string_view kHistoryBusyWaitStart = "历史版本服务繁忙，请";

// The status of an unreadable history answer: kHistoryFailedStatus, or what
// failed when that is told apart.
Text HistoryFailedStatus(const ExchangeFailure& failure);

class HistoryRun {
 public:
  // Asks the service for the versions of an app (its number, all digits)
  // and returns when the answer is in; the window keeps working meanwhile.
  using FetchVersions = std::function<HistoryAnswer(std::string_view appId)>;

  explicit HistoryRun(FetchVersions fetch) : fetch_(std::move(fetch)) {}
  HistoryRun(const HistoryRun&) = delete;
  HistoryRun& operator=(const HistoryRun&) = delete;

  void SetDisplay(HistoryDisplay* display) { display_ = display; }

  // "查看历史版本": the history of the selected row's app; returns when its
  // rows are in, or a newer view took the list, or the window went.
  void ShowHistoryVersions();

  // A view is asking the service or filling its rows.
  bool IsRunning() const { return state_ != HistoryState::kIdle; }
  // Test seam: which of the two a view is in.
  HistoryState State() const { return state_; }

 private:
  void ListHistory(const Text& appId);
  // The status line after an answer: the error for an unreadable one, the
  // text the error covered for a good one.
  void ShowOutcome(const HistoryAnswer& answer);
  // The window is still there and no newer view took the list.
  bool StillShowing(int view);

  FetchVersions fetch_;
  HistoryDisplay* display_ = nullptr;
  HistoryState state_ = HistoryState::kIdle;
  // Views started so far: a view whose number is not the last stops.
  int views_ = 0;
  // The status line's text before the history error covered it, and the
  // error that covers it (empty when none was shown).
  Text statusBeforeError_;
  Text errorShown_;
};
