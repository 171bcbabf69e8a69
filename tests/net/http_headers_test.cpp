#include "net/http_headers.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kHeaders =
    "HTTP/1.1 302 Found\r\n"
    "Content-Location: /elsewhere\r\n"
    "X-Content-Length: 5\r\n"
    "location:  http://example.com/next \r\n"
    "Content-Length:12\r\n"
    "Content-Range: bytes 300-999/1000\r\n"
    "\r\n";

TEST(HeaderValue, MatchesWholeHeaderNamesAtTheStartOfALine) {
  EXPECT_EQ(HeaderValue(kHeaders, "Location"), "http://example.com/next");
  EXPECT_EQ(HeaderValue(kHeaders, "Content-Location"), "/elsewhere");
  EXPECT_EQ(HeaderValue(kHeaders, "CONTENT-LENGTH"), "12");
  EXPECT_EQ(HeaderValue(kHeaders, "Content-Range"), "bytes 300-999/1000");
  EXPECT_EQ(HeaderValue(kHeaders, "Length"), std::nullopt);
  EXPECT_EQ(HeaderValue(kHeaders, "Content"), std::nullopt);
  EXPECT_EQ(HeaderValue("HTTP/1.1 200 OK\r\nContent-Location: /x\r\n", "Location"), std::nullopt);
}

TEST(HeaderValue, TakesTheFirstLineOfThatName) {
  EXPECT_EQ(HeaderValue("A: 1\r\nA: 2\r\n", "a"), "1");
  EXPECT_EQ(HeaderValue("A:\r\n", "A"), "");
  EXPECT_EQ(HeaderValue("A: last line without break", "A"), "last line without break");
}

TEST(ParseContentRange, ReadsFirstLastAndTotal) {
  const std::optional<ContentRange> range = ParseContentRange("bytes 300-999/1000");
  ASSERT_TRUE(range);
  EXPECT_EQ(range->first, 300);
  EXPECT_EQ(range->last, 999);
  EXPECT_EQ(range->total, 1000);

  const std::optional<ContentRange> unsatisfied = ParseContentRange("bytes */1000");
  ASSERT_TRUE(unsatisfied);
  EXPECT_EQ(unsatisfied->first, -1);
  EXPECT_EQ(unsatisfied->total, 1000);

  const std::optional<ContentRange> unknownTotal = ParseContentRange("bytes 0-9/*");
  ASSERT_TRUE(unknownTotal);
  EXPECT_EQ(unknownTotal->total, -1);
}

TEST(ParseContentRange, RejectsMalformedValues) {
  for (const char* value : {"", "bytes", "bytes 300-999", "items 0-1/2", "bytes 9-1/10",
                            "bytes -5/10", "bytes 1-2/x", "bytes a-b/10"}) {
    EXPECT_EQ(ParseContentRange(value), std::nullopt) << value;
  }
}

TEST(RetryAfterSeconds, ReadsSecondsOrADateAhead) {
  using namespace std::chrono;
  // Sun, 06 Nov 1994 08:49:37 GMT.
  const system_clock::time_point date =
      sys_days(year(1994) / November / 6) + hours(8) + minutes(49) + seconds(37);
  const struct {
    const char* value;
    system_clock::time_point now;
    std::optional<std::int64_t> wait;
  } cases[] = {
      {"120", date, 120},
      {" 30 ", date, 30},
      {"0", date, std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 GMT", date - seconds(600), 600},
      // A part of a second still asks for a wait: rounded up.
      {"Sun, 06 Nov 1994 08:49:37 GMT", date - milliseconds(400), 1},
      {"Sun, 06 Nov 1994 08:49:37 GMT", date, std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 GMT", date + seconds(5), std::nullopt},
      {"Sun, 30 Feb 1994 08:49:37 GMT", date - hours(24 * 365), std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37", date - seconds(600), std::nullopt},
      {"-5", date, std::nullopt},
      {"soon", date, std::nullopt},
      // Waits too long to name, and dates the clock's own unit cannot hold.
      {"86400", date, 86400},
      {"86401", date, std::nullopt},
      {"99999999999999999999", date, std::nullopt},
      {"Sun, 07 Nov 1994 08:49:38 GMT", date, std::nullopt},
      {"Fri, 31 Dec 9999 23:59:59 GMT", date, std::nullopt},
      {"Mon, 01 Jan 0001 00:00:00 GMT", date, std::nullopt},
      {"", date, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RetryAfterSeconds(c.value, c.now), c.wait) << c.value;
  }
}

}  // namespace
