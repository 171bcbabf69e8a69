/*
 * Keeps the queued downloads of the current generation under one mutex, counts the running and the
 * idle workers, and holds the stop event that the current generation's work shares.
 * BeginGeneration and Close signal that event, and BeginGeneration also replaces it. Push counts a
 * worker to be started when no idle one can take the work. Next hands out the work, or lets a
 * worker end, which wakes WaitForWorkers.
 */
#include "app/icons/icon_work_queue.h"

#include <utility>

namespace {

// A manual-reset event, not yet signalled.
std::shared_ptr<const KernelHandle> NewStopEvent() {
  // Manual reset keeps the event signalled for every download that waits on it, not only the first
  // to wake.
  return std::make_shared<const KernelHandle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

void Signal(const std::shared_ptr<const KernelHandle>& stop) {
  if (stop && *stop) SetEvent(stop->get());
}

}  // namespace

IconWorkQueue::IconWorkQueue(int mostWorkers) : mostWorkers_(mostWorkers), stop_(NewStopEvent()) {}

void IconWorkQueue::BeginGeneration(std::uint32_t generation) {
  const std::lock_guard hold(lock_);
  generation_ = generation;
  queued_.clear();
  Signal(stop_);
  // The old event stays signalled for the work that holds it; work pushed from now on gets the
  // fresh one.
  stop_ = NewStopEvent();
}

bool IconWorkQueue::Push(IconWork work) {
  const std::lock_guard hold(lock_);
  if (closed_ || work.generation != generation_) return false;
  work.stop = stop_;
  queued_.push_back(std::move(work));
  changed_.notify_one();
  // Idle workers take the queued work first.
  if (static_cast<std::size_t>(idleWorkers_) >= queued_.size() || workers_ >= mostWorkers_) {
    return false;
  }
  ++workers_;
  return true;
}

void IconWorkQueue::WorkerNotStarted() {
  const std::lock_guard hold(lock_);
  --workers_;
  changed_.notify_all();
}

std::optional<IconWork> IconWorkQueue::Next(std::chrono::milliseconds idle) {
  std::unique_lock hold(lock_);
  ++idleWorkers_;
  const bool woken = changed_.wait_for(hold, idle, [this] { return closed_ || !queued_.empty(); });
  --idleWorkers_;
  // A wait that timed out with nothing queued, or a closed queue, ends the worker and uncounts it
  // here, so WaitForWorkers can see zero.
  if (!woken || closed_) {
    --workers_;
    changed_.notify_all();
    return std::nullopt;
  }
  IconWork work = std::move(queued_.front());
  queued_.pop_front();
  return work;
}

bool IconWorkQueue::IsCurrent(std::uint32_t generation) const {
  const std::lock_guard hold(lock_);
  return !closed_ && generation == generation_;
}

void IconWorkQueue::Close() {
  const std::lock_guard hold(lock_);
  closed_ = true;
  queued_.clear();
  Signal(stop_);
  changed_.notify_all();
}

bool IconWorkQueue::WaitForWorkers(std::chrono::milliseconds limit) {
  std::unique_lock hold(lock_);
  return changed_.wait_for(hold, limit, [this] { return workers_ == 0; });
}

int IconWorkQueue::Workers() const {
  const std::lock_guard hold(lock_);
  return workers_;
}
