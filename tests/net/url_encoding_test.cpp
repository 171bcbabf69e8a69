/*
 * Checks UrlEncode against a table. ASCII letters, digits and - . _ ' ( ) * pass through, and
 * every other byte, including ~ and !, becomes % followed by two uppercase hex digits. The
 * program's two-byte text is first turned into UTF-8, so one character yields three escapes.
 */
#include "net/url_encoding.h"

#include <gtest/gtest.h>

namespace {

struct UrlCase {
  std::string_view text;
  std::string_view encoded;
};

TEST(UrlEncode, EncodesEverythingButTheUnreservedSet) {
  const UrlCase cases[] = {
      {"a b", "a%20b"},
      {"1+1", "1%2B1"},
      {"'()*", "'()*"},
      {"~", "%7E"},
      {"!", "%21"},
      {"-._", "-._"},
      {"AZaz09", "AZaz09"},
      {"\xD6\xD0", "%E4%B8%AD"},  // 中 as UTF-8
      {"/?&=%", "%2F%3F%26%3D%25"},
      {"", ""},
  };
  for (const UrlCase& c : cases) EXPECT_EQ(UrlEncode(c.text), c.encoded) << c.text;
}

}  // namespace
