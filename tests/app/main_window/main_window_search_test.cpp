// The composed main window and a search on it against the fake service: the
// controls where they belong, the two ways to start a search, the busy state,
// the eleven ticks, the rows and their cells, the options, the failures and
// the icons.
#include <gtest/gtest.h>

#include "fake_service_client.h"
#include "net/colour.h"
#include "net/file_access.h"
#include "net/http_get.h"
#include "tests/app/main_window/main_window_test_support.h"
#include "ui/framework/embedded_images.h"

namespace {

using fake_service::RequestsContaining;
using namespace std::chrono_literals;

struct Placement {
  const char* name;
  Ex_Control* control;
  RectF bounds;
};

// Each control's bounds are checked against the table, and each control must be visible and
// enabled; then come the captions, the status line's colour, the default keyword, the unchecked
// boxes, the empty lists, the window's width and its focus.
TEST_F(MainWindowTest, EveryControlStandsAtItsPlaceWithItsCaption) {
  const Placement placements[] = {
      {"name caption", &C().nameCaption, {20, 45, 67, 23}},
      {"status line", &C().statusLine, {40, 70, 600, 23}},
      {"history heading", &C().historyHeading, {635, 45, 250, 50}},
      {"keyword box", &C().keywordBox, {80, 45, 330, 20}},
      {"search button", &C().searchButton, {420, 41, 84, 30}},
      {"hide paid", &C().hidePaid, {510, 30, 120, 30}},
      {"search more", &C().searchMore, {510, 50, 120, 30}},
      {"result list", &C().resultList, {20, 100, 600, 378}},
      {"history list", &C().historyList, {640, 100, 240, 378}},
  };
  // Each coordinate is compared on its own, so a failure names the field, and the streamed name
  // names the control.
  for (const Placement& p : placements) {
    const RectF b = p.control->Bounds();
    EXPECT_EQ(b.X, p.bounds.X) << p.name;
    EXPECT_EQ(b.Y, p.bounds.Y) << p.name;
    EXPECT_EQ(b.Width, p.bounds.Width) << p.name;
    EXPECT_EQ(b.Height, p.bounds.Height) << p.name;
    // Visible and Disabled return integers, so they are compared with 1 and 0 rather than with
    // booleans.
    EXPECT_EQ(p.control->Visible(), 1) << p.name;
    EXPECT_EQ(p.control->Disabled(), 0) << p.name;
  }
  EXPECT_EQ(C().nameCaption.Caption(), "应用名称：");
  EXPECT_EQ(C().statusLine.Caption(),
            "等待搜索...（版本软件可以搜索苹果应用并能查看应用历史版本的ID，方便对应用进行降级）");
  // The alpha is 254, not 255: the caption's colour must equal exactly what ColourToArgb gives for
  // blue with that alpha.
  EXPECT_EQ(C().statusLine.TextColor(), ColourToArgb(RGB(0, 0, 255), 254));
  EXPECT_EQ(C().historyHeading.Caption(), "【历史版本】");
  EXPECT_EQ(C().historyHeading.WordWrap(), 1);
  EXPECT_EQ(C().keywordBox.Text(), "游戏");
  EXPECT_EQ(C().searchButton.Caption(), "开始搜索");
  EXPECT_EQ(C().hidePaid.Caption(), "隐藏收费项目");
  EXPECT_EQ(C().searchMore.Caption(), "搜索更多内容");
  EXPECT_EQ(C().hidePaid.Checked(), 0);
  EXPECT_EQ(C().searchMore.Checked(), 0);
  EXPECT_EQ(C().resultList.ItemCount(), 0);
  EXPECT_EQ(C().historyList.ItemCount(), 0);
  // The history heading starts at x 635 and the history list at x 640, so a 640-wide window leaves
  // them at or past its right edge.
  EXPECT_EQ(window.Width(), 640) << "the history heading and list are out of sight";
  EXPECT_EQ(window.Focus(), &C().keywordBox) << "Enter searches at once";
}

// Both tables list each column's header text and its width in the order the lists show them.
TEST_F(MainWindowTest, TheListsHaveTheirColumnsAndTheResultListItsIcons) {
  const std::vector<std::pair<Text, int>> results = {{"No.", 28},     {"应用名称", 200},
                                                     {"版本", 50},    {"价钱", 40},
                                                     {"大小/MB", 56}, {"下载地址", 600}};
  ASSERT_EQ(C().resultList.ColumnCount(), 6);
  // Column indices start at 1, hence i + 1 against the 0-based tables.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(C().resultList.GetColumnText(i + 1), results[i].first);
    EXPECT_EQ(C().resultList.GetColumnWidth(i + 1), results[i].second);
  }
  const std::vector<std::pair<Text, int>> history = {
      {"No.", 35}, {"版本", 100}, {"版本ID", 100}, {"日期", 80}};
  ASSERT_EQ(C().historyList.ColumnCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(C().historyList.GetColumnText(i + 1), history[i].first);
    EXPECT_EQ(C().historyList.GetColumnWidth(i + 1), history[i].second);
  }
  EXPECT_EQ(C().resultImages.ImageWidth(), 32);
  EXPECT_EQ(C().resultImages.ImageHeight(), 32);
  // 38 is the 32-pixel icon height plus 6.
  EXPECT_EQ(C().resultList.RowHeight(), 38) << "32-pixel icons";
}

TEST_F(MainWindowTest, EnterInTheKeywordBoxSearchesForIt) {
  // This is the whole request line up to the HTTP version, and one Enter must add exactly one of
  // it to the fake service's log.
  const Text request =
      "GET /search?term=%E6%B8%B8%E6%88%8F&country=cn&entity=software&explicit=no&limit=50 "
      "HTTP/1.1";
  // The log outlives each test, so the test counts the new lines rather than expecting a total.
  const std::size_t before = RequestsContaining(request).size();
  SendMessageW(handle, WM_KEYDOWN, VK_RETURN, 0);
  // SendMessageW runs the key handler before it returns, so the search is already waiting when the
  // state is read.
  EXPECT_EQ(app->Search().State(), SearchState::kWaiting);
  EXPECT_EQ(RequestsContaining(request).size(), before + 1);
  // kAnswerWaitTicks ticks alone leave the list empty (see the eleventh-tick test); one more fills
  // it.
  Tick(kAnswerWaitTicks + 1);
  EXPECT_EQ(C().resultList.ItemCount(), 50);
  EXPECT_EQ(window.Focus(), &C().keywordBox) << "Enter can search again";
}

TEST_F(MainWindowTest, OtherKeysInTheKeywordBoxDoNotSearch) {
  // Focus is put back on the box before every key, so a Tab or an Escape that moves focus cannot
  // make a later key miss the box.
  for (WPARAM key : {WPARAM{'A'}, WPARAM{VK_SPACE}, WPARAM{VK_TAB}, WPARAM{VK_ESCAPE}}) {
    window.SetFocusControl(&C().keywordBox, false);
    SendMessageW(handle, WM_KEYDOWN, key, 0);
    EXPECT_EQ(app->Search().State(), SearchState::kIdle) << key;
  }
}

// The text is set directly; only the button's click starts this search.
TEST_F(MainWindowTest, AClickOnTheButtonSearches) {
  C().keywordBox.Text("button");
  const std::size_t before = RequestsContaining("GET /search?term=button&").size();
  ClickOn(C().searchButton);
  EXPECT_EQ(app->Search().State(), SearchState::kWaiting);
  EXPECT_EQ(RequestsContaining("GET /search?term=button&").size(), before + 1);
}

TEST_F(MainWindowTest, WhileTheSearchRunsTheBoxIsDisabledAndTheButtonStops) {
  bool probed = false;
  // The probe runs inside the window's message handling while the search is busy, so it sees the
  // running state rather than the one before or after.
  probe = [&] {
    probed = true;
    EXPECT_EQ(C().searchButton.Caption(), "停止搜索");
    EXPECT_EQ(C().searchButton.Disabled(), 0);
    EXPECT_EQ(C().keywordBox.Disabled(), 1);
    EXPECT_EQ(C().statusLine.Caption(), "正在搜索“busy”相关应用，请稍等...");
    // Enter in the disabled box starts nothing.
    SendMessageW(handle, WM_KEYDOWN, VK_RETURN, 0);
  };
  // The message is posted, not sent, so it waits in the queue until messages are pumped during the
  // download that Search starts.
  PostMessageW(handle, kProbeMessage, 0, 0);
  Search("busy");
  EXPECT_TRUE(probed);
  // One request only: the Enter sent inside the probe, into the disabled box, added none.
  EXPECT_EQ(RequestsContaining("GET /search?term=busy&").size(), 1u);
  EXPECT_EQ(C().searchButton.Caption(), "开始搜索");
  EXPECT_EQ(C().searchButton.Disabled(), 0);
  EXPECT_EQ(C().keywordBox.Disabled(), 0);
}

// A search against a service that never answers, stopped by Escape or by a
// click on the busy search button: the window is ready at once, says the
// search was stopped, and no answer file is left.
TEST_F(MainWindowTest, EscapeOrTheBusyButtonStopsASearch) {
  // The same stop is checked twice, first by Escape and then by a click on the busy button.
  for (const bool click : {false, true}) {
    const char* how = click ? "a click on the button" : "Escape";
    const auto asked = [] { return RequestsContaining("GET /search?term=neveranswers&").size(); };
    const std::size_t before = asked();
    // The probe sets this just before it stops the search, so the elapsed time measured afterwards
    // covers only the stop.
    std::chrono::steady_clock::time_point stoppedAt{};
    probe = [&] {
      // The test waits until the request has reached the fake service, so the stop meets a
      // download that is running rather than one not yet sent.
      ASSERT_TRUE(WaitFor([&] { return asked() > before; })) << how;
      EXPECT_EQ(C().searchButton.Caption(), "停止搜索") << how;
      EXPECT_EQ(C().searchButton.Disabled(), 0) << how;
      stoppedAt = std::chrono::steady_clock::now();
      if (click) {
        ClickOn(C().searchButton);
      } else {
        SendMessageW(handle, WM_KEYDOWN, VK_ESCAPE, 0);
      }
    };
    PostMessageW(handle, kProbeMessage, 0, 0);
    EnterKeyword("neveranswers");
    // The download's own limit is a minute: a stop that ends it leaves the
    // window ready long before that, even on a busy machine.
    ASSERT_LT(std::chrono::steady_clock::now() - stoppedAt, 10s) << how << ": the window is not ready";
    EXPECT_EQ(app->Search().State(), SearchState::kIdle) << how;
    EXPECT_EQ(C().statusLine.Caption(), "已停止搜索“neveranswers”相关应用") << how;
    EXPECT_EQ(C().searchButton.Caption(), "开始搜索") << how;
    EXPECT_EQ(C().keywordBox.Disabled(), 0) << how;
    EXPECT_EQ(C().resultList.ItemCount(), 0) << how;
    // A size of -1 means no file exists at the answer path.
    EXPECT_EQ(FileSize(app->Search().AnswerFilePath()), -1) << how;
  }
}

TEST_F(MainWindowTest, RowsAppearOnlyAfterTheEleventhTick) {
  EnterKeyword("ticks");
  // With kAnswerWaitTicks ticks the list is still empty and the status line still reports a search
  // in progress.
  Tick(kAnswerWaitTicks);
  EXPECT_EQ(C().resultList.ItemCount(), 0);
  EXPECT_EQ(C().statusLine.Caption(), "正在搜索“ticks”相关应用，请稍等...");
  Tick(1);
  EXPECT_EQ(C().resultList.ItemCount(), 50);
}

TEST_F(MainWindowTest, FiftyRowsNumberedWithTheirCellsAndPlaceholders) {
  Search("游戏");
  Ex_ListView& list = C().resultList;
  ASSERT_EQ(list.ItemCount(), 50);
  for (int row = 1; row <= 50; ++row) {
    EXPECT_EQ(list.GetItemText(row, 1), std::to_string(row));
    // Column 2's image is image-list entry row - 1, since the image list counts from 0 and rows
    // from 1.
    EXPECT_EQ(list.GetCellImage(row, 2), row - 1);
  }
  // The first name holds quotes, a backslash and a slash; they must reach the cell exactly as the
  // service sent them.
  EXPECT_EQ(list.GetItemText(1, 2), "\"引号\" 反斜杠\\ 斜杠/ 点· 破折—");
  EXPECT_EQ(list.GetItemText(1, 3), "1.0.0");
  // Only the ending is pinned, so whatever stands before the amount is free to vary.
  EXPECT_TRUE(list.GetItemText(1, 4).ends_with("6.00")) << list.GetItemText(1, 4);
  EXPECT_EQ(list.GetItemText(1, 5), "1.1");
  EXPECT_EQ(list.GetItemText(1, 6), "https://itunes.apple.com/cn/app/app-0/id1100000000?mt=8");
  EXPECT_EQ(list.GetItemText(3, 4), "免费");
  EXPECT_EQ(list.GetItemText(50, 2), "应用 49");
  EXPECT_EQ(list.GetItemText(50, 5), "50.1");
  EXPECT_EQ(C().statusLine.Caption(), "本次搜索共搜到“游戏”相关应用 50 个");
}

TEST_F(MainWindowTest, HidePaidShowsTheTwelveFreeApps) {
  ClickOn(C().hidePaid);
  // Only the low bit of Checked() is compared.
  ASSERT_EQ(C().hidePaid.Checked() & 1, 1);
  Search("游戏");
  // 12 of the 50 answers are free, and the shown rows are renumbered 1 to 12 with no gaps.
  ASSERT_EQ(C().resultList.ItemCount(), 12);
  for (int row = 1; row <= 12; ++row) {
    EXPECT_EQ(C().resultList.GetItemText(row, 1), std::to_string(row));
    EXPECT_EQ(C().resultList.GetItemText(row, 4), "免费");
  }
  // The status line reports all 50 found and then the 12 free ones.
  EXPECT_EQ(C().statusLine.Caption(), "本次搜索共搜到“游戏”相关应用 50 个，其中免费应用共12个");
}

TEST_F(MainWindowTest, SearchMoreAsksForTwoHundred) {
  // Other tests of this program search for "more" too: count this one's.
  const auto asked = [] {
    // This request has no explicit=no, and the trailing space ends the match at limit=200, so a
    // longer limit would not count.
    return RequestsContaining("GET /search?term=more&country=cn&entity=software&limit=200 ").size();
  };
  const std::size_t before = asked();
  ClickOn(C().searchMore);
  Search("more");
  EXPECT_EQ(asked(), before + 1);
  EXPECT_EQ(C().resultList.ItemCount(), 200);
  EXPECT_EQ(C().resultList.GetItemText(200, 1), "200");
}

TEST_F(MainWindowTest, AFailedSearchSaysSoAndShowsNoRows) {
  // A full list first, so the empty list after each failure shows that the rows were cleared.
  Search("fifty");
  ASSERT_EQ(C().resultList.ItemCount(), 50);
  // Each keyword makes the fake service fail in its own way: a server error, an empty body, a
  // cut-off answer.
  for (const char* keyword : {"error500", "emptybody", "cutanswer"}) {
    Search(keyword);
    EXPECT_EQ(C().resultList.ItemCount(), 0) << keyword;
    EXPECT_EQ(C().statusLine.Caption(), "搜索出错，请重试！") << keyword;
    EXPECT_EQ(C().searchButton.Caption(), "开始搜索") << keyword;
    EXPECT_EQ(C().searchButton.Disabled(), 0) << keyword;
  }
}

// The image list's picture of a row: its pixel (0, 0).
Rgb RowIconCorner(Ex_ImageList& images, int row) {
  // Image-list entries count from 0; a null bitmap leaves the pixel at 0, which reads as black.
  const GdiplusBitmap bitmap = ImageListBitmap(images.Handle(), row - 1);
  Gdiplus::ARGB pixel = 0;
  if (bitmap) Gdiplus::DllExports::GdipBitmapGetPixel(bitmap.get(), 0, 0, &pixel);
  // ARGB keeps red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the alpha is dropped.
  return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
          static_cast<int>(pixel & 0xFF)};
}

// The placeholder's first frame as the image list holds it.
Rgb PlaceholderCorner() {
  // A fresh 32x32 list sends the placeholder through the same conversion as the rows' images, so
  // its corner compares fairly with theirs.
  Ex_ImageList images;
  images.Create(32, 32);
  images.AddImage(embedded_images::ResultIconPlaceholderGif());
  const Rgb corner = RowIconCorner(images, 1);
  images.Destroy();
  return corner;
}

TEST_F(MainWindowTest, EveryRowEndsWithItsArtwork) {
  Search("artwork");
  // Icons come from worker threads after the rows are filled, so the test waits until all 50 have
  // arrived.
  ASSERT_TRUE(WaitFor([this] { return app->Icons().CurrentArrivals() == 50; }));
  for (int row = 1; row <= 50; ++row) {
    const Rgb corner = RowIconCorner(C().resultImages, row);
    // A tolerance of 24 per channel allows for the change the conversion into the image list
    // makes.
    EXPECT_TRUE(Near(corner, ArtworkCorner(row - 1), 24))
        << "row " << row << ": " << corner.red << "," << corner.green << "," << corner.blue;
    EXPECT_EQ(C().resultList.GetCellImage(row, 2), row - 1);
  }
}

// Held artwork requests logged so far.
std::size_t HeldRequests() {
  // Artwork at this path is held by the fake service until /release/held is asked for.
  return RequestsContaining("/held/32x32bb.bmp").size();
}

TEST_F(MainWindowTest, RowsKeepThePlaceholderUntilTheirArtworkArrives) {
  const std::size_t before = HeldRequests();
  Search("heldicons");
  // The workers' downloads wait; the other rows wait for a worker.
  ASSERT_TRUE(WaitFor([&] { return HeldRequests() >= before + kIconWorkers; }));
  const Rgb placeholder = PlaceholderCorner();
  for (int row = 1; row <= 50; ++row) {
    EXPECT_TRUE(Near(RowIconCorner(C().resultImages, row), placeholder, 8)) << "row " << row;
  }
  HttpGet(fake_service::Address("/release/held"));
  // Up to 60 s, since 50 downloads run through the workers once they are released.
  ASSERT_TRUE(WaitFor([this] { return app->Icons().CurrentArrivals() == 50; }, 60s));
  for (int row = 1; row <= 50; ++row) {
    EXPECT_TRUE(Near(RowIconCorner(C().resultImages, row), kHeldArtwork, 8)) << "row " << row;
  }
  // The hold is set again for the tests that follow.
  HttpGet(fake_service::Address("/hold/held"));
}

TEST_F(MainWindowTest, ASecondSearchShowsOnlyItsOwnIcons) {
  const std::size_t before = HeldRequests();
  Search("heldicons");
  // Exactly kIconWorkers: the other rows are still waiting for a worker.
  ASSERT_TRUE(WaitFor([&] { return HeldRequests() == before + kIconWorkers; }));
  Search("second");
  ASSERT_TRUE(WaitFor([this] { return app->Icons().CurrentArrivals() == 50; }));
  HttpGet(fake_service::Address("/release/held"));
  // The first search's downloads were stopped and its other rows dropped.
  ASSERT_TRUE(WaitFor([this] { return app->Icons().RunningThreads() == 0; }));
  // No further held request: the first search's rows that had not started never asked.
  EXPECT_EQ(HeldRequests(), before + kIconWorkers);
  EXPECT_EQ(app->Icons().StaleArrivals(), 0);
  ASSERT_EQ(C().resultList.ItemCount(), 50);
  for (int row = 1; row <= 50; ++row) {
    const Rgb corner = RowIconCorner(C().resultImages, row);
    // Near the held artwork would mean a first-search icon overwrote a second-search row.
    EXPECT_FALSE(Near(corner, kHeldArtwork, 40)) << "row " << row << " shows the first search's";
    EXPECT_TRUE(Near(corner, ArtworkCorner(row - 1), 24)) << "row " << row;
  }
  HttpGet(fake_service::Address("/hold/held"));
}

}  // namespace
