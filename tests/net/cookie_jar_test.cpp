/*
 * Tests CookieTable, a store of values under section and key names, and CookieJar, which fills
 * such a table from the Set-Cookie lines of a response header and builds the Cookie line for a
 * host. The table tests fix its rules on empty and case-differing names, on deletion, and on age
 * order. The jar tests cover header spellings, line breaks, deletion by value, host separation,
 * and the limits per cookie, per host and for the whole jar. One timing test uses LeastTime to
 * compare storing many cookies with reading the same block without them.
 */
#include "net/cookie_jar.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "net/cookie_table.h"
#include "tests/least_time.h"

namespace {

// Replacing a's value leaves a in first place, so KeyNames lists keys in order of their first Set,
// not of their last change.
TEST(CookieTable, SetReplacesAnExistingValueAndKeepsEntryOrder) {
  CookieTable table;
  EXPECT_TRUE(table.Set("host", "a", "1"));
  EXPECT_TRUE(table.Set("host", "b", "2"));
  EXPECT_TRUE(table.Set("host", "a", "3"));
  EXPECT_EQ(table.Get("host", "a"), "3");
  EXPECT_EQ(table.KeyNames("host"), (std::vector<Text>{"a", "b"}));
}

// Set returns false for an empty section or key and creates nothing, and Delete with an empty
// section also returns false.
TEST(CookieTable, EmptyNamesAreNotStored) {
  CookieTable table;
  EXPECT_FALSE(table.Set("", "a", "1"));
  EXPECT_FALSE(table.Set("host", "", "1"));
  EXPECT_TRUE(table.Sections().empty());
  EXPECT_FALSE(table.Delete("", "a"));
}

TEST(CookieTable, NamesCompareCaseSensitively) {
  CookieTable table;
  table.Set("Host", "a", "1");
  table.Set("host", "A", "2");
  EXPECT_EQ(table.Get("host", "a"), "");
  EXPECT_EQ(table.Get("Host", "a"), "1");
  EXPECT_EQ(table.Get("host", "A"), "2");
  EXPECT_EQ(table.Sections(), (std::vector<Text>{"Host", "host"}));
}

// Delete returns true even for a key that is not there, and a section emptied this way stays
// listed, so setting a key in it later does not add a second entry.
TEST(CookieTable, DeleteKeepsTheSectionName) {
  CookieTable table;
  table.Set("host", "a", "1");
  EXPECT_TRUE(table.Delete("host", "a"));
  EXPECT_TRUE(table.Delete("host", "missing"));
  EXPECT_TRUE(table.KeyNames("host").empty());
  EXPECT_EQ(table.Sections(), (std::vector<Text>{"host"}));
  table.Set("host", "b", "2");
  EXPECT_EQ(table.Sections(), (std::vector<Text>{"host"}));
}

// Age follows the first Set of an entry: x is oldest because it was set first, and once it is
// deleted the oldest is a.com's y, the next one set after it.
TEST(CookieTable, CountsEntriesAndKnowsTheOldest) {
  CookieTable table;
  EXPECT_FALSE(table.OldestEntry());
  EXPECT_FALSE(table.OldestKey("a.com"));
  table.Set("b.com", "x", "1");
  table.Set("a.com", "y", "2");
  table.Set("b.com", "z", "3");
  table.Set("b.com", "x", "4");  // a new value keeps the entry's age
  EXPECT_EQ(table.EntryCount(), 3u);
  EXPECT_EQ(table.EntryCount("b.com"), 2u);
  EXPECT_EQ(table.EntryCount("c.com"), 0u);
  EXPECT_EQ(table.OldestEntry(), (std::pair<Text, Text>{"b.com", "x"}));
  EXPECT_EQ(table.OldestKey("a.com"), "y");
  table.Delete("b.com", "x");
  EXPECT_EQ(table.EntryCount(), 2u);
  EXPECT_EQ(table.OldestEntry(), (std::pair<Text, Text>{"a.com", "y"}));
}

// One response header block plus the Cookie line GetCookies must then give for example.com; name
// labels the generated test.
struct StoreCase {
  const char* name;
  const char* headers;
  const char* cookies;  // the Cookie line the jar then has for the host
};

class CookieJarStore : public testing::TestWithParam<StoreCase> {};

TEST_P(CookieJarStore, TakesNameAndValueFromEachSetCookieLine) {
  CookieJar jar;
  EXPECT_TRUE(jar.StoreFromHeaders("example.com", GetParam().headers));
  EXPECT_EQ(jar.GetCookies("example.com"), GetParam().cookies);
}

// The header name is matched ignoring case and only at a line start. Blanks around name and value
// are dropped, and the value ends at ';' or the line break. Everything after the first '=' belongs
// to the value, a later line for the same name replaces the earlier one, and a line without '='
// stores nothing. StoreFromHeaders returns true here even when nothing is stored; false appears
// below for an empty header block.
INSTANTIATE_TEST_SUITE_P(
    HeaderSpellings, CookieJarStore,
    testing::Values(
        StoreCase{"WithAttributes",
                  "HTTP/1.1 200 OK\r\nSet-Cookie: sid=abc; path=/; HttpOnly\r\n\r\n", "sid=abc"},
        StoreCase{"LowerCaseName", "HTTP/1.1 200 OK\r\nset-cookie: lang=zh\r\n\r\n", "lang=zh"},
        StoreCase{"NoSpaceAfterColon", "HTTP/1.1 200 OK\r\nSet-Cookie:theme=dark\r\n\r\n",
                  "theme=dark"},
        StoreCase{"TwoLines",
                  "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2; path=/\r\n\r\n",
                  "a=1; b=2"},
        StoreCase{"SameNameTwice", "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nSet-Cookie: a=2\r\n\r\n",
                  "a=2"},
        // Without attributes the value ends at the line break; the header
        // lines that follow are not part of it.
        StoreCase{"LastLineWithoutAttributes",
                  "HTTP/1.1 200 OK\r\nSet-Cookie: plain=1\r\nX-Other: evil\r\n\r\n", "plain=1"},
        StoreCase{"ValueHoldingEqualsSigns",
                  "HTTP/1.1 200 OK\r\nSet-Cookie: tok=YWJj==; Path=/\r\n", "tok=YWJj=="},
        StoreCase{"BlanksAroundNameAndValue", "HTTP/1.1 200 OK\r\nSet-Cookie:  k = v ;x\r\n",
                  "k=v"},
        StoreCase{"NotAtTheStartOfALine", "HTTP/1.1 200 OK\r\nX-Set-Cookie: a=1\r\n\r\n", ""},
        StoreCase{"NoEqualsSign", "HTTP/1.1 200 OK\r\nSet-Cookie: flag\r\n\r\n", ""},
        StoreCase{"NoSetCookieLines", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", ""}),
    [](const testing::TestParamInfo<StoreCase>& info) { return info.param.name; });

// The value of a ends empty at the first break, so nothing of a is given out, and the bare LF
// after d ends c's value as well; whatever is kept, no key or value may contain CR or LF.
TEST(CookieJar, StoredValuesNeverHoldLineBreaks) {
  CookieJar jar;
  jar.StoreFromHeaders("h", "Set-Cookie: a=\r\nb\r\nSet-Cookie: c=d\ne: f\r\n");
  for (const Text& key : jar.Table().KeyNames("h")) {
    EXPECT_EQ(key.find_first_of("\r\n"), Text::npos);
    EXPECT_EQ(jar.Table().Get("h", key).find_first_of("\r\n"), Text::npos);
  }
  EXPECT_EQ(jar.GetCookies("h"), "c=d");
}

// A value of "deleted" or an empty value removes the cookie whatever its attributes say, and the
// host's other cookies stay.
TEST(CookieJar, DeletedOrEmptyValueRemovesTheCookie) {
  CookieJar jar;
  jar.StoreFromHeaders("h", "Set-Cookie: sid=abc; path=/\r\nSet-Cookie: keep=1\r\n");
  jar.StoreFromHeaders("h", "Set-Cookie: sid=deleted; expires=Thu, 01-Jan-1970 00:00:01 GMT\r\n");
  EXPECT_EQ(jar.GetCookies("h"), "keep=1");
  jar.StoreFromHeaders("h", "Set-Cookie: keep=; Max-Age=0\r\n");
  EXPECT_EQ(jar.GetCookies("h"), "");
}

// The host is matched as an exact, case-sensitive string: neither a subdomain nor a case variant
// gets the cookie.
TEST(CookieJar, CookiesOfOneHostAreNeverGivenToAnother) {
  CookieJar jar;
  jar.StoreFromHeaders("example.com", "Set-Cookie: a=1\r\n");
  EXPECT_EQ(jar.GetCookies("example.com"), "a=1");
  EXPECT_EQ(jar.GetCookies("www.example.com"), "");
  EXPECT_EQ(jar.GetCookies("EXAMPLE.COM"), "");
  EXPECT_EQ(jar.GetCookies("other.org"), "");
}

// One cookie per Set-Cookie line, `count` lines, named c0, c1, ...
Text SetCookieLines(int count, std::string_view value = "v") {
  Text headers = "HTTP/1.1 200 OK\r\n";
  for (int i = 0; i < count; ++i) {
    headers += "Set-Cookie: c" + std::to_string(i) + "=" + Text(value) + "\r\n";
  }
  return headers;
}

// After 3000 lines the host holds kMostCookiesPerHost cookies, and with fifty kept the Cookie line
// runs from c2950 to c2999 in order, so the newest are kept and the oldest dropped. The timing
// then renames every Set-Cookie header to another ten-character name, so both runs read the same
// number of bytes.
TEST(CookieJar, AHostKeepsItsNewestFiftyCookies) {
  // 64 KB of Set-Cookie lines, as one hostile answer may send.
  const Text headers = SetCookieLines(3000);
  ASSERT_GT(headers.size(), 50'000u);
  CookieJar jar;
  const auto storing = LeastTime([&] {
    // Each timed run starts from an empty jar, so later runs do not find the cookies already
    // stored.
    jar = CookieJar();
    jar.StoreFromHeaders("h", headers);
  });
  EXPECT_EQ(jar.Table().EntryCount("h"), kMostCookiesPerHost);
  const Text line = jar.GetCookies("h");
  EXPECT_EQ(line.substr(0, 9), "c2950=v; ");
  EXPECT_EQ(line.substr(line.size() - 7), "c2999=v");
  // Storing costs about what reading the same header block without
  // cookies costs, not a pass over the jar per cookie.
  Text plain = headers;
  for (std::size_t at = plain.find("Set-Cookie"); at != Text::npos; at = plain.find("Set-Cookie")) {
    plain.replace(at, 10, "X-Other-Xx");
  }
  const auto reading = LeastTime([&] { CookieJar().StoreFromHeaders("h", plain); });
  // Storing may take up to twenty times the plain read plus 50 ms; the added 50 ms keeps the check
  // from failing when both times are tiny.
  EXPECT_LT(storing.count(), 20 * reading.count() + 0.05);
}

// The one-byte name a plus kMostCookieBytes - 1 value bytes comes to exactly kMostCookieBytes and
// is kept; b's value is one byte longer, and b is dropped.
TEST(CookieJar, CookiesLongerThan4096BytesAreIgnored) {
  CookieJar jar;
  const Text longest(kMostCookieBytes - 1, 'v');  // with the one-byte name
  jar.StoreFromHeaders("h", "Set-Cookie: a=" + longest + "\r\nSet-Cookie: b=" + longest + "v\r\n");
  EXPECT_EQ(jar.GetCookies("h"), "a=" + longest);
}

// 61 hosts of 50 cookies each give 3050, 50 over kMostCookies; the first host's fifty are the
// oldest and all of them go, while the second and the last host keep all of theirs.
TEST(CookieJar, TheWholeJarKeepsItsNewest3000Cookies) {
  CookieJar jar;
  constexpr int kHosts = 61;  // 3050 cookies in all
  for (int host = 0; host < kHosts; ++host) {
    jar.StoreFromHeaders("h" + std::to_string(host), SetCookieLines(50));
  }
  EXPECT_EQ(jar.Table().EntryCount(), kMostCookies);
  EXPECT_EQ(jar.GetCookies("h0"), "");  // the oldest fifty
  EXPECT_EQ(jar.Table().EntryCount("h1"), 50u);
  EXPECT_EQ(jar.Table().EntryCount("h60"), 50u);
}

// An empty header block makes StoreFromHeaders return false.
TEST(CookieJar, EmptyHeadersStoreNothing) {
  CookieJar jar;
  EXPECT_FALSE(jar.StoreFromHeaders("h", ""));
  EXPECT_EQ(jar.GetCookies("h"), "");
}

}  // namespace
