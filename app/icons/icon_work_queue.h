#pragma once
// The downloads the icon workers have still to do, and what stops the ones
// in progress. Only the search on show has work queued: a new search drops
// the queued work of the one before and signals its stop event, which ends
// its downloads in progress and their retries. The loader and every worker
// share the queue, so it outlives the loader while a worker ends.
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "net/http_get.h"
#include "net/text_types.h"
#include "net/windows_handles.h"

// One row's download.
struct IconWork {
  HWND target = nullptr;  // the window told of the arrival
  std::uint32_t generation = 0;
  std::int32_t row = 0;  // from 1
  Text address;
  HttpGetLimits limits;
  // An event signalled once the work's search is left or the loader goes.
  std::shared_ptr<const KernelHandle> stop;
};

class IconWorkQueue {
 public:
  explicit IconWorkQueue(int mostWorkers);
  IconWorkQueue(const IconWorkQueue&) = delete;
  IconWorkQueue& operator=(const IconWorkQueue&) = delete;

  // A new search: the work queued before is dropped and the downloads in
  // progress are stopped.
  void BeginGeneration(std::uint32_t generation);
  // Queues work of the current generation (other work is dropped). True
  // when a worker must be started for it: it is counted already, and
  // WorkerNotStarted takes it back when the start fails.
  bool Push(IconWork work);
  void WorkerNotStarted();
  // For a worker: the next work, waiting at most `idle` for some. Nothing
  // when the worker is to end; it is no longer counted then.
  std::optional<IconWork> Next(std::chrono::milliseconds idle);
  // Whether what work of `generation` brings is still wanted.
  bool IsCurrent(std::uint32_t generation) const;
  // The loader goes: the queue is dropped, every download stops and the
  // workers end.
  void Close();
  // True once no worker is counted, false when `limit` passed first.
  bool WaitForWorkers(std::chrono::milliseconds limit);
  int Workers() const;

 private:
  const int mostWorkers_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::uint32_t generation_ = 0;
  bool closed_ = false;
  std::shared_ptr<const KernelHandle> stop_;
  std::deque<IconWork> queued_;
  int workers_ = 0;
  int idleWorkers_ = 0;
};
