#pragma once
// Characters of GBK text as the edit box counts them, and the UTF-16 forms
// its drawing, its clipboard and its input method need. Platform-free: the
// conversions go through the code-page seam.
//
// A character is one byte, or two when the first is a GBK lead byte
// (0x81–0xFE) and another byte follows it; 0x80 and 0xFF stand alone, and a
// lead byte at the very end counts as one character. Columns count these
// characters from 0.
#include <cstddef>
#include <string_view>

#include "net/text_types.h"

// Bytes taken by the character that starts at `at` (1 or 2; 0 at the end).
std::size_t CharacterSize(std::string_view text, std::size_t at);
std::size_t CharacterCount(std::string_view text);
// Byte offset of `column`; a column beyond the last gives the text's size.
std::size_t ColumnOffset(std::string_view text, std::size_t column);
// Column of a byte offset; an offset inside a character counts as after it.
std::size_t ColumnOfOffset(std::string_view text, std::size_t offset);

// UTF-16 text with exactly one unit per character of `text`, so a column is
// also an index into it. A byte sequence that is no GBK character becomes
// one U+003F.
WideText WideColumns(std::string_view text);

// Typed or pasted UTF-16 text in GBK, up to its first zero unit. A
// character that GBK cannot hold becomes one '?' (a surrogate pair too, not
// two).
Text TextFromInput(std::u16string_view wide);
