#pragma once
// What an unattended transfer may take: a deadline, a most number of bytes,
// and a way for the thread that started it on another thread to stop it.
// Blocking network calls are given timeouts that end by the deadline, and
// the transfer checks the limit between them, so it ends on its own and
// never has to be killed.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

// The most bytes an answer of the program's web services may have. A real
// 200-app search answer is 1 to 2 MB; larger answers are refused rather
// than stored, read and parsed.
inline constexpr std::int64_t kMostAnswerBytes = 16 * 1024 * 1024;

// Shared between a transfer running on a worker thread and the thread that
// waits for it. The worker makes each step that touches what the waiting
// thread handed it (a write to its file, a call of its progress callback)
// through Guarded; once Stop has returned, no such step runs any more, so
// the waiting thread may give up and let everything it owns go.
class TransferStop {
 public:
  // Waits for a guarded step in progress to finish. A guarded step must
  // therefore never wait for the thread that stops it.
  void Stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  bool Stopped() const { return stopped_; }

  // Runs `step` unless the transfer has been stopped; false when it did not.
  template <typename Step>
  bool Guarded(Step&& step) {
    const std::lock_guard lock(mutex_);
    if (stopped_) return false;
    stepsRun_ = true;
    step();
    return true;
  }
  // Runs `look`, a step that only reads what the waiting thread handed
  // over, unless the transfer has been stopped; it counts as no step run.
  template <typename Look>
  bool GuardedLook(Look&& look) {
    const std::lock_guard lock(mutex_);
    if (stopped_) return false;
    look();
    return true;
  }
  // Whether any guarded step has run.
  bool AnyStepRun() const { return stepsRun_; }

 private:
  std::mutex mutex_;
  std::atomic<bool> stopped_{false};
  std::atomic<bool> stepsRun_{false};
};

class TransferLimit {
 public:
  using Clock = std::chrono::steady_clock;

  // No deadline, no size limit, cannot be stopped.
  TransferLimit() = default;
  // `maxBytes` below 0: no size limit.
  explicit TransferLimit(Clock::time_point deadline, std::int64_t maxBytes = -1,
                         std::shared_ptr<TransferStop> stop = {})
      : deadline_(deadline), maxBytes_(maxBytes), stop_(std::move(stop)) {}

  // From now on, for `span`.
  static TransferLimit For(Clock::duration span, std::int64_t maxBytes = -1,
                           std::shared_ptr<TransferStop> stop = {}) {
    return TransferLimit(Clock::now() + span, maxBytes, std::move(stop));
  }

  bool HasDeadline() const { return deadline_ != Clock::time_point::max(); }
  bool Stopped() const { return stop_ && stop_->Stopped(); }
  bool Reached() const { return Stopped() || Clock::now() >= deadline_; }

  // Whether a body of `bytes` bytes is within the size limit.
  bool Allows(std::int64_t bytes) const { return maxBytes_ < 0 || bytes <= maxBytes_; }

  // Milliseconds each wait of a blocking call may take: `capMs`, or less
  // when the deadline is nearer. A call that waits `waits` times one after
  // another (to resolve, connect and send, say) gives each its share of
  // the time left, so that together they end by the deadline. At least 1,
  // since 0 means "no timeout" to the platform.
  std::uint32_t OperationTimeoutMs(std::uint32_t capMs, int waits = 1) const {
    if (!HasDeadline()) return capMs;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count() /
        std::max(waits, 1);
    if (left < 1) return 1;
    return left < capMs ? static_cast<std::uint32_t>(left) : capMs;
  }

  // Runs a step that touches what the starter of the transfer handed it,
  // unless the transfer has been stopped (see TransferStop).
  template <typename Step>
  bool Guarded(Step&& step) const {
    if (!stop_) {
      step();
      return true;
    }
    return stop_->Guarded(std::forward<Step>(step));
  }
  template <typename Look>
  bool GuardedLook(Look&& look) const {
    if (!stop_) {
      look();
      return true;
    }
    return stop_->GuardedLook(std::forward<Look>(look));
  }

 private:
  Clock::time_point deadline_ = Clock::time_point::max();
  std::int64_t maxBytes_ = -1;
  std::shared_ptr<TransferStop> stop_;
};
