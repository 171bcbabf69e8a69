#pragma once
// A search run from the main window: the request is built, the answer is
// downloaded into the temporary answer file on a worker thread while the
// window keeps working, the answer timer waits eleven ticks, the answer is
// read and the result list filled row by row, each row starting its icon.
//
//   idle → downloading → waiting → filling → idle
//
// A new search starts only from idle; the user may stop one in any other
// state (see StopSearch). The answer file is the search's own from
// its start (see answer_file.h) and is deleted on every path: after
// reading, when the search is stopped, and when the program ends in any
// state.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "app/icons/icon_loading.h"
#include "app/search/search_display.h"
#include "app/services/service_answers.h"
#include "net/download_outcome.h"
#include "net/download_task.h"
#include "net/held_file.h"
#include "net/http_session.h"
#include "net/text_types.h"

enum class SearchState { kIdle, kDownloading, kWaiting, kFilling };

// Ticks of the answer timer up to this many are waited out; the next one
// reads the answer (about 1.1 s after the download returned).
inline constexpr std::int32_t kAnswerWaitTicks = 10;
inline constexpr unsigned kAnswerTimerPeriodMs = 100;

class SearchRun {
 public:
  // `session` is used by the search downloads alone; `icons` loads the rows'
  // icons.
  SearchRun(HttpSession& session, IconLoader& icons);
  SearchRun(const SearchRun&) = delete;
  SearchRun& operator=(const SearchRun&) = delete;

  void SetDisplay(SearchDisplay* display) { display_ = display; }

  // Runs a search for the keyword box's text; returns when the download has
  // ended (the window keeps working meanwhile). Nothing unless idle.
  void StartSearch();
  // Every tick of the answer timer.
  void OnAnswerTimer();
  // The user stops the search (Escape, or the busy search button): the
  // download ends, the answer file goes, and the status says the search was
  // stopped. During the download or the fill the search ends as soon as the
  // message that stopped it has been handled. False when idle: there was
  // nothing to stop.
  bool StopSearch();
  // The search button: a search when idle, else a stop.
  void StartOrStopSearch();
  // The window closes: a search that waits for its answer timer ends without
  // reading the answer, whose file is deleted now. (A download or a fill in
  // progress ends by itself once the window is gone.)
  void AbandonWaitingAnswer();
  // Benchmark seam: fills the result list from an answer file (which is
  // deleted) as ShowSearchResults does, without a download. Nothing unless
  // idle.
  void ShowAnswerFile(std::string_view answerFilePath);

  // Test seam: how long a download may take (kDownloadTimeLimit unless
  // replaced), so a test need not wait for a silent service for minutes.
  void SetDownloadTimeLimit(std::chrono::milliseconds limit) { downloadTimeLimit_ = limit; }

  // Test seam: the state, what the run asked for and what it counted, read
  // by the tests; the program itself reads none of it.
  SearchState State() const { return state_; }
  const Text& SearchUrl() const { return searchUrl_; }
  const FilePath& AnswerFolder() const { return answerFolder_; }
  const Text& AnswerFileName() const { return answerFileName_; }
  FilePath AnswerFilePath() const;
  std::int32_t AnswerTickCount() const { return answerTicks_->load(); }
  std::int32_t ResultCount() const { return resultCount_; }
  std::int32_t VisibleRowCount() const { return visibleRowCount_; }
  DownloadOutcome LastDownload() const { return lastDownload_; }

 private:
  // Reads the answer the download left and fills the result list.
  void ShowSearchResults();
  void FillResults(const SearchAnswer& answer);
  void EndWithError(std::string_view status);
  void EndStopped();

  HttpSession& session_;
  IconLoader& icons_;
  SearchDisplay* display_ = nullptr;
  SearchState state_ = SearchState::kIdle;
  Text searchUrl_;
  // Whether this search is the lookup of one app, and the keyword or app
  // number its status texts quote.
  bool isLookup_ = false;
  Text statusKeyword_;
  FilePath answerFolder_;
  Text answerFileName_;
  // Written by the download's worker thread, which may outlive this object.
  std::shared_ptr<std::atomic<std::int32_t>> answerTicks_;
  std::int32_t resultCount_ = 0;
  std::int32_t visibleRowCount_ = 0;
  DownloadOutcome lastDownload_ = DownloadOutcome::kFailed;
  // Why the last download brought no answer, for the status line.
  ExchangeFailure lastFailure_;
  std::chrono::milliseconds downloadTimeLimit_ = kDownloadTimeLimit;
  // The answer file between the download's start and its reading; letting
  // it go deletes it, also when the program ends while downloading or
  // waiting.
  std::unique_ptr<HeldFile> answerFile_;
  // Set by StopSearch while the download or the fill runs, which look at it
  // after every message they handle.
  std::atomic<bool> stopRequested_{false};
};

// The user's temporary folder as the system gives it, ending in a
// backslash.
FilePath TemporaryFolder();
