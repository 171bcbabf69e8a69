#include "app/search/search_run.h"

#include <windows.h>

#include <optional>

#include "app/search/answer_file.h"
#include "app/services/store_address.h"
#include "app/services/service_answers.h"
#include "net/code_page.h"
#include "net/download_task.h"
#include "net/file_access.h"

namespace {

LocalDateTime LocalNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
}

}  // namespace

Text TemporaryFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  Text text = length > 0 && length <= MAX_PATH ? FromWindowsWide(folder, kCodePageGbk) : Text();
  if (text.empty() || text.back() != '\\') text += '\\';
  return text;
}

SearchRun::SearchRun(HttpSession& session, IconLoader& icons)
    : session_(session),
      icons_(icons),
      answerTicks_(std::make_shared<std::atomic<std::int32_t>>(0)) {}

SearchRun::~SearchRun() {
  RemoveAnswerFile();
}

bool SearchRun::RemoveAnswerFile() {
  if (pendingAnswerFile_.empty()) return true;
  // A worker given up may be in the middle of a write: then the file is only
  // marked for deletion and goes when the write lets go of it.
  if (!RemoveFile(pendingAnswerFile_) && FileSize(pendingAnswerFile_) != -1) return false;
  pendingAnswerFile_.clear();
  return true;
}

void SearchRun::StartSearch() {
  if (state_ != SearchState::kIdle || !display_) return;
  const Text keyword = display_->Keyword();
  // A pasted store address or "id" and digits asks for that one app; the
  // status texts then name its number.
  const std::optional<Text> appId = LookupAppId(keyword);
  isLookup_ = appId.has_value();
  statusKeyword_ = appId.value_or(keyword);
  searchUrl_ =
      appId ? BuildLookupUrl(*appId) : BuildSearchUrl(keyword, display_->SearchMoreChecked());
  answerFolder_ = TemporaryFolder();
  answerFileName_ = ClaimAnswerFile(answerFolder_, ::AnswerFileName(LocalNow()));
  display_->ClearResults();
  // Icons of the last search that arrive from now on are not shown.
  icons_.ResetIconJobs(0);
  display_->SetStatus(SearchingStatus(statusKeyword_));
  display_->ShowBusy(true);
  if (answerFileName_.empty()) {
    EndWithError(kSearchFailedStatus);
    return;
  }

  state_ = SearchState::kDownloading;
  // The last search's file, if it could not be deleted then, is not
  // forgotten.
  RemoveAnswerFile();
  pendingAnswerFile_ = answerFolder_ + answerFileName_;
  const std::shared_ptr<std::atomic<std::int32_t>> ticks = answerTicks_;
  lastDownload_ =
      DownloadTask(session_, searchUrl_, answerFolder_, answerFileName_, 16,
                   [ticks](std::int64_t, std::int64_t, std::int64_t) { ticks->store(0); }, {},
                   downloadTimeLimit_);
  lastFailure_ = session_.Failure();
  if (lastDownload_ == DownloadOutcome::kAbandoned) {
    // The program is ending: the window may be gone, so nothing is shown.
    state_ = SearchState::kIdle;
    RemoveAnswerFile();
    return;
  }
  answerTicks_->store(0);
  state_ = SearchState::kWaiting;
  display_->StartAnswerTimer();
}

void SearchRun::OnAnswerTimer() {
  if (state_ != SearchState::kWaiting) return;
  if (answerTicks_->fetch_add(1) + 1 <= kAnswerWaitTicks) return;
  display_->StopAnswerTimer();
  session_.CloseRequest();
  ShowSearchResults();
}

void SearchRun::AbandonWaitingAnswer() {
  if (state_ != SearchState::kWaiting) return;
  display_->StopAnswerTimer();
  RemoveAnswerFile();
  state_ = SearchState::kIdle;
}

void SearchRun::ShowSearchResults() {
  state_ = SearchState::kFilling;
  SearchAnswer answer = ReadSearchAnswer(pendingAnswerFile_, display_->HidePaidChecked());
  RemoveAnswerFile();
  // A body that did not arrive whole is no answer, whatever it parses to.
  if (lastDownload_ != DownloadOutcome::kComplete) answer = SearchAnswer{};
  FillResults(answer);
}

void SearchRun::ShowAnswerFile(std::string_view answerFilePath) {
  if (state_ != SearchState::kIdle || !display_) return;
  state_ = SearchState::kFilling;
  isLookup_ = false;
  statusKeyword_ = display_->Keyword();
  lastFailure_ = {};
  FillResults(ReadSearchAnswer(answerFilePath, display_->HidePaidChecked()));
}

void SearchRun::FillResults(const SearchAnswer& answer) {
  display_->ClearResults();
  visibleRowCount_ = 0;
  resultCount_ = answer.count;
  // One job per row shown: the answer's element count may be far larger
  // than the rows read from it.
  icons_.ResetIconJobs(static_cast<std::int32_t>(answer.rows.size()));
  display_->SetStatus(ResultStatus(statusKeyword_, resultCount_, false, 0));
  for (const SearchResult& result : answer.rows) {
    const std::int32_t row = ++visibleRowCount_;
    display_->AddResultRow(row, result);
    icons_.StartIconJob(row, result.artworkAddress);
    if (!display_->HandlePendingMessages()) {
      state_ = SearchState::kIdle;
      return;
    }
  }
  if (display_->HidePaidChecked()) {
    display_->SetStatus(ResultStatus(statusKeyword_, resultCount_, true, visibleRowCount_));
  }
  if (isLookup_ && visibleRowCount_ == 1) display_->SelectResultRow(1);
  if (!answer.succeeded) {
    EndWithError(SearchFailedStatus(lastFailure_));
    return;
  }
  display_->ShowBusy(false);
  state_ = SearchState::kIdle;
}

void SearchRun::EndWithError(std::string_view status) {
  display_->SetStatus(status);
  display_->ShowBusy(false);
  state_ = SearchState::kIdle;
}
