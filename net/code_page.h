#pragma once
// The one seam between portable code and the platform's code-page converter.
// The Windows build uses MultiByteToWideChar/WideCharToMultiByte; the native
// build (tests, fuzzing, benchmarks) uses iconv with the same tables.
#include <string_view>

#include "net/text_types.h"

inline constexpr unsigned kCodePageAnsi = 0;  // the machine's ANSI code page
inline constexpr unsigned kCodePageGbk = 936;
inline constexpr unsigned kCodePageUtf8 = 65001;

// Converts multi-byte text in `codePage` to UTF-16. Invalid sequences become
// whatever the converter substitutes by default; nothing fails.
WideText ToWide(std::string_view text, unsigned codePage = kCodePageGbk);

// Converts UTF-16 to multi-byte text in `codePage`, stopping at the first
// zero unit. Characters the code page lacks become its default character,
// one per character: in any code page but UTF-8 a character outside the
// Basic Multilingual Plane (a surrogate pair) is one "?", not two.
Text FromWide(std::u16string_view wide, unsigned codePage = kCodePageGbk);

// The text with each surrogate pair, and each unpaired surrogate, replaced
// by one "?" (the converters would give one per code unit).
WideText ReplaceSurrogates(std::u16string_view wide);

#ifdef _WIN32
#include <string>
// On Windows wchar_t is a UTF-16 unit; these only change the element type.
inline std::wstring AsWindowsWide(std::u16string_view wide) {
  return std::wstring(wide.begin(), wide.end());
}
inline WideText FromWindowsWide(std::wstring_view wide) {
  return WideText(wide.begin(), wide.end());
}
// Text straight to the form every W-suffixed Windows call takes.
inline std::wstring ToWindowsWide(std::string_view text, unsigned codePage = kCodePageGbk) {
  return AsWindowsWide(ToWide(text, codePage));
}
inline Text FromWindowsWide(std::wstring_view wide, unsigned codePage) {
  return FromWide(FromWindowsWide(wide), codePage);
}
#endif
