#include "net/exchange_failure.h"

#include "net/http_headers.h"

ExchangeFailure FailureOfAnswer(std::uint32_t status, std::string_view headers,
                                std::chrono::system_clock::time_point now) {
  if (status >= 200 && status <= 299) return {};
  // A busy service turns a client that asks too often away with either.
  if (status == 403 || status == 429) {
    const std::optional<Text> wait = HeaderValue(headers, "Retry-After");
    return {ExchangeFailureKind::kThrottled, wait ? RetryAfterSeconds(*wait, now) : std::nullopt};
  }
  return {ExchangeFailureKind::kOther, std::nullopt};
}
