#pragma once
#include <cstdint>
#include <string_view>

// The integer that a text starts with after leading blanks, with an
// optional sign; 0 when it starts with no digit. Stops at the first
// non-digit and saturates instead of overflowing: "12.9MB" gives 12.
std::int64_t LeadingInteger(std::string_view text);
