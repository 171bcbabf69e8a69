#pragma once
// Numbers written in text: the one reading of a leading integer and of a
// hexadecimal digit that every part of the program uses.
#include <cstdint>
#include <string_view>

// The integer that a text starts with after leading blanks, with an
// optional sign; 0 when it starts with no digit. Stops at the first
// non-digit and saturates instead of overflowing: "12.9MB" gives 12.
std::int64_t LeadingInteger(std::string_view text);

// The same held to the 32-bit range.
std::int32_t LeadingInteger32(std::string_view text);

// The value of a hexadecimal digit (0-9, a-f, A-F); −1 for anything else.
constexpr int HexValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
  return -1;
}
