// A store page address or "id" and digits in the keyword box looks that one
// app up; everything else stays a keyword search.
#include <gtest/gtest.h>

#include "fake_service_client.h"
#include "tests/app/main_window/main_window_test_support.h"

namespace {

using fake_service::RequestsContaining;

// Each case runs one search and checks three things: one more request starting with the expected
// text, the number of rows, and the selection. A row is selected only when a lookup finds exactly
// one app.
TEST_F(MainWindowTest, APastedStoreAddressOrIdLooksUpThatAppAndSelectsIt) {
  const struct {
    Text text;
    Text request;  // the start of the request line sent
    // How many rows the result list holds once the search has finished.
    int rows;
  } cases[] = {
      {"https://apps.apple.com/cn/app/app-3/id1100000003?l=en&mt=8",
       "GET /lookup?id=1100000003&country=cn&entity=software HTTP/1.1", 1},
      {"http://ITUNES.apple.com/cn/app/app-0/id1100000000", "GET /lookup?id=1100000000&", 1},
      {" id1100000007 ", "GET /lookup?id=1100000007&", 1},
      {"id42", "GET /lookup?id=42&", 0},
      {"2048", "GET /search?term=2048&", 50},
      {"android ideas", "GET /search?term=android%20ideas&", 50},
      {"https://example.com/cn/app/x/id1100000003", "GET /search?term=https%3A%2F%2Fexample.com",
       50},
      {"id" + Text(3000, '1'), "GET /search?term=id111", 50},
  };
  for (const auto& c : cases) {
    // Only the first 60 characters are traced, so the 3002-character "id" case stays readable in a
    // failure.
    SCOPED_TRACE(c.text.substr(0, 60));
    const std::size_t before = RequestsContaining(c.request).size();
    Search(c.text);
    EXPECT_EQ(RequestsContaining(c.request).size(), before + 1);
    EXPECT_EQ(C().resultList.ItemCount(), c.rows);
    // A case counts as a lookup only by its expected request line. For example, "id42" is a lookup
    // with 0 rows, so its expected selection is 0.
    const bool lookup = c.request.starts_with("GET /lookup");
    EXPECT_EQ(C().resultList.SelectedIndex(), lookup && c.rows == 1 ? 1 : 0);
  }
}

TEST_F(MainWindowTest, ALookupsStatusTextsNameTheAppsNumber) {
  EnterKeyword("https://apps.apple.com/cn/app/x/id1100000004");
  EXPECT_EQ(C().statusLine.Caption(), "正在搜索“1100000004”相关应用，请稍等...");
  // One tick past the answer wait lets the answer arrive, and the status line then reports the
  // count.
  Tick(kAnswerWaitTicks + 1);
  EXPECT_EQ(C().statusLine.Caption(), "本次搜索共搜到“1100000004”相关应用 1 个");
  EXPECT_EQ(C().resultList.GetItemText(1, 6),
            "https://itunes.apple.com/cn/app/app-4/id1100000004?mt=8");
}

}  // namespace
