#include "app/search/search_run.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "app/search/answer_file.h"
#include "app/services/store_address.h"
#include "app/services/service_answers.h"
#include "net/code_page.h"
#include "net/download_task.h"

namespace {

LocalDateTime LocalNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
}

}  // namespace

FilePath TemporaryFolder() {
  // Kept in UTF-16 all the way to the file calls: a user name of letters
  // outside the program's code page would not survive a conversion.
  std::vector<wchar_t> folder(MAX_PATH + 1);
  DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (length >= folder.size()) {
    folder.resize(length + 1);
    length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  }
  FilePath path = length > 0 && length < folder.size()
                      ? FromWindowsWide(std::wstring_view(folder.data(), length))
                      : FilePath();
  if (path.empty() || path.back() != u'\\') path += u'\\';
  return path;
}

SearchRun::SearchRun(HttpSession& session, IconLoader& icons)
    : session_(session),
      icons_(icons),
      answerTicks_(std::make_shared<std::atomic<std::int32_t>>(0)) {}

FilePath SearchRun::AnswerFilePath() const {
  return answerFolder_ + ToWide(answerFileName_);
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
  AnswerFileClaim claim = ClaimAnswerFile(answerFolder_, ::AnswerFileName(LocalNow()));
  answerFileName_ = std::move(claim.name);
  answerFile_ = std::move(claim.file);
  display_->ClearResults();
  // Icons of the last search that arrive from now on are not shown.
  icons_.ResetIconJobs(0);
  display_->SetStatus(SearchingStatus(statusKeyword_));
  display_->ShowBusy(true);
  if (!answerFile_) {
    EndWithError(kSearchFailedStatus);
    return;
  }

  state_ = SearchState::kDownloading;
  stopRequested_ = false;
  const std::shared_ptr<std::atomic<std::int32_t>> ticks = answerTicks_;
  lastDownload_ = DownloadTask(
      session_, searchUrl_, *answerFile_, 16,
      [ticks](std::int64_t, std::int64_t, std::int64_t) { ticks->store(0); }, {},
      downloadTimeLimit_, kMostAnswerBytes, &stopRequested_);
  lastFailure_ = session_.Failure();
  if (lastDownload_ == DownloadOutcome::kAbandoned) {
    // The program is ending: the window may be gone, so nothing is shown.
    state_ = SearchState::kIdle;
    answerFile_.reset();
    return;
  }
  if (lastDownload_ == DownloadOutcome::kStopped) {
    EndStopped();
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

bool SearchRun::StopSearch() {
  switch (state_) {
    case SearchState::kIdle:
      return false;
    case SearchState::kDownloading:
    case SearchState::kFilling:
      // The wait or the fill ends the search once this message is handled.
      stopRequested_ = true;
      return true;
    case SearchState::kWaiting:
      display_->StopAnswerTimer();
      session_.CloseRequest();
      EndStopped();
      return true;
  }
  return false;
}

void SearchRun::StartOrStopSearch() {
  if (!StopSearch()) StartSearch();
}

void SearchRun::AbandonWaitingAnswer() {
  if (state_ != SearchState::kWaiting) return;
  display_->StopAnswerTimer();
  answerFile_.reset();
  state_ = SearchState::kIdle;
}

void SearchRun::ShowSearchResults() {
  state_ = SearchState::kFilling;
  stopRequested_ = false;
  const Bytes body =
      answerFile_->ReadAll(static_cast<std::size_t>(kMostAnswerBytes)).value_or(Bytes{});
  answerFile_.reset();
  SearchAnswer answer = ParseSearchAnswer(body, display_->HidePaidChecked());
  // A body that did not arrive whole is no answer, whatever it parses to.
  if (lastDownload_ != DownloadOutcome::kComplete) answer = SearchAnswer{};
  FillResults(answer);
}

void SearchRun::ShowAnswerFile(std::string_view answerFilePath) {
  if (state_ != SearchState::kIdle || !display_) return;
  state_ = SearchState::kFilling;
  stopRequested_ = false;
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
    if (stopRequested_) {
      EndStopped();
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
  answerFile_.reset();
  display_->SetStatus(status);
  display_->ShowBusy(false);
  state_ = SearchState::kIdle;
}

void SearchRun::EndStopped() {
  answerFile_.reset();
  display_->SetStatus(StoppedStatus(statusKeyword_));
  display_->ShowBusy(false);
  state_ = SearchState::kIdle;
}
