#include "app/services/answer_value.h"

#include <optional>

#include "net/code_page.h"
#include "net/number_text.h"

namespace {

// The code unit of the four hex digits at `at`; nothing when they are not
// four hex digits.
std::optional<char16_t> HexUnit(std::u16string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return static_cast<char16_t>(value);
}

char16_t SimpleEscape(char16_t letter) {
  switch (letter) {
    case u'"':
    case u'\\':
    case u'/':
      return letter;
    case u'b':
      return u'\b';
    case u'f':
      return u'\f';
    case u'n':
      return u'\n';
    case u'r':
      return u'\r';
    case u't':
      return u'\t';
    default:
      return 0;
  }
}

}  // namespace

Text DecodeAnswerText(std::string_view storedUtf8) {
  // Escapes are ASCII, so they survive the conversion to UTF-16 unchanged,
  // and the UTF-16 form takes a decoded surrogate pair as it is.
  const WideText stored = ToWide(storedUtf8, kCodePageUtf8);
  WideText decoded;
  decoded.reserve(stored.size());
  for (std::size_t at = 0; at < stored.size(); ++at) {
    const char16_t unit = stored[at];
    if (unit != u'\\' || at + 1 >= stored.size()) {
      decoded.push_back(unit);
      continue;
    }
    const char16_t letter = stored[at + 1];
    if (const char16_t simple = SimpleEscape(letter); simple != 0) {
      decoded.push_back(simple);
      ++at;
    } else if (letter == u'u' && HexUnit(stored, at + 2)) {
      const char16_t escaped = *HexUnit(stored, at + 2);
      if (escaped != 0) decoded.push_back(escaped);
      at += 5;
    } else {
      decoded.push_back(unit);  // not an escape: the backslash stays
    }
  }
  return FromWide(decoded, kCodePageGbk);
}
