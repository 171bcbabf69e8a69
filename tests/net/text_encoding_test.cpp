/*
 * Checks the conversions between the program's two-byte text and UTF-8 or little-endian UTF-16
 * bytes, and the helpers that measure or cut such text on character boundaries. The conversion
 * cases round-trip a two-byte character followed by ASCII, and show that terminated input stops at
 * a zero byte while byte arrays do not. The GbkCharacterLength table fixes which bytes lead a
 * character and which may follow as its trail byte. The LeftWholeCharacters cases use the same
 * lead and trail rules so that a cut never leaves half a character.
 */
#include "net/text_encoding.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(Utf8Conversion, TextToUtf8AndBack) {
  // The two input bytes form one character, and its UTF-8 form takes three bytes, so four input
  // bytes become four output bytes that differ in every byte but the last.
  EXPECT_EQ(TextToUtf8("\xD6\xD0"
                       "a"),
            "\xE4\xB8\xAD"
            "a");
  EXPECT_EQ(Utf8ToText("\xE4\xB8\xAD"
                       "a"),
            "\xD6\xD0"
            "a");
  // Empty input converts to empty output in both directions.
  EXPECT_EQ(TextToUtf8(""), "");
  EXPECT_EQ(Utf8ToText(""), "");
}

// Each expected second byte has the value of an ASCII backslash, so the conversion must emit it as
// the trail of its two-byte character and not treat it on its own.
TEST(Utf8Conversion, TraditionalCharactersWithBackslashTrailByte) {
  // 運誠錦: each GBK form ends in 0x5C.
  EXPECT_EQ(Utf8ToText("\xE9\x81\x8B\xE8\xAA\xA0\xE9\x8C\xA6"), "\xDF\x5C\xD5\x5C\xE5\x5C");
}

TEST(Utf8Conversion, TerminatedTextStopsAtZeroButBytesDoNot) {
  const std::string_view withZero("ab\0cd", 5);
  // The view holds five bytes, but the converter stops at the zero, so only "ab" comes out.
  EXPECT_EQ(Utf8ToText(withZero), "ab");
  // The last two bytes begin a three-byte UTF-8 sequence that never ends; the test only requires
  // that the complete 'x' survives and makes no claim about the tail.
  const std::array<std::uint8_t, 3> bytes{'x', 0xE4, 0xB8};  // cut mid-character
  const Text text = Utf8BytesToText(bytes);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text[0], 'x');
  EXPECT_TRUE(Utf8BytesToText({}).empty());
}

TEST(WideBytesToText, TakesLittleEndianUnitsOfExactLength) {
  // Bytes are taken in pairs, low byte first: 0x2D 0x4E is unit 0x4E2D and 'A' 0x00 is 'A'. The
  // fifth byte has no partner and is dropped, so two characters come out.
  const std::array<std::uint8_t, 5> bytes{0x2D, 0x4E, 'A', 0x00, 0x7F};  // 中A + odd byte
  EXPECT_EQ(WideBytesToText(bytes),
            "\xD6\xD0"
            "A");
}

TEST(WideLength, CountsUtf16UnitsWithoutTerminator) {
  EXPECT_EQ(WideLength(""), 0);
  EXPECT_EQ(WideLength("abc"), 3);
  // Five bytes hold two two-byte characters and one ASCII letter, and each becomes one UTF-16
  // unit, so the count is 3.
  EXPECT_EQ(WideLength("\xD6\xD0\xD6\xD0"
                       "a"),
            3);
}

struct LeftCase {
  std::string_view text;
  size_t maxBytes;
  std::string_view expected;
};

// In {"\xD6\xD0\xD6\xD0", 3}, bytes 3 and 4 form the second character, which does not fit in 3
// bytes, so only the first two bytes are kept.
TEST(LeftWholeCharacters, NeverSplitsATwoByteCharacter) {
  const LeftCase cases[] = {
      {"abc", 2, "ab"},
      {"a\xD6\xD0", 2, "a"},
      {"a\xD6\xD0", 3, "a\xD6\xD0"},
      {"\xD6\xD0\xD6\xD0", 3, "\xD6\xD0"},
      {"ab\xD6", 5, "ab\xD6"},  // a lone lead byte at the end counts as one
      {"\xD6"
       "0",
       1, "\xD6"},  // so does one before a byte that is no trail byte
      {"", 40, ""},
  };
  for (const LeftCase& c : cases) {
    EXPECT_EQ(LeftWholeCharacters(c.text, c.maxBytes), c.expected) << c.text;
  }
}

// Taken together, the cases place lead bytes in 0x81 to 0xFE and trail bytes in 0x40 to 0xFE
// without 0x7F. A lead byte followed by anything else, or by nothing, counts as a single byte, and
// a position at or past the end gives 0.
TEST(GbkCharacterLength, ALeadByteTakesOnlyATrailByteWithIt) {
  const struct {
    const char* name;
    std::string_view text;
    std::size_t at;
    std::size_t length;
  } cases[] = {
      {"ascii", "a", 0, 1},
      {"two-byte character", "\xD6\xD0", 0, 2},
      {"lowest lead and trail", "\x81\x40", 0, 2},
      {"highest lead and trail", "\xFE\xFE", 0, 2},
      {"a trail byte that looks like a backslash", "\xDF\x5C", 0, 2},
      {"a trail byte that looks like a letter",
       "\xD6"
       "a",
       0, 2},
      {"0x80 leads nothing", "\x80\x40", 0, 1},
      {"0xFF leads nothing", "\xFF\x40", 0, 1},
      {"0x7F is no trail byte", "\x81\x7F", 0, 1},
      {"0xFF is no trail byte", "\x81\xFF", 0, 1},
      {"a digit is no trail byte",
       "\x81"
       "0",
       0, 1},
      {"a quote is no trail byte", "\x81\"", 0, 1},
      {"a line break is no trail byte", "\x81\r\n", 0, 1},
      {"a lead byte at the end", "a\x81", 1, 1},
      {"at the end", "ab", 2, 0},
      {"past the end", "ab", 5, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GbkCharacterLength(c.text, c.at), c.length) << c.name;
}

// Thirty characters make 60 bytes, and cutting at 40 keeps exactly 20 whole characters.
TEST(LeftWholeCharacters, FortyBytesOfThirtyChineseCharactersKeepTwenty) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "\xD6\xD0";
  EXPECT_EQ(LeftWholeCharacters(text, 40), text.substr(0, 40));
  // Shifted by one ASCII byte, the 40th byte would be a lead byte.
  const std::string shifted = "a" + text;
  // With the extra "a", byte 40 is the lead byte of character 20, since 1 + 19 × 2 = 39. The cut
  // therefore ends after byte 39.
  EXPECT_EQ(LeftWholeCharacters(shifted, 40), shifted.substr(0, 39));
}

}  // namespace
