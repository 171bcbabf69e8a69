#pragma once
// How long an unattended transfer may run, and a way for another thread to
// stop it early. Blocking network calls are given timeouts that end by the
// deadline, and the transfer checks the limit between them, so it ends on
// its own and never has to be killed.
#include <chrono>
#include <cstdint>
#include <stop_token>

// The most bytes an answer of the program's web services may have. A real
// 200-app search answer is 1 to 2 MB; larger answers are refused rather
// than stored, read and parsed.
inline constexpr std::int64_t kMostAnswerBytes = 16 * 1024 * 1024;

class TransferLimit {
 public:
  using Clock = std::chrono::steady_clock;

  // No deadline, cannot be stopped.
  TransferLimit() = default;
  explicit TransferLimit(Clock::time_point deadline, std::stop_token stop = {})
      : deadline_(deadline), stop_(std::move(stop)) {}

  bool HasDeadline() const { return deadline_ != Clock::time_point::max(); }
  bool Reached() const { return stop_.stop_requested() || Clock::now() >= deadline_; }

  // Milliseconds one blocking call may take: `capMs`, or less when the
  // deadline is nearer; at least 1, since 0 means "no timeout" to the
  // platform.
  std::uint32_t OperationTimeoutMs(std::uint32_t capMs) const {
    if (!HasDeadline()) return capMs;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (left < 1) return 1;
    return left < capMs ? static_cast<std::uint32_t>(left) : capMs;
  }

 private:
  Clock::time_point deadline_ = Clock::time_point::max();
  std::stop_token stop_;
};
