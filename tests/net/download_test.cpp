/*
 * Tests downloading an HTTP answer into a held file against the fake service. RunDownload chooses
 * between a fresh request, a ranged resume and a full refetch; DownloadToFile handles 206 answers;
 * further tests cover refused statuses, unreachable servers, short and unsized bodies, and the
 * batching of writes. DownloadTask waits while dispatching the caller's messages and ends on a
 * time limit, a quit message or a stop flag. Each test works on answer.tmp in a fresh temporary
 * folder, and a marker in each address lets it pick its own requests from the service log
 * afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "fake_service_client.h"
#include "net/code_page.h"
#include "net/download_task.h"
#include "net/file_access.h"
#include "net/held_file.h"
#include "net/http_session.h"

namespace {

using fake_service::Address;
using fake_service::PatternBytes;
using fake_service::RequestsContaining;
using Clock = std::chrono::steady_clock;

// One call of the progress callback, with fields in the argument order; the defaulted == lets
// whole calls be compared.
struct ProgressCall {
  std::int64_t total;
  std::int64_t done;
  std::int64_t remaining;
  bool operator==(const ProgressCall&) const = default;
};

// Each test gets its own folder under the temp directory, named with a random number so runs do
// not collide, and TearDown removes it and ignores errors. session_ is built from jar_, so jar_
// must stay declared before it.
class Download : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ =
        std::filesystem::temp_directory_path() / ("zorvane_download_" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The folder as the program's GBK text, without a trailing backslash.
  Text Folder() const { return FromWindowsWide(folder_.wstring(), kCodePageGbk); }
  Text FilePath(std::string_view name) const { return Folder() + "\\" + Text(name); }

  // Binary mode writes the bytes exactly, without line-end translation.
  void WriteFile(std::string_view name, const Bytes& bytes) const {
    std::ofstream out(folder_ / std::string(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // A missing or unreadable file reads as no bytes, so a test cannot tell it from an empty file.
  Bytes ReadFile(std::string_view name) const {
    return ReadWholeFile(FilePath(name)).value_or(Bytes{});
  }
  // The answer file, held for one download; it stays afterwards.
  std::unique_ptr<HeldFile> Hold() const {
    return HeldFile::OpenOrCreate(ToWide(FilePath("answer.tmp")));
  }

  // answer.tmp is opened afresh for each run, and the held file lives only for the duration of the
  // call.
  DownloadOutcome Run(std::string_view address, std::int32_t bufferMegabytes = 16,
                      const DownloadProgress& progress = {}) {
    const std::unique_ptr<HeldFile> file = Hold();
    return RunDownload(session_, address, *file, bufferMegabytes, progress, {}, TransferLimit());
  }

  // The recorder appends to calls_, so a test reads the final progress from calls_.back().
  DownloadProgress Recorder() {
    return [this](std::int64_t total, std::int64_t done, std::int64_t remaining) {
      calls_.push_back({total, done, remaining});
    };
  }

  std::filesystem::path folder_;
  CookieJar jar_;
  HttpSession session_{jar_};
  std::vector<ProgressCall> calls_;
};

// With no answer.tmp before the run, no Range header is sent, the 1000 pattern bytes are written
// whole, and the last progress call has total and done both 1000 with nothing remaining.
TEST_F(Download, WithoutAFileSendsNoRangeAndWritesTheWholeBody) {
  EXPECT_EQ(Run(Address("/file/fresh?case=dl-fresh&size=1000"), 16, Recorder()),
            DownloadOutcome::kComplete);
  EXPECT_EQ(ReadFile("answer.tmp"), PatternBytes(0, 1000));
  const auto requests = RequestsContaining("case=dl-fresh");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].HasHeader("Range"));
  EXPECT_EQ(requests[0].Header("User-Agent"),
            "Mozilla/5.0 (compatible; MSIE 11.0; Windows NT 6.1)");
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_.back(), (ProgressCall{1000, 1000, 0}));
}

// 300 correct bytes already on disk lead to Range: bytes=300-, and the first progress report
// already counts those 300 bytes, so done starts above them.
TEST_F(Download, ResumesAPartialFileWhenTheServerSendsTheRest) {
  WriteFile("answer.tmp", PatternBytes(0, 300));
  EXPECT_EQ(Run(Address("/file/resume?case=dl-resume&size=1000"), 16, Recorder()),
            DownloadOutcome::kComplete);
  EXPECT_EQ(ReadFile("answer.tmp"), PatternBytes(0, 1000));
  const auto requests = RequestsContaining("case=dl-resume");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("Range"), "bytes=300-");
  ASSERT_FALSE(calls_.empty());
  EXPECT_GT(calls_.front().done, 300);
  EXPECT_EQ(calls_.back(), (ProgressCall{1000, 1000, 0}));
}

// existingSize is the length of the file before the run; it is filled with 'x' so that any byte
// kept from it would show.
struct RefetchCase {
  const char* name;
  const char* resource;  // a /file address with its range mode
  std::size_t existingSize;
};

class DownloadRefetch : public Download, public testing::WithParamInterface<RefetchCase> {};

// Whenever a partial answer does not continue the file exactly, the whole
// body is fetched again without a range and the file is rewritten.
TEST_P(DownloadRefetch, RewritesTheFileFromTheStart) {
  const RefetchCase& c = GetParam();
  WriteFile("answer.tmp", Bytes(c.existingSize, 'x'));
  const Text marker = Text("case=dl-") + c.name;
  EXPECT_EQ(Run(Address(Text(c.resource) + "&" + marker)), DownloadOutcome::kComplete);
  EXPECT_EQ(ReadFile("answer.tmp"), PatternBytes(0, 1000));
  const auto requests = RequestsContaining(marker);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("Range"), "bytes=" + std::to_string(c.existingSize) + "-");
  EXPECT_FALSE(requests[1].HasHeader("Range"));
}

// complete and longer start from files of 1000 and 1500 bytes, at or beyond the body's size, while
// wrongstart starts from 300 bytes; each must end with two requests and the full 1000-byte body.
INSTANTIATE_TEST_SUITE_P(
    Answers, DownloadRefetch,
    testing::Values(RefetchCase{"complete", "/file/complete?size=1000", 1000},
                    RefetchCase{"longer", "/file/longer?size=1000", 1500},
                    RefetchCase{"wrongstart", "/file/wrongstart?size=1000&range=wrongstart", 300}),
    [](const testing::TestParamInfo<RefetchCase>& info) { return info.param.name; });

// DownloadToFile itself, on a 206 answer it is handed without RunDownload's
// own check of the range: it appends only where the file ends, and a range
// from 0 rewrites the file.
TEST_F(Download, APartialAnswerContinuesTheFileOnlyWhereItEnds) {
  // elsewhere: the file holds 200 bytes but the answer starts at 300, so the download fails and
  // the file is unchanged; at-the-end: 300 bytes and a range from 300 append the rest; from-zero:
  // a range from 0 replaces 500 bytes of x with the whole body.
  struct Case {
    const char* name;
    Bytes existing;
    const char* range;
    DownloadOutcome outcome;
    Bytes after;
  };
  const Case cases[] = {
      {"elsewhere", Bytes(200, 'x'), "bytes=300-", DownloadOutcome::kFailed, Bytes(200, 'x')},
      {"at-the-end", PatternBytes(0, 300), "bytes=300-", DownloadOutcome::kComplete,
       PatternBytes(0, 1000)},
      {"from-zero", Bytes(500, 'x'), "bytes=0-", DownloadOutcome::kComplete, PatternBytes(0, 1000)},
  };
  for (const Case& c : cases) {
    WriteFile("answer.tmp", c.existing);
    const Text marker = Text("case=dl-206-") + c.name;
    ASSERT_TRUE(session_.Open(Address("/file/partial?size=1000&" + marker), "GET"));
    ASSERT_TRUE(session_.SetHeader("Range", c.range));
    ASSERT_TRUE(session_.Send());
    ASSERT_EQ(session_.GetStatusCode(), 206u) << c.name;
    EXPECT_EQ(session_.DownloadToFile(*Hold()), c.outcome) << c.name;
    EXPECT_EQ(ReadFile("answer.tmp"), c.after) << c.name;
    // CloseRequest ends each request, so the next round of the loop can open a new one on the same
    // session.
    session_.CloseRequest();
  }
}

// Each status is tried twice. The first run has no file: Hold creates answer.tmp, which must stay
// at size 0. The second run goes over a four-byte file, which must keep its bytes. The file is
// removed between statuses, so each first run starts without it. A 302 counts as refused here
// rather than being followed.
TEST_F(Download, RefusedStatusesLeaveTheFileUntouched) {
  for (const char* resource : {"/status/404?case=dl-404", "/status/500?case=dl-500",
                               "/respond?status=403&body=denied&case=dl-403",
                               "/respond?status=302&body=moved&case=dl-302"}) {
    EXPECT_EQ(Run(Address(resource)), DownloadOutcome::kFailed) << resource;
    EXPECT_EQ(FileSize(FilePath("answer.tmp")), 0) << resource << ": the file stays empty";

    WriteFile("answer.tmp", {'k', 'e', 'e', 'p'});
    EXPECT_EQ(Run(Address(resource)), DownloadOutcome::kFailed) << resource;
    EXPECT_EQ(ReadFile("answer.tmp"), (Bytes{'k', 'e', 'e', 'p'})) << resource;
    RemoveFile(FilePath("answer.tmp"));
  }
}

// The random path keeps this run's requests apart from an earlier run's; once the range is
// refused, the failed second request must leave the 300 bytes on disk as they were.
TEST_F(Download, AFailedSecondRequestLeavesThePartialFileAlone) {
  std::random_device random;
  WriteFile("answer.tmp", Bytes(300, 'x'));
  // The range is refused, so the whole body is asked for again.
  EXPECT_EQ(Run(Address("/flaky/" + std::to_string(random()) + "?size=1000&first=416")),
            DownloadOutcome::kFailed);
  EXPECT_EQ(ReadFile("answer.tmp"), Bytes(300, 'x'));
}

// Both a connection to port 1 on loopback and an unparsable address must fail, and the one-byte
// file is left as it was.
TEST_F(Download, NothingIsSentWhenTheServerCannotBeReached) {
  WriteFile("answer.tmp", {'k'});
  EXPECT_EQ(Run("http://127.0.0.1:1/nothing"), DownloadOutcome::kFailed);
  EXPECT_EQ(Run("not an address"), DownloadOutcome::kFailed);
  EXPECT_EQ(ReadFile("answer.tmp"), (Bytes{'k'}));
}

// The service stops after 500 of 1000 bytes; those 500 stay on disk, and the outcome is
// kIncomplete rather than kFailed.
TEST_F(Download, ABodyEndingEarlyIsReportedIncomplete) {
  EXPECT_EQ(Run(Address("/respond?case=dl-cut&size=1000&cut=500")), DownloadOutcome::kIncomplete);
  EXPECT_EQ(ReadFile("answer.tmp"), PatternBytes(0, 500));
}

// With no length known, total stays 0 and remaining is 0 - done, here -700.
TEST_F(Download, ABodyWithoutLengthIsCompleteAtItsEnd) {
  EXPECT_EQ(Run(Address("/respond?case=dl-unsized&size=700&nolength=1"), 16, Recorder()),
            DownloadOutcome::kComplete);
  EXPECT_EQ(ReadFile("answer.tmp"), PatternBytes(0, 700));
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_.back(), (ProgressCall{0, 700, -700}));
}

// From the cases: any size up to 2 counts as 2 MB, giving 256 reads, and each megabyte adds 128
// reads up to 256 MB, which gives 32768; for example, 16 MB gives 16 * 128 = 2048.
TEST(ReadsPerWrite, HoldsTheBufferSizeToTwoTo256Megabytes) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {-5, 256}, {0, 256}, {1, 256}, {2, 256}, {16, 2048}, {256, 32768}, {1000, 32768}};
  for (const auto& [megabytes, reads] : cases) {
    EXPECT_EQ(ReadsPerWrite(megabytes), reads) << megabytes;
  }
}

// One-byte chunks come one read each, however fast they arrive.
TEST_F(Download, WritesNothingBeforeABatchOfReadsIsFull) {
  // A buffer of 1 MB counts as 2 MB: 256 reads per write. Progress is
  // reported once per read, before the batch is written.
  std::vector<std::int64_t> sizeOnDisk, done;
  // FileSize is taken inside the callback, so it records what was on disk at each read.
  const Text path = FilePath("answer.tmp");
  const auto progress = [&](std::int64_t, std::int64_t bytes, std::int64_t) {
    sizeOnDisk.push_back(FileSize(path));
    done.push_back(bytes);
  };
  EXPECT_EQ(Run(Address("/chunked?case=dl-batch&size=300&chunk=1"), 1, progress),
            DownloadOutcome::kComplete);
  // In one-byte chunks the 300-byte body must take more than 256 reads, so at least one full
  // batch.
  ASSERT_GT(sizeOnDisk.size(), 256u) << "fewer reads than one batch";
  // The first 256 reads find nothing on disk, and the 257th sees exactly the bytes counted after
  // the 256th, so the batch was written between them.
  for (std::size_t read = 0; read < 256; ++read) EXPECT_EQ(sizeOnDisk[read], 0) << read;
  EXPECT_EQ(sizeOnDisk[256], done[255]) << "the first batch is written before the next read";
  EXPECT_EQ(ReadFile("answer.tmp"), PatternBytes(0, 300));
}

// 2 MB gives 256 reads per write, and a 256-byte body in one-byte chunks needs exactly 256 reads,
// so the body ends on a batch boundary; the file must still hold each byte once.
TEST_F(Download, ABodyEndingAtABatchBoundaryIsWrittenOnce) {
  int reads = 0;
  const auto progress = [&](std::int64_t, std::int64_t, std::int64_t) { ++reads; };
  EXPECT_EQ(Run(Address("/chunked?case=dl-boundary&size=256&chunk=1"), 2, progress),
            DownloadOutcome::kComplete);
  ASSERT_EQ(reads, 256) << "the body must end exactly where a batch of 256 reads ends";
  EXPECT_EQ(ReadFile("answer.tmp"), PatternBytes(0, 256));
}

// Counts the ticks of a thread timer, which only arrive while someone
// dispatches the thread's messages.
int timerTicks = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) {
  ++timerTicks;
}

// The thread timer fires every 10 ms on the test's own thread; a positive tick count after the
// slow answer shows that DownloadTask dispatched messages while it waited.
TEST_F(Download, TheTaskRunsOnAWorkerWhileTheCallerDispatchesMessages) {
  timerTicks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, CountTick);
  const DownloadOutcome outcome =
      DownloadTask(session_, Address("/slow?case=dl-task&size=2000&piece=100&delay=20"), *Hold(),
                   16, Recorder());
  KillTimer(nullptr, timer);
  EXPECT_EQ(outcome, DownloadOutcome::kComplete);
  EXPECT_EQ(ReadFile("answer.tmp"), PatternBytes(0, 2000));
  EXPECT_GT(timerTicks, 0);
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_.back(), (ProgressCall{2000, 2000, 0}));
}

// With a body given, the request goes out as a POST carrying that body, as the logged request line
// and body show; the empty progress argument means no callback.
TEST_F(Download, TheTaskPostsItsBodyWhenGivenOne) {
  EXPECT_EQ(DownloadTask(session_, Address("/echo?case=dl-post"), *Hold(), 16, {}, "term=x"),
            DownloadOutcome::kComplete);
  const auto requests = RequestsContaining("case=dl-post");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "POST /echo?case=dl-post HTTP/1.1");
  EXPECT_EQ(requests[0].body, "term=x");
}

struct SlowCase {
  const char* name;
  const char* resource;
  DownloadOutcome outcome;
};

class DownloadTimeLimit : public Download, public testing::WithParamInterface<SlowCase> {};

// A short limit here; the program's is kDownloadTimeLimit. The task must end
// by the limit with the outcome of a download cut short, well before the
// caller's grace of five seconds past the limit or any of the session's
// own timeouts (60 s) would end it.
TEST_P(DownloadTimeLimit, GivesUpWhenTheLimitHasPassed) {
  // Each case must end with its outcome no earlier than 100 ms before the limit and less than 4 s
  // after it; a body that has begun but not finished gives kIncomplete, and no answer at all gives
  // kFailed.
  constexpr auto kLimit = std::chrono::milliseconds(1000);
  const auto start = Clock::now();
  EXPECT_EQ(DownloadTask(session_, Address(GetParam().resource), *Hold(), 16, {}, {}, kLimit),
            GetParam().outcome);
  const auto elapsed = Clock::now() - start;
  EXPECT_GE(elapsed, kLimit - std::chrono::milliseconds(100)) << "ended before its limit";
  EXPECT_LT(elapsed, kLimit + std::chrono::seconds(4));
}

INSTANTIATE_TEST_SUITE_P(Servers, DownloadTimeLimit,
                         testing::Values(SlowCase{"Trickling", "/slow?size=100000&piece=1&delay=20",
                                                  DownloadOutcome::kIncomplete},
                                         SlowCase{"StalledBody", "/stall?size=1000&sent=100",
                                                  DownloadOutcome::kIncomplete},
                                         SlowCase{"NoAnswer", "/hang", DownloadOutcome::kFailed}),
                         [](const testing::TestParamInfo<SlowCase>& info) {
                           return info.param.name;
                         });

// It kills its own timer before posting the quit with code 7, so it fires only once.
void CALLBACK PostQuit(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  PostQuitMessage(7);
}

// DownloadTask must return kAbandoned well before half the program's limit, and WM_QUIT must still
// be on the queue afterwards, where PeekMessageW finds it with the wParam 7.
TEST_F(Download, AQuitMessageEndsTheWaitAndIsKeptForTheMainLoop) {
  SetTimer(nullptr, 0, 100, PostQuit);
  const auto start = Clock::now();
  // With the program's own time limit: only the quit can end this wait early.
  EXPECT_EQ(DownloadTask(session_, Address("/hang?case=dl-quit"), *Hold()),
            DownloadOutcome::kAbandoned);
  EXPECT_LT(Clock::now() - start, kDownloadTimeLimit / 2);
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

// The user stops a download whose server never answers: a message handled
// during the wait sets the stop, and the wait ends at once.
std::atomic<bool> stopDownload{false};
// Runs only while DownloadTask dispatches messages; it kills its timer and sets the flag passed to
// the task.
void CALLBACK StopDownload(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  stopDownload = true;
}

// The stop flag is the last argument, after the default limits spelled out; the task must return
// kStopped within two seconds and leave answer.tmp empty.
TEST_F(Download, AStopSetDuringTheWaitEndsItAtOnce) {
  stopDownload = false;
  SetTimer(nullptr, 0, 100, StopDownload);
  const auto start = Clock::now();
  EXPECT_EQ(DownloadTask(session_, Address("/hang?case=dl-stop"), *Hold(), 16, {}, {},
                         kDownloadTimeLimit, kMostAnswerBytes, &stopDownload),
            DownloadOutcome::kStopped);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(ReadFile("answer.tmp"), Bytes{}) << "nothing was written";
}

}  // namespace
