#pragma once
// What the status line says when a service brought no answer: the
// service's general error, or what failed when that is told apart.
#include <cstdint>
#include <string_view>

#include "net/exchange_failure.h"
#include "net/text_types.h"

// One service's failure texts.
struct FailureStatusTexts {
  // Every failure not told apart below.
  std::string_view general;
  std::string_view unreachable;
  std::string_view timedOut;
  // Turned away without a wait named; with one, busyWaitStart + the wait +
  // kBusyWaitEnd.
  std::string_view busy;
  std::string_view busyWaitStart;
};
inline constexpr std::string_view kBusyWaitEnd = "后再试！";

// A wait as the status line says it: "30秒" under a minute, whole minutes
// rounded up from there ("10分钟").
Text WaitText(std::int64_t seconds);

Text FailureStatus(const FailureStatusTexts& texts, const ExchangeFailure& failure);
