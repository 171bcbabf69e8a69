/*
 * Implements the shared text helpers: GBK-aware character stepping, which ToLowerCase uses; the
 * count and element label texts written into nodes; and the two parsers that read element numbers
 * back from names.
 */
#include "json/json_text.h"

#include <charconv>

#include "net/text_encoding.h"

namespace json_text {

namespace {

bool IsGbkTrailByte(unsigned char byte) {
  // Trail bytes are 0x40–0x7E or 0x80–0xFE; 0x7F and 0xFF are excluded.
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::size_t CharacterLength(std::string_view text, std::size_t at) {
  // A lead byte that is the last byte, or that is followed by a non-trail byte, counts as one
  // byte, so a loop never steps past the end.
  const bool pair = IsGbkLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
                    IsGbkTrailByte(static_cast<unsigned char>(text[at + 1]));
  return pair ? 2 : 1;
}

Text ToLowerCase(std::string_view text) {
  Text lower(text);
  for (std::size_t at = 0; at < lower.size();) {
    const std::size_t length = CharacterLength(lower, at);
    // Only single-byte letters change, so a trail byte in the range 'A'..'Z' is left as it is.
    if (length == 1 && lower[at] >= 'A' && lower[at] <= 'Z') lower[at] += 'a' - 'A';
    at += length;
  }
  return lower;
}

Text CountText(bool isArray, std::int32_t count) {
  char text[20] = {isArray ? '[' : '{', ' '};
  // The last two bytes are held back for " }" or " ]"; an int32 needs at most 11 characters. For
  // example, count 3 with isArray false gives "{ 3 }".
  char* end = std::to_chars(text + 2, text + sizeof text - 2, count).ptr;
  *end++ = ' ';
  *end++ = isArray ? ']' : '}';
  return Text(text, end);
}

Text ElementLabel(std::int32_t number) {
  Text label;
  AssignElementLabel(label, number);
  return label;
}

void AssignElementLabel(Text& label, std::int32_t number) {
  char text[16] = {'['};
  char* end = std::to_chars(text + 1, text + sizeof text - 1, number).ptr;
  *end++ = ']';
  label.assign(text, end);
}

std::optional<std::int32_t> LabelNumber(std::string_view name) {
  if (name.size() < 3 || name.front() != '[' || name.back() != ']') return std::nullopt;
  const std::string_view digits = name.substr(1, name.size() - 2);
  // Nine digits always fit in int32, so the loop cannot overflow. A leading zero is refused, so
  // "[01]" is not element 1, while "[0]" passes.
  if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  std::int32_t number = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::optional<std::int32_t> ElementNumber(std::string_view name) {
  // Brackets are optional and leading zeros are accepted, so "[07]" and "7" both give 7; "[]"
  // leaves an empty name and fails.
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
    name = name.substr(1, name.size() - 2);
  }
  if (name.empty() || name.size() > 9) return std::nullopt;
  std::int32_t number = 0;
  for (const char c : name) {
    if (!IsDigit(c)) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace json_text
