#include "app/services/answer_value.h"

#include <limits>
#include <optional>

#include "net/code_page.h"
#include "net/number_text.h"
#include "net/text_encoding.h"

namespace {

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

// The code unit of the four hex digits at `at`; nothing when they are not
// four hex digits.
template <typename Char>
std::optional<char16_t> HexUnit(std::basic_string_view<Char> text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const int digit = HexValue(static_cast<char32_t>(text[i]));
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

// The bytes of the UTF-8 character at `at`: its lead byte and as many of
// the continuation bytes the lead asks for as follow it. A byte that leads
// nothing is a character of its own. The converter gives at least one code
// unit for each such run, and never reads one together with the byte after
// it, so text cut after one converts to the start of what the whole
// converts to.
std::size_t CharacterBytes(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t wanted = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
  std::size_t length = 1;
  while (length < wanted && at + length < text.size() &&
         (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
    ++length;
  return length;
}

// How many UTF-16 code units of a value are enough for `mostBytes` of GBK:
// every character takes one or two units and gives at least one byte, so
// twice the bytes and one character more.
std::size_t UnitsFor(std::size_t mostBytes) {
  return mostBytes < kAll / 2 - 1 ? 2 * mostBytes + 2 : kAll;
}

// The start of a stored text value that decodes to at least `units` code
// units (all of it when it decodes to fewer): whole characters and whole
// escapes, read as DecodeAnswerText reads them, so that it decodes to the
// start of what the whole value decodes to.
std::string_view StoredStart(std::string_view stored, std::size_t units) {
  std::size_t at = 0, counted = 0;
  while (at < stored.size() && counted < units) {
    if (stored[at] == '\\' && at + 1 < stored.size()) {
      const char letter = stored[at + 1];
      if (SimpleEscape(static_cast<unsigned char>(letter)) != 0) {
        at += 2;
        ++counted;
        continue;
      }
      if (letter == 'u') {
        if (const std::optional<char16_t> escaped = HexUnit(stored, at + 2)) {
          at += 6;
          counted += *escaped != 0 ? 1 : 0;  // \u0000 gives nothing
          continue;
        }
      }
    }
    // A character, or a backslash that starts no escape and stays.
    at += CharacterBytes(stored, at);
    ++counted;
  }
  return stored.substr(0, at);
}

// The start of UTF-8 text made of at least `characters` characters.
std::string_view Utf8Start(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t counted = 0; at < text.size() && counted < characters; ++counted)
    at += CharacterBytes(text, at);
  return text.substr(0, at);
}

Text CutBetweenCharacters(Text text, std::size_t mostBytes) {
  if (text.size() > mostBytes) text.resize(LeftWholeCharacters(text, mostBytes).size());
  return text;
}

}  // namespace

Text DecodeAnswerText(std::string_view storedUtf8, std::size_t mostBytes) {
  // Only the start that the kept text comes from is decoded: a value may
  // be megabytes long, and a row keeps a kilobyte of it.
  const std::string_view kept = StoredStart(storedUtf8, UnitsFor(mostBytes));
  // Escapes are ASCII, so they survive the conversion to UTF-16 unchanged,
  // and the UTF-16 form takes a decoded surrogate pair as it is.
  const WideText stored = ToWide(kept, kCodePageUtf8);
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
    } else if (letter == u'u' && HexUnit(std::u16string_view(stored), at + 2)) {
      const char16_t escaped = *HexUnit(std::u16string_view(stored), at + 2);
      if (escaped != 0) decoded.push_back(escaped);
      at += 5;
    } else {
      decoded.push_back(unit);  // not an escape: the backslash stays
    }
  }
  return CutBetweenCharacters(FromWide(decoded, kCodePageGbk), mostBytes);
}

Text UnquotedAnswerText(std::string_view storedUtf8, std::size_t mostBytes) {
  // Each character gives at least one byte: one more than the bytes kept
  // is enough.
  const std::size_t characters = mostBytes < kAll ? mostBytes + 1 : kAll;
  return CutBetweenCharacters(Utf8ToText(Utf8Start(storedUtf8, characters)), mostBytes);
}
