#pragma once
// Why an exchange with a web service brought no answer, told apart as far
// as the user can act on it: the service cannot be reached, it did not
// answer in time, or it turns a busy client away for a while.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

enum class ExchangeFailureKind {
  kNone,         // an answer came (whether its body is usable is the reader's call)
  kUnreachable,  // the host's name could not be resolved, or no connection was made
  kTimedOut,     // the service did not answer, or not all of it, in time
  kThrottled,    // the service refused a client that asks too often (403, 429)
  kOther,        // anything else: another refused status, a broken exchange
};

struct ExchangeFailure {
  ExchangeFailureKind kind = ExchangeFailureKind::kNone;
  // kThrottled: the seconds the service asked to wait, when it named a
  // wait still ahead.
  std::optional<std::int64_t> retryAfterSeconds;
};

// What an answer with `status` and the raw header block `headers` says:
// kNone for 2xx, kThrottled for 403 and 429 (with their "Retry-After"
// read against `now`), kOther for any other status.
ExchangeFailure FailureOfAnswer(std::uint32_t status, std::string_view headers,
                                std::chrono::system_clock::time_point now);
