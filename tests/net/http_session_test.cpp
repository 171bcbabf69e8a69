#include "net/http_session.h"

#include <gtest/gtest.h>

#include "fake_service_client.h"
#include "net/text_encoding.h"
#include "net/win_http_request.h"
#include "net/windows_handles.h"

namespace {

using fake_service::Address;
using fake_service::QueryValue;
using fake_service::RequestsContaining;

// An address of /respond that answers with the given header lines.
Text RespondAddress(std::string_view marker, std::initializer_list<std::string_view> headerLines,
                    std::string_view more = {}) {
  Text address = "/respond?case=" + Text(marker);
  for (std::string_view line : headerLines) address += "&header=" + QueryValue(line);
  address += more;
  return Address(address);
}

// One exchange the way the download prepares it: our cookie handling, the
// default headers.
bool Exchange(HttpSession& session, std::string_view address, std::string_view body = {}) {
  return session.Open(address, body.empty() ? "GET" : "POST") &&
         session.SetOption(WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES) &&
         session.AddDefaultHeaders() && session.Send(body);
}

fake_service::LoggedRequest OnlyRequest(std::string_view marker) {
  const std::vector<fake_service::LoggedRequest> requests = RequestsContaining(marker);
  EXPECT_EQ(requests.size(), 1u) << marker;
  return requests.empty() ? fake_service::LoggedRequest{} : requests.front();
}

TEST(HttpSession, SendsTheDefaultHeaderBlockInOrder) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(Exchange(session, Address("/echo?case=default-headers")));
  const fake_service::LoggedRequest request = OnlyRequest("case=default-headers");
  EXPECT_EQ(request.requestLine, "GET /echo?case=default-headers HTTP/1.1");
  // WinHTTP writes each line as "Name: value".
  const std::vector<Text> expected = {
      "User-Agent: Mozilla/5.0 (compatible; MSIE 11.0; Windows NT 6.1)",
      "Accept: text/html, application/xhtml+xml, */*",
      "Accept-Language: zh-cn",
      "Cache-Control: no-cache",
      "Connection: keep-alive",
      "Content-Type: application/x-www-form-urlencoded",
  };
  std::vector<Text> ours;
  for (const Text& line : request.headerLines) {
    if (line.rfind("Host:", 0) != 0) ours.push_back(line);
  }
  EXPECT_EQ(ours, expected);
  EXPECT_FALSE(request.HasHeader("Content-Length"));
  EXPECT_FALSE(request.HasHeader("Cookie"));
}

TEST(HttpSession, ReturnsCookiesToTheHostThatSetThem) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(Exchange(
      session, RespondAddress("set-cookies", {"Set-Cookie: sid=abc; path=/", "set-cookie:lang=zh",
                                              "Set-Cookie: plain=1"})));
  EXPECT_EQ(session.GetCookies(), "sid=abc; lang=zh; plain=1");
  ASSERT_TRUE(Exchange(session, Address("/echo?case=cookie-back")));
  EXPECT_EQ(OnlyRequest("case=cookie-back").Header("Cookie"), "sid=abc; lang=zh; plain=1");

  // The same server under another host name is another host.
  const Text otherHost = "http://localhost:" + fake_service::HostAndPort().substr(10);
  ASSERT_TRUE(Exchange(session, otherHost + "/echo?case=cookie-other-host"));
  EXPECT_FALSE(OnlyRequest("case=cookie-other-host").HasHeader("Cookie"));
  EXPECT_EQ(jar.GetCookies("localhost"), "");
}

TEST(HttpSession, ARedirectToAnotherHostKeepsEachHostsCookies) {
  const Text otherHost = "http://localhost:" + fake_service::HostAndPort().substr(10);
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(Exchange(session, RespondAddress("cross-set", {"Set-Cookie: sid=abc"})));
  ASSERT_EQ(session.GetCookies(), "sid=abc");

  // The other host answers the redirected request and sets a cookie of its
  // own: it must not see this host's cookie, and its cookie is its own.
  const Text target =
      otherHost + "/respond?case=cross-target&header=" + QueryValue("Set-Cookie: theirs=1");
  ASSERT_TRUE(
      Exchange(session, RespondAddress("cross-redirect", {"Location: " + target}, "&status=302")));
  EXPECT_EQ(session.GetStatusCode(), 200u);
  EXPECT_FALSE(OnlyRequest("case=cross-target").HasHeader("Cookie"));
  EXPECT_EQ(jar.GetCookies("127.0.0.1"), "sid=abc");
  EXPECT_EQ(jar.GetCookies("localhost"), "theirs=1");
}

// Both hosts have a cookie; each redirected request may carry only the
// cookies of the host it reaches (its Host line).
TEST(HttpSession, ARedirectCarriesOnlyTheCookiesOfTheHostItReaches) {
  const Text port = fake_service::HostAndPort().substr(10);
  struct Case {
    const char* marker;
    Text location;
    const char* cookie;
  };
  const std::vector<Case> cases = {
      {"to-path", "/echo?case=to-path", "sid=abc"},
      {"to-same", "http://127.0.0.1:" + port + "/echo?case=to-same", "sid=abc"},
      {"to-other", "http://localhost:" + port + "/echo?case=to-other", "theirs=1"},
      {"to-same-no-scheme", "//127.0.0.1:" + port + "/echo?case=to-same-no-scheme", "sid=abc"},
      // Platforms differ on where this leads (Wine keeps the host and takes
      // it all as a path): no host's cookies go along.
      {"to-other-no-scheme", "//localhost:" + port + "/echo?case=to-other-no-scheme", ""},
  };
  for (const Case& c : cases) {
    CookieJar jar;
    HttpSession session(jar);
    ASSERT_TRUE(Exchange(session, RespondAddress("set-here", {"Set-Cookie: sid=abc"})));
    ASSERT_TRUE(Exchange(session, "http://localhost:" + port + "/respond?case=set-there&header=" +
                                      QueryValue("Set-Cookie: theirs=1")));
    ASSERT_TRUE(Exchange(
        session, RespondAddress("redirect-from", {"Location: " + c.location}, "&status=302")));
    const fake_service::LoggedRequest request = OnlyRequest("case=" + Text(c.marker));
    EXPECT_EQ(request.Header("Cookie"), c.cookie) << c.marker;
    const Text host = request.Header("Host").substr(0, request.Header("Host").find(':'));
    if (request.HasHeader("Cookie")) {
      EXPECT_EQ(request.Header("Cookie"), jar.GetCookies(host)) << c.marker << " reached " << host;
    }
  }
}

TEST(HttpSession, ARedirectWithinTheHostKeepsItsCookies) {
  struct Case {
    const char* marker;
    Text location;
    const char* cookie;  // what the redirected request carries
  };
  const std::vector<Case> cases = {
      {"relative-path", "/echo?case=relative-path", "sid=abc"},
      {"absolute-same", Address("/echo?case=absolute-same"), "sid=abc"},
  };
  for (const Case& c : cases) {
    CookieJar jar;
    HttpSession session(jar);
    ASSERT_TRUE(Exchange(session, RespondAddress("within-set", {"Set-Cookie: sid=abc"})));
    ASSERT_TRUE(Exchange(
        session, RespondAddress("within-redirect", {"Location: " + c.location}, "&status=302")));
    EXPECT_EQ(session.GetStatusCode(), 200u) << c.marker;
    EXPECT_EQ(OnlyRequest("case=" + Text(c.marker)).Header("Cookie"), c.cookie) << c.marker;
  }
}

TEST(HttpSession, ACookieLineWithoutAttributesInjectsNoHeaders) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(
      Exchange(session, RespondAddress("cookie-inject", {"Set-Cookie: a=1", "X-Injected: evil"})));
  ASSERT_TRUE(Exchange(session, Address("/echo?case=cookie-inject-back")));
  const fake_service::LoggedRequest request = OnlyRequest("case=cookie-inject-back");
  EXPECT_EQ(request.Header("Cookie"), "a=1");
  EXPECT_FALSE(request.HasHeader("X-Injected"));
}

TEST(HttpSession, DeletedCookiesAreNoLongerSent) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(Exchange(session, RespondAddress("cookie-set", {"Set-Cookie: sid=abc"})));
  ASSERT_TRUE(Exchange(
      session, RespondAddress("cookie-delete",
                              {"Set-Cookie: sid=deleted; expires=Thu, 01-Jan-1970 00:00:01 GMT"})));
  ASSERT_TRUE(Exchange(session, Address("/echo?case=cookie-after-delete")));
  EXPECT_FALSE(OnlyRequest("case=cookie-after-delete").HasHeader("Cookie"));
}

TEST(HttpSession, PostSendsTheBodyWithItsLength) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(Exchange(session, Address("/echo?case=post"), "a=1&b=2"));
  const fake_service::LoggedRequest request = OnlyRequest("case=post");
  EXPECT_EQ(request.requestLine, "POST /echo?case=post HTTP/1.1");
  EXPECT_EQ(request.Header("Content-Length"), "7");
  EXPECT_EQ(request.body, "a=1&b=2");
}

TEST(HttpSession, SetHeaderAddsNameColonValueAndIgnoresEmptyValues) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(session.Open(Address("/echo?case=set-header"), "get"));
  EXPECT_FALSE(session.SetHeader("X-Empty", ""));
  EXPECT_TRUE(session.SetHeader("Range", "bytes=10-"));
  EXPECT_TRUE(session.SetHeader("X-Gone", "1"));
  EXPECT_TRUE(session.RemoveHeader("X-Gone"));
  EXPECT_TRUE(session.AddHeaders("X-One:1\r\nX-Two:2", "c=3"));
  ASSERT_TRUE(session.Send());
  const fake_service::LoggedRequest request = OnlyRequest("case=set-header");
  EXPECT_EQ(request.requestLine, "GET /echo?case=set-header HTTP/1.1");
  EXPECT_EQ(request.Header("Range"), "bytes=10-");
  EXPECT_FALSE(request.HasHeader("X-Empty"));
  EXPECT_FALSE(request.HasHeader("X-Gone"));
  EXPECT_EQ(request.Header("X-One"), "1");
  EXPECT_EQ(request.Header("X-Two"), "2");
  EXPECT_EQ(request.Header("Cookie"), "c=3");
}

TEST(HttpSession, OpensTheRootPathForAnAddressWithoutOne) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(session.Open("http://" + fake_service::HostAndPort(), "GET"));
  EXPECT_EQ(session.GetHost(), "127.0.0.1");
  EXPECT_FALSE(session.IsSecure());
  ASSERT_TRUE(session.SetHeader("X-Case", "root-path"));
  ASSERT_TRUE(session.Send());
  EXPECT_EQ(session.GetStatusCode(), 404u);
  bool found = false;
  for (const fake_service::LoggedRequest& request : RequestsContaining("GET / HTTP/1.1")) {
    found = found || request.Header("X-Case") == "root-path";
  }
  EXPECT_TRUE(found);
}

TEST(HttpSession, OpenRejectsAddressesItCannotRequest) {
  CookieJar jar;
  HttpSession session(jar);
  EXPECT_FALSE(session.Open("ftp://127.0.0.1/file", "GET"));
  EXPECT_FALSE(session.Open("not an address", "GET"));
  EXPECT_FALSE(session.Open("", "GET"));
  EXPECT_TRUE(session.IsClosed());
}

// The plain fake service gets a TLS handshake it does not understand and
// closes the connection: the request fails, and nothing of it went out in
// the clear.
TEST(HttpSession, AnHttpsAddressNeverSpeaksPlainHttp) {
  const std::size_t handshakes = fake_service::TlsHandshakes();
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(
      session.Open("https://" + fake_service::HostAndPort() + "/echo?case=https-plain", "GET"));
  EXPECT_TRUE(session.IsSecure());
  EXPECT_TRUE(session.AddDefaultHeaders());
  EXPECT_FALSE(session.Send());
  EXPECT_EQ(session.GetStatusCode(), 0u);
  EXPECT_TRUE(RequestsContaining("case=https-plain").empty());
  EXPECT_EQ(fake_service::TlsHandshakes(), handshakes + 1);
}

// The echo route asks for credentials first (401 or 407) and echoes the
// request that brings them: the last request logged.
fake_service::LoggedRequest LastRequest(std::string_view marker) {
  const std::vector<fake_service::LoggedRequest> requests = RequestsContaining(marker);
  EXPECT_FALSE(requests.empty()) << marker;
  return requests.empty() ? fake_service::LoggedRequest{} : requests.back();
}

TEST(HttpSession, CredentialsGoOutAsBasicAuthorization) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(session.Open(Address("/echo?challenge=server&case=credentials"), "GET", std::nullopt,
                           "zorvane", "s3cret:x"));
  ASSERT_TRUE(session.Send());
  EXPECT_EQ(session.GetStatusCode(), 200u);
  const fake_service::LoggedRequest request = LastRequest("case=credentials");
  EXPECT_EQ(request.Header("Authorization"), "Basic em9ydmFuZTpzM2NyZXQ6eA==");
  EXPECT_FALSE(request.HasHeader("Proxy-Authorization"));

  // A user without a password is no credential at all.
  ASSERT_TRUE(session.Open(Address("/echo?challenge=server&case=no-credentials"), "GET",
                           std::nullopt, "zorvane"));
  ASSERT_TRUE(session.Send());
  EXPECT_EQ(session.GetStatusCode(), 401u);
  EXPECT_FALSE(LastRequest("case=no-credentials").HasHeader("Authorization"));
}

TEST(HttpSession, ProxyCredentialsGoToTheProxy) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(
      session.OpenViaProxy("http://zorvane.invalid/echo?challenge=proxy&case=proxied-credentials",
                           "GET", fake_service::HostAndPort(), "proxyuser", "pr0xy"));
  ASSERT_TRUE(session.Send());
  EXPECT_EQ(session.GetStatusCode(), 200u);
  const fake_service::LoggedRequest request = LastRequest("case=proxied-credentials");
  EXPECT_EQ(request.Header("Proxy-Authorization"), "Basic cHJveHl1c2VyOnByMHh5");
  EXPECT_FALSE(request.HasHeader("Authorization"));
}

TEST(HttpSession, HttpsAddressesAreSecure) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(session.Open("https://127.0.0.1:1/x", "GET"));
  EXPECT_TRUE(session.IsSecure());
  EXPECT_FALSE(session.IsClosed());
  session.CloseRequest();
  EXPECT_TRUE(session.IsClosed());
}

TEST(HttpSession, SessionsOfferTls12) {
  const WinHttpHandle session(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY,
                                          WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  ASSERT_NE(session.get(), nullptr);
  EXPECT_TRUE(OfferCurrentTls(session.get()));
  EXPECT_FALSE(OfferCurrentTls(nullptr));
}

TEST(HttpSession, SendFailsWhenNobodyAnswers) {
  CookieJar jar;
  HttpSession session(jar);
  // Port 1 on the local machine refuses connections.
  ASSERT_TRUE(session.Open("http://127.0.0.1:1/", "GET"));
  EXPECT_FALSE(session.Send());
  EXPECT_EQ(session.GetResponseHeaders(), "");
}

TEST(HttpSession, SendSucceedsForAnyStatusAndReportsIt) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(Exchange(session, Address("/status/500")));
  EXPECT_EQ(session.GetStatusCode(), 500u);
  EXPECT_EQ(session.GetResponseHeaders().rfind("HTTP/1.1 500", 0), 0u);
}

TEST(HttpSession, FollowsRedirectsUnlessTheyAreSwitchedOff) {
  const Text target = Address("/echo?case=redirect-target");
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(
      Exchange(session, RespondAddress("redirect", {"Location: " + target}, "&status=302")));
  EXPECT_EQ(session.GetStatusCode(), 200u);
  EXPECT_EQ(RequestsContaining("case=redirect-target").size(), 1u);

  ASSERT_TRUE(session.Open(RespondAddress("redirect-off", {"Location: " + target}, "&status=302"),
                           "GET", std::nullopt, std::nullopt, std::nullopt, true));
  ASSERT_TRUE(session.Send());
  EXPECT_EQ(session.GetStatusCode(), 302u);
  EXPECT_EQ(session.GetRedirectLocation(), target);
  EXPECT_EQ(RequestsContaining("case=redirect-target").size(), 1u);
}

TEST(HttpSession, RedirectLocationIgnoresContentLocation) {
  struct Case {
    std::vector<Text> lines;
    Text location;
  };
  const std::vector<Case> cases = {
      {{"Content-Location: /the-page", "Location: http://example.com/next"},
       "http://example.com/next"},
      {{"Location:   http://example.com/spaced  "}, "http://example.com/spaced"},
      {{"Content-Location: /the-page"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    Text address = "/respond?case=content-location&status=302";
    for (const Text& line : c.lines) address += "&header=" + QueryValue(line);
    CookieJar jar;
    HttpSession session(jar);
    ASSERT_TRUE(
        session.Open(Address(address), "GET", std::nullopt, std::nullopt, std::nullopt, true));
    ASSERT_TRUE(session.Send());
    EXPECT_EQ(session.GetRedirectLocation(), c.location) << address;
  }
}

// The GBK bytes of 中文 as hex, and the UTF-8 ones.
constexpr const char* kGbkHex = "d6d0cec4";
constexpr const char* kUtf8Hex = "e4b8ade69687";

TEST(HttpSession, ReadResponseTextConvertsWhatIsNamedUtf8) {
  struct Case {
    const char* marker;
    std::vector<Text> lines;
    Text bodyHex;
    Text expected;
  };
  const Text utf8Meta = "3c6d65746120636861727365743d227574662d38223e";  // <meta charset="utf-8">
  const std::vector<Case> cases = {
      {"charset-header", {"Content-Type: text/html; charset=UTF-8"}, kUtf8Hex, "中文"},
      {"charset-header-lower", {"content-type:text/plain;charset=utf-8"}, kUtf8Hex, "中文"},
      {"charset-document",
       {"Content-Type: text/html"},
       utf8Meta + kUtf8Hex,
       "<meta charset=\"utf-8\">中文"},
      {"charset-gbk", {"Content-Type: text/html; charset=gbk"}, kGbkHex, "中文"},
      {"charset-none", {}, kGbkHex, "中文"},
      {"charset-other-utf8-body",
       {"Content-Type: text/html; charset=gb2312"},
       kUtf8Hex,
       "\xe4\xb8\xad\xe6\x96\x87"},
  };
  for (const Case& c : cases) {
    CookieJar jar;
    HttpSession session(jar);
    Text address = "/respond?case=" + Text(c.marker) + "&bodyhex=" + c.bodyHex;
    for (const Text& line : c.lines) address += "&header=" + QueryValue(line);
    ASSERT_TRUE(Exchange(session, Address(address)));
    EXPECT_EQ(session.ReadResponseText(), c.expected) << c.marker;
  }
}

TEST(HttpSession, ReadResponseTextEndsAtTheFirstZeroByte) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(Exchange(session, Address("/respond?case=zero-byte&bodyhex=61626300646566")));
  EXPECT_EQ(session.ReadResponseText(), "abc");
}

// Hex of a document whose "charset=utf-8" begins `at` bytes in, followed by
// 中文 in UTF-8.
Text CharsetAt(std::size_t at) {
  static constexpr char kHex[] = "0123456789abcdef";
  const Text document = Text(at, ' ') + "charset=utf-8" + "\xe4\xb8\xad\xe6\x96\x87";
  Text hex;
  for (unsigned char c : document) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return hex;
}

TEST(HttpSession, ReadResponseTextLooksForTheCharsetInTheFirst1024Bytes) {
  // "charset=utf-8" is 13 bytes: from 1011 it ends at byte 1024; from 1012
  // only "charset=utf-" lies within the bytes searched.
  struct Case {
    std::size_t at;
    bool converted;
  };
  for (const Case& c : {Case{0, true}, Case{1011, true}, Case{1012, false}, Case{3000, false}}) {
    CookieJar jar;
    HttpSession session(jar);
    ASSERT_TRUE(Exchange(
        session, Address("/respond?case=charset-at&header=" +
                         QueryValue("Content-Type: text/html") + "&bodyhex=" + CharsetAt(c.at))));
    const Text text = session.ReadResponseText();
    const Text prefix = Text(c.at, ' ') + "charset=utf-8";
    EXPECT_EQ(text, prefix + (c.converted ? "中文" : "\xe4\xb8\xad\xe6\x96\x87")) << c.at;
  }
}

TEST(HttpSession, ReadResponseTextRejectsABodyShorterThanAnnounced) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(Exchange(session, Address("/respond?case=short&body=0123456789&length=20")));
  EXPECT_EQ(session.ReadResponseText(), "");

  ASSERT_TRUE(Exchange(session, Address("/respond?case=cut&size=2000&cut=1000")));
  EXPECT_EQ(session.ReadResponseText(), "");

  // Bytes beyond the announced length never reach the text: the platform
  // either stops at the length (Windows) or hands them over, and then the
  // body is rejected as overlong (Wine).
  ASSERT_TRUE(Exchange(session, Address("/respond?case=long&body=0123456789&length=5")));
  const Text overlong = session.ReadResponseText();
  EXPECT_TRUE(overlong == "01234" || overlong.empty()) << overlong;

  ASSERT_TRUE(Exchange(session, Address("/respond?case=whole&body=0123456789")));
  EXPECT_EQ(session.ReadResponseText(), "0123456789");
}

TEST(HttpSession, ReadResponseTextOfABodyWithoutLengthReadsToTheEnd) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(Exchange(session, Address("/respond?case=unsized&body=abcdef&nolength=1")));
  EXPECT_EQ(session.ReadResponseText(), "abcdef");
}

TEST(HttpSession, OpenViaProxySendsTheWholeAddressToTheProxy) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(session.OpenViaProxy("http://zorvane.invalid/echo?case=proxy", "GET",
                                   fake_service::HostAndPort(), "", ""));
  ASSERT_TRUE(session.Send());
  EXPECT_EQ(session.GetStatusCode(), 200u);
  // Wine writes the default port into the address; Windows may not.
  const Text requestLine = OnlyRequest("case=proxy").requestLine;
  EXPECT_EQ(requestLine.rfind("GET http://zorvane.invalid", 0), 0u) << requestLine;
  EXPECT_TRUE(requestLine.ends_with("/echo?case=proxy HTTP/1.1")) << requestLine;
}

TEST(HttpSession, CloseForgetsHostAndHeaders) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(Exchange(session, Address("/status/204")));
  EXPECT_FALSE(session.GetResponseHeaders().empty());
  session.Close();
  EXPECT_TRUE(session.IsClosed());
  EXPECT_EQ(session.GetResponseHeaders(), "");
  EXPECT_EQ(session.GetHost(), "");
  // The shared session is still there for the next exchange.
  ASSERT_TRUE(Exchange(session, Address("/status/204")));
  EXPECT_EQ(session.GetStatusCode(), 204u);
}

}  // namespace
