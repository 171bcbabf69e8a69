#include "app/history/history_run.h"

#include "app/services/failure_status.h"
#include "app/services/store_address.h"

Text HistoryFailedStatus(const ExchangeFailure& failure) {
  return FailureStatus({kHistoryFailedStatus, kHistoryUnreachableStatus, kHistoryTimedOutStatus,
                        kHistoryBusyStatus, kHistoryBusyWaitStart},
                       failure);
}

void HistoryRun::ShowHistoryVersions() {
  if (!display_) return;
  const Text appId = ExtractAppId(display_->SelectedStoreAddress());
  if (appId.empty()) {
    display_->ShowNoAppMessage();
    return;
  }
  // Only the outermost view goes back to idle: a newer view started inside
  // it returns first, and the outer one then stops at its next look.
  const bool outer = state_ == HistoryState::kIdle;
  ListHistory(appId);
  if (outer) state_ = HistoryState::kIdle;
}

void HistoryRun::ListHistory(const Text& appId) {
  const int view = ++views_;
  state_ = HistoryState::kAsking;
  display_->OpenHistoryView();
  // The selection may change while the answer is awaited: the heading names
  // the app that was asked for.
  const Text appName = display_->SelectedAppName();
  const HistoryAnswer answer = fetch_(appId);
  if (!StillShowing(view)) return;
  state_ = HistoryState::kFilling;
  display_->SetHeading(Text(kHistoryHeading) + appName);
  ShowOutcome(answer);
  for (const HistoryVersion& version : answer.versions) {
    display_->AddVersionRow(version);
    if (!StillShowing(view)) return;
  }
}

bool HistoryRun::StillShowing(int view) {
  return display_->HandlePendingMessages() && view == views_;
}

void HistoryRun::ShowOutcome(const HistoryAnswer& answer) {
  // Whatever replaced the error since (a search's status) is not covered.
  const bool errorShown = !errorShown_.empty() && display_->Status() == errorShown_;
  if (!answer.readable) {
    // A failure must not look like an app without earlier versions.
    if (!errorShown) statusBeforeError_ = display_->Status();
    errorShown_ = HistoryFailedStatus(answer.failure);
    display_->SetStatus(errorShown_);
  } else {
    if (errorShown) display_->SetStatus(statusBeforeError_);
    errorShown_.clear();
  }
}
