/*
 * Checks how WaitText words a wait: seconds below a minute, and whole minutes rounded up from 60
 * seconds through the largest 64-bit count.
 */
#include "app/services/failure_status.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(WaitText, SecondsUnderAMinuteWholeMinutesRoundedUpAfter) {
  // INT64_MAX is 60 × 153722867280912930 + 7, so rounding up gives 153722867280912931 minutes.
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {1, "1秒"},       {59, "59秒"},       {60, "1分钟"},           {61, "2分钟"},
      {600, "10分钟"},  {86400, "1440分钟"}, {INT64_MAX, "153722867280912931分钟"},
  };
  for (const auto& c : cases) EXPECT_EQ(WaitText(c.seconds), c.text) << c.seconds;
}

}  // namespace
