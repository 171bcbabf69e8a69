/*
 * Converts between the program's GBK text and UTF-8 or UTF-16 by passing through UTF-16 with
 * ToWide and FromWide on named code pages, and measures or cuts GBK text by whole characters.
 */
#include "net/text_encoding.h"

#include "net/code_page.h"

Text WideBytesToText(std::span<const std::uint8_t> wideBytes) {
  WideText wide;
  wide.reserve(wideBytes.size() / 2);
  for (size_t i = 0; i + 1 < wideBytes.size(); i += 2) {
    // The low byte comes first: the bytes 0x41 0x00 give the unit 0x0041.
    wide.push_back(static_cast<char16_t>(wideBytes[i] | (wideBytes[i + 1] << 8)));
  }
  return FromWide(wide, kCodePageGbk);
}

Text TextToUtf8(std::string_view text) {
  return FromWide(ToWide(text, kCodePageGbk), kCodePageUtf8);
}

Text Utf8ToText(std::string_view utf8) {
  const size_t zero = utf8.find('\0');
  // Cutting at the first zero keeps a terminated buffer's padding out of the result;
  // Utf8BytesToText converts every byte instead.
  if (zero != std::string_view::npos) utf8 = utf8.substr(0, zero);
  return FromWide(ToWide(utf8, kCodePageUtf8), kCodePageGbk);
}

Text Utf8BytesToText(std::span<const std::uint8_t> utf8) {
  const std::string_view view(reinterpret_cast<const char*>(utf8.data()), utf8.size());
  return FromWide(ToWide(view, kCodePageUtf8), kCodePageGbk);
}

std::int32_t WideLength(std::string_view text) {
  // Reads the text in the machine's ANSI code page, not in GBK as the other functions here do.
  return static_cast<std::int32_t>(ToWide(text, kCodePageAnsi).size());
}

std::string_view LeftWholeCharacters(std::string_view text, size_t maxBytes) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t next = end + GbkCharacterLength(text, end);
    // A character that would cross maxBytes is left out whole: with a one-byte then a two-byte
    // character and maxBytes 2, the result is the first byte only.
    if (next > maxBytes) break;
    end = next;
  }
  return text.substr(0, end);
}
