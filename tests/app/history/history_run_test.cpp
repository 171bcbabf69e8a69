/*
 * Tests HistoryRun with a scripted fetch and a RecordingDisplay that records what the run shows.
 * The fetch receives the app number cut from the selected store address. Some fetches and pumps
 * call ShowHistoryVersions again while a run is under way, to check that a newer view takes over
 * from one still asking or filling, that a no-app message leaves a running view its list, and that
 * a pump returning false ends the run. The status is left alone on success, replaced by a failure
 * text on failure, and restored by a later good answer.
 */
#include "app/history/history_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const Text kAddress = "https://apps.apple.com/cn/app/name/id42?mt=8";

// A display that records what the run shows; the fetch and the pumped
// messages are scripted per test.
class RecordingDisplay : public HistoryDisplay {
 public:
  // The number after "id" is 42 and the query follows it; the tests expect "42" to be asked for.
  Text selectedAddress = kAddress;
  Text selectedName = "App";
  int noAppMessages = 0;
  int viewsOpened = 0;
  Text heading;
  std::vector<Text> rows;
  // The search status that a good history answer must leave or restore.
  Text status = "本次搜索共搜到“x”相关应用 1 个";
  // Runs at each pump; false ends the run as a closed window would.
  std::function<bool()> onPump = [] { return true; };

  Text SelectedStoreAddress() override { return selectedAddress; }
  Text SelectedAppName() override { return selectedName; }
  void ShowNoAppMessage() override { ++noAppMessages; }
  void OpenHistoryView() override {
    ++viewsOpened;
    // Clearing here means a view opened again starts with no rows, which the tests of a newer view
    // taking over rely on.
    rows.clear();
  }
  void SetHeading(std::string_view text) override { heading = Text(text); }
  void AddVersionRow(const HistoryVersion& version) override { rows.push_back(version.version); }
  Text Status() override { return status; }
  void SetStatus(std::string_view text) override { status = Text(text); }
  bool HandlePendingMessages() override { return onPump(); }
};

HistoryAnswer Answer(std::vector<Text> versions, bool readable = true) {
  HistoryAnswer answer;
  answer.readable = readable;
  for (std::size_t i = 0; i < versions.size(); ++i) {
    // Rows are numbered from 1, with identifiers "80", "81" and so on.
    answer.versions.push_back({std::to_string(i + 1), versions[i], "8" + std::to_string(i), ""});
  }
  return answer;
}

TEST(HistoryRun, ListsTheSelectedAppsVersionsUnderItsName) {
  RecordingDisplay display;
  std::vector<Text> asked;
  HistoryRun run([&](std::string_view id) {
    asked.emplace_back(id);
    // While its fetch runs, the run reports kAsking and is running.
    EXPECT_EQ(run.State(), HistoryState::kAsking);
    EXPECT_TRUE(run.IsRunning());
    return Answer({"1.0", "2.0"});
  });
  run.SetDisplay(&display);
  const Text statusBefore = display.status;
  run.ShowHistoryVersions();
  EXPECT_EQ(asked, std::vector<Text>{"42"});
  EXPECT_EQ(display.viewsOpened, 1);
  // The heading is the fixed prefix followed by the selected app's name.
  EXPECT_EQ(display.heading, "【历史版本】App");
  EXPECT_EQ(display.rows, (std::vector<Text>{"1.0", "2.0"}));
  // A good answer leaves the earlier status as it was.
  EXPECT_EQ(display.status, statusBefore);
  EXPECT_EQ(run.State(), HistoryState::kIdle);
}

TEST(HistoryRun, WithoutAnAppNumberOnlyTellsTheUser) {
  // An empty address, one with no id segment and one that is no address at all all lack an app
  // number.
  for (const char* address : {"", "https://apps.apple.com/cn/app/name", "not an address"}) {
    RecordingDisplay display;
    display.selectedAddress = address;
    int fetches = 0;
    HistoryRun run([&](std::string_view) {
      ++fetches;
      return Answer({});
    });
    run.SetDisplay(&display);
    run.ShowHistoryVersions();
    EXPECT_EQ(display.noAppMessages, 1) << address;
    EXPECT_EQ(display.viewsOpened, 0) << address;
    EXPECT_EQ(fetches, 0) << address;
  }
}

TEST(HistoryRun, AnAddressWithoutQueryStillNamesItsApp) {
  RecordingDisplay display;
  display.selectedAddress = "https://apps.apple.com/cn/app/name/id77";
  Text asked;
  HistoryRun run([&](std::string_view id) {
    asked = Text(id);
    return Answer({"1.0"});
  });
  run.SetDisplay(&display);
  run.ShowHistoryVersions();
  EXPECT_EQ(asked, "77");
  EXPECT_EQ(display.noAppMessages, 0);
}

TEST(HistoryRun, AFailedAnswerCoversTheStatusUntilAGoodOne) {
  RecordingDisplay display;
  const Text searchStatus = display.status;
  std::vector<HistoryAnswer> answers = {Answer({}, false), Answer({}, false), Answer({"1.0"})};
  // The 30 shows up as the seconds in the expected status text below.
  answers[1].failure = {ExchangeFailureKind::kThrottled, 30};
  std::size_t next = 0;
  HistoryRun run([&](std::string_view) { return answers[next++]; });
  run.SetDisplay(&display);
  run.ShowHistoryVersions();
  EXPECT_EQ(display.status, kHistoryFailedStatus);
  EXPECT_TRUE(display.rows.empty());
  // A second failure, of another kind, keeps what the first one covered.
  run.ShowHistoryVersions();
  EXPECT_EQ(display.status, "历史版本服务繁忙，请30秒后再试！");
  run.ShowHistoryVersions();
  // The good answer brings back the status from before the first failure, not the throttled text.
  EXPECT_EQ(display.status, searchStatus);
  EXPECT_EQ(display.rows, std::vector<Text>{"1.0"});
}

TEST(HistoryRun, ANewerViewTakesTheListFromOneThatIsStillAsking) {
  RecordingDisplay display;
  int fetches = 0;
  HistoryRun run([&](std::string_view) -> HistoryAnswer {
    // The menu's item is chosen while the first answer is awaited.
    if (++fetches == 1) {
      display.selectedName = "Newer";
      // The nested call runs and fetches again before the outer fetch returns.
      run.ShowHistoryVersions();
      EXPECT_TRUE(run.IsRunning());
      return Answer({"old 1", "old 2"});
    }
    return Answer({"new 1"});
  });
  run.SetDisplay(&display);
  run.ShowHistoryVersions();
  EXPECT_EQ(fetches, 2);
  // Only the newer answer is listed; the outer view's answer is dropped.
  EXPECT_EQ(display.rows, std::vector<Text>{"new 1"});
  EXPECT_EQ(display.heading, "【历史版本】Newer");
  EXPECT_EQ(run.State(), HistoryState::kIdle);
}

TEST(HistoryRun, ANewerViewTakesTheListFromOneThatIsFilling) {
  RecordingDisplay display;
  HistoryRun run([&](std::string_view) { return Answer({"a", "b", "c"}); });
  run.SetDisplay(&display);
  int pumps = 0;
  display.onPump = [&] {
    // After the outer view's first row the menu starts another view.
    if (++pumps == 2) {
      EXPECT_EQ(run.State(), HistoryState::kFilling);
      run.ShowHistoryVersions();
    }
    return true;
  };
  run.ShowHistoryVersions();
  EXPECT_EQ(display.viewsOpened, 2);
  // Two views were opened, yet the rows appear once: the newer view cleared and refilled them, and
  // the outer one added no more.
  EXPECT_EQ(display.rows, (std::vector<Text>{"a", "b", "c"}));
  EXPECT_EQ(run.State(), HistoryState::kIdle);
}

TEST(HistoryRun, ANoAppMessageInsideARunningViewLeavesItTheList) {
  RecordingDisplay display;
  HistoryRun run([&](std::string_view) {
    // Asked for while no row is selected: only the message.
    display.selectedAddress = "";
    // Asked for with no address while the outer view is still asking.
    run.ShowHistoryVersions();
    return Answer({"1.0", "2.0"});
  });
  run.SetDisplay(&display);
  run.ShowHistoryVersions();
  EXPECT_EQ(display.noAppMessages, 1);
  // The outer view still opened and filled its list.
  EXPECT_EQ(display.viewsOpened, 1);
  EXPECT_EQ(display.rows, (std::vector<Text>{"1.0", "2.0"}));
}

TEST(HistoryRun, AWindowGoneStopsTheRunAtOnce) {
  for (const int lastPump : {1, 2}) {
    RecordingDisplay display;
    HistoryRun run([&](std::string_view) { return Answer({"a", "b", "c"}); });
    run.SetDisplay(&display);
    int pumps = 0;
    // With lastPump 1 the first pump already returns false; with 2 the first returns true and the
    // second false.
    display.onPump = [&] { return ++pumps < lastPump; };
    run.ShowHistoryVersions();
    // Gone at the answer: nothing shown; gone after the first row: no more.
    EXPECT_EQ(display.rows.size(), static_cast<std::size_t>(lastPump - 1)) << lastPump;
    // The heading is set only after the first pump, so a window gone at that pump leaves it empty.
    EXPECT_EQ(display.heading.empty(), lastPump == 1) << lastPump;
    EXPECT_EQ(run.State(), HistoryState::kIdle) << lastPump;
  }
}

}  // namespace
