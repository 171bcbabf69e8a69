/*
 * Reads the integer at the start of a text, saturating rather than overflowing; the 32-bit form
 * clamps that result, so "5000000000" gives the int32 maximum.
 */
#include "net/number_text.h"

#include <algorithm>
#include <limits>

#include "net/text_search.h"

std::int64_t LeadingInteger(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    const int digit = c - '0';
    // The test runs before the multiplication, so a 25-digit run stays at the int64 maximum, and
    // with a minus sign it gives that maximum negated, not the minimum.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

std::int32_t LeadingInteger32(std::string_view text) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(LeadingInteger(text), kMin, kMax));
}
