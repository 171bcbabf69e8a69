/*
 * Tests the GBK text helpers: counting characters of one or two bytes, mapping between columns and
 * byte offsets, and widening to one UTF-16 unit per column. It also covers converting UTF-16 input
 * to GBK, taking one typed unit above ASCII, and finding word starts for word moves. Tables of
 * cases run under SCOPED_TRACE, so a failure names its case.
 */
#include "ui/controls/gbk_columns.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(GbkColumns, CharactersAreOneOrTwoBytes) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::size_t> offsets;  // of each column, then the end
  } cases[] = {
      {"empty", "", {0}},
      {"ascii", "ab", {0, 1, 2}},
      {"double-byte", "a中b", {0, 1, 3, 4}},
      {"0x80 and 0xFF stand alone", "\x80\xFF", {0, 1, 2}},
      {"0x81 and 0xFE lead", "\x81\x40\xFE\xFE", {0, 2, 4}},
      {"a lead byte at the end", "a\x81", {0, 1, 2}},
      {"three lead bytes", "\x81\x81\x81", {0, 2, 3}},
      {"a lead byte before a byte that is no trail byte",
       "\x81"
       "0\x81\x7F",
       {0, 1, 2, 3, 4}},
  };
  // The character count is the number of offsets less one; each column's offset must map back to
  // that column, and the last entry is the text's size.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CharacterCount(c.text), c.offsets.size() - 1);
    for (std::size_t column = 0; column < c.offsets.size(); ++column) {
      EXPECT_EQ(ColumnOffset(c.text, column), c.offsets[column]);
      EXPECT_EQ(ColumnOfOffset(c.text, c.offsets[column]), column);
    }
    // Columns and offsets past the end clamp: column 100 gives the byte size, and offset 100 gives
    // the character count.
    EXPECT_EQ(ColumnOffset(c.text, 100), c.text.size());
    EXPECT_EQ(ColumnOfOffset(c.text, 100), c.offsets.size() - 1);
  }
  // An offset inside a character counts as after it.
  EXPECT_EQ(ColumnOfOffset("a中b", 2), 2u);
}

TEST(GbkColumns, WideColumnsHaveOneUnitPerCharacter) {
  EXPECT_EQ(WideColumns("a中b"), u"a\u4E2Db");
  EXPECT_EQ(WideColumns("\x80"), u"\u20AC");
  EXPECT_EQ(WideColumns(""), u"");
  // Whatever bytes follow a lead byte, the wide form keeps one unit per column, so its size equals
  // CharacterCount.
  for (std::string text : {"\x81\x30z", "a\x81", "\x81\x7F\xFF", "\xFE\xFF\x81"}) {
    const WideText wide = WideColumns(text);
    EXPECT_EQ(wide.size(), CharacterCount(text)) << text;
  }
  EXPECT_EQ(WideColumns("\x81\x30z").back(), u'z');
}

// Units that GBK cannot hold, including a surrogate pair and lone surrogates, each become a single
// '?', and the input stops at a NUL.
TEST(GbkColumns, InputBecomesGbkWithOneReplacementPerCharacter) {
  EXPECT_EQ(TextFromInput(u"\u4E2D\u6587A"), "中文A");
  EXPECT_EQ(TextFromInput(u"\U0001F600x"), "?x");
  EXPECT_EQ(TextFromInput(u"a\xD800"), "a?");
  EXPECT_EQ(TextFromInput(u"\xDC00z"), "?z");
  EXPECT_EQ(TextFromInput(std::u16string(u"ab\0cd", 5)), "ab");
  EXPECT_EQ(TextFromInput(u""), "");
}

// Gives the two GBK bytes for one typed unit, or nothing when the unit is ASCII, is missing from
// GBK, or maps to a single byte.
TEST(GbkColumns, TypedCharactersAboveAsciiComeInOnlyWhenGbkHoldsThem) {
  const struct {
    const char* name;
    char16_t unit;
    std::optional<std::string> bytes;
  } cases[] = {
      {"e acute (Alt+0233)", u'\u00E9', std::string("\xA8\xA6")},
      {"u diaeresis", u'\u00FC', std::string("\xA8\xB9")},
      {"degree sign", u'\u00B0', std::string("\xA1\xE3")},
      {"a Chinese character", u'\u4E2D', std::string("中")},
      {"a diaeresis: not in GBK", u'\u00E4', std::nullopt},
      {"yen sign: only a full-width look-alike", u'\u00A5', std::nullopt},
      {"euro sign: a single byte above 0x7F", u'\u20AC', std::nullopt},
      {"a lone surrogate", u'\xD83D', std::nullopt},
      {"ASCII is typed as itself", u'a', std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DoubleByteCharacterOf(c.unit), c.bytes);
  }
}

// `previous` and `next` are the word starts found from `column`; both stop at the line's ends.
TEST(GbkColumns, WordMovesStopAtWordStarts) {
  const struct {
    const char* line;
    std::size_t column, previous, next;
  } cases[] = {
      {"", 0, 0, 0},
      {"abc def", 0, 0, 4},
      {"abc def", 2, 0, 4},
      {"abc def", 4, 0, 7},
      {"abc def", 7, 4, 7},
      {"abc   def", 5, 0, 6},  // inside the blanks
      {"  abc", 0, 0, 2},
      {"  abc", 2, 0, 5},
      {"a.b c", 0, 0, 4},  // punctuation belongs to its word
      {"\tx", 0, 0, 1},
      // Double-byte characters are whole columns and a word of their own.
      {"游戏app", 0, 0, 2},
      {"游戏app", 5, 2, 5},
      {"游戏app", 2, 0, 5},
      {"abc 中文 x", 8, 7, 8},
      {"abc 中文 x", 6, 4, 7},
      {"abc 中文 x", 5, 4, 7},
      {"abc", 99, 0, 3},  // a column past the end counts as the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.column));
    EXPECT_EQ(PreviousWordStart(c.line, c.column), c.previous);
    EXPECT_EQ(NextWordStart(c.line, c.column), c.next);
  }
}

}  // namespace
