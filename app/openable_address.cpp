/*
 * Checks that an address starts with a web prefix in any letter case and holds no control byte,
 * using a case-insensitive prefix test of its own.
 */
#include "app/openable_address.h"

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsOpenableAddress(std::string_view address) {
  if (!StartsWithIgnoringCase(address, "http://") && !StartsWithIgnoringCase(address, "https://")) {
    return false;
  }
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

Text CommandLineSafeAddress(std::string_view address) {
  Text safe;
  safe.reserve(address.size());
  for (const char c : address) {
    if (c == ' ') {
      safe += "%20";
    } else if (c == '"') {
      safe += "%22";
    } else {
      safe += c;
    }
  }
  return safe;
}
