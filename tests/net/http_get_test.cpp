#include "net/http_get.h"

#include <gtest/gtest.h>

#include <chrono>

#include "fake_service_client.h"

namespace {

using fake_service::Address;
using fake_service::PatternBytes;

TEST(HttpGet, ReturnsTheBodyOfASuccessfulAnswer) {
  EXPECT_EQ(HttpGet(Address("/file/get?size=5000")), PatternBytes(0, 5000));
  EXPECT_EQ(HttpGet(Address("/respond?status=203&size=10")), PatternBytes(0, 10));
  EXPECT_EQ(HttpGet(Address("/respond?size=700&nolength=1")), PatternBytes(0, 700));
}

TEST(HttpGet, FollowsRedirects) {
  const Text target = Address("/file/redirected?size=10");
  EXPECT_EQ(HttpGet(Address("/respond?status=302&header=" +
                            fake_service::QueryValue("Location: " + target))),
            PatternBytes(0, 10));
}

TEST(HttpGet, ServesArtworkOnlyInTheSizeAsked) {
  const Bytes jpeg = HttpGet(Address("/artwork/1100000000/source/32x32bb.jpg"));
  ASSERT_GE(jpeg.size(), 100u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  const Bytes gif = HttpGet(Address("/artwork/1100000003/source/32x32bb.gif"));
  ASSERT_GE(gif.size(), 6u);
  EXPECT_EQ(Text(gif.begin(), gif.begin() + 6), "GIF89a");
  const Bytes bmp = HttpGet(Address("/artwork/1100000007/source/32x32bb.bmp"));
  ASSERT_GE(bmp.size(), 2u);
  EXPECT_EQ(Text(bmp.begin(), bmp.begin() + 2), "BM");
  EXPECT_TRUE(HttpGet(Address("/artwork/1100000000/source/60x60bb.jpg")).empty());
}

TEST(HttpGet, EveryFailureGivesEmptyBytes) {
  for (const char* resource : {
           "/status/404", "/status/500", "/respond?status=302&body=no-location",
           "/respond?status=416&body=x",
           "/respond?size=1000&cut=500",      // cut mid-way
           "/respond?size=1000&length=2000",  // shorter than announced
       }) {
    EXPECT_TRUE(HttpGet(Address(resource)).empty()) << resource;
  }
  EXPECT_TRUE(HttpGet("http://127.0.0.1:1/").empty());
}

TEST(HttpGet, OnlyHttpAndHttpsAreFetched) {
  for (const char* address : {"ftp://127.0.0.1/file", "file:///C:/windows/win.ini",
                              "C:\\windows\\win.ini", "javascript:alert(1)", ""}) {
    EXPECT_TRUE(HttpGet(address).empty()) << address;
  }
}

TEST(HttpGet, BodiesAboveTheSizeLimitAreRefused) {
  HttpGetLimits limits;
  limits.maxBytes = 1000;
  EXPECT_EQ(HttpGet(Address("/file/limit?size=1000"), limits), PatternBytes(0, 1000));
  EXPECT_TRUE(HttpGet(Address("/file/limit?size=1001"), limits).empty());
  EXPECT_TRUE(HttpGet(Address("/respond?size=1001&nolength=1"), limits).empty());
}

// A short time limit here; the default is 30 s. The call must give up by
// that limit, well before its own connect and receive timeouts (10 s and
// 15 s by default) would end it.
TEST(HttpGet, SlowServersAreGivenUpOn) {
  HttpGetLimits limits;
  limits.timeLimit = std::chrono::milliseconds(1000);
  for (const char* resource :
       {"/hang", "/stall?size=1000&sent=10", "/slow?size=100000&piece=1&delay=20"}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(HttpGet(Address(resource), limits).empty()) << resource;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, limits.timeLimit - std::chrono::milliseconds(100))
        << resource << ": ended before its limit";
    EXPECT_LT(elapsed, limits.timeLimit + std::chrono::seconds(4)) << resource;
  }
}

// An https address at a server that speaks plain HTTP: the exchange fails in
// the handshake, and no request goes out in the clear.
TEST(HttpGet, HttpsNeverFallsBackToPlainHttp) {
  const std::size_t handshakes = fake_service::TlsHandshakes();
  EXPECT_TRUE(HttpGet("https://" + fake_service::HostAndPort() + "/file/get?case=get-https&size=10")
                  .empty());
  EXPECT_TRUE(fake_service::RequestsContaining("case=get-https").empty());
  EXPECT_EQ(fake_service::TlsHandshakes(), handshakes + 1);
}

}  // namespace
