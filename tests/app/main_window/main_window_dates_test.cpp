// The history list's date column on the composed main window, against the
// fake version-history service: filled from an answer with dates, empty for
// versions without dates or with dates that are none.
#include <gtest/gtest.h>

#include "tests/app/main_window/main_window_test_support.h"
#include "tests/ui/controls/edit_window.h"

namespace {

TEST_F(MainWindowTest, TheDateColumnShowsEachVersionsDateWhenTheAnswerHasOne) {
  Search("history");
  Ex_ListView& history = C().historyList;
  C().resultList.SelectedIndex(1);
  app->ShowHistoryVersions();
  ASSERT_EQ(history.ItemCount(), 3);
  EXPECT_EQ(history.GetColumnText(4), "日期");
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(history.GetItemText(row, 4), "2016-0" + std::to_string(row) + "-01") << row;
  }
  EXPECT_TRUE(history.HorizontalBar().Visible()) << "the list scrolls sideways to the dates";
  // The copies keep their formats.
  history.SelectedIndex(2);
  app->CopyHistoryVersion();
  EXPECT_EQ(ClipboardWide(handle), L"2.0.0");
  app->CopyHistoryId();
  EXPECT_EQ(ClipboardWide(handle), L"810001000");
  app->CopyHistoryList();
  EXPECT_EQ(ClipboardWide(handle),
            L"1\t|1.0.0\t\t|810000000\r\n2\t|2.0.0\t\t|810001000\r\n3\t|3.0.0\t\t|810002000\r\n");

  const struct {
    const char* id;
    int rows;
    const char* what;
  } cases[] = {{"6", 4, "versions without dates"}, {"7", 5, "dates that are none"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    C().resultList.SetItemText(2, 6, "https://itunes.apple.com/cn/app/x/id" + Text(c.id) + "?mt=8");
    C().resultList.SelectedIndex(2);
    app->ShowHistoryVersions();
    ASSERT_EQ(history.ItemCount(), c.rows);
    for (int row = 1; row <= c.rows; ++row) {
      EXPECT_EQ(history.GetItemText(row, 2), std::to_string(row) + ".0." + c.id) << row;
      EXPECT_EQ(history.GetItemText(row, 4), "") << row;
    }
  }
}

}  // namespace
