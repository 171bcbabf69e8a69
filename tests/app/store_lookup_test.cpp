/*
 * Checks that LookupAppId gives the digits for a store page address or a bare "id" number and no
 * value for any other text. It also checks that BuildLookupUrl forms the lookup address from a
 * number and a search host setting.
 */
#include "app/store_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/search_rules.h"

namespace {

TEST(LookupAppId, StoreAddressesAndIdFormsGiveTheDigitsEverythingElseIsAKeyword) {
  // Trimmed blanks, scheme case and a trailing host dot do not matter. A foreign host, a user
  // part, another scheme, text after the number, or nineteen digits each make the text a keyword.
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

// Without a scheme the setting gets https. With one, the scheme is kept and a trailing slash is
// dropped.
TEST(BuildLookupUrl, AsksTheSearchServiceForOneAppByItsNumber) {
  EXPECT_EQ(BuildLookupUrl("414478124", "itunes.apple.com"),
            "https://itunes.apple.com/lookup?id=414478124&country=cn&entity=software");
  EXPECT_EQ(BuildLookupUrl("7", "http://127.0.0.1:8080/"),
            "http://127.0.0.1:8080/lookup?id=7&country=cn&entity=software");
}

}  // namespace
