// A search run against the fake service, on a display that records what the
// run shows: the request, the states and texts, the eleven ticks, the rows,
// the failures, the answer file and the icons with their generations.
#include "app/search/search_run.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "app/icons/icon_job.h"
#include "app/search/answer_file.h"
#include "fake_service_client.h"
#include "net/cookie_jar.h"
#include "net/code_page.h"
#include "net/file_access.h"
#include "net/http_get.h"
#include "net/message_pump.h"
#include "net/windows_handles.h"
#include "tests/app/app_test_support.h"
#include "tests/app/icons/picture_headers.h"

namespace {

using fake_service::RequestsContaining;
using namespace std::chrono_literals;

class RecordingDisplay : public SearchDisplay {
 public:
  struct Row {
    std::int32_t number;
    SearchResult result;
  };

  Text Keyword() override { return keyword; }
  bool HidePaidChecked() override { return hidePaid; }
  bool SearchMoreChecked() override { return searchMore; }
  void SetStatus(std::string_view status) override {
    statuses.emplace_back(status);
    calls.push_back("status");
  }
  void ShowBusy(bool isBusy) override {
    busy = isBusy;
    calls.push_back(isBusy ? "busy" : "idle");
  }
  void ClearResults() override {
    rows.clear();
    calls.push_back("clear");
  }
  void AddResultRow(std::int32_t row, const SearchResult& result) override {
    rows.push_back({row, result});
  }
  void SelectResultRow(std::int32_t row) override { selectedRow = row; }
  void StartAnswerTimer() override {
    timerRunning = true;
    calls.push_back("timer");
  }
  void StopAnswerTimer() override {
    timerRunning = false;
    calls.push_back("timer off");
  }
  bool HandlePendingMessages() override {
    ++yields;
    afterRow();
    if (closeAfterRows > 0 && static_cast<int>(rows.size()) >= closeAfterRows) return false;
    return HandleWaitingMessages();
  }

  Text LastStatus() const { return statuses.empty() ? Text() : statuses.back(); }

  Text keyword = "游戏";
  bool hidePaid = false;
  bool searchMore = false;
  std::vector<Text> statuses;
  std::vector<Text> calls;
  std::vector<Row> rows;
  bool busy = false;
  std::int32_t selectedRow = 0;
  bool timerRunning = false;
  int yields = 0;
  int closeAfterRows = 0;
  // Runs after every row added, as the window's messages would.
  std::function<void()> afterRow = [] {};
};

// A message the helper window answers while the download waits.
constexpr UINT kProbe = WM_APP + 1;

class SearchRunTest : public testing::Test {
 protected:
  SearchRunTest()
      : window_([this](UINT message, WPARAM wParam, LPARAM lParam) {
          return OnMessage(message, wParam, lParam);
        }) {}

  void SetUp() override {
    ASSERT_NE(window_.Handle(), nullptr);
    icons_.SetTarget(window_.Handle());
    run_.SetDisplay(&display_);
  }
  void TearDown() override {
    // No thread of this test may deliver into the next one.
    EXPECT_TRUE(WaitFor([this] { return icons_.RunningThreads() == 0; }, 60s));
  }

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMsgIconArrived) {
      if (std::unique_ptr<IconArrival> arrival = icons_.Receive(wParam, lParam)) {
        arrived_[arrival->row] = BitmapPixel(arrival->picture.bitmap.get(), 0, 0);
      }
      return true;
    }
    if (message == kProbe) {
      probe_();
      return true;
    }
    if (message == WM_TIMER) {
      tick_();
      return true;
    }
    return false;
  }

  // StartSearch, then the answer timer's ticks driven by hand.
  void Search(std::string_view keyword) {
    display_.keyword = Text(keyword);
    run_.StartSearch();
    ASSERT_EQ(run_.State(), SearchState::kWaiting);
    for (std::int32_t tick = 0; tick <= kAnswerWaitTicks; ++tick) run_.OnAnswerTimer();
    EXPECT_EQ(run_.State(), SearchState::kIdle);
  }

  static Text Request(std::string_view query) { return "GET /search?" + Text(query) + " HTTP/1.1"; }

  MessageWindow window_;
  CookieJar jar_;
  HttpSession session_{jar_};
  IconLoader icons_;
  SearchRun run_{session_, icons_};
  RecordingDisplay display_;
  std::function<void()> probe_ = [] {};
  // Every tick of a timer set on the window.
  std::function<void()> tick_ = [] {};
  std::map<std::int32_t, Rgb> arrived_;
};

TEST_F(SearchRunTest, TheKeywordBoxTextGoesToTheServiceAsUtf8) {
  const Text query = "term=%E6%B8%B8%E6%88%8F&country=cn&entity=software&explicit=no&limit=50";
  const std::size_t before = RequestsContaining(Request(query)).size();
  Search("游戏");
  EXPECT_EQ(run_.SearchUrl(), "http://" + fake_service::HostAndPort() + "/search?" + query);
  EXPECT_EQ(RequestsContaining(Request(query)).size(), before + 1);
}

TEST_F(SearchRunTest, WhileTheDownloadRunsTheSearchIsBusyAndSaysSo) {
  bool probed = false;
  probe_ = [&] {
    probed = true;
    EXPECT_EQ(run_.State(), SearchState::kDownloading);
    EXPECT_TRUE(display_.busy);
    EXPECT_EQ(display_.LastStatus(), "正在搜索“繁忙”相关应用，请稍等...");
    EXPECT_TRUE(display_.rows.empty());
    // The triggers are disabled; even if one got through, nothing starts.
    run_.StartSearch();
  };
  PostMessageW(window_.Handle(), kProbe, 0, 0);
  Search("繁忙");
  EXPECT_TRUE(probed) << "the window's messages are handled during the download";
  EXPECT_EQ(RequestsContaining("GET /search?term=%E7%B9%81%E5%BF%99&").size(), 1u);
  const std::vector<Text> start(display_.calls.begin(), display_.calls.begin() + 4);
  EXPECT_EQ(start, (std::vector<Text>{"clear", "status", "busy", "timer"}));
}

TEST_F(SearchRunTest, RowsAppearOnlyOnTheEleventhTick) {
  display_.keyword = "fifty";
  run_.StartSearch();
  ASSERT_EQ(run_.State(), SearchState::kWaiting);
  EXPECT_TRUE(display_.timerRunning);
  const FilePath answerFile = run_.AnswerFilePath();
  EXPECT_GT(FileSize(answerFile), 0) << "the answer waits in its file";
  for (int tick = 1; tick <= 10; ++tick) {
    run_.OnAnswerTimer();
    EXPECT_EQ(run_.AnswerTickCount(), tick);
    EXPECT_TRUE(display_.rows.empty()) << "tick " << tick;
    EXPECT_TRUE(display_.busy);
  }
  run_.OnAnswerTimer();
  EXPECT_FALSE(display_.timerRunning);
  EXPECT_EQ(display_.rows.size(), 50u);
  EXPECT_EQ(FileSize(answerFile), -1) << "read and deleted";
  EXPECT_FALSE(display_.busy);
  EXPECT_EQ(run_.State(), SearchState::kIdle);
  // Stray ticks after the fill change nothing.
  run_.OnAnswerTimer();
  EXPECT_EQ(display_.rows.size(), 50u);
}

TEST_F(SearchRunTest, FiftyRowsNumberedInAnswerOrder) {
  Search("游戏");
  ASSERT_EQ(display_.rows.size(), 50u);
  for (std::size_t i = 0; i < display_.rows.size(); ++i) {
    EXPECT_EQ(display_.rows[i].number, static_cast<std::int32_t>(i + 1));
  }
  const SearchResult& first = display_.rows[0].result;
  EXPECT_EQ(first.name, "\"引号\" 反斜杠\\ 斜杠/ 点· 破折—");
  EXPECT_EQ(first.version, "1.0.0");
  EXPECT_EQ(first.storePageAddress, "https://itunes.apple.com/cn/app/app-0/id1100000000?mt=8");
  EXPECT_EQ(first.sizeInBytes, 1123456);
  EXPECT_EQ(display_.rows[49].result.name, "应用 49");
  EXPECT_EQ(run_.ResultCount(), 50);
  EXPECT_EQ(run_.VisibleRowCount(), 50);
  EXPECT_EQ(display_.LastStatus(), "本次搜索共搜到“游戏”相关应用 50 个");
  EXPECT_EQ(display_.yields, 50) << "the window is served after every row";
}

TEST_F(SearchRunTest, HidePaidKeepsTheTwelveFreeApps) {
  display_.hidePaid = true;
  Search("游戏");
  ASSERT_EQ(display_.rows.size(), 12u);
  for (std::size_t i = 0; i < display_.rows.size(); ++i) {
    EXPECT_EQ(display_.rows[i].number, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(display_.rows[i].result.price, "免费");
  }
  EXPECT_EQ(display_.rows[0].result.version, "1.2.0") << "app 2 is the first free one";
  EXPECT_EQ(display_.LastStatus(), "本次搜索共搜到“游戏”相关应用 50 个，其中免费应用共12个");
  EXPECT_EQ(icons_.Jobs().size(), 12u) << "one icon job per row shown";
  EXPECT_EQ(icons_.Jobs()[0].substr(0, 2), "1|");
}

TEST_F(SearchRunTest, SearchMoreAsksForTwoHundred) {
  display_.searchMore = true;
  Search("more");
  EXPECT_EQ(RequestsContaining(Request("term=more&country=cn&entity=software&limit=200")).size(),
            1u);
  EXPECT_EQ(display_.rows.size(), 200u);
  EXPECT_EQ(display_.LastStatus(), "本次搜索共搜到“more”相关应用 200 个");
}

TEST_F(SearchRunTest, AnEmptyResultIsNoError) {
  Search("empty");
  EXPECT_TRUE(display_.rows.empty());
  EXPECT_EQ(display_.LastStatus(), "本次搜索共搜到“empty”相关应用 0 个");
}

TEST_F(SearchRunTest, AnswersThatAreNoWholeResultListEndWithTheErrorStatus) {
  for (const char* keyword :
       {"error500", "emptybody", "cutanswer", "wrongshape", "resultsobject"}) {
    display_.statuses.clear();
    Search(keyword);
    EXPECT_TRUE(display_.rows.empty()) << keyword;
    EXPECT_EQ(display_.LastStatus(), "搜索出错，请重试！") << keyword;
    EXPECT_FALSE(display_.busy) << keyword;
    EXPECT_EQ(FileSize(run_.AnswerFilePath()), -1) << keyword;
  }
}

TEST_F(SearchRunTest, EachKindOfFailureSaysWhatFailed) {
  const char* setting = std::getenv("ZORVANE_SEARCH_HOST");
  ASSERT_NE(setting, nullptr);
  const Text service = setting;
  // A service that never answers is given up after a short deadline here.
  run_.SetDownloadTimeLimit(3s);
  const struct {
    const char* keyword;
    // Where the service is; the fake service when empty. Port 1: nothing
    // listens there, the connection is refused.
    const char* base;
    const char* status;
  } cases[] = {
      {"refused", "http://127.0.0.1:1", "无法连接搜索服务，请检查网络后重试！"},
      {"neveranswers", "", "搜索服务响应超时，请稍后重试！"},
      {"busy403", "", "搜索服务繁忙，请稍等片刻再试！"},
      {"busy429", "", "搜索服务繁忙，请稍等片刻再试！"},
      {"busy429wait", "", "搜索服务繁忙，请30秒后再试！"},
      {"busy429date", "", "搜索服务繁忙，请10分钟后再试！"},
      {"error500", "", "搜索出错，请重试！"},
      {"wrongshape", "", "搜索出错，请重试！"},
  };
  for (const auto& c : cases) {
    _putenv_s("ZORVANE_SEARCH_HOST", *c.base ? c.base : service.c_str());
    Search(c.keyword);
    _putenv_s("ZORVANE_SEARCH_HOST", service.c_str());
    EXPECT_EQ(display_.LastStatus(), c.status) << c.keyword;
    EXPECT_TRUE(display_.rows.empty()) << c.keyword << ": a refusal's body is no answer";
    EXPECT_FALSE(display_.busy) << c.keyword;
  }
}

// A file that has the name already (left over, or another copy's) is
// neither resumed nor deleted: the search takes the next free name.
TEST_F(SearchRunTest, AFileOfTheSameNameIsLeftAloneAndNotResumed) {
  // The name the next search takes, for this minute and the next.
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const FilePath folder = TemporaryFolder();
  const Text leftover = R"({"results":[{"trackName":"LEFTOVER","version":"9)";
  std::vector<FilePath> leftovers;
  for (int minute : {0, 1}) {
    FILETIME time{};
    SystemTimeToFileTime(&now, &time);
    ULARGE_INTEGER ticks{{time.dwLowDateTime, time.dwHighDateTime}};
    ticks.QuadPart += static_cast<ULONGLONG>(minute) * 60 * 10'000'000;
    time = {ticks.LowPart, ticks.HighPart};
    SYSTEMTIME then{};
    FileTimeToSystemTime(&time, &then);
    leftovers.push_back(folder + ToWide(AnswerFileName(
                                     {then.wYear, then.wMonth, then.wDay, then.wHour, then.wMinute})));
    const KernelHandle file(CreateFileW(AsWindowsWide(leftovers.back()).c_str(), GENERIC_WRITE, 0,
                                        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file.get(), leftover.data(), static_cast<DWORD>(leftover.size()), &written, nullptr);
  }
  Search("leftover");
  ASSERT_EQ(display_.rows.size(), 50u);
  EXPECT_EQ(display_.rows[5].result.name, "应用 5");
  for (const auto& request : RequestsContaining("GET /search?term=leftover&")) {
    EXPECT_FALSE(request.HasHeader("Range")) << "nothing is resumed";
  }
  EXPECT_EQ(FileSize(run_.AnswerFilePath()), -1);
  for (const FilePath& path : leftovers) {
    EXPECT_EQ(FileSize(path), static_cast<std::int64_t>(leftover.size())) << "left alone";
    DeleteFileW(AsWindowsWide(path).c_str());
  }
}

TEST_F(SearchRunTest, AWindowThatGoesAwayStopsTheFill) {
  display_.closeAfterRows = 5;
  Search("fifty");
  EXPECT_EQ(display_.rows.size(), 5u);
  EXPECT_EQ(display_.calls.back(), "status") << "nothing is shown after the window went";
  EXPECT_TRUE(display_.busy);
  EXPECT_EQ(FileSize(run_.AnswerFilePath()), -1);
}

TEST_F(SearchRunTest, EveryIconIsItsArtworkAndComesInThe32PixelSize) {
  const std::size_t before = RequestsContaining("/source/32x32bb.").size();
  Search("icons");
  ASSERT_EQ(display_.rows.size(), 50u);
  ASSERT_TRUE(WaitFor([this] { return icons_.CurrentArrivals() == 50; }));
  EXPECT_EQ(arrived_.size(), 50u) << "every artwork decoded";
  EXPECT_EQ(icons_.CurrentPictures(), 50);
  for (const auto& [row, corner] : arrived_) {
    const Rgb expected = ArtworkCorner(row - 1);
    EXPECT_TRUE(Near(corner, expected, 24))
        << "row " << row << ": " << corner.red << "," << corner.green << "," << corner.blue;
  }
  EXPECT_EQ(RequestsContaining("/source/32x32bb.").size(), before + 50);
  EXPECT_TRUE(RequestsContaining("/source/60x60bb.").empty());
  EXPECT_EQ(icons_.Jobs().size(), 50u);
  EXPECT_EQ(icons_.Jobs()[0],
            "1|" + fake_service::Address("/artwork/1100000000/source/60x60bb.jpg"));
}

TEST_F(SearchRunTest, ASecondSearchShowsOnlyItsOwnIcons) {
  const auto heldRequests = [] { return RequestsContaining("/held/32x32bb.bmp").size(); };
  const std::size_t before = heldRequests();
  Search("heldicons");
  ASSERT_EQ(display_.rows.size(), 50u);
  ASSERT_TRUE(WaitFor([&] { return heldRequests() == before + kIconWorkers; }));

  Search("second");
  ASSERT_TRUE(WaitFor([this] { return icons_.CurrentArrivals() == 50; }));
  EXPECT_FALSE(HttpGet(fake_service::Address("/release/held")).size() > 0);
  // The first search's downloads were stopped and its other rows dropped.
  ASSERT_TRUE(WaitFor([this] { return icons_.RunningThreads() == 0; }));
  EXPECT_EQ(heldRequests(), before + kIconWorkers);
  EXPECT_EQ(icons_.StaleArrivals(), 0);
  ASSERT_EQ(arrived_.size(), 50u);
  for (const auto& [row, corner] : arrived_) {
    EXPECT_FALSE(Near(corner, kHeldArtwork, 40))
        << "row " << row << " shows the first search's icon";
    EXPECT_TRUE(Near(corner, ArtworkCorner(row - 1), 24)) << "row " << row;
  }
}

TEST_F(SearchRunTest, MessagesNamingNoArrivalAreIgnored) {
  Search("forged");
  ASSERT_TRUE(WaitFor([this] { return icons_.CurrentArrivals() == 50; }));
  const int before = icons_.CurrentArrivals();
  for (WPARAM generation : {WPARAM{0}, WPARAM{icons_.Generation()}, WPARAM{~0u}}) {
    for (LPARAM row : {LPARAM{-1}, LPARAM{0}, LPARAM{1}, LPARAM{51}}) {
      EXPECT_EQ(icons_.Receive(generation, row), nullptr);
    }
  }
  EXPECT_EQ(icons_.CurrentArrivals(), before);
}

// Quits once the service has the search's request, while its answer is
// still to come.
const char* watchedKeyword = nullptr;
void CALLBACK QuitOnceTheServiceHasTheRequest(HWND, UINT, UINT_PTR timer, DWORD) {
  if (!RequestsContaining("GET /search?term=" + Text(watchedKeyword) + "&").empty()) {
    KillTimer(nullptr, timer);
    PostQuitMessage(0);
  }
}

// Puts a hold of the fake service on for as long as it lives, or until it is
// released.
class ServiceHold {
 public:
  explicit ServiceHold(std::string_view name) : name_(name) {
    HttpGet(fake_service::Address("/hold/" + name_));
  }
  ~ServiceHold() { Release(); }
  ServiceHold(const ServiceHold&) = delete;
  ServiceHold& operator=(const ServiceHold&) = delete;
  void Release() { HttpGet(fake_service::Address("/release/" + name_)); }

 private:
  Text name_;
};

// The threads of this process, as the system lists them: the icon workers,
// their requests' helpers and whatever else runs.
int ProcessThreads() {
  const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (snapshot.get() == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more;
       more = Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  return count;
}

// Each icon worker with its request's helper and the threads WinHTTP starts
// for the request, and the stopped requests of a search just left that are
// still ending (25 were seen at most; one thread per row was 400).
constexpr int kMostIconThreads = 5 * kIconWorkers;

// An artwork host that answers nothing while two 200-row searches run: the
// downloads of the first are stopped, and however many rows wait, only a
// few threads work on them; once the host answers, the second search's
// icons all come in and the threads end.
TEST_F(SearchRunTest, AStallingArtworkHostKeepsTheIconThreadsFew) {
  const int threadsBefore = ProcessThreads();
  ASSERT_GT(threadsBefore, 0);
  ServiceHold hold("artwork");
  display_.searchMore = true;
  const auto artworkRequests = [] { return RequestsContaining("/source/32x32bb.").size(); };
  const std::size_t requestsBefore = artworkRequests();
  std::size_t heldRequests = 0;
  for (const char* keyword : {"stalled", "stalledagain"}) {
    Search(keyword);
    ASSERT_EQ(display_.rows.size(), 200u) << keyword;
    ASSERT_TRUE(WaitFor([&] {
      return artworkRequests() >= requestsBefore + heldRequests + kIconWorkers;
    })) << keyword;
    // A while of the host answering nothing, watched all along.
    int mostThreads = 0;
    WaitFor([&] {
      mostThreads = std::max(mostThreads, ProcessThreads());
      return false;
    }, 1s);
    EXPECT_LE(mostThreads - threadsBefore, kMostIconThreads) << keyword;
    EXPECT_LE(icons_.RunningThreads(), kIconWorkers) << keyword;
    heldRequests = artworkRequests() - requestsBefore;
  }
  EXPECT_EQ(heldRequests, static_cast<std::size_t>(2 * kIconWorkers))
      << "only the rows being fetched were asked for";
  hold.Release();
  ASSERT_TRUE(WaitFor([this] { return icons_.CurrentArrivals() == 200; }, 60s));
  EXPECT_EQ(icons_.CurrentPictures(), 200);
  EXPECT_TRUE(WaitFor([&] { return ProcessThreads() <= threadsBefore + 2; }))
      << ProcessThreads() - threadsBefore << " threads more than before the searches";
  EXPECT_TRUE(WaitFor([this] { return icons_.RunningThreads() == 0; }));
}

// The program ends while the answer is still arriving: nothing more is shown
// and the answer file is gone at once, though the download's worker still
// runs, also when it is held in a read that outlasts the program.
TEST(SearchRunAbandoned, TheAnswerFileGoesWhenTheProgramEnds) {
  const struct {
    const char* name;
    const char* keyword;
    bool held;
  } cases[] = {
      {"an answer that trickles in", "slowanswer", false},
      {"an answer whose second half is held", "heldhalf", true},
  };
  for (const auto& c : cases) {
    std::optional<ServiceHold> hold;
    if (c.held) hold.emplace("search");
    CookieJar jar;
    HttpSession session(jar);
    IconLoader icons;
    RecordingDisplay display;
    display.keyword = c.keyword;
    FilePath answerFile;
    {
      SearchRun run(session, icons);
      run.SetDisplay(&display);
      watchedKeyword = c.keyword;
      const UINT_PTR timer = SetTimer(nullptr, 0, 10, &QuitOnceTheServiceHasTheRequest);
      run.StartSearch();
      KillTimer(nullptr, timer);
      EXPECT_TRUE(TakeQuitMessage()) << c.name << ": the quit is handed on to the message loop";
      EXPECT_EQ(run.LastDownload(), DownloadOutcome::kAbandoned) << c.name;
      EXPECT_EQ(run.State(), SearchState::kIdle) << c.name;
      EXPECT_FALSE(display.timerRunning) << c.name;
      EXPECT_EQ(display.calls.back(), "busy") << c.name << ": nothing is shown after the quit";
      answerFile = run.AnswerFilePath();
      EXPECT_EQ(FileSize(answerFile), -1) << c.name << ": the answer file stays";
    }
  }
}

// Two searches at once, the second started while the first one's answer is
// held half way: each shows only its own keyword's apps.
TEST_F(SearchRunTest, TwoSearchesAtOnceEachShowOnlyTheirOwnRows) {
  const auto asked = [](const char* keyword) {
    return RequestsContaining("GET /search?term=" + Text(keyword) + "&").size();
  };
  const std::size_t firstBefore = asked("ownfirst");
  const std::size_t secondBefore = asked("ownsecond");
  ServiceHold hold("search");
  // The second search as another copy of the program runs it: with its
  // own session and its own icons.
  CookieJar secondJar;
  HttpSession secondSession(secondJar);
  IconLoader secondIcons;
  secondIcons.SetTarget(window_.Handle());
  SearchRun second(secondSession, secondIcons);
  RecordingDisplay secondDisplay;
  secondDisplay.keyword = "ownsecond";
  second.SetDisplay(&secondDisplay);
  // Once the service holds the first answer, the second search starts;
  // once it holds the second too, both are let go.
  bool secondStarted = false, released = false;
  tick_ = [&] {
    if (!secondStarted && asked("ownfirst") > firstBefore) {
      secondStarted = true;
      second.StartSearch();
    } else if (secondStarted && !released && asked("ownsecond") > secondBefore) {
      released = true;
      hold.Release();
    }
  };
  SetTimer(window_.Handle(), 1, 10, nullptr);
  display_.keyword = "ownfirst";
  run_.StartSearch();
  KillTimer(window_.Handle(), 1);
  ASSERT_TRUE(secondStarted);
  ASSERT_EQ(run_.State(), SearchState::kWaiting);
  ASSERT_EQ(second.State(), SearchState::kWaiting);
  for (std::int32_t tick = 0; tick <= kAnswerWaitTicks; ++tick) {
    run_.OnAnswerTimer();
    second.OnAnswerTimer();
  }
  for (const auto& [display, keyword] :
       {std::pair{&display_, "ownfirst"}, std::pair{&secondDisplay, "ownsecond"}}) {
    ASSERT_EQ(display->rows.size(), 50u) << keyword << ": " << display->LastStatus();
    for (const RecordingDisplay::Row& row : display->rows) {
      EXPECT_EQ(row.result.name, Text(keyword) + " " + std::to_string(row.number - 1));
    }
  }
  EXPECT_NE(run_.AnswerFileName(), second.AnswerFileName());
  EXPECT_EQ(FileSize(run_.AnswerFilePath()), -1);
  EXPECT_EQ(FileSize(second.AnswerFilePath()), -1);
}

// The user stops a search in each of its states: it is idle at once, says
// so, and leaves no answer file; a download the service never answers is
// not waited for.
TEST_F(SearchRunTest, AStoppedSearchIsIdleAtOnceAndLeavesNoFile) {
  const struct {
    const char* keyword;
    SearchState stopIn;
  } cases[] = {
      {"neveranswers", SearchState::kDownloading},
      {"stopwaiting", SearchState::kWaiting},
      {"stopfilling", SearchState::kFilling},
  };
  for (const auto& c : cases) {
    display_.keyword = c.keyword;
    display_.rows.clear();
    std::chrono::steady_clock::time_point stoppedAt{};
    FilePath answerFile;
    const auto stop = [&] {
      answerFile = run_.AnswerFilePath();
      EXPECT_EQ(run_.State(), c.stopIn) << c.keyword;
      stoppedAt = std::chrono::steady_clock::now();
      EXPECT_TRUE(run_.StopSearch()) << c.keyword;
    };
    if (c.stopIn == SearchState::kDownloading) {
      const std::size_t before = RequestsContaining("GET /search?term=neveranswers&").size();
      probe_ = [&] {
        EXPECT_TRUE(WaitFor([&] {
          return RequestsContaining("GET /search?term=neveranswers&").size() > before;
        }));
        stop();
      };
      PostMessageW(window_.Handle(), kProbe, 0, 0);
    }
    if (c.stopIn == SearchState::kFilling) {
      display_.afterRow = [&] {
        if (display_.rows.size() == 5) stop();
      };
    }
    run_.StartSearch();
    probe_ = [] {};
    if (c.stopIn == SearchState::kWaiting) stop();
    for (std::int32_t tick = 0; tick <= kAnswerWaitTicks; ++tick) run_.OnAnswerTimer();
    display_.afterRow = [] {};
    // Far below the download's own limit (a minute), with room for a busy
    // machine: what is checked is that the stop ends it, not how fast.
    EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, 10s) << c.keyword;
    EXPECT_EQ(run_.State(), SearchState::kIdle) << c.keyword;
    EXPECT_EQ(display_.LastStatus(), StoppedStatus(c.keyword));
    EXPECT_FALSE(display_.busy) << c.keyword;
    EXPECT_FALSE(display_.timerRunning) << c.keyword;
    EXPECT_EQ(display_.rows.size(), c.stopIn == SearchState::kFilling ? 5u : 0u) << c.keyword;
    EXPECT_EQ(FileSize(answerFile), -1) << c.keyword;
    EXPECT_FALSE(run_.StopSearch()) << c.keyword << ": nothing is left to stop";
  }
}

// A temporary folder under a user name of letters that GBK text cannot
// hold: the search works all the same and leaves the folder empty.
TEST_F(SearchRunTest, ATemporaryFolderOfAnyLettersWorks) {
  wchar_t system[MAX_PATH + 1] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH + 1, system), 0u);
  const auto variable = [](const wchar_t* name) -> std::optional<std::wstring> {
    wchar_t value[MAX_PATH + 1] = {};
    if (GetEnvironmentVariableW(name, value, MAX_PATH + 1) == 0) return std::nullopt;
    return value;
  };
  const std::optional<std::wstring> tmp = variable(L"TMP"), temp = variable(L"TEMP");
  for (const wchar_t* user : {L"김민수", L"Søren"}) {
    const std::wstring folder = std::wstring(system) + L"zorvane_" + user;
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    SetEnvironmentVariableW(L"TMP", folder.c_str());
    SetEnvironmentVariableW(L"TEMP", folder.c_str());
    display_.statuses.clear();
    Search("游戏");
    SetEnvironmentVariableW(L"TMP", tmp ? tmp->c_str() : nullptr);
    SetEnvironmentVariableW(L"TEMP", temp ? temp->c_str() : nullptr);
    EXPECT_EQ(display_.rows.size(), 50u) << display_.LastStatus();
    EXPECT_EQ(display_.LastStatus(), "本次搜索共搜到“游戏”相关应用 50 个");
    EXPECT_EQ(run_.AnswerFolder(), FromWindowsWide(folder + L"\\"));
    EXPECT_TRUE(RemoveDirectoryW(folder.c_str())) << "no answer file is left";
  }
}

// An artwork's header may declare any size, and the platform allocates the
// whole bitmap before it reads the pixels: a few bytes must not cost
// hundreds of megabytes, as 200 icon threads at once would in a 32-bit
// process.
TEST(ArtworkDecoding, OnlyArtworksOfAtMostTheLargestSideAreDecoded) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const struct {
    int width, height;
    bool decoded;
  } cases[] = {
      {32, 32, true},
      {kMostArtworkSide, kMostArtworkSide, true},
      {kMostArtworkSide + 1, 1, false},
      {1, kMostArtworkSide + 1, false},
      {7000, 7000, false},
  };
  for (const auto& c : cases) {
    const DecodedPicture picture = DecodePicture(
        picture_headers::AsBytes(picture_headers::Bmp(c.width, c.height)), kMostArtworkSide);
    EXPECT_EQ(!picture.Empty(), c.decoded) << c.width << " x " << c.height;
    BITMAP bitmap{};
    if (c.decoded && picture.bitmap) {
      ASSERT_EQ(GetObjectW(picture.bitmap.get(), sizeof bitmap, &bitmap), sizeof bitmap);
      EXPECT_EQ(bitmap.bmWidth, c.width);
      EXPECT_EQ(bitmap.bmHeight, c.height);
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace
