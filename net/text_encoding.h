#pragma once
// Conversions between the program's GBK text, UTF-8 and UTF-16.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/text_types.h"

// UTF-16 code units given as little-endian byte pairs; an odd last byte is
// ignored and the array need not be terminated.
Text WideBytesToText(std::span<const std::uint8_t> wideBytes);

Text TextToUtf8(std::string_view text);

// UTF-8 text up to its first zero byte, converted to GBK.
Text Utf8ToText(std::string_view utf8);

// A counted UTF-8 byte array, converted to GBK.
Text Utf8BytesToText(std::span<const std::uint8_t> utf8);

// Number of UTF-16 units of the text read in the machine's ANSI code page.
std::int32_t WideLength(std::string_view text);

// Lead byte of a two-byte GBK character.
inline bool IsGbkLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte != 0xFF;
}

// Second byte of a two-byte GBK character.
inline bool IsGbkTrailByte(unsigned char byte) {
  return byte >= 0x40 && byte != 0x7F && byte != 0xFF;
}

// Bytes of the character that starts at `at`: 2 for a lead byte followed by
// a trail byte, otherwise 1; 0 at or past the end. This is the program's one
// rule for where GBK characters begin. A lead byte followed by anything but
// a trail byte (a control character, a digit, a quote, the end) is a
// character of its own, so it never hides the byte after it: a line break
// stays a line break and a quote a quote, whatever stray byte precedes it.
inline std::size_t GbkCharacterLength(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  return IsGbkLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
                 IsGbkTrailByte(static_cast<unsigned char>(text[at + 1]))
             ? 2
             : 1;
}

// The longest prefix of at most `maxBytes` bytes that ends on a character
// boundary, so a two-byte character is never split.
std::string_view LeftWholeCharacters(std::string_view text, size_t maxBytes);
