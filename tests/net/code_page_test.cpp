/*
 * Checks the conversions between the program's byte text and UTF-16. It checks that narrow
 * literals are built as GBK bytes, that ToWide and FromWide invert each other on a table of cases,
 * and how FromWide treats a zero unit and characters the target code page cannot hold. The
 * round-trip table runs through one parameterised test, which converts in each direction and
 * compares against the other column; each generated test is named after its label.
 */
#include "net/code_page.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace {

TEST(ExecutionCharset, ChineseLiteralsCompileToGbkBytes) {
  // A build that loses -fexec-charset=GBK would send UTF-8 bytes everywhere.
  EXPECT_EQ(std::string_view("开始搜索"), std::string_view("\xBF\xAA\xCA\xBC\xCB\xD1\xCB\xF7"));
}

// One row: the bytes in `text`, read in `codePage`, must give exactly `wide`, and `wide` must give
// back exactly `text`, so only pairs that survive both directions belong here.
struct RoundTripCase {
  const char* label;
  std::string_view text;
  unsigned codePage;
  std::u16string_view wide;
};

class CodePageRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(CodePageRoundTrip, ConvertsBothWays) {
  const RoundTripCase& c = GetParam();
  EXPECT_EQ(ToWide(c.text, c.codePage), c.wide);
  EXPECT_EQ(FromWide(c.wide, c.codePage), c.text);
}

// The empty case checks that empty input gives empty output both ways; in gbk_trail_backslash the
// second byte equals the ASCII backslash, and it must stay part of its two-byte character instead
// of being read on its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageRoundTrip,
    testing::Values(RoundTripCase{"ascii", "abc", kCodePageGbk, u"abc"},
                    RoundTripCase{"gbk",
                                  "\xD6\xD0"
                                  "A",
                                  kCodePageGbk, u"\u4E2DA"},
                    RoundTripCase{"gbk_trail_backslash", "\xDF\x5C", kCodePageGbk, u"\u904B"},
                    RoundTripCase{"utf8", "\xE4\xB8\xAD", kCodePageUtf8, u"\u4E2D"},
                    RoundTripCase{"utf8_astral", "\xF0\x9F\x98\x80", kCodePageUtf8, u"\U0001F600"},
                    RoundTripCase{"empty", "", kCodePageGbk, u""}),
    [](const auto& info) { return info.param.label; });

// The string is built with an explicit length of five so the literal is not cut at the zero at
// index 2; only the two units before that zero come out.
TEST(FromWide, StopsAtTheFirstZeroUnit) {
  const std::u16string wide(u"ab\0cd", 5);
  EXPECT_EQ(FromWide(wide, kCodePageGbk), "ab");
}

TEST(FromWide, CharacterMissingFromGbkBecomesTheDefaultCharacter) {
  EXPECT_EQ(FromWide(u"a\u2122b", kCodePageGbk), "a?b");
}

// Each form an unrepresentable sequence can take (a valid surrogate pair, a lone high or low
// surrogate, a reversed pair, a high surrogate at the end) must yield exactly one '?', under both
// GBK and kCodePageAnsi; the last check shows the same pair becomes its four UTF-8 bytes, so the
// '?' comes from the target code page, not from the input.
TEST(FromWide, EachCharacterGbkCannotHoldIsOneQuestionMark) {
  const std::pair<std::u16string_view, std::string_view> cases[] = {
      {u"a\U0001F600b", "a?b"},         // an emoji: two code units
      {u"\U0001F600\U00020000", "??"},  // two such characters
      {std::u16string_view(u"a\xD83D"
                           u"b",
                           3),
       "a?b"},  // unpaired high
      {std::u16string_view(u"a\xDE00"
                           u"b",
                           3),
       "a?b"},                                          // unpaired low
      {std::u16string_view(u"\xDE00\xD83D", 2), "??"},  // the wrong way round
      {std::u16string_view(u"a\xD83D", 2), "a?"},       // cut off at the end
  };
  for (const auto& [wide, text] : cases) {
    EXPECT_EQ(FromWide(wide, kCodePageGbk), text);
    EXPECT_EQ(FromWide(wide, kCodePageAnsi), text);
  }
  EXPECT_EQ(FromWide(u"a\U0001F600b", kCodePageUtf8),
            "a\xF0\x9F\x98\x80"
            "b");
}

}  // namespace
