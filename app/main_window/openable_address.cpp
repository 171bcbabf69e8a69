/*
 * Checks an address before it is opened and rewrites it for the command line. The address must
 * start with a web prefix in any letter case and hold no control byte, and each space or double
 * quote becomes %20 or %22.
 */
#include "app/main_window/openable_address.h"

#include "net/text_search.h"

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
