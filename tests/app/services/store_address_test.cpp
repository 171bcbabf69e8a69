/*
 * Checks how an app's number is taken from text and how a lookup address is built. ExtractAppId
 * returns the digits of an "id" last path segment, or an empty string. LookupAppId accepts only
 * store page addresses and bare "id" forms and gives no value for any other text. BuildLookupUrl
 * joins a number to a search host setting. One timing test holds ExtractAppId to a single pass.
 */
#include "app/services/store_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/search/search_rules.h"
#include "tests/least_time.h"

namespace {

// One rule for every address: with and without a query, with a fragment,
// on both store hosts and on the service's own addresses.
TEST(ExtractAppId, TakesTheDigitsOfTheLastPathSegment) {
  // The "id" prefix matches in any case. A query, fragment, port or one trailing slash is ignored,
  // and digits must fill the rest of the segment. The segment must follow a slash, so "x/id1?"
  // gives 1 while a bare "id123" or a host gives nothing. Nineteen digits are refused.
  const std::pair<const char*, const char*> cases[] = {
      {"https://itunes.apple.com/cn/app/name/id12345?mt=8", "12345"},
      {"https://itunes.apple.com/cn/app/id123?mt=8", "123"},
      {"https://itunes.apple.com/CN/APP/NAME/ID414478124?MT=8", "414478124"},
      {"https://itunes.apple.com/cn/app/id-card/id77?mt=8", "77"},
      {"https://itunes.apple.com/cn/app/游戏/id5?uo=4", "5"},
      {"https://itunes.apple.com/cn/app/name/id12345", "12345"},
      {"https://apps.apple.com/cn/app/name/id12345/", "12345"},
      {"https://apps.apple.com/cn/app/name/id12345#reviews", "12345"},
      {"https://apps.apple.com:443/cn/app/id12345?l=en#x", "12345"},
      {"http://127.0.0.1:8080/cn/app/app-0/id1100000000?mt=8", "1100000000"},
      {"x/id1?", "1"},
      {"https://itunes.apple.com/cn/app/name?mt=8", ""},
      {"https://itunes.apple.com/cn/app/name/id?mt=8", ""},
      {"https://itunes.apple.com/cn/app/name/idabc?mt=8", ""},
      {"https://itunes.apple.com/cn/app/name/id12a?mt=8", ""},
      {"https://itunes.apple.com/cn/app/name?id=12", ""},
      {"https://x/id1/../../etc?mt=8", ""},
      {"https://id123", ""},
      {"https://apps.apple.com/app/id1234567890123456789", ""},
      {"id123", ""},
      {"", ""},
      {"d", ""},
  };
  for (const auto& [address, id] : cases) EXPECT_EQ(ExtractAppId(address), id) << address;
}

TEST(ExtractAppId, ALongAddressCostsOnePass) {
  // 240 KB of "/id" markers against an address of the same length with one.
  std::string marked = "https://x/";
  while (marked.size() < 240'000) marked += "id/id";
  marked += "/id42?mt=8";
  const std::string plain = "https://x/" + std::string(marked.size() - 19, 'x') + "/id42?mt=8";
  const auto manyMarkers = LeastTime([&] { EXPECT_EQ(ExtractAppId(marked), "42"); });
  const auto oneMarker = LeastTime([&] { EXPECT_EQ(ExtractAppId(plain), "42"); });
  // A rescan from each marker would far exceed fifty times the plain address's time. The added
  // constant keeps the bound usable when the plain time is close to zero.
  EXPECT_LT(manyMarkers.count(), 50 * oneMarker.count() + 0.05);
}

// Spaces, tabs, line ends, full-width space pairs and lone A0 bytes are trimmed first. An address
// then counts only on http or https, on one of the two store hosts with nothing before an @, and
// with the number ending the path. Unlike ExtractAppId, a segment after the number makes it a
// keyword.
TEST(LookupAppId, StoreAddressesAndIdFormsGiveTheDigitsEverythingElseIsAKeyword) {
  const struct {
    std::string text;
    std::optional<std::string> id;
  } cases[] = {
      {"https://apps.apple.com/cn/app/%E5%BE%AE%E4%BF%A1/id414478124", "414478124"},
      {"https://apps.apple.com/cn/app/wechat/id414478124?l=en&mt=8", "414478124"},
      {"http://itunes.apple.com/cn/app/app-0/id1100000000?mt=8", "1100000000"},
      {"HTTPS://ITUNES.APPLE.COM/CN/APP/X/ID42", "42"},
      {"https://apps.apple.com:443/us/app/id7#reviews", "7"},
      {"https://apps.apple.com./app/id7", "7"},
      {"  https://apps.apple.com/cn/app/\xCE\xA2\xD0\xC5/id414478124 \r\n", "414478124"},
      {"id1234567890", "1234567890"},
      {"\tID1234567890 ", "1234567890"},
      // Full-width spaces and lone no-break bytes around a paste.
      {"\xA1\xA1id1234567890\xA1\xA1", "1234567890"},
      {"\xA0 https://apps.apple.com/app/id42\xA0", "42"},
      {"\xA1\xA1 \xA0\xA1\xA1", std::nullopt},
      // A1 ending a GBK pair is part of its character, not a blank.
      {"id12\xB0\xA1\xA1", std::nullopt},
      // Keywords.
      {"2048", std::nullopt},
      {"id", std::nullopt},
      {"id12a", std::nullopt},
      {"android ideas", std::nullopt},
      {"my id1234", std::nullopt},
      {"https://example.com/cn/app/x/id123", std::nullopt},
      {"https://apps.apple.com.example.com/app/id123", std::nullopt},
      {"https://evil.example@apps.apple.com/app/id123", std::nullopt},
      {"https://apps.apple.com@evil.example/app/id123", std::nullopt},
      {"https://apps.apple.com/cn/app/wechat", std::nullopt},
      {"https://apps.apple.com/cn/app/id123x", std::nullopt},
      // The app's number ends the path, as on every store page.
      {"https://apps.apple.com/cn/app/id123/reviews", std::nullopt},
      {"https://apps.apple.com/cn/app/x?id=123", std::nullopt},
      {"https://apps.apple.com?/id123", std::nullopt},
      {"ftp://apps.apple.com/app/id123", std::nullopt},
      {"file:///C:/app/id123", std::nullopt},
      {"https://apps.apple.com/app/id" + std::string(19, '1'), std::nullopt},
      {"id" + std::string(100000, '9'), std::nullopt},
      {"https://apps.apple.com/" + std::string(100000, 'a') + "/id5", "5"},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LookupAppId(c.text), c.id) << c.text.substr(0, 80);
  }
}

// A bare host gets https in front. A setting with its own scheme keeps it and loses the trailing
// slash. Country and entity are fixed.
TEST(BuildLookupUrl, AsksTheSearchServiceForOneAppByItsNumber) {
  EXPECT_EQ(BuildLookupUrl("414478124", "itunes.apple.com"),
            "https://itunes.apple.com/lookup?id=414478124&country=cn&entity=software");
  EXPECT_EQ(BuildLookupUrl("7", "http://127.0.0.1:8080/"),
            "http://127.0.0.1:8080/lookup?id=7&country=cn&entity=software");
}

}  // namespace
