/*
 * Walks GBK byte strings one character at a time with GbkCharacterLength. It maps columns to byte
 * offsets and back, builds UTF-16 with one unit per column, converts typed input to GBK, and finds
 * word stops. Every walk advances by the character length, so a column is a character index. The
 * word stops work on a per-character class list indexed the same way.
 */
#include "ui/controls/gbk_columns.h"

#include <algorithm>
#include <vector>

#include "net/code_page.h"
#include "net/text_encoding.h"

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  // For "ab" followed by one two-byte character (4 bytes), the count is 3.
  for (std::size_t at = 0; at < text.size(); at += GbkCharacterLength(text, at)) ++count;
  return count;
}

std::size_t ColumnOffset(std::string_view text, std::size_t column) {
  std::size_t at = 0;
  // In the same 4-byte text, column 2 gives offset 2, column 3 gives 4, and column 9 stops at 4.
  for (; column > 0 && at < text.size(); --column) at += GbkCharacterLength(text, at);
  return at;
}

std::size_t ColumnOfOffset(std::string_view text, std::size_t offset) {
  std::size_t column = 0;
  // The loop steps over a character whole, so offset 3 (inside the two-byte character) gives
  // column 3.
  for (std::size_t at = 0; at < offset && at < text.size(); at += GbkCharacterLength(text, at))
    ++column;
  return column;
}

namespace {

// Whether every character is ASCII or a two-byte character, so the
// converter gives one unit for each.
bool IsWellFormedGbk(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = GbkCharacterLength(text, at);
    // A one-byte character at or above 0x80 is neither ASCII nor a full two-byte character, so the
    // whole-text conversion is not tried.
    if (length == 1 && static_cast<unsigned char>(text[at]) >= 0x80) return false;
    at += length;
  }
  return true;
}

}  // namespace

WideText WideColumns(std::string_view text) {
  // Fast path: one conversion of the whole text, kept only when its unit count equals the
  // character count. Otherwise each character is converted on its own.
  if (IsWellFormedGbk(text)) {
    WideText whole = ToWide(text, kCodePageGbk);
    if (whole.size() == CharacterCount(text)) return whole;
  }
  WideText wide;
  wide.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = GbkCharacterLength(text, at);
    const WideText one = ToWide(text.substr(at, size), kCodePageGbk);
    // A character that converts to anything but exactly one unit becomes '?', which keeps one unit
    // per column.
    wide.push_back(one.size() == 1 ? one[0] : u'?');
    at += size;
  }
  return wide;
}

Text TextFromInput(std::u16string_view wide) {
  // The converter stops at the first zero unit and makes one '?' of a
  // surrogate pair or a lone surrogate.
  return FromWide(wide, kCodePageGbk);
}

std::optional<Text> DoubleByteCharacterOf(char16_t unit) {
  // Units below 0x80 give nothing here.
  if (unit < 0x80) return std::nullopt;
  const char16_t wide[] = {unit, 0};
  const Text bytes = FromWide(std::u16string_view(wide, 1), kCodePageGbk);
  // A single '?' or any one-byte result fails this check. The next line then requires that the
  // bytes convert back to the very same unit.
  if (bytes.size() != 2 || GbkCharacterLength(bytes, 0) != 2) return std::nullopt;
  if (ToWide(bytes, kCodePageGbk) != std::u16string_view(wide, 1)) return std::nullopt;
  return bytes;
}

namespace {

enum class WordClass { kBlank, kSingleByte, kDoubleByte };

// The class of every character of a line, one per column.
std::vector<WordClass> WordClasses(std::string_view line) {
  std::vector<WordClass> classes;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = GbkCharacterLength(line, at);
    // One class is pushed per character, so classes.size() equals CharacterCount(line).
    if (length == 2)
      classes.push_back(WordClass::kDoubleByte);
    else if (line[at] == ' ' || line[at] == '\t')
      classes.push_back(WordClass::kBlank);
    else
      classes.push_back(WordClass::kSingleByte);
    at += length;
  }
  return classes;
}

}  // namespace

std::size_t PreviousWordStart(std::string_view line, std::size_t column) {
  const std::vector<WordClass> classes = WordClasses(line);
  // A column past the line's end is clamped to the character count.
  std::size_t at = std::min(column, classes.size());
  while (at > 0 && classes[at - 1] == WordClass::kBlank) --at;
  if (at == 0) return 0;
  const WordClass word = classes[at - 1];
  while (at > 0 && classes[at - 1] == word) --at;
  return at;
}

std::size_t NextWordStart(std::string_view line, std::size_t column) {
  const std::vector<WordClass> classes = WordClasses(line);
  const std::size_t count = classes.size();
  std::size_t at = std::min(column, count);
  // At or past the end there is nothing to skip.
  if (at == count) return count;
  const WordClass word = classes[at];
  // A start inside a word first leaves that run, then any blanks are skipped. In "ab  cd", column
  // 0 gives 4, and column 2 (a blank) also gives 4.
  if (word != WordClass::kBlank)
    while (at < count && classes[at] == word) ++at;
  while (at < count && classes[at] == WordClass::kBlank) ++at;
  return at;
}
