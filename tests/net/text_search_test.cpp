#include "net/text_search.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/least_time.h"

namespace {

struct FindCase {
  const char* label;
  std::string_view text;
  std::string_view pattern;
  std::int32_t start;
  std::int32_t expected;
};

TEST(FindText, Table) {
  const FindCase cases[] = {
      {"first match", "abcabc", "bc", 1, 2},
      {"from start", "abcabc", "bc", 3, 5},
      {"start below one", "abc", "a", -5, 1},
      {"case folded", "Content-Length", "content-length", 1, 1},
      {"absent", "abc", "x", 1, -1},
      {"empty text", "", "a", 1, -1},
      {"empty pattern", "abc", "", 1, -1},
      {"pattern longer than rest", "abc", "bcd", 2, -1},
      {"start past end", "abc", "c", 9, -1},
      // 0xB0 0xA1 0xB0 0xA1: the byte pair A1 B0 at position 2 straddles two
      // characters and must not match.
      {"not inside a character", "\xB0\xA1\xB0\xA1", "\xA1\xB0", 1, -1},
      {"whole character", "x\xB0\xA1", "\xB0\xA1", 1, 2},
      // 0xD6 0x41 vs 0xD6 0x61: trail bytes that are letters are not folded.
      {"trail byte not folded", "\xD6\x61", "\xD6\x41", 1, -1},
      {"high byte exact", "\xC4", "\xE4", 1, -1},
      // 0x80 and 0xFF lead no character: the byte after them is one of its own.
      {"0x80 is a character of its own",
       "\x80"
       "a",
       "a", 1, 2},
      {"0xFF is a character of its own",
       "\xFF"
       "a",
       "a", 1, 2},
      {"0x81 leads a character",
       "\x81"
       "a",
       "a", 1, -1},
      // A stray lead byte never hides the line break after it.
      {"a lead byte before a line break stands alone", "\x81\r\n", "\r\n", 1, 2},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindText(c.text, c.pattern, c.start), c.expected) << c.label;
  }
}

TEST(FindText, CaseSensitiveWhenAsked) {
  EXPECT_EQ(FindText("ABC", "b", 1, false), -1);
  EXPECT_EQ(FindText("ABC", "B", 1, false), 2);
}

TEST(TextSearcher, SuccessiveSearchesFindWhatFindTextFinds) {
  // Two-byte characters whose trail byte is "a" keep some candidates
  // inside a character.
  const std::string_view text =
      "a\xB0"
      "a"
      "\xB0\xA1"
      "aa"
      "\xD6"
      "a"
      "a";
  TextSearcher searcher(text);
  for (std::int32_t start = -1; start <= static_cast<std::int32_t>(text.size()) + 1; ++start) {
    EXPECT_EQ(searcher.Find("a", start), FindText(text, "a", start)) << start;
  }
  // Searching further back walks again from the start.
  EXPECT_EQ(searcher.Find("a", 1), 1);
  EXPECT_EQ(searcher.Find("aa", 3), 6);
  EXPECT_EQ(searcher.Find("\xB0\xA1", 2), 4);
}

TEST(TextSearcher, FindingEveryOccurrenceCostsOnePassOverTheText) {
  // 240 KB: "/id" everywhere, against the same length searched once for
  // something it does not hold.
  std::string marked;
  while (marked.size() < 240'000) marked += "/id9\xB0\xA1";
  const std::string plain(marked.size(), 'x');
  std::int32_t found = 0;
  const auto everyOccurrence = LeastTime([&] {
    TextSearcher searcher(marked);
    found = 0;
    for (std::int32_t at = searcher.Find("/ID"); at != -1; at = searcher.Find("/ID", at + 1)) {
      ++found;
    }
  });
  const auto onePass = LeastTime([&] { EXPECT_EQ(FindText(plain, "/id"), -1); });
  EXPECT_EQ(found, 40'000);
  // One pass each; finding costs a few steps per occurrence.
  EXPECT_LT(everyOccurrence.count(), 50 * onePass.count() + 0.05);
}

TEST(TextBetween, HeaderValueWithLowerCaseMarker) {
  const std::string_view headers = "HTTP/1.1 200 OK\r\nContent-Length: 123\r\nServer: x\r\n";
  EXPECT_EQ(TextBetween(headers, "content-length:", "\r\n"), " 123");
}

TEST(TextBetween, MissingMarkersGiveEmptyText) {
  EXPECT_EQ(TextBetween("a=1", "a=", "\r\n"), "");
  EXPECT_EQ(TextBetween("a=1\r\n", "b=", "\r\n"), "");
  EXPECT_EQ(TextBetween("[]", "[", "]"), "");
}

TEST(TrimBlanks, RemovesSpacesAndTabsAtBothEnds) {
  EXPECT_EQ(TrimBlanks(" \t a b\t "), "a b");
  EXPECT_EQ(TrimBlanks("\r\nx\r\n"), "\r\nx\r\n");
  EXPECT_EQ(TrimBlanks(" \t "), "");
}

TEST(IsAllDigits, TakesOneOrMoreAsciiDigitsAndNothingElse) {
  const struct {
    std::string_view text;
    bool digits;
  } cases[] = {
      {"7", true},                           // one digit
      {"1234567890", true},                  // every digit
      {"", false},                           // none at all
      {" 12", false},                        // a blank before them
      {"12 ", false},                        // or after them
      {"-12", false},                        // a sign
      {"1.5", false},                        // a point
      {"0x1F", false},                       // hexadecimal
      {"/", false},                          // the byte before '0'
      {":", false},                          // the byte after '9'
      {std::string_view("12\0", 3), false},  // a NUL does not end the text
      {"\xA3\xB1", false},                   // a full-width digit in GBK
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsAllDigits(c.text), c.digits);
  }
}

TEST(StartsWithIgnoringCase, FoldsAsciiLettersOnly) {
  const struct {
    std::string_view text;
    std::string_view prefix;
    bool starts;
  } cases[] = {
      {"HTTPS://x", "https://", true},
      {"https://x", "HTTPS://", true},
      {"http", "https", false},
      {"abc", "", true},
      {"", "", true},
      {"\xD6\xD0x", "\xD6\xD0", true},
      // Trail bytes that are letters are not folded: D6 41 is another
      // character than D6 61.
      {"\xD6"
       "a",
       "\xD6"
       "A",
       false},
      {"\xC4", "\xE4", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartsWithIgnoringCase(c.text, c.prefix), c.starts) << c.text << " / " << c.prefix;
  }
}

TEST(LowerAscii, LowersCapitalsButNotTrailBytes) {
  EXPECT_EQ(LowerAscii("UTF-8 Charset"), "utf-8 charset");
  EXPECT_EQ(LowerAscii("\xD6"
                       "A"
                       "B"),
            "\xD6"
            "A"
            "b");
  // After a lead byte that takes no trail byte, a capital is a capital.
  EXPECT_EQ(LowerAscii("\x81\"A"), "\x81\"a");
  EXPECT_EQ(LowerAscii(""), "");
}

TEST(TextAfterAndBefore, CutAtTheFirstMarker) {
  EXPECT_EQ(TextAfter("key=value=x", "="), "value=x");
  EXPECT_EQ(TextBefore("key=value=x", "="), "key");
  EXPECT_EQ(TextAfter("KEY:v", "key:"), "v");
  EXPECT_EQ(TextAfter("abc", "="), "");
  EXPECT_EQ(TextBefore("abc", "="), "");
  EXPECT_EQ(TextBefore("=abc", "="), "");
}

}  // namespace
