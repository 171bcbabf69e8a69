// The composed main window on screen after sequences of input as users give
// them, with 200 results and with an open history: after every step the
// screen equals a full repaint of the same state.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>
#include <sstream>
#include <string>

#include "tests/app/main_window/main_window_test_support.h"
#include "tests/ui/controls/popup_script.h"
#include "tests/ui/list_steps.h"
#include "tests/ui/screen_truth.h"
#include "ui/framework/caption_button.h"

namespace {

using screen_truth::ScreenMatchesFreshComposition;

class MainWindowScreenTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window.Show(0);
    ASSERT_TRUE(screen_truth::Settle(window));
  }
  // The keyword box's caret blinks beside the composition.
  std::vector<RECT> Caret() {
    const RectF c = C().keywordBox.CaretRectangle(), b = C().keywordBox.Bounds();
    return {RECT{static_cast<LONG>(b.X + c.X) - 1, static_cast<LONG>(b.Y + c.Y) - 1,
                 static_cast<LONG>(b.X + c.X + c.Width) + 2,
                 static_cast<LONG>(b.Y + c.Y + c.Height) + 2}};
  }
  ::testing::AssertionResult ScreenIsTrue(const std::string& name) {
    return ScreenMatchesFreshComposition(window, "main " + name, Caret());
  }
  // 200 results, the first selected and its history open.
  void SearchTwoHundredAndOpenHistory() {
    ClickOn(C().searchMore);
    Search("more");
    ASSERT_EQ(C().resultList.ItemCount(), 200);
    ASSERT_TRUE(ScreenIsTrue("after the search"));
    C().resultList.SelectedIndex(5);
    app->ShowHistoryVersions();
    ASSERT_GT(C().historyList.ItemCount(), 0);
    ASSERT_TRUE(ScreenIsTrue("the widened window"));
  }
  void Play(Ex_ListView& list, const std::string& name, const std::string& sequence) {
    ListSteps steps(handle, list, POINT{300, 60});
    std::istringstream words(sequence);
    std::string word;
    int n = 0;
    while (words >> word) {
      steps.Step(word);
      ASSERT_TRUE(ScreenIsTrue(name + " step " + std::to_string(++n) + " " + word)) << sequence;
    }
  }
  // Right-clicks `at` (window coordinates) with the pointer there and gives
  // where the menu that opened lay; `shown` tells whether one opened.
  RECT RightClickMenuPlace(POINT at, bool& shown) {
    POINT pointer = at;
    ClientToScreen(handle, &pointer);
    SetCursorPos(pointer.x, pointer.y);
    RECT place{};
    shown = false;
    {
      LoopScript script(
          [] { return FindWindowW(L"Re_DovizaRO", L"Re_DovizaRO_Menu") != nullptr; },
          [&] {
            const HWND popup = FindWindowW(L"Re_DovizaRO", L"Re_DovizaRO_Menu");
            shown = GetWindowRect(popup, &place) != FALSE;
            PostMessageW(popup, WM_CLOSE, 0, 0);
          },
          [] { PostMessageW(FindWindowW(L"Re_DovizaRO", L"Re_DovizaRO_Menu"), WM_CLOSE, 0, 0); });
      SendMessageW(handle, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
      SendMessageW(handle, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
      SendMessageW(handle, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    SetCursorPos(kPointerAway.x, kPointerAway.y);
    return place;
  }
  // Opens the history of 200 results, scrolls its list sideways and
  // right-clicks its second row `intoList` pixels from the list's left.
  void ExpectHistoryMenuAtThePointer(const std::string& name, int intoList) {
    SearchTwoHundredAndOpenHistory();
    if (HasFatalFailure()) return;
    Ex_ListView& history = C().historyList;
    ListSteps steps(handle, history, POINT{300, 60});
    steps.Step("h:10");
    ASSERT_LT(history.HorizontalOffset(), 0) << "the list did not scroll sideways";
    POINT at = steps.ShownRow(2);
    at.x = history.Left() + intoList;
    bool shown = false;
    const RECT place = RightClickMenuPlace(at, shown);
    ASSERT_TRUE(shown) << "no menu opened";
    POINT pointer = at;
    ClientToScreen(handle, &pointer);
    EXPECT_EQ(place.left, pointer.x) << name;
    EXPECT_EQ(place.top, pointer.y) << name;
    EXPECT_TRUE(ScreenIsTrue("after the menu, " + name));
  }
};

TEST_F(MainWindowScreenTest, ScrolledListsShowWhatAFullRepaintDraws) {
  SearchTwoHundredAndOpenHistory();
  if (HasFatalFailure()) return;
  Ex_ListView& results = C().resultList;
  Ex_ListView& history = C().historyList;
  const struct {
    Ex_ListView* list;
    const char* name;
    const char* sequence;
  } sequences[] = {
      {&results, "results: wheel notch by notch", "w-1 w-1 w-1 w-1 w-1 w-1 w-1 w-1"},
      {&results, "results: wheel bursts both ways", "W-6 W+2 W-10 W+20"},
      {&results, "results: drag the thumb", "v:2 v:6 v:10 v:0"},
      {&results, "results: click the track", "tv+ tv+ tv- tv+ tv-"},
      {&results, "results: keys", "c:2 k:Down k:PgDn k:PgDn k:End k:PgUp k:Up k:Home"},
      {&results, "results: hover while scrolled", "w-3 m:1 m:2 m:6 w-1 m:7 m:0 w+2"},
      {&history, "history: sideways to the dates", "h:10 m:2 m:3 m:0 h:0 h:10"},
      {&history, "history: select while sideways", "c:1 k:Down k:Down h:4 c:3 h:10 c:2"},
      {&history, "history: track and arrows", "th+ a+ a+ th- a- a+"},
      {&history, "history: keys", "c:1 k:Right k:Right k:End k:Left k:Home"},
      {&history, "history: sideways by keys, then select", "c:1 k:Right k:Right k:Right c:2 k:Left k:Down"},
      {&history, "history: hover while sideways", "h:10 m:1 m:2 m:0 th- m:3 m:0 a+ m:2"},
      {&history, "history: the thumb dragged step by step", "h:2 h:4 h:6 h:8 h:10 c:1 h:3"},
  };
  for (const auto& s : sequences) {
    SCOPED_TRACE(s.name);
    Play(*s.list, s.name, s.sequence);
    if (HasFatalFailure()) return;
  }
}

// A walk of random steps over both lists from fixed seeds, checked after
// every step; the seed and the steps so far are in the failure.
TEST_F(MainWindowScreenTest, RandomWalksOverBothListsShowWhatAFullRepaintDraws) {
  SearchTwoHundredAndOpenHistory();
  if (HasFatalFailure()) return;
  ListSteps results(handle, C().resultList, POINT{300, 60});
  ListSteps history(handle, C().historyList, POINT{300, 60});
  static const char* const kResultWords[] = {"w-1", "w+1", "W-4", "W+3",    "v:3",    "v:9",
                                             "tv+", "tv-", "c:2", "k:Down", "k:PgDn", "k:Home",
                                             "m:1", "m:5", "m:0"};
  static const char* const kHistoryWords[] = {"h:10", "h:0",    "h:5",     "th+", "th-", "a+",
                                              "a-",   "c:1",    "c:3",     "m:2", "m:0", "k:Up",
                                              "k:End", "k:Left", "k:Right"};
  static_assert(std::size(kResultWords) == std::size(kHistoryWords));
  for (unsigned seed : {7u, 1216u}) {
    unsigned state = seed;
    std::string walk;
    for (int n = 0; n < 80; ++n) {
      // A small linear congruential generator: the same steps everywhere.
      state = state * 1103515245u + 12345u;
      const bool inResults = (state >> 8) % 2 == 0;
      const unsigned pick = (state >> 16) % std::size(kResultWords);
      const std::string word = inResults ? kResultWords[pick] : kHistoryWords[pick];
      walk += (inResults ? "R " : "H ") + word + " ";
      (inResults ? results : history).Step(word);
      ASSERT_TRUE(
          ScreenIsTrue("walk " + std::to_string(seed) + " step " + std::to_string(n)))
          << "seed " << seed << ": " << walk;
    }
  }
}

// A right-click on a row of the sideways-scrolled history list opens its
// menu at the pointer, and the screen is true once the menu is gone: with
// the window where it starts and with the window widened near the screen's
// right edge, where the menu opened far left of the pointer.
TEST_F(MainWindowScreenTest, TheMenuOfASidewaysScrolledListOpensAtThePointer) {
  ExpectHistoryMenuAtThePointer("the window where it starts", 120);
}

TEST_F(MainWindowScreenTest, TheMenuOfAListNearTheScreensEdgeOpensAtThePointer) {
  SetWindowPos(handle, nullptr, GetSystemMetrics(SM_CXSCREEN) - 700, 100, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  ExpectHistoryMenuAtThePointer("the window near the screen's right edge", 30);
}

// Wheel notches that come while the rows are filled in are each turned,
// and the list then shows what a full repaint draws.
TEST_F(MainWindowScreenTest, WheelNotchesDuringAFillAreEachTurned) {
  ClickOn(C().searchMore);
  Ex_ListView& results = C().resultList;
  ListSteps steps(handle, results, POINT{300, 60});
  std::vector<int> offsets;
  // The list hears of every row added while the fill goes on.
  results.BindEvent(Ex_ListView::kContentChanged, [&](Ex_Control*, Ex_Control*, UINT, WPARAM,
                                                      LPARAM) {
    if (results.ItemCount() < 60 || offsets.size() >= 4 ||
        app->Search().State() != SearchState::kFilling)
      return;
    steps.Step(offsets.size() == 2 ? "W-2" : "W-1");
    offsets.push_back(results.VerticalOffset());
  });
  Search("more");
  results.BindEvent(Ex_ListView::kContentChanged, nullptr);
  ASSERT_EQ(results.ItemCount(), 200);
  ASSERT_EQ(offsets.size(), 4u) << "the fill gave no chance to turn the wheel";
  for (std::size_t n = 1; n < offsets.size(); ++n)
    EXPECT_LT(offsets[n], offsets[n - 1]) << "notch " << n + 1 << " was not turned";
  EXPECT_LT(offsets[0], 0);
  EXPECT_TRUE(ScreenIsTrue("wheel during the fill"));
  // A second search while scrolled starts the list from its top.
  Search("more");
  EXPECT_EQ(results.VerticalOffset(), 0);
  EXPECT_TRUE(ScreenIsTrue("a second search while scrolled"));
}

// The caption buttons look as the pointer left them after a menu or a
// message box took the input over them.
TEST_F(MainWindowScreenTest, CaptionButtonsLookRightAfterAMenuOrABox) {
  Ex_CaptionButton* menuButton = nullptr;
  for (const auto& button : window.CaptionButtons())
    if (button->ButtonFlag() == kCaptionMenu) menuButton = button.get();
  ASSERT_NE(menuButton, nullptr);
  const RectF b = menuButton->Bounds();
  const POINT over{static_cast<LONG>(b.X + b.Width / 2), static_cast<LONG>(b.Y + b.Height / 2)};
  auto move = [&](POINT p) { SendMessageW(handle, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); };
  auto closing = [](const wchar_t* title) {
    return [title] { PostMessageW(FindWindowW(L"Re_DovizaRO", title), WM_CLOSE, 0, 0); };
  };
  auto showing = [](const wchar_t* title) {
    return [title] { return FindWindowW(L"Re_DovizaRO", title) != nullptr; };
  };
  {
    LoopScript script(showing(L"Re_DovizaRO_Menu"), closing(L"Re_DovizaRO_Menu"),
                      closing(L"Re_DovizaRO_Menu"));
    move(over);
    ClickAt(over.x, over.y);
  }
  EXPECT_TRUE(ScreenIsTrue("caption after the menu"));
  move(POINT{300, 60});
  EXPECT_TRUE(ScreenIsTrue("caption left after the menu"));
  {
    // Without a selected row the history view asks nothing of the service
    // and says so in a box.
    LoopScript script(showing(L"提示："), closing(L"提示："), closing(L"提示："));
    move(over);
    app->ShowHistoryVersions();
  }
  EXPECT_TRUE(ScreenIsTrue("caption after the box"));
  move(POINT{300, 60});
  EXPECT_TRUE(ScreenIsTrue("caption left after the box"));
  move(over);
  EXPECT_TRUE(ScreenIsTrue("caption hovered again"));
}

// The history view of a window near the screen's right edge widens it
// inside the screen: the part that would lie past the edge showed black.
TEST_F(MainWindowScreenTest, AWindowWidenedNearTheScreenEdgeStaysOnScreen) {
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  SetWindowPos(handle, nullptr, screen - 700, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SearchTwoHundredAndOpenHistory();
  if (HasFatalFailure()) return;
  const RECT widened = WindowRect();
  EXPECT_EQ(widened.right - widened.left, 900);
  EXPECT_LE(widened.right, screen);
  EXPECT_EQ(widened.top, 100);
  Play(C().historyList, "history near the edge", "h:10 c:2 h:0");
}

}  // namespace
