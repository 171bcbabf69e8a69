/*
 * Percent-encodes text by converting it to UTF-8 first, then copying each byte that passes and
 * writing every other byte as % and two hex digits.
 */
#include "net/url_encoding.h"

#include "net/text_encoding.h"

namespace {

bool PassesUnencoded(unsigned char byte) {
  return (byte >= 0x27 && byte <= 0x2A) || byte == '-' || byte == '.' ||
         (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || byte == '_' ||
         (byte >= 'a' && byte <= 'z');
}

}  // namespace

Text UrlEncode(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  const Text utf8 = TextToUtf8(text);
  Text encoded;
  // Each byte grows to at most three characters, so this reserve covers the worst case.
  encoded.reserve(utf8.size() * 3);
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (PassesUnencoded(byte)) {
      encoded.push_back(c);
    } else {
      encoded.push_back('%');
      // High nibble first, then low: byte 0xE4 becomes "%E4".
      encoded.push_back(kHexDigits[byte >> 4]);
      encoded.push_back(kHexDigits[byte & 0x0F]);
    }
  }
  return encoded;
}
