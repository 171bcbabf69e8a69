/*
 * Checks the search's pure text helpers against exact strings: the service address built from
 * keyword, search-more choice and host, the minute-stamped answer file name, the megabyte size
 * text, the hide-paid row filter and the status texts that quote the keyword.
 */
#include "app/search/search_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Thirty two-byte characters make 60 bytes, so every status text must cut it.
const std::string kChinese20 = [] {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "\xD3\xCE";  // 游 ×30
  return text;
}();

TEST(BuildSearchUrl, DefaultFormAsksFiftyAppsWithExplicitNo) {
  EXPECT_EQ(BuildSearchUrl("a b", false, "h"),
            "https://h/search?term=a%20b&country=cn&entity=software&explicit=no&limit=50");
}

TEST(BuildSearchUrl, SearchMoreAsksTwoHundredWithoutExplicit) {
  // The keyword's two bytes reach the address as three percent-encoded bytes, and a base with its
  // own scheme is used as given instead of getting https.
  EXPECT_EQ(BuildSearchUrl("\xD6\xD0", true, "http://127.0.0.1:8080"),
            "http://127.0.0.1:8080/search?term=%E4%B8%AD&country=cn&entity=software&limit=200");
}

TEST(BuildSearchUrl, EmptyKeywordStillGivesACompleteAddress) {
  EXPECT_EQ(BuildSearchUrl("", false, "h"),
            "https://h/search?term=&country=cn&entity=software&explicit=no&limit=50");
}

TEST(BuildSearchUrl, ThePublicServiceIsAskedOverHttps) {
  EXPECT_EQ(
      BuildSearchUrl("x", false, "itunes.apple.com"),
      "https://itunes.apple.com/search?term=x&country=cn&entity=software&explicit=no&limit=50");
}

TEST(AnswerFileName, StampsYearMonthDayHourMinute) {
  EXPECT_EQ(AnswerFileName({2016, 12, 5, 13, 7}), "Veviv_Udede_201612051307.TmP");
  EXPECT_EQ(AnswerFileName({2026, 1, 1, 0, 0}), "Veviv_Udede_202601010000.TmP");
}

// Bytes over 1,000,000 with one decimal and a zero decimal dropped: 12,340,000 is 12.34 and shows
// 12.3, while 150,000 is exactly 0.15 and must show 0.2.
TEST(SizeText, DecimalMegabytesRoundedHalfAwayFromZero) {
  const std::pair<std::int64_t, std::string_view> cases[] = {
      {123'456'789, "123.5"},
      {1'000'000, "1"},
      {12'000'000, "12"},
      {12'340'000, "12.3"},
      {49'999, "0"},
      {50'000, "0.1"},
      {150'000, "0.2"},  // exact half, where floating point rounds down
      {0, "0"},
      {2'147'483'647, "2147.5"},
      {2'500'000'000, "2500"},  // beyond 32 bits
      {-150'000, "-0.2"},
      {-49'999, "0"},
  };
  for (const auto& [size, text] : cases) EXPECT_EQ(SizeText(size), text) << size;
}

TEST(IsRowShown, HidePaidKeepsOnlyFreeApps) {
  EXPECT_TRUE(
      IsRowShown("\xA3\xA4"
                 "6.00",
                 false));
  EXPECT_FALSE(
      IsRowShown("\xA3\xA4"
                 "6.00",
                 true));
  EXPECT_TRUE(IsRowShown("免费", true));
  EXPECT_TRUE(IsRowShown("限时免费!", true));
  // With hide-paid set, a price without the free mark, even an empty one, hides the row.
  EXPECT_FALSE(IsRowShown("", true));
  // 懊夥选 is B0 C3 E2 B7 D1 A1: the bytes of 免费 (C3 E2 B7 D1) straddle its
  // characters.
  EXPECT_FALSE(IsRowShown("懊夥选", true));
  EXPECT_TRUE(IsRowShown("懊夥选", false));
}

TEST(StatusTexts, QuoteTheKeyword) {
  EXPECT_EQ(SearchingStatus("游戏"), "正在搜索“游戏”相关应用，请稍等...");
  // The last argument, the rows shown, appears in the text only when the third, hide-paid, is
  // true.
  EXPECT_EQ(ResultStatus("游戏", 50, false, 50), "本次搜索共搜到“游戏”相关应用 50 个");
  EXPECT_EQ(ResultStatus("游戏", 50, true, 12),
            "本次搜索共搜到“游戏”相关应用 50 个，其中免费应用共12个");
  EXPECT_EQ(StoppedStatus("游戏"), "已停止搜索“游戏”相关应用");
}

TEST(StatusTexts, LongKeywordIsCutToFortyBytesOnACharacterBoundary) {
  // Each character is two bytes, so 40 bytes ends on a boundary and is kept whole.
  const std::string cut = kChinese20.substr(0, 40);
  EXPECT_EQ(SearchingStatus(kChinese20), "正在搜索“" + cut + "”相关应用，请稍等...");
  EXPECT_EQ(ResultStatus(kChinese20, 0, false, 0), "本次搜索共搜到“" + cut + "”相关应用 0 个");
  EXPECT_EQ(StoppedStatus(kChinese20), "已停止搜索“" + cut + "”相关应用");
  // One ASCII byte in front: the 40th byte would be half a character.
  const std::string odd = "a" + kChinese20;
  EXPECT_EQ(SearchingStatus(odd), "正在搜索“" + odd.substr(0, 39) + "”相关应用，请稍等...");
}

}  // namespace
