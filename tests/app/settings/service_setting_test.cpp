/*
 * Checks the rule for one service address setting and for a list of them. CheckServiceSetting
 * returns an empty string for an accepted setting, and otherwise one message naming the first
 * fault found. CheckServiceList applies that rule to each line ServiceListLines keeps, and also
 * limits how many there may be.
 */
#include "app/settings/service_setting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every form the search and history settings have always taken is accepted;
// anything that could make a setting more than an address is refused with
// the message that says why.
TEST(ServiceSetting, AcceptsAddressesAndSaysWhatIsWrongWithTheRest) {
  struct Case {
    const char* setting;
    const char* fault;  // "" when accepted
  };
  // Blanks are trimmed and the scheme is optional and matched in any case; a lone trailing slash
  // passes. Labels may not be empty and the host may not start with a hyphen or end in a dot. The
  // port must be plain digits from 1 to 65535 after exactly one colon.
  const Case cases[] = {
      {"itunes.apple.com", ""},
      {"127.0.0.1:8080", ""},
      {"http://127.0.0.1:9", ""},
      {"HTTPS://history.example/", ""},
      {"  https://a-b.example.org:443  ", ""},
      {"localhost", ""},
      {"", "服务地址不能为空！"},
      {"   ", "服务地址不能为空！"},
      {"ftp://files.example", "服务地址只能以 http:// 或 https:// 开头！"},
      {"file:///C:/Windows", "服务地址只能以 http:// 或 https:// 开头！"},
      {"https://h.example/v1/apple_apps", "服务地址只写主机名和端口，不能带路径、用户名或参数！"},
      {"https://user@h.example", "服务地址只写主机名和端口，不能带路径、用户名或参数！"},
      {"h.example?x=1", "服务地址只写主机名和端口，不能带路径、用户名或参数！"},
      {"h.example\\share", "服务地址只写主机名和端口，不能带路径、用户名或参数！"},
      {"https://", "服务地址缺少主机名！"},
      {":8080", "服务地址缺少主机名！"},
      {"h_x.example", "服务地址的主机名只能由字母、数字、连字符和点组成！"},
      {"h..example", "服务地址的主机名只能由字母、数字、连字符和点组成！"},
      {"-h.example", "服务地址的主机名只能由字母、数字、连字符和点组成！"},
      {"h.example.", "服务地址的主机名只能由字母、数字、连字符和点组成！"},
      {"历史.example", "服务地址的主机名只能由字母、数字、连字符和点组成！"},
      {"h ost.example", "服务地址的主机名只能由字母、数字、连字符和点组成！"},
      {"h.example:", "服务地址的端口须是 1 到 65535 之间的数字！"},
      {"h.example:0", "服务地址的端口须是 1 到 65535 之间的数字！"},
      {"h.example:65536", "服务地址的端口须是 1 到 65535 之间的数字！"},
      {"h.example:99999999999", "服务地址的端口须是 1 到 65535 之间的数字！"},
      {"h.example:80:81", "服务地址的端口须是 1 到 65535 之间的数字！"},
      {"h.example:+80", "服务地址的端口须是 1 到 65535 之间的数字！"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckServiceSetting(c.setting), c.fault) << "setting \"" << c.setting << '"';
  }
}

TEST(ServiceSetting, HostLabelsAndNamesHaveTheirDnsLengths) {
  const std::string label63(63, 'a');
  EXPECT_EQ(CheckServiceSetting(label63 + ".example"), "");
  EXPECT_NE(CheckServiceSetting(label63 + "a.example"), "");
  std::string name253;
  while (name253.size() < 253) name253 += name253.empty() ? "a" : ".a";
  EXPECT_EQ(CheckServiceSetting(name253), "");
  EXPECT_NE(CheckServiceSetting(name253 + "a"), "");
}

TEST(ServiceList, KeepsTheNonBlankLinesAndNamesTheFirstFault) {
  EXPECT_EQ(ServiceListLines("\r\n  http://a.example  \r\n\r\nb.example:81\n\n"),
            (std::vector<Text>{"http://a.example", "b.example:81"}));
  EXPECT_EQ(ServiceListLines(""), std::vector<Text>{});
  EXPECT_EQ(CheckServiceList("http://a.example\r\nb.example:81"), "");
  EXPECT_EQ(CheckServiceList(""), "");
  // The ftp line is the third physical line but is named as the second, because only non-blank
  // lines are counted.
  EXPECT_EQ(CheckServiceList("a.example\r\n\r\nftp://b.example"),
            "第 2 个历史版本服务：服务地址只能以 http:// 或 https:// 开头！");
  std::string many;
  // The loop runs from 0 to kMostHistoryServices inclusive, one line over the limit. Erasing the
  // first line leaves exactly the limit, which passes.
  for (std::size_t i = 0; i <= kMostHistoryServices; ++i) many += "h" + std::to_string(i) + ".example\n";
  EXPECT_EQ(CheckServiceList(many), "历史版本服务最多可设 8 个！");
  many.erase(0, many.find('\n') + 1);
  EXPECT_EQ(CheckServiceList(many), "");
}

}  // namespace
