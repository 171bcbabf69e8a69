#include "ui/controls/gbk_columns.h"

#include <gtest/gtest.h>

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CharacterCount(c.text), c.offsets.size() - 1);
    for (std::size_t column = 0; column < c.offsets.size(); ++column) {
      EXPECT_EQ(ColumnOffset(c.text, column), c.offsets[column]);
      EXPECT_EQ(ColumnOfOffset(c.text, c.offsets[column]), column);
    }
    EXPECT_EQ(ColumnOffset(c.text, 100), c.text.size());
    EXPECT_EQ(ColumnOfOffset(c.text, 100), c.offsets.size() - 1);
  }
  // An offset inside a character counts as after it.
  EXPECT_EQ(ColumnOfOffset("a中b", 2), 2u);
  EXPECT_EQ(CharacterSize("a", 1), 0u);
}

TEST(GbkColumns, WideColumnsHaveOneUnitPerCharacter) {
  EXPECT_EQ(WideColumns("a中b"), u"a\u4E2Db");
  EXPECT_EQ(WideColumns("\x80"), u"\u20AC");
  EXPECT_EQ(WideColumns(""), u"");
  for (std::string text : {"\x81\x30z", "a\x81", "\x81\x7F\xFF", "\xFE\xFF\x81"}) {
    const WideText wide = WideColumns(text);
    EXPECT_EQ(wide.size(), CharacterCount(text)) << text;
  }
  EXPECT_EQ(WideColumns("\x81\x30z").back(), u'z');
}

TEST(GbkColumns, InputBecomesGbkWithOneReplacementPerCharacter) {
  EXPECT_EQ(TextFromInput(u"\u4E2D\u6587A"), "中文A");
  EXPECT_EQ(TextFromInput(u"\U0001F600x"), "?x");
  EXPECT_EQ(TextFromInput(u"a\xD800"), "a?");
  EXPECT_EQ(TextFromInput(u"\xDC00z"), "?z");
  EXPECT_EQ(TextFromInput(std::u16string(u"ab\0cd", 5)), "ab");
  EXPECT_EQ(TextFromInput(u""), "");
}

}  // namespace
