/*
 * Maps an exchange failure to the status-line text: its kind picks one of the service's texts, and
 * a throttle with a known wait names that wait.
 */
#include "app/services/failure_status.h"

#include <string>

Text WaitText(std::int64_t seconds) {
  if (seconds < 60) return std::to_string(seconds) + "秒";
  // Rounds up: 90 seconds gives 1 + 1, "2分钟"; 120 seconds gives exactly "2分钟".
  return std::to_string(seconds / 60 + (seconds % 60 != 0 ? 1 : 0)) + "分钟";
}

Text FailureStatus(const FailureStatusTexts& texts, const ExchangeFailure& failure) {
  switch (failure.kind) {
    case ExchangeFailureKind::kUnreachable:
      return Text(texts.unreachable);
    case ExchangeFailureKind::kTimedOut:
      return Text(texts.timedOut);
    case ExchangeFailureKind::kThrottled:
      if (!failure.retryAfterSeconds) return Text(texts.busy);
      return Text(texts.busyWaitStart) + WaitText(*failure.retryAfterSeconds) + Text(kBusyWaitEnd);
    case ExchangeFailureKind::kNone:
    case ExchangeFailureKind::kOther:
      break;
  }
  return Text(texts.general);
}
