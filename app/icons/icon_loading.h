#pragma once
// The icons of the result rows. Every row first shows the placeholder; then
// a few workers download the rows' artworks in the icon size, one row at a
// time each, and decode them. The rows wait in a queue (IconWorkQueue) that
// holds only the search on show: a new search drops the rows queued before
// and stops their downloads in progress, so however many rows there are and
// however long the host keeps them, at most kIconWorkers workers (each with
// its request's helper) run. A worker starts when rows wait and none is
// idle, and ends after a short while without work.
//
// A worker works only on its own copy of its row and touches no control, no
// image list and no job list: it posts what it decoded to the window that
// shows the icons, which applies it only when it belongs to the search on
// show (its generation). The worker leaves the decoded artwork in a mailbox
// that the workers and the loader share; the message only says which one is
// there (generation and row). A message that names nothing in the mailbox
// (forged, or repeated) does nothing. Workers leave nothing there for a
// search that is over, so the mailbox holds at most the rows of the search
// on show and, for a moment, one arrival per worker from the one before.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "app/icons/icon_work_queue.h"
#include "app/icons/picture_decoding.h"
#include "app/program/app_messages.h"
#include "net/http_get.h"
#include "net/text_types.h"

// A decoded artwork on its way to the window thread.
struct IconArrival {
  std::uint32_t generation = 0;
  std::int32_t row = 0;  // from 1
  DecodedPicture picture;
};

// Where icon workers leave their arrivals for the window thread.
class IconMailbox {
 public:
  void Put(std::unique_ptr<IconArrival> arrival);
  // The arrival of that generation and row, taken out; null when none.
  std::unique_ptr<IconArrival> Take(std::uint32_t generation, std::int32_t row);
  // Frees every arrival of another generation; returns how many there were.
  int DropAllBut(std::uint32_t generation);

 private:
  std::mutex lock_;
  std::vector<std::unique_ptr<IconArrival>> arrivals_;
};

// How many icon workers run at most: enough to fill 200 rows in seconds,
// few enough that a host that never answers ties up only a handful.
inline constexpr int kIconWorkers = 6;

// An artwork larger than this is no 32-pixel icon.
inline constexpr std::size_t kMaximumArtworkBytes = 512 * 1024;

class IconLoader {
 public:
  IconLoader();
  // Stops every download and waits briefly for the workers to end.
  ~IconLoader();
  IconLoader(const IconLoader&) = delete;
  IconLoader& operator=(const IconLoader&) = delete;

  // The window the workers post their arrivals to.
  void SetTarget(HWND window) { target_ = window; }
  // The limits of each artwork request.
  void SetArtworkLimits(const HttpGetLimits& limits) { limits_ = limits; }

  // A new search: its `count` rows get empty job entries, the rows queued
  // for earlier searches are dropped and their downloads stopped, and
  // anything of theirs still delivered will be dropped.
  void ResetIconJobs(std::int32_t count);
  // Writes job entry row − 1 and queues the row's download, starting a
  // worker when none is free (nothing when the row has no entry or its job
  // text does not parse).
  void StartIconJob(std::int32_t row, std::string_view artworkAddress);
  // For a kMsgIconArrived message: takes the arrival it names out of the
  // mailbox. Returns it when it belongs to the current search and holds a
  // picture; otherwise it is freed here and nothing is returned.
  std::unique_ptr<IconArrival> Receive(WPARAM generation, LPARAM row);

  // Test seam: what the loader holds and has counted, read by the tests
  // and the soak benchmark; the program itself reads none of it.
  std::uint32_t Generation() const { return generation_; }
  // The icon job list: entry n − 1 is "<n>|<artwork address>".
  const std::vector<Text>& Jobs() const { return jobs_; }
  // Icon workers that have not yet ended.
  int RunningThreads() const { return queue_->Workers(); }
  // Arrivals received for the current search (with a picture or not), and
  // arrivals of earlier searches dropped since the loader was made.
  int CurrentArrivals() const { return currentArrivals_; }
  // Arrivals of the current search that brought a picture.
  int CurrentPictures() const { return currentPictures_; }
  int StaleArrivals() const { return staleArrivals_; }

 private:
  HWND target_ = nullptr;
  HttpGetLimits limits_;
  std::uint32_t generation_ = 0;
  std::vector<Text> jobs_;
  // Both shared with the workers, so they outlive the loader while they end.
  std::shared_ptr<IconMailbox> mailbox_;
  std::shared_ptr<IconWorkQueue> queue_;
  int currentArrivals_ = 0;
  int currentPictures_ = 0;
  int staleArrivals_ = 0;
};

// What an icon worker does for one row, on the calling thread: fetch the
// artwork of `address` (retrying bodies under kMinimumArtworkBytes, with
// random pauses of 1–1000 ms, at most kArtworkRetries times) and decode it
// when it is at most kMostArtworkSide pixels on each side. Once the event
// `stop` is signalled the download and its retries end and nothing is
// decoded. COM must be initialised on the calling thread.
DecodedPicture FetchArtwork(std::string_view address, const HttpGetLimits& limits, HANDLE stop);
