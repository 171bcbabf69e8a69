/*
 * Turns each UTF-16 surrogate, paired or not, into one "?", so a narrow code page gets one default
 * character per character.
 */
#include "net/code_page.h"

WideText ReplaceSurrogates(std::u16string_view wide) {
  auto isHigh = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  WideText replaced;
  replaced.reserve(wide.size());
  for (std::size_t at = 0; at < wide.size(); ++at) {
    const char16_t unit = wide[at];
    if (!isHigh(unit) && !isLow(unit)) {
      replaced.push_back(unit);
      continue;
    }
    // A high surrogate followed by a low one is consumed as one pair; a lone high or low surrogate
    // becomes its own "?".
    if (isHigh(unit) && at + 1 < wide.size() && isLow(wide[at + 1])) ++at;  // the pair is one
    replaced.push_back(u'?');
  }
  return replaced;
}
