#pragma once
// Characters of GBK text as the edit box counts them, and the UTF-16 forms
// its drawing, its clipboard and its input method need. Platform-free: the
// conversions go through the code-page seam.
//
// A character is what GbkCharacterLength takes: one byte, or two when a
// GBK lead byte is followed by a trail byte. Columns count these characters
// from 0.
#include <cstddef>
#include <optional>
#include <string_view>

#include "net/text_types.h"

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

// The GBK bytes of one typed UTF-16 unit above ASCII (Alt+0233, a European
// layout): only a two-byte character that converts back to the same unit,
// so nothing GBK lacks comes in as '?' or as a look-alike, and no single
// byte above 0x7F (which the columns would read as a broken character).
std::optional<Text> DoubleByteCharacterOf(char16_t unit);

// Where Ctrl+Left and Ctrl+Right stop on a line, in columns: at the start
// of a word, or at the line's end. A word is a run of characters that are
// not blanks (space, tab); a run of double-byte characters is a word of its
// own beside single-byte ones.
std::size_t PreviousWordStart(std::string_view line, std::size_t column);
std::size_t NextWordStart(std::string_view line, std::size_t column);
