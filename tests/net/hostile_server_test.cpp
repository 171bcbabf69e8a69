// Servers that misbehave on purpose: whatever they do, every network
// operation ends by its deadline, keeps within its size limit, and leaves
// nothing running that could touch what its caller has let go.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "fake_service_client.h"
#include "net/code_page.h"
#include "net/download_task.h"
#include "net/file_access.h"
#include "net/held_file.h"
#include "net/http_get.h"
#include "net/http_session.h"

namespace {

using fake_service::Address;
using fake_service::PatternBytes;
using fake_service::RequestsContaining;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The limit every slow server is given here. A server that could hold an
// operation past it would hold it for ten hops of a second, or for ever.
constexpr milliseconds kLimit{1500};
// What an operation may take beyond its limit on a busy machine under
// Wine; a download's waiting caller also gives its worker a few seconds'
// grace.
constexpr seconds kSlack{5};

struct SlowServer {
  const char* name;
  const char* resource;
};

void PrintTo(const SlowServer& server, std::ostream* out) {
  *out << server.name;
}

const SlowServer kSlowServers[] = {
    {"NoAnswer", "/hang"},
    {"TricklingHeaders", "/trickleheaders?delay=200"},
    {"SlowRedirectLoop", "/redirectloop/0?delay=1000"},
    {"EndlessBody", "/endless?piece=1"},
};

auto SlowServerName = [](const testing::TestParamInfo<SlowServer>& info) {
  return info.param.name;
};

// A temporary folder for answer files.
class AnswerFolder : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ =
        std::filesystem::temp_directory_path() / ("zorvane_hostile_" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  Text Folder() const { return FromWindowsWide(folder_.wstring(), kCodePageGbk); }
  Text FilePath() const { return Folder() + "\\answer.tmp"; }
  // The answer file, held for one download; it stays afterwards.
  std::unique_ptr<HeldFile> Hold() const { return HeldFile::OpenOrCreate(ToWide(FilePath())); }
  void WriteFile(const Bytes& bytes) const {
    std::ofstream out(folder_ / "answer.tmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path folder_;
};

class SlowServerGet : public testing::TestWithParam<SlowServer> {};

TEST_P(SlowServerGet, EndsByItsTimeLimit) {
  HttpGetLimits limits;
  limits.timeLimit = kLimit;
  const auto start = Clock::now();
  EXPECT_TRUE(HttpGet(Address(GetParam().resource), limits).empty());
  EXPECT_LT(Clock::now() - start, kLimit + kSlack);
}

INSTANTIATE_TEST_SUITE_P(Servers, SlowServerGet, testing::ValuesIn(kSlowServers), SlowServerName);

class SlowServerDownload : public AnswerFolder, public testing::WithParamInterface<SlowServer> {};

TEST_P(SlowServerDownload, EndsByItsTimeLimit) {
  CookieJar jar;
  HttpSession session(jar);
  const auto start = Clock::now();
  const DownloadOutcome outcome =
      DownloadTask(session, Address(GetParam().resource), *Hold(), 16, {}, {}, kLimit);
  EXPECT_NE(outcome, DownloadOutcome::kComplete);
  // The caller waits the limit and its worker's grace at most.
  EXPECT_LT(Clock::now() - start, kLimit + 2 * kSlack);
}

INSTANTIATE_TEST_SUITE_P(Servers, SlowServerDownload, testing::ValuesIn(kSlowServers),
                         SlowServerName);

TEST(HttpSession, EveryHopOfARedirectGetsOnlyTheTimeLeft) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(session.Open(Address("/redirectloop/0?delay=1000&case=hops"), "GET"));
  const auto start = Clock::now();
  EXPECT_FALSE(session.Send({}, false, TransferLimit::For(kLimit)));
  EXPECT_LT(Clock::now() - start, kLimit + kSlack);
  // Ten hops of a second each were not all made.
  EXPECT_LT(RequestsContaining("case=hops").size(), 6u);
}

TEST(HttpSession, ReadResponseTextStopsAtItsLimits) {
  struct Case {
    const char* name;
    const char* resource;
    TransferLimit limit;
  };
  const Case cases[] = {
      {"endless body, size", "/endless", TransferLimit::For(seconds(60), 100'000)},
      {"endless body, time", "/endless?piece=10", TransferLimit::For(kLimit)},
      {"announced too large", "/respond?size=10&length=200000",
       TransferLimit::For(kLimit, 100'000)},
      {"trickling body", "/slow?size=100000&piece=1&delay=20", TransferLimit::For(kLimit)},
  };
  for (const Case& c : cases) {
    CookieJar jar;
    HttpSession session(jar);
    ASSERT_TRUE(session.Open(Address(c.resource), "GET")) << c.name;
    ASSERT_TRUE(session.Send()) << c.name;
    const auto start = Clock::now();
    EXPECT_EQ(session.ReadResponseText(c.limit), "") << c.name;
    EXPECT_LT(Clock::now() - start, kLimit + kSlack) << c.name;
  }
  // Within its limits a body is read whole.
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(session.Open(Address("/respond?body=whole"), "GET"));
  ASSERT_TRUE(session.Send());
  EXPECT_EQ(session.ReadResponseText(TransferLimit::For(kLimit, 5)), "whole");
}

// Answers still trickling their headers to a client.
int Trickling() {
  const Bytes count = HttpGet(Address("/trickling"));
  return std::atoi(Text(count.begin(), count.end()).c_str());
}

// A GET given up at its deadline ends its exchange soon after, though
// headers that trickle in hold a blocked call past every timeout (under
// Wine): given-up helpers do not pile up, however many GETs a hostile
// server holds.
TEST(HttpGet, AGetGivenUpEndsItsExchange) {
  const int before = Trickling();
  HttpGetLimits limits;
  limits.timeLimit = kLimit;
  for (int get = 0; get < 3; ++get) {
    EXPECT_TRUE(HttpGet(Address("/trickleheaders?delay=200"), limits).empty());
  }
  const auto giveUp = Clock::now() + 10 * kSlack;
  while (Trickling() > before && Clock::now() < giveUp) Sleep(50);
  EXPECT_EQ(Trickling(), before);
}

TEST(HttpGet, AnEndlessBodyEndsAtTheSizeLimit) {
  HttpGetLimits limits;
  limits.maxBytes = 100'000;
  const auto start = Clock::now();
  EXPECT_TRUE(HttpGet(Address("/endless"), limits).empty());
  EXPECT_LT(Clock::now() - start, seconds(10));
}

using DownloadLimits = AnswerFolder;

TEST_F(DownloadLimits, ABodyOverTheSizeLimitIsNotKept) {
  CookieJar jar;
  HttpSession session(jar);
  const auto run = [&](std::string_view resource, std::int64_t maxBytes) {
    return RunDownload(session, Address(resource), *Hold(), 16, {}, {},
                       TransferLimit::For(seconds(60), maxBytes));
  };
  // Announced too large: refused before the file is touched.
  WriteFile({'k', 'e', 'e', 'p'});
  EXPECT_EQ(run("/respond?size=10&length=200000", 100'000), DownloadOutcome::kTooLarge);
  EXPECT_EQ(ReadWholeFile(FilePath()), (Bytes{'k', 'e', 'e', 'p'}));
  RemoveFile(FilePath());
  // Found too large while reading: nothing of what was written is kept.
  EXPECT_EQ(run("/endless", 100'000), DownloadOutcome::kTooLarge);
  EXPECT_EQ(FileSize(FilePath()), 0);
  EXPECT_EQ(run("/respond?size=100001&nolength=1", 100'000), DownloadOutcome::kTooLarge);
  EXPECT_EQ(FileSize(FilePath()), 0);
  // Exactly the limit is a body.
  EXPECT_EQ(run("/respond?size=100000&nolength=1", 100'000), DownloadOutcome::kComplete);
  EXPECT_EQ(ReadWholeFile(FilePath()), PatternBytes(0, 100'000));
}

TEST_F(DownloadLimits, TheTaskRefusesAnAnswerLargerThanAnAnswerMayBe) {
  CookieJar jar;
  HttpSession session(jar);
  const Text announced = "/respond?size=10&length=" + std::to_string(kMostAnswerBytes + 1);
  EXPECT_EQ(DownloadTask(session, Address(announced), *Hold()), DownloadOutcome::kTooLarge);
  EXPECT_EQ(FileSize(FilePath()), 0);
}

// A server that sends the whole body for a range request, with a 200 or
// as a 206 from the first byte: that one answer rewrites the file.
TEST_F(DownloadLimits, AServerSendingTheWholeBodyForARangeIsAskedOnce) {
  const struct {
    const char* name;
    std::size_t existing;
    const char* mode;  // "wrongstart" answers 100 bytes before the range
  } cases[] = {{"ignored", 300, "ignore"}, {"from-zero", 50, "wrongstart"}};
  for (const auto& c : cases) {
    CookieJar jar;
    HttpSession session(jar);
    WriteFile(Bytes(c.existing, 'x'));
    const Text marker = "case=dl-once-" + Text(c.name);
    EXPECT_EQ(
        RunDownload(session, Address("/file/whole?size=1000&range=" + Text(c.mode) + "&" + marker),
                    *Hold(), 16, {}, {}, TransferLimit()),
        DownloadOutcome::kComplete)
        << c.name;
    EXPECT_EQ(ReadWholeFile(FilePath()), PatternBytes(0, 1000)) << c.name;
    const auto requests = RequestsContaining(marker);
    ASSERT_EQ(requests.size(), 1u) << c.name;
    EXPECT_EQ(requests[0].Header("Range"), "bytes=" + std::to_string(c.existing) + "-") << c.name;
  }
}

TEST_F(DownloadLimits, TheCallerTakesBackTheExchangeAndItsCookies) {
  CookieJar jar;
  jar.StoreFromHeaders("127.0.0.1", "Set-Cookie: sent=1\r\n");
  HttpSession session(jar);
  const Text address = Address("/respond?case=dl-cookies&size=10&header=" +
                               fake_service::QueryValue("Set-Cookie: got=2"));
  EXPECT_EQ(DownloadTask(session, address, *Hold()), DownloadOutcome::kComplete);
  EXPECT_EQ(session.GetStatusCode(), 200u);
  EXPECT_FALSE(session.IsClosed());
  EXPECT_EQ(session.GetHost(), "127.0.0.1");
  EXPECT_EQ(jar.GetCookies("127.0.0.1"), "sent=1; got=2");
  const auto requests = RequestsContaining("case=dl-cookies");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("Cookie"), "sent=1");
  session.CloseRequest();
  EXPECT_TRUE(session.IsClosed());
}

void CALLBACK PostQuit(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  PostQuitMessage(3);
}

// The program quits during a search: the wait ends, the session, its jar
// and whatever the progress callback holds are destroyed at once, and the
// worker, left alone, touches none of them and ends by its deadline.
TEST_F(DownloadLimits, AnAbandonedDownloadOutlivesNothingItWasGiven) {
  for (const char* resource :
       {"/hang", "/slow?size=100000&piece=1&delay=20", "/trickleheaders?delay=200"}) {
    auto jar = std::make_unique<CookieJar>();
    auto session = std::make_unique<HttpSession>(*jar);
    std::unique_ptr<HeldFile> file = Hold();
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    auto calls = std::make_shared<int>(0);
    SetTimer(nullptr, 0, 300, PostQuit);
    const milliseconds timeLimit{3000};
    const auto start = Clock::now();
    // The job's copy of the callback is the only other holder of `held`.
    EXPECT_EQ(
        DownloadTask(
            *session, Address(resource), *file, 16,
            [held, calls](std::int64_t, std::int64_t, std::int64_t) { ++*calls; }, {}, timeLimit),
        DownloadOutcome::kAbandoned)
        << resource;
    MSG quit{};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << resource;
    session.reset();
    jar.reset();
    file.reset();
    held.reset();
    const int callsWhenAbandoned = *calls;
    const std::int64_t sizeWhenAbandoned = FileSize(FilePath());
    // The worker lets go of its copy of the callback when it ends.
    while (!watch.expired() && Clock::now() - start < timeLimit + 2 * kSlack) {
      Sleep(20);
    }
    EXPECT_TRUE(watch.expired()) << resource;
    EXPECT_LT(Clock::now() - start, timeLimit + kSlack) << resource;
    EXPECT_EQ(*calls, callsWhenAbandoned) << resource;
    EXPECT_EQ(FileSize(FilePath()), sizeWhenAbandoned) << resource;
    RemoveFile(FilePath());
  }
}

// A download given up while its worker is still writing leaves the file to
// whoever gave it up: it can be let go and deleted at once, and the next
// download of that name is not disturbed by the worker that goes on to its
// deadline.
TEST_F(DownloadLimits, AGivenUpDownloadLeavesItsFileToTheNext) {
  CookieJar jar;
  HttpSession session(jar);
  std::unique_ptr<HeldFile> file = Hold();
  auto held = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = held;
  SetTimer(nullptr, 0, 300, PostQuit);
  const milliseconds timeLimit{3000};
  const auto start = Clock::now();
  EXPECT_EQ(DownloadTask(
                session, Address("/slow?size=100000&piece=1&delay=20"), *file, 16,
                [held](std::int64_t, std::int64_t, std::int64_t) {}, {}, timeLimit),
            DownloadOutcome::kAbandoned);
  MSG quit{};
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  held.reset();
  file.reset();
  ASSERT_GE(FileSize(FilePath()), 0) << "the answer had begun to arrive";
  EXPECT_TRUE(RemoveFile(FilePath()));
  EXPECT_EQ(FileSize(FilePath()), -1);

  EXPECT_EQ(DownloadTask(session, Address("/file/next?size=1000"), *Hold()),
            DownloadOutcome::kComplete);
  while (!watch.expired() && Clock::now() - start < timeLimit + 2 * kSlack) Sleep(20);
  EXPECT_TRUE(watch.expired()) << "the first worker has ended";
  EXPECT_EQ(ReadWholeFile(FilePath()), PatternBytes(0, 1000));
}

TEST(HttpSession, ProxyCredentialsThatCannotBeSetFailTheOpen) {
  CookieJar jar;
  HttpSession session(jar);
  EXPECT_FALSE(session.OpenViaProxy("http://zorvane.invalid/echo?case=viaproxy-user", "GET",
                                    fake_service::HostAndPort(), "user:name", "secret"));
  EXPECT_TRUE(session.IsClosed());
  EXPECT_FALSE(session.Send());
  EXPECT_TRUE(RequestsContaining("case=viaproxy-user").empty());
  EXPECT_FALSE(session.SetCredentials("a:b", "c"));
}

// A user name holding ":" cannot be sent as Basic credentials.
TEST(HttpSession, SettingsThatCannotBeMadeFailTheOpen) {
  const struct {
    const char* name;
    std::function<bool(HttpSession&, const Text&)> open;
  } cases[] = {
      {"credentials",
       [](HttpSession& session, const Text& address) {
         return session.Open(address, "GET", 5000, "user:name", "secret");
       }},
      {"credentials through a proxy",
       [](HttpSession& session, const Text& address) {
         return session.OpenViaProxy(address, "GET", fake_service::HostAndPort(), "proxyuser",
                                     "pr0xy", 5000, "user:name", "secret");
       }},
  };
  for (const auto& c : cases) {
    CookieJar jar;
    HttpSession session(jar);
    const Text marker = "case=settings-" + std::to_string(&c - cases);
    EXPECT_FALSE(c.open(session, Address("/echo?" + marker))) << c.name;
    EXPECT_TRUE(session.IsClosed()) << c.name;
    EXPECT_FALSE(session.Send()) << c.name;
    EXPECT_TRUE(RequestsContaining(marker).empty()) << c.name;
  }
}

TEST(HttpSession, ARequestThroughAProxyGetsItsSettings) {
  CookieJar jar;
  HttpSession session(jar);
  const Text target = Address("/echo?case=viaproxy-target");
  ASSERT_TRUE(session.OpenViaProxy("http://zorvane.invalid/respond?status=302&header=" +
                                       fake_service::QueryValue("Location: " + target) +
                                       "&case=viaproxy-settings",
                                   "GET", fake_service::HostAndPort(), "user", "secret", 5000,
                                   std::nullopt, std::nullopt, true));
  ASSERT_TRUE(session.Send());
  EXPECT_EQ(session.GetStatusCode(), 302u);  // not followed
  EXPECT_TRUE(RequestsContaining("case=viaproxy-target").empty());
}

// WinHTTP gives the value of a closed handle to the next handle it makes:
// a cancelled session that still held closed values would reach into the
// exchange that got them.
TEST(HttpSession, ACancelledSessionNeverReachesAnotherExchange) {
  CookieJar jar;
  HttpSession cancelled(jar);
  ASSERT_TRUE(cancelled.Open(Address("/echo?case=cancelled-own"), "GET"));
  std::thread([&] { cancelled.Cancel(); }).join();
  HttpSession other(jar);
  ASSERT_TRUE(other.Open(Address("/echo?case=cancel-other"), "GET"));
  cancelled.SetHeader("X-Stray", "1");
  cancelled.AddHeaders("X-Stray-Block:1");
  cancelled.SetOption(WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_REDIRECTS);
  EXPECT_FALSE(cancelled.Send());
  ASSERT_TRUE(other.Send());
  const auto requests = RequestsContaining("case=cancel-other");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].HasHeader("X-Stray"));
  EXPECT_FALSE(requests[0].HasHeader("X-Stray-Block"));
  EXPECT_TRUE(RequestsContaining("case=cancelled-own").empty());
}

TEST(HttpSession, CancelFromAnotherThreadClosesTheExchange) {
  CookieJar jar;
  HttpSession session(jar);
  ASSERT_TRUE(session.Open(Address("/status/204"), "GET"));
  std::thread([&] { session.Cancel(); }).join();
  EXPECT_FALSE(session.Send());
  EXPECT_FALSE(session.Open(Address("/status/204"), "GET"));
  session.Close();
  EXPECT_TRUE(session.IsClosed());
}

}  // namespace
