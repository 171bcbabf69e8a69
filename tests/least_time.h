#pragma once
// For tests that an input cannot make work grow faster than its size: the
// least time of a few runs of a task, so that a hostile input can be
// compared with an ordinary one of the same size. Ratios between such
// times hold on a busy machine where absolute times do not.
#include <chrono>

template <typename Task>
std::chrono::duration<double> LeastTime(Task&& task, int runs = 3) {
  using Clock = std::chrono::steady_clock;
  std::chrono::duration<double> least = std::chrono::duration<double>::max();
  for (int run = 0; run < runs; ++run) {
    const Clock::time_point start = Clock::now();
    task();
    const std::chrono::duration<double> took = Clock::now() - start;
    if (took < least) least = took;
  }
  return least;
}
