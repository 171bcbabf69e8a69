#include "app/main_window/list_columns.h"

#include <gtest/gtest.h>

#include <string>

#include "net/code_page.h"

namespace {

// What the list headers show: the titles as characters, each narrow enough
// for its column in the 12-pixel font (6 pixels a byte, a margin each side).
TEST(ListColumns, HeadersShowTheirTitlesWhole) {
  struct Shown {
    std::u16string characters;
    const ListColumnSpec& column;
  };
  const Shown shown[] = {
      {u"No.", kResultColumns[0]},     {u"应用名称", kResultColumns[1]},
      {u"版本", kResultColumns[2]},    {u"价钱", kResultColumns[3]},
      {u"大小/MB", kResultColumns[4]}, {u"下载地址", kResultColumns[5]},
      {u"No.", kHistoryColumns[0]},    {u"版本", kHistoryColumns[1]},
      {u"版本ID", kHistoryColumns[2]}, {u"日期", kHistoryColumns[3]},
  };
  for (const Shown& s : shown) {
    EXPECT_EQ(ToWide(s.column.title, kCodePageGbk), s.characters);
    EXPECT_LE(static_cast<int>(s.column.title.size()) * 6 + 2 * 2, s.column.width)
        << s.column.title;
  }
  // A date, "YYYY-MM-DD", shows whole in its column.
  EXPECT_LE(10 * 6 + 2 * 2, kHistoryColumns[kHistoryDateColumn - 1].width);
}

}  // namespace
