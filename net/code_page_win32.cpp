/*
 * Implements the code-page seam with the Windows converters. Each call runs twice: once with no
 * buffer to measure the output, then again to fill a buffer of exactly that size.
 */
#include <windows.h>

#include "net/code_page.h"

WideText ToWide(std::string_view text, unsigned codePage) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  // A zero or negative length means the conversion failed, and empty text is returned in that
  // case.
  if (units <= 0) return {};
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), units);
  return FromWindowsWide(wide);
}

Text FromWide(std::u16string_view wide, unsigned codePage) {
  const size_t zero = wide.find(u'\0');
  if (zero != std::u16string_view::npos) wide = wide.substr(0, zero);
  if (wide.empty()) return {};
  // UTF-8 can encode surrogate pairs, so they are kept. Other code pages get ReplaceSurrogates
  // first, so each pair yields one default character.
  const std::wstring units =
      AsWindowsWide(codePage == kCodePageUtf8 ? WideText(wide) : ReplaceSurrogates(wide));
  const int length = static_cast<int>(units.size());
  const int bytes =
      WideCharToMultiByte(codePage, 0, units.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  Text text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, units.data(), length, text.data(), bytes, nullptr, nullptr);
  return text;
}
