/*
 * Checks how TransferLimit turns an optional deadline into the timeout for one operation. Without
 * a deadline, or with a distant one, the caller's cap comes back unchanged. A near deadline
 * shortens the timeout, and a passed deadline gives 1 ms. A shared TransferStop makes Reached true
 * before the deadline, after which Guarded returns false.
 */
#include "net/transfer_limit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using Clock = TransferLimit::Clock;
using std::chrono::hours;
using std::chrono::seconds;

TEST(TransferLimit, WithoutADeadlineEveryCallGetsTheCap) {
  const TransferLimit limit;
  EXPECT_FALSE(limit.HasDeadline());
  EXPECT_FALSE(limit.Reached());
  EXPECT_EQ(limit.OperationTimeoutMs(60000), 60000u);
  EXPECT_EQ(limit.OperationTimeoutMs(1), 1u);
}

TEST(TransferLimit, AFarDeadlineIsCappedAndANearOneShortensTheCall) {
  const TransferLimit far(Clock::now() + hours(1));
  EXPECT_TRUE(far.HasDeadline());
  EXPECT_EQ(far.OperationTimeoutMs(60000), 60000u);
  // Even a cap beyond what 32 bits of a signed timeout hold stays the cap.
  EXPECT_EQ(TransferLimit(Clock::now() + hours(24 * 60)).OperationTimeoutMs(0xFFFFFFFFu),
            0xFFFFFFFFu);

  const TransferLimit near(Clock::now() + seconds(30));
  const std::uint32_t timeout = near.OperationTimeoutMs(60000);
  // With 30 s left and a 60 000 ms cap, the result is the time remaining: at most 30 000 ms, and
  // above zero because the deadline has not yet passed.
  EXPECT_LE(timeout, 30000u);
  EXPECT_GT(timeout, 0u);
}

TEST(TransferLimit, APassedDeadlineStillGivesOneMillisecondNeverZero) {
  // Zero would mean "no timeout at all" to the platform.
  for (const Clock::time_point deadline :
       {Clock::now(), Clock::now() - seconds(5), Clock::now() - hours(24)}) {
    const TransferLimit limit(deadline);
    EXPECT_TRUE(limit.Reached());
    // Whether the deadline is now or a day ago, the timeout is 1 ms and not zero.
    EXPECT_EQ(limit.OperationTimeoutMs(60000), 1u);
  }
}

TEST(TransferLimit, AStopEndsItBeforeItsDeadline) {
  const auto stop = std::make_shared<TransferStop>();
  const TransferLimit limit(Clock::now() + hours(1), -1, stop);
  EXPECT_FALSE(limit.Reached());
  // The stop is shared through the pointer, so stopping it changes what the const limit reports.
  stop->Stop();
  EXPECT_TRUE(limit.Reached());
  EXPECT_FALSE(stop->Guarded([] {}));
}

}  // namespace
