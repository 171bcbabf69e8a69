#include "ui/controls/gbk_columns.h"

#include "net/code_page.h"
#include "net/text_encoding.h"

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += GbkCharacterLength(text, at)) ++count;
  return count;
}

std::size_t ColumnOffset(std::string_view text, std::size_t column) {
  std::size_t at = 0;
  for (; column > 0 && at < text.size(); --column) at += GbkCharacterLength(text, at);
  return at;
}

std::size_t ColumnOfOffset(std::string_view text, std::size_t offset) {
  std::size_t column = 0;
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
    if (length == 1 && static_cast<unsigned char>(text[at]) >= 0x80) return false;
    at += length;
  }
  return true;
}

}  // namespace

WideText WideColumns(std::string_view text) {
  if (IsWellFormedGbk(text)) {
    WideText whole = ToWide(text, kCodePageGbk);
    if (whole.size() == CharacterCount(text)) return whole;
  }
  WideText wide;
  wide.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = GbkCharacterLength(text, at);
    const WideText one = ToWide(text.substr(at, size), kCodePageGbk);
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
