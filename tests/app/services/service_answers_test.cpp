/*
 * Tests how service answers are read. DecodeAnswerText turns a stored JSON string value, escapes
 * included, into GBK text and can stop at a byte cap without splitting a character.
 * ReadSearchAnswer reads a downloaded search answer from a file, deletes the file and builds rows,
 * while ReadHistoryAnswer builds version rows from a byte buffer. Bodies are written as UTF-8, so
 * GBK literals pass through Utf8 first. kAfterTheDocument and LongValueCases are shared by the
 * search and history tests, so both readers are held to the same rules.
 */
#include "app/services/service_answers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/services/answer_value.h"
#include "net/file_access.h"
#include "net/text_encoding.h"
#include "net/transfer_limit.h"
#include "tests/least_time.h"

namespace {

// Test sources compile their literals to GBK; answers arrive as UTF-8.
Text Utf8(std::string_view gbk) {
  return TextToUtf8(gbk);
}

TEST(DecodeAnswerText, DecodesEscapesThenConvertsToGbk) {
  struct Case {
    Text stored;  // UTF-8 as the parser stores it
    Text text;    // GBK
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a\\\"b\\\\c\\/d", "a\"b\\c/d"},
      {"\\b\\f\\n\\r\\t", "\b\f\n\r\t"},
      {"\\u4E2d\\u6587", "中文"},
      {"\\u00b7\\u2014", "·—"},
      {Utf8("運動誠錦"), "運動誠錦"},
      {Utf8("C:\\運\\\\"), "C:\\運\\"},
      {"https:\\/\\/itunes.apple.com\\/cn", "https://itunes.apple.com/cn"},
      // Not escapes: the backslash stays.
      {"\\u4e2g", "\\u4e2g"},
      {"\\x41", "\\x41"},
      {"end\\", "end\\"},
      {"a\\u0000b", "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeAnswerText(c.stored), c.text) << c.stored;
}

TEST(DecodeAnswerText, ACharacterGbkLacksIsOneQuestionMark) {
  // A surrogate pair given as escapes and the same emoji as raw four-byte UTF-8 each give one '?',
  // as does a high surrogate with no low half.
  const std::pair<Text, Text> cases[] = {
      {"x\\ud83d\\ude00y", "x?y"},
      {Utf8("x") + "\xF0\x9F\x98\x80" + "y", "x?y"},  // the emoji as UTF-8
      {"x\\ud83dy", "x?y"},
      {"\\ud83d\\ude00\\ud83d\\ude00", "??"},
  };
  for (const auto& [stored, text] : cases) EXPECT_EQ(DecodeAnswerText(stored), text) << stored;
}

TEST(DecodeAnswerText, CharactersGbkLacksBecomeQuestionMarks) {
  // A surrogate pair (an emoji) and a lone surrogate; how many marks a
  // character gives is the converter's affair.
  for (const char* stored : {"x\\ud83d\\ude00y", "x\\ud83dy", "x\\u2122y"}) {
    const Text text = DecodeAnswerText(stored);
    ASSERT_GE(text.size(), 3u) << stored;
    EXPECT_EQ(text.front(), 'x') << stored;
    EXPECT_EQ(text.back(), 'y') << stored;
    // What lies between the first and last byte must be question marks only, however many there
    // are.
    const Text marks = text.substr(1, text.size() - 2);
    EXPECT_EQ(marks.find_first_not_of('?'), Text::npos) << stored << " gave " << text;
  }
}

// A value cut to a few bytes keeps whole characters only, wherever the cut
// falls: inside a character, inside an escape, between the halves of a
// surrogate pair, after escapes that give nothing.
TEST(DecodeAnswerText, KeepsAtMostTheBytesAskedForBetweenCharacters) {
  struct Case {
    Text stored;  // UTF-8 as the parser stores it
    std::size_t most;
    Text text;  // GBK
  };
  const Case cases[] = {
      {Utf8("中文"), 3, "中"},
      {Utf8("a中文"), 4, "a中"},
      {Utf8("a中文"), 2, "a"},
      {Utf8("中文"), 0, ""},
      {"\\u4e2d\\u6587", 3, "中"},
      {"\\u4e2d\\u6587", 4, "中文"},
      {"ab\\u4e2d", 3, "ab"},
      {"\\ud83d\\ude00x", 2, "?x"},
      {"x\\ud83d\\ude00\\ud83d\\ude00y", 3, "x??"},
      {"\\u0000\\u0000\\u0000ab", 1, "a"},
      {"abc\\n", 4, "abc\n"},
      {"abc\\", 4, "abc\\"},
      {"\\u4e2g", 2, "\\u"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeAnswerText(c.stored, c.most), c.text) << c.stored << " to " << c.most;
}

TEST(DecodeAnswerText, ACutValueIsTheStartOfTheWholeValueWhereverTheCutFalls) {
  // Every kind of character and escape, some broken, each cut point.
  const Text stored = Utf8("a中") + "\\u6587\\ud83d\\ude00" + "\xF0\x9F\x98\x80" +
                      "\\u0000\\u0000\\u0000" + "\xE4\xB8" + "z\xC3\xA9\\x\\\\\\\"" +
                      "\xE2\x82\xAC\x80\\ud83dq\\u00e9" + Utf8("運\\誠") + "\\";
  const Text whole = DecodeAnswerText(stored);
  // Caps run to one past the whole size, so caps that the whole value fits under are covered too.
  for (std::size_t most = 0; most <= whole.size() + 1; ++most) {
    EXPECT_EQ(DecodeAnswerText(stored, most), LeftWholeCharacters(whole, most)) << most;
  }
  const Text unquoted = Utf8("a中") + "\xF0\x9F\x98\x80\xE4\xB8z\xC3\xA9\x80" + Utf8("運誠");
  const Text wholeUnquoted = UnquotedAnswerText(unquoted);
  for (std::size_t most = 0; most <= wholeUnquoted.size() + 1; ++most) {
    EXPECT_EQ(UnquotedAnswerText(unquoted, most), LeftWholeCharacters(wholeUnquoted, most))
        << most;
  }
}

TEST(DecodeAnswerText, AHugeValueCostsNoMoreThanTheBytesKept) {
  // 16 MiB against 16 KiB, in characters and escapes, kept to a row's bytes.
  Text small;
  while (small.size() < (16u << 10)) small += Utf8("中") + "\\u6587";
  Text huge;
  huge.reserve((16u << 20) + small.size());
  while (huge.size() < (16u << 20)) huge += small;
  for (auto* decode : {&DecodeAnswerText, &UnquotedAnswerText}) {
    Text fromHuge, fromSmall;
    const auto hugeTime = LeastTime([&] { fromHuge = decode(huge, kMostValueBytes); });
    const auto smallTime = LeastTime([&] { fromSmall = decode(small, kMostValueBytes); });
    EXPECT_EQ(fromHuge, fromSmall);
    // Characters here are one or two bytes long, so a cut between characters leaves at most one
    // byte of the cap unused.
    EXPECT_GE(fromHuge.size(), kMostValueBytes - 1);
    // The time bound is far below the 1024-fold size difference, so the decode must stop near the
    // cap rather than walk the whole huge input.
    EXPECT_LT(hugeTime.count(), 50 * smallTime.count() + 0.02);
  }
}

// Each test gets a file name in the temporary folder with a random number in it, and TearDown
// removes the file in case a read left it behind.
class AnswerFile : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    path_ = (std::filesystem::temp_directory_path() /
             ("Veviv_Udede_test_" + std::to_string(random()) + ".TmP"))
                .string();
  }
  void TearDown() override { RemoveFile(path_); }

  // Opening a new ofstream truncates the file, so each Write replaces the body, and binary mode
  // keeps the bytes unchanged.
  void Write(std::string_view utf8) const {
    std::ofstream(path_, std::ios::binary)
        .write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
  }

  std::string path_;
};

TEST_F(AnswerFile, ReadsRowsInAnswerOrderAndDeletesTheFile) {
  Write(Utf8(R"({"resultCount":2,"results":[
    {"trackName":"运\u52a8 \"Pro\"","version":"1.0","trackViewUrl":"https:\/\/x\/id1?mt=8",
     "fileSizeBytes":"123456789","formattedPrice":"￥6.00","artworkUrl60":"http:\/\/a\/60x60bb.jpg"},
    {"trackName":"免费 app","version":"2.0","fileSizeBytes":"x","formattedPrice":"免费"}]})"));
  const SearchAnswer answer = ReadSearchAnswer(path_, false);
  EXPECT_TRUE(answer.succeeded);
  EXPECT_EQ(answer.count, 2);
  ASSERT_EQ(answer.rows.size(), 2u);
  EXPECT_EQ(answer.rows[0].name, "运动 \"Pro\"");
  EXPECT_EQ(answer.rows[0].version, "1.0");
  EXPECT_EQ(answer.rows[0].storePageAddress, "https://x/id1?mt=8");
  EXPECT_EQ(answer.rows[0].sizeInBytes, 123456789);
  EXPECT_EQ(answer.rows[0].price, "￥6.00");
  EXPECT_EQ(answer.rows[0].artworkAddress, "http://a/60x60bb.jpg");
  // Missing members are empty; a size that is no number is 0.
  EXPECT_EQ(answer.rows[1].storePageAddress, "");
  EXPECT_EQ(answer.rows[1].artworkAddress, "");
  EXPECT_EQ(answer.rows[1].sizeInBytes, 0);
  EXPECT_EQ(FileSize(path_), -1);
}

TEST_F(AnswerFile, HidePaidKeepsOnlyFreeAppsButCountsAll) {
  Write(Utf8(R"({"results":[{"trackName":"a","formattedPrice":"￥1.00"},
    {"trackName":"b","formattedPrice":"免费"},{"trackName":"c"}]})"));
  // The third app has no price member, so hide-paid drops it along with the paid one, while count
  // still covers all three results.
  const SearchAnswer answer = ReadSearchAnswer(path_, true);
  EXPECT_EQ(answer.count, 3);
  ASSERT_EQ(answer.rows.size(), 1u);
  EXPECT_EQ(answer.rows[0].name, "b");
}

TEST_F(AnswerFile, CharactersWhoseGbkTrailByteIsABackslashEndTheirValues) {
  // In GBK 運, 誠 and 錦 end in 0x5C; the value after each must be intact.
  Write(Utf8(R"({"results":[{"trackName":"運","version":"誠","formattedPrice":"錦"},
    {"trackName":"second","version":"2"}]})"));
  const SearchAnswer answer = ReadSearchAnswer(path_, false);
  ASSERT_EQ(answer.count, 2);
  EXPECT_EQ(answer.rows[0].name, "運");
  EXPECT_EQ(answer.rows[0].version, "誠");
  EXPECT_EQ(answer.rows[0].price, "錦");
  EXPECT_EQ(answer.rows[1].name, "second");
  EXPECT_EQ(answer.rows[1].version, "2");
}

TEST_F(AnswerFile, AnswersWithoutAResultsArrayHaveNoRowsAndFail) {
  // A wrong-shaped results member and a body cut off mid-array both fail, even when resultCount
  // names a number of results.
  const char* const cases[] = {
      R"({"errorMessage":"Invalid value(s) for key(s): [resultEntity]"})",
      R"({"resultCount":1,"results":{"trackName":"x"}})",
      R"({"results":"none"})",
      "<html><body>500 Internal Server Error</body></html>",
      // A download cut short: the array never closes.
      R"({"resultCount":3,"results":[{"trackName":"a"},{"trackName":"b"},{"trackN)",
      R"({"resultCount":2,"results":[{"trackName":"a"},{"trackName":"b"})",
      "",
  };
  for (const char* const body : cases) {
    Write(body);
    for (bool hidePaid : {false, true}) {
      // The first read deleted the file, so the body is written again before the hide-paid pass.
      if (hidePaid) Write(body);
      const SearchAnswer answer = ReadSearchAnswer(path_, hidePaid);
      EXPECT_FALSE(answer.succeeded) << body;
      EXPECT_EQ(answer.count, 0) << body;
      EXPECT_TRUE(answer.rows.empty()) << body;
    }
  }
}

// Bytes after the answer's document mean two bodies in one file (two
// downloads that shared it) or something else that is no answer; blank
// space after it is part of a plain answer.
struct AfterTheDocument {
  const char* after;
  // Whether an answer followed by these bytes should still read.
  bool read;
};
constexpr AfterTheDocument kAfterTheDocument[] = {
    {"", true},
    {" \r\n\t\n", true},
    {"{\"results\":[]}", false},
    {"\n{\"resultCount\":1}", false},
    {"x", false},
    {"]", false},
};

TEST_F(AnswerFile, AnythingButBlankSpaceAfterTheDocumentFailsTheAnswer) {
  for (const auto& c : kAfterTheDocument) {
    Write(Text(R"({"resultCount":1,"results":[{"trackName":"a"}]})") + c.after);
    const SearchAnswer answer = ReadSearchAnswer(path_, false);
    EXPECT_EQ(answer.succeeded, c.read) << c.after;
    EXPECT_EQ(answer.rows.size(), c.read ? 1u : 0u) << c.after;
  }
}

TEST_F(AnswerFile, AnEmptyResultsArrayIsASuccessfulSearchWithoutRows) {
  Write("\n\n\n{\n \"resultCount\":0,\n \"results\": []\n}\n");
  const SearchAnswer answer = ReadSearchAnswer(path_, false);
  EXPECT_TRUE(answer.succeeded);
  EXPECT_EQ(answer.count, 0);
  EXPECT_TRUE(answer.rows.empty());
}

TEST_F(AnswerFile, AnswersBeyondTheLimitsFailWithoutBeingRead) {
  struct Case {
    const char* name;
    std::string body;
  };
  // Whole JSON, but more than an answer may be: more bytes than the cap
  // (spaces before the closing brace), or more nodes than a document holds.
  std::string tooLong = R"({"results":[{"trackName":"a","formattedPrice":"免费"}])";
  // Padding to exactly kMostAnswerBytes with spaces and then adding the closing brace makes the
  // body one byte over the cap while it is still whole JSON.
  tooLong.resize(static_cast<std::size_t>(kMostAnswerBytes), ' ');
  tooLong += '}';
  std::string tooManyNodes = R"({"results":[)";
  // The loop writes kMaxNodes + 1 zeros, and with the last zero and the enclosing array and
  // object, the node count passes kMaxNodes.
  for (std::int32_t i = 0; i <= JsonDocument::kMaxNodes; ++i) tooManyNodes += "0,";
  tooManyNodes += "0]}";
  const Case cases[] = {{"bytes", tooLong}, {"nodes", tooManyNodes}};
  for (const Case& c : cases) {
    Write(c.body);
    const SearchAnswer answer = ReadSearchAnswer(path_, false);
    EXPECT_FALSE(answer.succeeded) << c.name;
    EXPECT_TRUE(answer.rows.empty()) << c.name;
    // After the refusal, the shared search document holds no more than one node past the limit.
    EXPECT_LE(SearchDocument().GetNodeCount(), JsonDocument::kMaxNodes + 1) << c.name;
    // A refused answer's file is deleted, just as a read one's is.
    EXPECT_EQ(FileSize(path_), -1) << c.name;
  }
  // One byte less is an answer.
  tooLong.pop_back();
  tooLong.back() = '}';
  Write(tooLong);
  EXPECT_TRUE(ReadSearchAnswer(path_, true).succeeded);
}

TEST_F(AnswerFile, UnquotedValuesAreGbkTextWithoutZeroBytes) {
  // A member whose value lacks its quotes is read to the next comma,
  // whatever bytes it holds.
  const std::string body = std::string(R"({"results":[{"trackName":x)") + '\0' + "y" + Utf8("中") +
                           R"(,"version":1.5,"fileSizeBytes":12}]})";
  // The expected name is "x", since nothing from the zero byte on is kept, while the unquoted
  // numbers still read as version and size.
  Write(body);
  const SearchAnswer answer = ReadSearchAnswer(path_, false);
  ASSERT_TRUE(answer.succeeded);
  ASSERT_EQ(answer.rows.size(), 1u);
  EXPECT_EQ(answer.rows[0].name, "x");
  EXPECT_EQ(answer.rows[0].version, "1.5");
  EXPECT_EQ(answer.rows[0].sizeInBytes, 12);
  // Without a comma the value ends at the closing brace, and its UTF-8 中 comes out in GBK.
  Write(std::string(R"({"results":[{"trackName":x)") + Utf8("中") + "}]}");
  EXPECT_EQ(ReadSearchAnswer(path_, false).rows.at(0).name, "x中");
}

TEST_F(AnswerFile, RowsComeFromTheFirstTwoHundredAppsOfALongerAnswer) {
  std::string body = R"({"results":[)";
  for (int app = 0; app < 300; ++app) {
    body +=
        std::string(app > 0 ? "," : "") + R"({"trackName":"app)" + std::to_string(app) + R"("})";
  }
  body += "]}";
  Write(body);
  const SearchAnswer answer = ReadSearchAnswer(path_, false);
  EXPECT_TRUE(answer.succeeded);
  EXPECT_EQ(answer.count, 300);
  ASSERT_EQ(answer.rows.size(), static_cast<std::size_t>(kMostSearchResults));
  // Rows stop at kMostSearchResults, while count still reports all 300 results.
  EXPECT_EQ(answer.rows.back().name, "app199");
}

// A value longer than a row keeps is cut to kMostValueBytes, never inside a
// character.
struct LongValueCase {
  const char* name;
  Text value;  // GBK
  Text kept;
};

std::vector<LongValueCase> LongValueCases() {
  Text chinese;
  // 2000 characters of two GBK bytes each make 4000 bytes, well past the cap.
  for (int i = 0; i < 2000; ++i) chinese += "中";
  return {
      {"ascii", Text(5000, 'n'), Text(kMostValueBytes, 'n')},
      {"exactly the most", Text(kMostValueBytes, 'n'), Text(kMostValueBytes, 'n')},
      {"two-byte characters", chinese, chinese.substr(0, kMostValueBytes)},
      // Shifted by one byte, the last whole character ends a byte earlier.
      {"two-byte characters after one byte", "a" + chinese, "a" + chinese.substr(0, 1022)},
      {"a megabyte", Text(1 << 20, 'm'), Text(kMostValueBytes, 'm')},
  };
}

TEST_F(AnswerFile, LongValuesAreCutBetweenCharacters) {
  for (const LongValueCase& c : LongValueCases()) {
    // The same value fills name and version, and the whole body goes through Utf8, so the cut is
    // checked after conversion back to GBK.
    Write(Utf8(R"({"results":[{"trackName":")" + c.value + R"(","version":")" + c.value +
               R"(","formattedPrice":"免费"}]})"));
    const SearchAnswer answer = ReadSearchAnswer(path_, false);
    ASSERT_EQ(answer.rows.size(), 1u) << c.name;
    EXPECT_EQ(answer.rows[0].name, c.kept) << c.name;
    EXPECT_EQ(answer.rows[0].version, c.kept) << c.name;
  }
}

TEST_F(AnswerFile, AMissingFileIsAnEmptyAnswer) {
  const SearchAnswer answer = ReadSearchAnswer(path_, false);
  EXPECT_FALSE(answer.succeeded);
  // A missing file leaves the shared search document empty.
  EXPECT_EQ(SearchDocument().GetNodeCount(), 0);
}

Bytes AsBytes(std::string_view text) {
  // ReadHistoryAnswer takes a byte buffer rather than a file, so bodies are copied into one.
  return Bytes(text.begin(), text.end());
}

TEST(ReadHistoryAnswer, GivesOneRowPerVersion) {
  const HistoryAnswer answer = ReadHistoryAnswer(AsBytes(Utf8(
      R"({"app_id":1,"versions":[{"bundle_version":"1.0","external_identifier":810000000},
      {"bundle_version":"2.0 \u03b2版","external_identifier":"810001000"},{}]})")));
  EXPECT_TRUE(answer.readable);
  const std::vector<HistoryVersion>& rows = answer.versions;
  // Row numbers count from 1 by position. An identifier given as a number or as a string comes out
  // as text, and an empty version object still makes a row.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].rowNumber, "1");
  EXPECT_EQ(rows[0].version, "1.0");
  EXPECT_EQ(rows[0].identifier, "810000000");
  EXPECT_EQ(rows[1].version, "2.0 β版");
  EXPECT_EQ(rows[1].identifier, "810001000");
  EXPECT_EQ(rows[2].rowNumber, "3");
  EXPECT_EQ(rows[2].version, "");
}

TEST(ReadHistoryAnswer, LongValuesAreCutBetweenCharacters) {
  for (const LongValueCase& c : LongValueCases()) {
    const HistoryAnswer answer =
        ReadHistoryAnswer(AsBytes(Utf8(R"({"versions":[{"bundle_version":")" + c.value +
                                       R"(","external_identifier":")" + c.value + R"("}]})")));
    ASSERT_EQ(answer.versions.size(), 1u) << c.name;
    EXPECT_EQ(answer.versions[0].version, c.kept) << c.name;
    EXPECT_EQ(answer.versions[0].identifier, c.kept) << c.name;
  }
}

TEST(ReadHistoryAnswer, RowsComeFromTheFirstVersionsAnAnswerMayList) {
  std::string body = R"({"versions":[)";
  // Versions are numbered from 0, so the last kept row, numbered kMostHistoryVersions, carries
  // version kMostHistoryVersions - 1.
  for (int version = 0; version < kMostHistoryVersions + 1000; ++version) {
    body += std::string(version > 0 ? "," : "") + R"({"bundle_version":")" +
            std::to_string(version) + R"(","external_identifier":1})";
  }
  body += "]}";
  const HistoryAnswer answer = ReadHistoryAnswer(AsBytes(body));
  EXPECT_TRUE(answer.readable);
  ASSERT_EQ(answer.versions.size(), static_cast<std::size_t>(kMostHistoryVersions));
  EXPECT_EQ(answer.versions.back().rowNumber, std::to_string(kMostHistoryVersions));
  EXPECT_EQ(answer.versions.back().version, std::to_string(kMostHistoryVersions - 1));
}

TEST(ReadHistoryAnswer, AVersionsDateComesFromItsReleaseDateOrElseItsCreationTime) {
  // The release date wins in either member order. A release date that is no date, or null, falls
  // back to the creation time, whose time part is dropped, and an impossible day or a non-string
  // value gives no date.
  const struct {
    const char* members;  // of one version besides its number and identifier
    const char* date;
  } cases[] = {
      {R"("created_at":"2016-03-01T00:00:00Z")", "2016-03-01"},
      {R"("release_date":"2015-11-30")", "2015-11-30"},
      {R"("release_date":"2015-11-30","created_at":"2016-03-01T00:00:00Z")", "2015-11-30"},
      {R"("created_at":"2016-03-01T00:00:00Z","release_date":"2015-11-30")", "2015-11-30"},
      {R"("release_date":"soon","created_at":"2016-03-01T00:00:00Z")", "2016-03-01"},
      {R"("release_date":null,"created_at":"2016-03-01")", "2016-03-01"},
      {R"("created_at":"2016-02-30T00:00:00Z")", ""},
      {R"("created_at":1456790400)", ""},
      {R"("created_at":{"date":"2016-03-01"})", ""},
      {R"("created_at":["2016-03-01"])", ""},
      {R"("created_at":"\u0032016-03-01")", "2016-03-01"},  // an escape is its character
      {R"("date":"2016-03-01")", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::string body = std::string(R"({"versions":[{"bundle_version":"1.0",)") + c.members +
                             (*c.members ? "," : "") + R"("external_identifier":7}]})";
    const HistoryAnswer answer = ReadHistoryAnswer(AsBytes(body));
    ASSERT_TRUE(answer.readable) << body;
    ASSERT_EQ(answer.versions.size(), 1u) << body;
    EXPECT_EQ(answer.versions[0].releaseDate, c.date) << body;
    EXPECT_EQ(answer.versions[0].identifier, "7") << body;
  }
}

TEST(ReadHistoryAnswer, AHugeDateValueIsPassedOverForTheNextMember) {
  // The release date value starts with a date but runs on for a mebibyte of spaces, so it is
  // passed over and the creation date is used.
  const std::string body = R"({"versions":[{"bundle_version":"1.0","release_date":"2015-11-30)" +
                           std::string(1 << 20, ' ') +
                           R"(","created_at":"2016-03-01","external_identifier":7}]})";
  const HistoryAnswer answer = ReadHistoryAnswer(AsBytes(body));
  ASSERT_EQ(answer.versions.size(), 1u);
  EXPECT_EQ(answer.versions[0].releaseDate, "2016-03-01");
}

TEST(ReadHistoryAnswer, AnswersWithoutAVersionsArrayAreUnreadableAnEmptyOneIsNot) {
  // A missing versions member, a non-array one, one inside a top-level array, non-JSON and an
  // empty body are all unreadable, while an empty versions array is readable with no rows.
  for (const char* body : {R"({"detail":"Not found."})", R"({"versions":{"bundle_version":"1"}})",
                           R"([{"versions":[]}])", "not json", ""}) {
    const HistoryAnswer answer = ReadHistoryAnswer(AsBytes(body));
    EXPECT_FALSE(answer.readable) << body;
    EXPECT_TRUE(answer.versions.empty()) << body;
  }
  const HistoryAnswer none = ReadHistoryAnswer(AsBytes(R"({"versions":[]})"));
  EXPECT_TRUE(none.readable);
  EXPECT_TRUE(none.versions.empty());
}

TEST(ReadHistoryAnswer, AnAnswerBeyondTheNodeLimitHasNoRows) {
  std::string body = R"({"versions":[)";
  // More than a third of kMaxNodes versions, each an object with two members, push the document
  // past its node limit.
  for (std::int32_t i = 0; i <= JsonDocument::kMaxNodes / 3; ++i) {
    body += R"({"bundle_version":"1","external_identifier":2},)";
  }
  body += "{}]}";
  EXPECT_FALSE(ReadHistoryAnswer(AsBytes(body)).readable);
}

TEST(ReadHistoryAnswer, AnythingButBlankSpaceAfterTheDocumentMakesItUnreadable) {
  for (const auto& c : kAfterTheDocument) {
    const HistoryAnswer answer = ReadHistoryAnswer(
        AsBytes(Text(R"({"versions":[{"bundle_version":"1.0"}]})") + c.after));
    EXPECT_EQ(answer.readable, c.read) << c.after;
    EXPECT_EQ(answer.versions.size(), c.read ? 1u : 0u) << c.after;
  }
}

TEST(ReadHistoryAnswer, AnAnswerCutShortHasNoRowsEvenWithWholeVersionsInIt) {
  const Text whole = R"({"versions":[{"bundle_version":"1.0","external_identifier":1},)"
                     R"({"bundle_version":"2.0","external_identifier":2}]})";
  ASSERT_EQ(ReadHistoryAnswer(AsBytes(whole)).versions.size(), 2u);
  for (const std::size_t cut :
       {whole.size() - 1, whole.size() - 2, whole.find("{\"bundle_version\":\"2.0")}) {
    const HistoryAnswer answer = ReadHistoryAnswer(AsBytes(whole.substr(0, cut)));
    EXPECT_FALSE(answer.readable) << cut;
    EXPECT_TRUE(answer.versions.empty()) << cut;
  }
}

}  // namespace
