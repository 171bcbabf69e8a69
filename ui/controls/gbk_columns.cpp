#include "ui/controls/gbk_columns.h"

#include "net/code_page.h"
#include "net/text_encoding.h"

std::size_t CharacterSize(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  return IsGbkLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += CharacterSize(text, at)) ++count;
  return count;
}

std::size_t ColumnOffset(std::string_view text, std::size_t column) {
  std::size_t at = 0;
  for (; column > 0 && at < text.size(); --column) at += CharacterSize(text, at);
  return at;
}

std::size_t ColumnOfOffset(std::string_view text, std::size_t offset) {
  std::size_t column = 0;
  for (std::size_t at = 0; at < offset && at < text.size(); at += CharacterSize(text, at)) ++column;
  return column;
}

namespace {

// Whether every character is ASCII or a lead byte with a proper GBK trail
// byte (0x40–0xFE but 0x7F), so the converter gives one unit for each.
bool IsWellFormedGbk(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      ++at;
      continue;
    }
    if (!IsGbkLeadByte(byte) || at + 1 >= text.size()) return false;
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    at += 2;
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
    const std::size_t size = CharacterSize(text, at);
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
