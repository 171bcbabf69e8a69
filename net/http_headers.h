#pragma once
// Reading values out of a raw HTTP response header block: the status line
// followed by "Name: value" lines separated by CR LF.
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
