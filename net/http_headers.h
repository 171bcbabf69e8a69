#pragma once
// Reading values out of a raw HTTP response header block: the status line
// followed by "Name: value" lines separated by CR LF.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "net/number_text.h"
#include "net/text_types.h"

// The value of the first header line called `name` (compared without regard
// to ASCII case, at the start of a line), with blanks trimmed at both ends;
// nothing when no line has that name. "Location" never matches a
// "Content-Location" line.
std::optional<Text> HeaderValue(std::string_view headers, std::string_view name);

// A "Content-Range" value such as "bytes 300-999/1000". An unknown total
// ("bytes 0-9/*") is −1; an unsatisfied range ("bytes */1000") has no
// first or last byte (both −1).
struct ContentRange {
  std::int64_t first = -1;
  std::int64_t last = -1;
  std::int64_t total = -1;
};
std::optional<ContentRange> ParseContentRange(std::string_view value);

// The longest wait a "Retry-After" value may name: a longer one (a year, a
// date centuries ahead, a wrong clock) tells the user nothing useful.
inline constexpr std::int64_t kMostRetryAfterSeconds = 24 * 60 * 60;

// The wait a "Retry-After" value asks for, in whole seconds from `now`
// (a date is rounded up): a number of seconds, or a date in the form HTTP
// senders write ("Sun, 06 Nov 1994 08:49:37 GMT"). Nothing for a wait
// that is not ahead or longer than kMostRetryAfterSeconds, or a value of
// another form.
std::optional<std::int64_t> RetryAfterSeconds(std::string_view value,
                                              std::chrono::system_clock::time_point now);
