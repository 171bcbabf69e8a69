/*
 * Checks that AppDetailsText writes each readable member as a labelled line, joins the lines with
 * CRLF and leaves out members that are empty or unreadable.
 */
#include "app/search/app_details.h"

#include <gtest/gtest.h>

namespace {

TEST(AppDetailsText, LabelsWhatTheAnswerKnowsAndLeavesOutTheRest) {
  struct Case {
    const char* name;
    AppDetails details;
    const char* text;
  };
  // The date keeps only its day and the rating one decimal, 4.52341 giving 4.5; a rating of 7
  // drops its count too, while a count of -3 is dropped alone.
  const Case cases[] = {
      {"every member",
       {"Tencent", "com.tencent.xin", "12.0", "2024-05-06T07:08:09Z", "4.52341", "1234", "社交"},
       "开发者：Tencent\r\nBundle ID：com.tencent.xin\r\n类别：社交\r\n最低系统要求：iOS 12.0\r\n"
       "当前版本发布日期：2024-05-06\r\n评分：4.5 分（1234 个评分）"},
      {"none", {}, ""},
      {"one", {"", "a.b", "", "", "", "", ""}, "Bundle ID：a.b"},
      {"a rating without its count", {"", "", "", "", "5", "", ""}, "评分：5.0 分"},
      {"what cannot be read is left out",
       {"", "", "", "yesterday", "4.5stars", "many", ""}, ""},
      {"a rating out of range", {"", "", "", "", "7", "3", ""}, ""},
      {"a count that is no number", {"", "", "", "", "0", "-3", ""}, "评分：0.0 分"},
  };
  for (const Case& c : cases) EXPECT_EQ(AppDetailsText(c.details), c.text) << c.name;
}

}  // namespace
