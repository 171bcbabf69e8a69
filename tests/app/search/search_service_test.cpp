// A whole search and a history lookup without a window, against the fake
// services: the request address, the download into the answer file, the
// reading of the answer, then the app ID and the version history.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/search/answer_file.h"
#include "app/search/search_rules.h"
#include "app/services/store_address.h"
#include "app/services/service_answers.h"
#include "fake_service_client.h"
#include "net/download_task.h"
#include "net/file_access.h"
#include "net/http_get.h"

namespace {

using fake_service::RequestsContaining;

// Each test gets its own cookie jar and HTTP session, and Search runs them through the same steps
// for every keyword the fake services answer.
class SearchService : public testing::Test {
 protected:
  // Keeps the download result next to the parsed answer, so a test can tell a failed transfer from
  // a body that downloaded but did not parse.
  struct Outcome {
    DownloadOutcome download;
    SearchAnswer answer;
  };

  // Claims the answer file in the temporary folder, downloads into it,
  // reads it and lets it go, as the search run does.
  Outcome Search(std::string_view keyword, bool searchMore, bool hidePaid) {
    const Text url = BuildSearchUrl(keyword, searchMore);
    // Appending an empty path component ends the temporary folder with a separator before it is
    // handed over as UTF-16.
    const FilePath folder = (std::filesystem::temp_directory_path() / "").u16string();
    // The name comes from fixed time fields, and the claim is released at the end of every call,
    // before a later Search claims again.
    AnswerFileClaim claim = ClaimAnswerFile(folder, AnswerFileName({2016, 12, 5, 13, 7}));
    Outcome outcome{};
    // Without a file the default Outcome comes back, so the caller's checks also fail instead of
    // reading through a null file.
    if (!claim.file) {
      ADD_FAILURE() << "no answer file";
      return outcome;
    }
    outcome.download = DownloadTask(session_, url, *claim.file);
    session_.CloseRequest();
    // A failed read is parsed as an empty body rather than stopping the test.
    outcome.answer = ParseSearchAnswer(claim.file->ReadAll().value_or(Bytes{}), hidePaid);
    const FilePath path = claim.file->Path();
    claim.file.reset();
    EXPECT_EQ(FileSize(path), -1) << "the answer file is deleted";
    return outcome;
  }

  // Declared before session_ so the jar is built first, since the session is built from it.
  CookieJar jar_;
  HttpSession session_{jar_};
};

TEST_F(SearchService, FiftyAppsWithTheirValuesDecoded) {
  const Outcome outcome = Search("fifty", false, false);
  EXPECT_EQ(outcome.download, DownloadOutcome::kComplete);
  // The request went to the search host the environment names.
  const auto requests = RequestsContaining(
      "GET /search?term=fifty&country=cn&entity=software&explicit=no&limit=50 HTTP/1.1");
  // The keyword search asks for 50 results with country, entity and explicit fixed, and exactly
  // one recorded request carries that line.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("Host"), fake_service::HostAndPort());
  const SearchAnswer& answer = outcome.answer;
  EXPECT_TRUE(answer.succeeded);
  EXPECT_EQ(answer.count, 50);
  ASSERT_EQ(answer.rows.size(), 50u);

  // Names come back with their JSON escapes decoded, so quotes, backslashes, slashes and non-ASCII
  // punctuation arrive intact.
  EXPECT_EQ(answer.rows[0].name, "\"引号\" 反斜杠\\ 斜杠/ 点· 破折—");
  EXPECT_EQ(answer.rows[1].name, "運動誠錦 繁體版");
  // rfind from position 0 can only match at the start, so this line and the next are prefix checks
  // on the longer names.
  EXPECT_EQ(answer.rows[2].name.rfind("游戏大全?", 0), 0u) << answer.rows[2].name;
  EXPECT_EQ(answer.rows[3].name.rfind("Pro", 0), 0u);
  EXPECT_TRUE(answer.rows[3].name.ends_with(" Edition")) << answer.rows[3].name;
  EXPECT_EQ(answer.rows[4].name, "C:\\運\\誠\\");
  EXPECT_EQ(answer.rows[5].name, "应用 5");

  const SearchResult& first = answer.rows[0];
  EXPECT_EQ(first.version, "1.0.0");
  EXPECT_EQ(first.storePageAddress, "https://itunes.apple.com/cn/app/app-0/id1100000000?mt=8");
  EXPECT_EQ(first.sizeInBytes, 1123456);
  // SizeText shows one decimal: 1,123,456 bytes read as "1.1".
  EXPECT_EQ(SizeText(first.sizeInBytes), "1.1");
  EXPECT_TRUE(first.price.ends_with("6.00")) << first.price;
  // The artwork address points at the fake service, with the 60x60 size in its path.
  EXPECT_EQ(first.artworkAddress, fake_service::Address("/artwork/1100000000/source/60x60bb.jpg"));
  EXPECT_EQ(answer.rows[2].price, "免费");
  EXPECT_EQ(answer.rows[49].name, "应用 49");
}

TEST_F(SearchService, HidePaidKeepsTheTwelveFreeAppsOfFifty) {
  const SearchAnswer answer = Search("游戏", false, true).answer;
  // With hide-paid set, count stays at the 50 results the answer listed, while only the 12 rows
  // priced free are kept.
  EXPECT_EQ(answer.count, 50);
  ASSERT_EQ(answer.rows.size(), 12u);
  for (const SearchResult& row : answer.rows) EXPECT_EQ(row.price, "免费");
  EXPECT_EQ(answer.rows.front().version, "1.2.0");
  // ResultStatus is given the keyword, the full count, the hide-paid flag and the kept row count,
  // and with the flag set it also names the free rows.
  EXPECT_EQ(ResultStatus("游戏", answer.count, true, static_cast<std::int32_t>(answer.rows.size())),
            "本次搜索共搜到“游戏”相关应用 50 个，其中免费应用共12个");
  // The keyword went out as its UTF-8 bytes, percent-encoded.
  EXPECT_FALSE(RequestsContaining("/search?term=%E6%B8%B8%E6%88%8F&country=cn&entity=software&"
                                  "explicit=no&limit=50 ")
                   .empty());
}

TEST_F(SearchService, SearchMoreGivesTwoHundredApps) {
  const SearchAnswer answer = Search("more", true, false).answer;
  EXPECT_EQ(answer.count, 200);
  EXPECT_EQ(answer.rows.size(), 200u);
  EXPECT_EQ(answer.rows[199].name, "应用 199");
  // With hide-paid set, 50 of the 200 rows are free.
  EXPECT_EQ(Search("more", true, true).answer.rows.size(), 50u);
}

TEST_F(SearchService, AnEmptyResultListIsASearchWithoutRows) {
  const SearchAnswer answer = Search("empty", false, false).answer;
  EXPECT_TRUE(answer.succeeded);
  EXPECT_EQ(answer.count, 0);
  EXPECT_TRUE(answer.rows.empty());
}

TEST_F(SearchService, FailedSearchesGiveNoRows) {
  struct Case {
    const char* keyword;
    DownloadOutcome download;
  };
  // error500 fails the transfer itself. The other three download fully but hold bodies the parser
  // refuses, and all four leave no rows.
  const Case cases[] = {
      {"error500", DownloadOutcome::kFailed},
      {"emptybody", DownloadOutcome::kComplete},
      {"wrongshape", DownloadOutcome::kComplete},
      {"resultsobject", DownloadOutcome::kComplete},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Search(c.keyword, false, false);
    EXPECT_EQ(outcome.download, c.download) << c.keyword;
    EXPECT_FALSE(outcome.answer.succeeded) << c.keyword;
    EXPECT_EQ(outcome.answer.count, 0) << c.keyword;
    EXPECT_TRUE(outcome.answer.rows.empty()) << c.keyword;
  }
}

TEST_F(SearchService, ArtworkComesInThe32PixelSizeOnly) {
  const SearchAnswer answer = Search("artwork", false, false).answer;
  ASSERT_GE(answer.rows.size(), 8u);
  for (std::size_t row : {0u, 3u, 7u}) {
    const Text address = answer.rows[row].artworkAddress;
    // The 60x60 address named in the answer gives an empty body from the fake service. The same
    // address with 32x32bb gives an image of at least 100 bytes.
    EXPECT_TRUE(HttpGet(address).empty()) << address;
    Text resized = address;
    // 7 is the length of "60x60bb", the size part that is swapped out.
    resized.replace(resized.find("60x60bb"), 7, "32x32bb");
    EXPECT_GE(HttpGet(resized).size(), 100u) << resized;
  }
}

TEST_F(SearchService, TheHistoryOfAFoundApp) {
  const SearchAnswer answer = Search("history", false, false).answer;
  ASSERT_FALSE(answer.rows.empty());
  // The app ID is the digits after "id" in the store page address.
  const Text appId = ExtractAppId(answer.rows[0].storePageAddress);
  EXPECT_EQ(appId, "1100000000");
  EXPECT_EQ(HistoryUrl(appId), fake_service::Address("/v1/apple_apps/1100000000/"));

  const HistoryAnswer answer3 = FetchHistory(appId);
  EXPECT_TRUE(answer3.readable);
  const std::vector<HistoryVersion>& versions = answer3.versions;
  ASSERT_EQ(versions.size(), 3u);
  const std::vector<std::vector<Text>> expected = {
      {"1", "1.0.0", "810000000"}, {"2", "2.0.0", "810001000"}, {"3", "3.0.0", "810002000"}};
  for (std::size_t i = 0; i < versions.size(); ++i) {
    EXPECT_EQ(
        (std::vector<Text>{versions[i].rowNumber, versions[i].version, versions[i].identifier}),
        expected[i]);
  }
  // FetchHistory sent one request for this ID, to the path HistoryUrl builds.
  EXPECT_EQ(RequestsContaining("GET /v1/apple_apps/1100000000/ HTTP/1.1").size(), 1u);

  // 1100000004 % 5 is 4: three versions and four more.
  EXPECT_EQ(FetchHistory(ExtractAppId(answer.rows[4].storePageAddress)).versions.size(), 7u);
}

TEST_F(SearchService, HistoryFailuresAreUnreadableAnswersWithNoRows) {
  // A 404, an answer without "versions", one cut short.
  for (const char* appId : {"404", "1", "4"}) {
    const HistoryAnswer answer = FetchHistory(appId);
    EXPECT_FALSE(answer.readable) << appId;
    EXPECT_TRUE(answer.versions.empty()) << appId;
  }
  const HistoryAnswer none = FetchHistory("2");
  EXPECT_TRUE(none.readable) << "an app without earlier versions";
  EXPECT_TRUE(none.versions.empty());
  // An ID that is not a number is never requested: the service hears
  // nothing at all.
  for (const char* appId : {"", "12/../../search", "1?x=2"}) {
    // An empty needle matches every recorded request, so this size is the total sent so far.
    const std::size_t requestsBefore = RequestsContaining("").size();
    EXPECT_FALSE(FetchHistory(appId).readable) << appId;
    EXPECT_EQ(RequestsContaining("").size(), requestsBefore) << appId;
  }
}

}  // namespace
