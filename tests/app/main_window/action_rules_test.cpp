// The rules behind the menus' actions that need no window: which addresses
// may be opened, the download menu's addresses, and the history list as
// text.
#include <gtest/gtest.h>

#include "app/history/history_list_text.h"
#include "app/main_window/about_box.h"
#include "app/main_window/download_links.h"
#include "app/main_window/openable_address.h"

namespace {

// The scheme is matched regardless of case and must be followed by two slashes. A bare scheme with
// nothing after it still passes, and so do non-ASCII bytes in the path. Leading spaces, other
// schemes, local paths and any control character, DEL included, fail.
TEST(IsOpenableAddress, OnlyWebAddressesWithoutControlCharacters) {
  struct Case {
    const char* address;
    bool openable;
  };
  const Case cases[] = {
      {"https://itunes.apple.com/cn/app/app-0/id1100000000?mt=8", true},
      {"http://example.com/", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"HtTp://example.com/页面", true},
      {"http://", true},
      {"file:///C:/Windows/System32/calc.exe", false},
      {"C:\\Windows\\System32\\calc.exe", false},
      {"\\\\server\\share\\tool.exe", false},
      {"javascript:alert(1)", false},
      {"calc.exe", false},
      {"calc", false},
      {"mailto:a@b.c", false},
      {" https://example.com/", false},
      {"https:example.com", false},
      {"http:/example.com", false},
      {"https://example.com/\r\nx", false},
      {"https://example.com/\tx", false},
      {"https://example.com/\x7F", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableAddress(c.address), c.openable) << c.address;
  // The explicit length keeps the embedded NUL, which counts as a control character; a C string
  // would stop before it and pass.
  EXPECT_FALSE(IsOpenableAddress(std::string_view("https://a/\0b", 12)));
}

// Only spaces and double quotes are rewritten. An existing %22 and non-ASCII bytes pass unchanged,
// so nothing is encoded twice. The quote case shows what is at stake: left as is, the quotes would
// end the address and let the rest read as further command-line words.
TEST(CommandLineSafeAddress, SpacesAndQuotesArePercentEncoded) {
  struct Case {
    const char* address;
    const char* safe;
  };
  const Case cases[] = {
      {"https://itunes.apple.com/cn/app/app-0/id1100000000?mt=8",
       "https://itunes.apple.com/cn/app/app-0/id1100000000?mt=8"},
      {"https://a/b c", "https://a/b%20c"},
      {"https://a/\" --new-window \"file:///C:/x",
       "https://a/%22%20--new-window%20%22file:///C:/x"},
      {"https://a/%22", "https://a/%22"},
      {"http://example.com/页面", "http://example.com/页面"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandLineSafeAddress(c.address), c.safe) << c.address;
}

// Each fixed download address must pass IsOpenableAddress. The checks on their tails pin each
// entry to its index, which the download menu's item order follows.
TEST(DownloadLinks, EveryFixedAddressPassesTheCheckAndKeepsItsPath) {
  for (const DownloadLink& link : kDownloadLinks) {
    EXPECT_TRUE(IsOpenableAddress(link.address)) << link.address;
  }
  EXPECT_TRUE(kDownloadLinks[0].address.starts_with("https://"));
  EXPECT_TRUE(kDownloadLinks[0].address.ends_with(
      "/itunes12/031-46283-20151221-B980AF46-A818-11E5-BD92-41FB9FDF2184/iTunesSetup.exe"));
  EXPECT_TRUE(kDownloadLinks[1].address.ends_with(
      "/itunes12/031-46286-20151221-B980274C-A818-11E5-B5C0-42FB9FDF2184/iTunes6464Setup.exe"));
  EXPECT_TRUE(kDownloadLinks[2].address.ends_with(
      "/search?q=Fiddler+(v4.6.1.5)_%E6%B1%89%E5%8C%96%E7%89%88"));
  EXPECT_TRUE(kDownloadLinks[3].address.ends_with("/"));
  EXPECT_TRUE(kDownloadLinks[3].label.ends_with(" 手机助手"));
  EXPECT_TRUE(kDownloadLinks[4].address.ends_with("/free/index?dev=iphone"));
}

// Each line is the row number, a TAB, a bar, the version, one or two TABs, a bar, the identifier
// and CRLF. Two TABs keep short versions aligned at the next tab stop.
TEST(HistoryListText, ShortVersionsGetASecondTabSoTheIdentifiersLineUp) {
  EXPECT_EQ(HistoryListText({{"6.3.22", "8001"}, {"6.3.15.1", "8000"}}),
            "1\t|6.3.22\t\t|8001\r\n2\t|6.3.15.1\t|8000\r\n");
  // Exactly six characters still get two TABs; seven get one.
  EXPECT_EQ(HistoryListText({{"123456", "1"}}), "1\t|123456\t\t|1\r\n");
  EXPECT_EQ(HistoryListText({{"1234567", "2"}}), "1\t|1234567\t|2\r\n");
  // An empty row still gets its number, both bars and two TABs, since an empty version counts as
  // short.
  EXPECT_EQ(HistoryListText({{"", ""}}), "1\t|\t\t|\r\n");
}

// No rows give no text at all, not even a trailing CRLF.
TEST(HistoryListText, NoRowsGiveEmptyText) {
  EXPECT_EQ(HistoryListText({}), "");
}

TEST(HistoryListText, RowsAreNumberedFromOne) {
  // Twelve rows check that numbering goes past nine with no padding. The last line starts with
  // "12", and the version "1.0" still takes two TABs.
  std::vector<HistoryListRow> rows(12, HistoryListRow{"1.0", "7"});
  const Text text = HistoryListText(rows);
  EXPECT_TRUE(text.starts_with("1\t|1.0\t\t|7\r\n2\t|"));
  EXPECT_TRUE(text.ends_with("\r\n12\t|1.0\t\t|7\r\n"));
}

TEST(AboutText, SixLinesWithTheHelpPageInTheThird) {
  const Text text = AboutText();
  std::vector<Text> lines;
  // The text is split on CRLF, and the piece after the last separator is kept too. Text ending in
  // CRLF would therefore give an empty seventh line and fail the count.
  for (std::size_t from = 0;;) {
    const std::size_t end = text.find("\r\n", from);
    lines.push_back(text.substr(from, end == Text::npos ? Text::npos : end - from));
    if (end == Text::npos) break;
    from = end + 2;
  }
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "本软件适用于苹果应用的快速搜索，并能打开官方下载页面。");
  EXPECT_EQ(lines[1], "可以查看应用的历史版本，方便APP降级到对应版本！");
  EXPECT_EQ(lines[2], "参考教程 " + Text(kAboutLink));
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "本软件仅供学习参考使用，软件难免Bug，关于本软件有意见或者");
  EXPECT_EQ(lines[5], "建议的请反馈到软件发布的帖子！");
  // The help link shown in the third line must pass the same check that guards opening addresses.
  EXPECT_TRUE(IsOpenableAddress(kAboutLink));
}

}  // namespace
