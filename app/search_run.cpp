/*
 * Runs a search from the main window. StartSearch builds the request, claims a fresh answer file
 * name in the temporary folder and downloads into it. The answer timer then counts ticks until
 * OnAnswerTimer reads the file, deletes it and fills the result list row by row, starting each
 * row's icon. The state moves idle, downloading, waiting, filling, idle. The answer file's full
 * path stays in pendingAnswerFile_ until the file is confirmed gone, and the destructor keeps
 * retrying that deletion for a while.
 */
#include "app/search_run.h"

#include <windows.h>

#include <chrono>
#include <optional>

#include "app/answer_file.h"
#include "app/service_answers.h"
#include "app/store_lookup.h"
#include "net/code_page.h"
#include "net/download_task.h"
#include "net/file_access.h"

namespace {

// How long the program's end waits for a download worker that still holds
// the answer file open before it gives up deleting it.
constexpr std::chrono::seconds kAnswerFileReleaseWait{5};
// The pause between deletion attempts while the destructor waits out kAnswerFileReleaseWait.
constexpr DWORD kAnswerFileRetryMs = 20;

LocalDateTime LocalNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
}

}  // namespace

Text TemporaryFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  // A failed call, or a path longer than MAX_PATH, gives empty text, which the next line turns
  // into a lone backslash.
  Text text = length > 0 && length <= MAX_PATH ? FromWindowsWide(folder, kCodePageGbk) : Text();
  if (text.empty() || text.back() != '\\') text += '\\';
  return text;
}

SearchRun::SearchRun(HttpSession& session, IconLoader& icons)
    : session_(session),
      icons_(icons),
      answerTicks_(std::make_shared<std::atomic<std::int32_t>>(0)) {}

// A download worker may still hold the file open. So deletion is retried every kAnswerFileRetryMs
// until the file is gone or five seconds have passed.
SearchRun::~SearchRun() {
  if (pendingAnswerFile_.empty()) return;
  const auto giveUp = std::chrono::steady_clock::now() + kAnswerFileReleaseWait;
  while (!RemoveAnswerFile() && std::chrono::steady_clock::now() < giveUp) {
    Sleep(kAnswerFileRetryMs);
  }
}

// Success is judged by FileSize returning -1 afterwards, not by RemoveFile. A file that is already
// gone therefore counts as removed, and the pending path is forgotten only then.
bool SearchRun::RemoveAnswerFile() {
  if (pendingAnswerFile_.empty()) return true;
  RemoveFile(pendingAnswerFile_);
  if (FileSize(pendingAnswerFile_) != -1) return false;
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
  searchUrl_ = appId ? BuildLookupUrl(*appId) : BuildSearchUrl(keyword, display_->SearchMoreChecked());
  answerFolder_ = TemporaryFolder();
  answerFileName_ = ClaimAnswerFile(answerFolder_, ::AnswerFileName(LocalNow()));
  display_->ClearResults();
  // Icons of the last search that arrive from now on are not shown.
  icons_.ResetIconJobs(0);
  display_->SetStatus(SearchingStatus(statusKeyword_));
  display_->ShowBusy(true);
  // An empty name means every name tried was taken or could not be made. The search then ends with
  // the failure status and no download starts.
  if (answerFileName_.empty()) {
    EndWithError();
    return;
  }

  state_ = SearchState::kDownloading;
  // Recorded before the download starts, so the file is deleted even if the program ends while the
  // download runs.
  pendingAnswerFile_ = answerFolder_ + answerFileName_;
  const std::shared_ptr<std::atomic<std::int32_t>> ticks = answerTicks_;
  lastDownload_ =
      DownloadTask(session_, searchUrl_, answerFolder_, answerFileName_, 16,
                   [ticks](std::int64_t, std::int64_t, std::int64_t) { ticks->store(0); });
  if (lastDownload_ == DownloadOutcome::kAbandoned) {
    // The program is ending: the window may be gone, so nothing is shown.
    state_ = SearchState::kIdle;
    RemoveAnswerFile();
    return;
  }
  // Counting starts when the download returns; the timer ticks from here.
  answerTicks_->store(0);
  state_ = SearchState::kWaiting;
  display_->StartAnswerTimer();
}

void SearchRun::OnDownloadProgress(std::int64_t, std::int64_t, std::int64_t) {
  answerTicks_->store(0);
}

void SearchRun::OnAnswerTimer() {
  if (state_ != SearchState::kWaiting) return;
  // fetch_add returns the old count, so with kAnswerWaitTicks at N the answer is read on tick N+1
  // after the last reset.
  if (answerTicks_->fetch_add(1) + 1 <= kAnswerWaitTicks) return;
  display_->StopAnswerTimer();
  session_.CloseRequest();
  session_.IsClosed();
  ShowSearchResults();
}

void SearchRun::ShowSearchResults() {
  state_ = SearchState::kFilling;
  // The hide-paid option is applied while the file is read, so hidden rows never reach
  // FillResults. The file is then removed before any row is shown.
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
  FillResults(ReadSearchAnswer(answerFilePath, display_->HidePaidChecked()));
}

void SearchRun::FillResults(const SearchAnswer& answer) {
  display_->ClearResults();
  visibleRowCount_ = 0;
  resultCount_ = answer.count;
  icons_.ResetIconJobs(resultCount_);
  display_->SetStatus(ResultStatus(statusKeyword_, resultCount_, false, 0));
  for (const SearchResult& result : answer.rows) {
    const std::int32_t row = ++visibleRowCount_;
    display_->AddResultRow(row, result);
    icons_.StartIconJob(row, result.artworkAddress);
    // Once the display reports the window gone or the program quitting, the run goes idle at once
    // and touches the display no more.
    if (!display_->HandlePendingMessages()) {
      state_ = SearchState::kIdle;
      return;
    }
  }
  if (display_->HidePaidChecked()) {
    display_->SetStatus(ResultStatus(statusKeyword_, resultCount_, true, visibleRowCount_));
  }
  // A lookup that found its one app selects that app's row.
  if (isLookup_ && visibleRowCount_ == 1) display_->SelectResultRow(1);
  if (!answer.succeeded) {
    EndWithError();
    return;
  }
  display_->ShowBusy(false);
  state_ = SearchState::kIdle;
}

void SearchRun::EndWithError() {
  display_->SetStatus(kSearchFailedStatus);
  display_->ShowBusy(false);
  state_ = SearchState::kIdle;
}
