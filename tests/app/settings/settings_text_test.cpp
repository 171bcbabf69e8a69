/*
 * Checks the text form of ServiceSettings both ways. SettingsText writes a "[services]" section
 * with CRLF line ends, and ReadSettingsText parses it back, giving no value for damaged text. Each
 * setting shown must survive writing and reading unchanged.
 */
#include "app/settings/settings_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

const ServiceSettings kTwoServices{"127.0.0.1:9", {"http://a.example:81", "https://b.example"}};

TEST(SettingsText, WhatIsWrittenReadsBackTheSame) {
  for (const ServiceSettings& settings :
       {ServiceSettings{}, kTwoServices, ServiceSettings{"", {"a.example"}}}) {
    const std::optional<ServiceSettings> read = ReadSettingsText(SettingsText(settings));
    ASSERT_TRUE(read.has_value()) << SettingsText(settings);
    EXPECT_EQ(*read, settings) << SettingsText(settings);
  }
  EXPECT_EQ(SettingsText(kTwoServices),
            "[services]\r\nsearch_host=127.0.0.1:9\r\nhistory_service=http://a.example:81\r\n"
            "history_service=https://b.example\r\n");
}

// What a person editing the file in Notepad may leave in it.
TEST(SettingsText, ReadsWhatAPersonMayWrite) {
  // The reader skips a UTF-8 byte order mark, ';' and '#' comments, blank lines, other sections
  // and unknown keys. It trims section names and keys and ignores their case. Empty text gives the
  // defaults rather than nothing.
  const std::optional<ServiceSettings> read = ReadSettingsText(
      "\xEF\xBB\xBF; my services\n"
      "[other]\nsearch_host=ignored.example\n"
      "\n  [ Services ]  \n"
      "  Search_Host = 127.0.0.1:9 \r\n"
      "# the first one is faster\n"
      "history_service=http://a.example:81\n"
      "colour=blue\n"
      "HISTORY_SERVICE = https://b.example\n");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, kTwoServices);
  EXPECT_EQ(ReadSettingsText(""), ServiceSettings{});
}

TEST(SettingsText, ADamagedFileGivesNothing) {
  const std::string tooManyServices = [] {
    std::string text = "[services]\n";
    for (int i = 0; i < 9; ++i) text += "history_service=h" + std::to_string(i) + ".example\n";
    return text;
  }();
  const std::string longLine = "[services]\n; " + std::string(kMostSettingsLineBytes, 'x') + "\n";
  const std::string bigFile = "[services]\n" + std::string(kMostSettingsFileBytes, '\n');
  // Damage here means a key without a value, an unclosed header, refused or empty values, a host
  // with non-ASCII bytes, a NUL, one service over the limit, a line longer than
  // kMostSettingsLineBytes, or a file longer than kMostSettingsFileBytes.
  const std::string cases[] = {
      "[services]\nsearch_host\n",
      "[services\nsearch_host=a.example\n",
      "[services]\nsearch_host=ftp://a.example\n",
      "[services]\nhistory_service=\n",
      "[services]\nhistory_service=https://a.example/v1\n",
      "[services]\nhistory_service=a.example\r\nhistory_service=\xC0\xFA\xCA\xB7.example\r\n",
      "[services]\nsearch_host=a.exa\0mple\n"s,
      tooManyServices,
      longLine,
      bigFile,
  };
  for (const std::string& text : cases) {
    EXPECT_FALSE(ReadSettingsText(text).has_value()) << text.substr(0, 120);
  }
}

}  // namespace
