/*
 * Turns an app's details from a search answer into labelled lines, one line for each field the
 * answer holds. The rating is checked and cut to one decimal before it is shown, and the rating
 * count is added only when it is all digits.
 */
#include "app/search/app_details.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/history/release_date.h"
#include "net/text_search.h"

namespace {

// "4.5" of a rating from 0 to 5 as the answer writes it ("4.52341", "5");
// empty for anything else.
Text RatingText(std::string_view rating) {
  rating = TrimBlanks(rating);
  // The 32-byte cap bounds the copy that strtod needs, since strtod reads a null-terminated
  // string.
  if (rating.empty() || rating.size() > 32) return {};
  const std::string copy(rating);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The end pointer must reach the last byte and the value must lie in 0..5. So "4.52341" gives
  // "4.5", while "4.5x", "5.2" and NaN give empty text. NaN fails both comparisons.
  if (end != copy.c_str() + copy.size() || !(value >= 0.0 && value <= 5.0)) return {};
  char text[8];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

void AddLine(Text& text, std::string_view label, std::string_view value) {
  if (value.empty()) return;
  // The separator goes only between lines, so the first fact starts the text and a missing fact
  // leaves no blank line.
  if (!text.empty()) text += "\r\n";
  text += label;
  text += value;
}

}  // namespace

Text AppDetailsText(const AppDetails& details) {
  Text text;
  AddLine(text, "开发者：", details.seller);
  AddLine(text, "Bundle ID：", details.bundleId);
  AddLine(text, "类别：", details.genre);
  if (!details.minimumOsVersion.empty()) AddLine(text, "最低系统要求：iOS ", details.minimumOsVersion);
  AddLine(text, "当前版本发布日期：", ReleaseDateOf(details.releaseDate));
  if (const Text rating = RatingText(details.rating); !rating.empty()) {
    Text value = rating + " 分";
    if (IsAllDigits(details.ratingCount)) value += "（" + details.ratingCount + " 个评分）";
    AddLine(text, "评分：", value);
  }
  return text;
}
