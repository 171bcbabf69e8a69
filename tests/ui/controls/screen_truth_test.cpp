// The list view and the edit box on screen after sequences of input: after
// every step the screen equals a full repaint of the same state.
#include <gtest/gtest-spi.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/controls/controls_window.h"
#include "tests/ui/list_steps.h"
#include "tests/ui/screen_truth.h"
#include "ui/controls/edit.h"
#include "ui/controls/list_view.h"

namespace {

using screen_truth::ScreenMatchesFreshComposition;

// Plain and layered windows show their pictures by different paths.
class ScreenTruthTest : public ControlsTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    layerAlpha = GetParam() ? 255 : kNotLayered;
    // The real pointer rests away from the window: a tooltip it raised
    // would lie over the screen the check reads.
    SetCursorPos(1270, 1010);
    ControlsTest::SetUp();
    window.Show(0);
    Pump();
  }

  // A report list wider than its view, with `rows` rows whose cells are cut.
  void MakeList(int rows) {
    list.Create(hwnd, 10, 10, 300, 220);
    list.AddColumn(std::nullopt, "No.", 40);
    list.AddColumn(std::nullopt, "名称", 120);
    list.AddColumn(std::nullopt, "价格", 40);
    list.AddColumn(std::nullopt, "版本ID", 90);
    list.AddColumn(std::nullopt, "日期", 100);
    for (int n = 1; n <= rows; ++n) {
      const int item = list.AddItem(std::nullopt, std::to_string(n));
      list.SetItemText(item, 2, "应用 " + std::to_string(n), false);
      list.SetItemText(item, 3, "￥6.00", false);
      list.SetItemText(item, 4, std::to_string(810000000 + n), false);
      list.SetItemText(item, 5, "2016-01-" + std::to_string(10 + n % 20));
    }
    Pump();
  }

  // Plays the words of `sequence` and checks the screen after each.
  void Play(const std::string& name, const std::string& sequence) {
    std::istringstream words(sequence);
    std::string word;
    int n = 0;
    ListSteps steps(hwnd, list, POINT{315, 235});
    while (words >> word) {
      steps.Step(word);
      const std::string step = name + " step " + std::to_string(++n) + " " + word;
      ASSERT_TRUE(ScreenMatchesFreshComposition(window, Prefix() + step)) << sequence;
    }
  }
  std::string Prefix() const { return GetParam() ? "layered " : "plain "; }

  Ex_ListView list;
};

TEST_P(ScreenTruthTest, TheCheckFindsAPaintThatDidNotReachTheScreenAndThenSeesTheTruth) {
  MakeList(30);
  window.SetFocusControl(&list, false);
  ASSERT_TRUE(ScreenMatchesFreshComposition(window, Prefix() + "oracle before"));
  // A row selected while the list's finished paints are held back: the
  // bitmap holds it, the screen does not.
  list.LockRedraw();
  list.SelectedIndex(2);
  list.UnlockRedraw();
  const ::testing::AssertionResult broken =
      ScreenMatchesFreshComposition(window, Prefix() + "oracle broken");
  EXPECT_FALSE(broken);
  EXPECT_NE(std::string(broken.message()).find("differ from a full repaint"), std::string::npos)
      << broken.message();
  // The check leaves the truth on screen.
  EXPECT_TRUE(ScreenMatchesFreshComposition(window, Prefix() + "oracle after"));
}

TEST_P(ScreenTruthTest, AScrolledListShowsWhatAFullRepaintDraws) {
  MakeList(200);
  window.SetFocusControl(&list, false);
  const struct {
    const char* name;
    const char* sequence;
  } sequences[] = {
      {"wheel down notch by notch", "w-1 w-1 w-1 w-1 w-1 w-1 w-1"},
      {"wheel bursts both ways", "W-5 W-3 W+2 W-9 W+14"},
      {"drag the vertical thumb", "v:3 v:7 v:10 v:0"},
      {"click the vertical track", "tv+ tv+ tv- tv+"},
      {"sideways to the dates", "h:10 m:2 m:4 c:3 m:0 h:0"},
      {"sideways by the track and arrows", "th+ a+ a+ th- a-"},
      {"select while sideways", "h:10 c:2 k:Down k:Down k:Up h:4 c:5"},
      {"keys through the list", "k:Down k:PgDn k:PgDn k:End k:PgUp k:Home"},
      {"hover while scrolled", "w-2 m:1 m:2 m:5 w-1 m:6 m:0 w+1"},
      {"right-click while scrolled", "w-4 h:10 r:3 m:0"},
  };
  for (const auto& s : sequences) {
    SCOPED_TRACE(s.name);
    Play(s.name, s.sequence);
    if (HasFatalFailure()) return;
  }
}

// A misspelt word of a sequence fails the test instead of testing nothing.
TEST_P(ScreenTruthTest, AWordThatIsNoStepFailsTheTest) {
  MakeList(30);
  ListSteps steps(hwnd, list, POINT{315, 235});
  for (const char* word :
       {"k:Dwn", "k:", "w1", "w+", "W-0", "v:11", "h:-1", "h:", "tv", "th*", "a", "a=", "x:2",
        "c:0", "r:", "m:a", "m:1x", ""}) {
    SCOPED_TRACE(word);
    EXPECT_NONFATAL_FAILURE(steps.Step(word), "unknown step");
  }
  // The words of the tables are steps.
  for (const char* word : {"w-1", "W+2", "v:0", "h:10", "tv+", "th-", "a+", "k:PgDn", "m:0", "c:2"})
    EXPECT_TRUE(steps.Step(word)) << word;
}

// A list resized while scrolled repaints its layers for the new size once,
// after the view was fitted to it: the screen shows the full repaint.
TEST_P(ScreenTruthTest, AListResizedWhileScrolledShowsWhatAFullRepaintDraws) {
  MakeList(200);
  window.SetFocusControl(&list, false);
  ListSteps steps(hwnd, list, POINT{315, 235});
  for (const char* word : {"W-30", "h:10", "c:2"}) steps.Step(word);
  ASSERT_TRUE(ScreenMatchesFreshComposition(window, Prefix() + "resize before"));
  const struct {
    const char* name;
    float width, height;
  } sizes[] = {
      {"narrower", 200, 220},
      {"lower", 200, 120},
      {"wider", 300, 120},
      {"back to its size", 300, 220},
  };
  for (const auto& size : sizes) {
    list.SetBounds(std::nullopt, std::nullopt, size.width, size.height);
    ASSERT_TRUE(ScreenMatchesFreshComposition(window, Prefix() + "resized " + size.name))
        << size.name;
    steps.Step("w-1");
    ASSERT_TRUE(ScreenMatchesFreshComposition(window, Prefix() + "resized and turned " + size.name))
        << size.name;
  }
}

// A walk of random steps from a fixed seed, checked after every step; the
// seed and the steps so far are in the failure.
TEST_P(ScreenTruthTest, RandomWalksOverTheListShowWhatAFullRepaintDraws) {
  MakeList(200);
  window.SetFocusControl(&list, false);
  static const char* const kWords[] = {
      "w-1", "w+1", "W-4", "W+3", "v:2", "v:8", "h:10", "h:0", "h:5", "tv+", "tv-", "th+",
      "th-", "a+",  "a-",  "k:Down", "k:Up", "k:PgDn", "k:PgUp", "k:Home", "k:End",
      "m:1", "m:4", "m:0", "c:2", "c:6", "r:3"};
  ListSteps steps(hwnd, list, POINT{315, 235});
  for (unsigned seed : {1u, 2016u}) {
    unsigned state = seed;
    std::string walk;
    for (int n = 0; n < 150; ++n) {
      // A small linear congruential generator: the same steps on every system.
      state = state * 1103515245u + 12345u;
      const std::string word = kWords[(state >> 16) % std::size(kWords)];
      walk += word + " ";
      steps.Step(word);
      ASSERT_TRUE(ScreenMatchesFreshComposition(
          window, Prefix() + "walk " + std::to_string(seed) + " step " + std::to_string(n)))
          << "seed " << seed << ": " << walk;
    }
  }
}

TEST_P(ScreenTruthTest, AnEditBoxShowsWhatAFullRepaintDraws) {
  Ex_Edit edit, other;
  ASSERT_TRUE(edit.Create(hwnd, 20, 20, 120, 22, "游戏"));
  ASSERT_TRUE(other.Create(hwnd, 20, 60, 120, 22, ""));
  window.SetFocusControl(&edit, false);
  // The caret blinks beside the composition.
  auto caret = [&] {
    std::vector<RECT> areas;
    for (Ex_Edit* box : {&edit, &other}) {
      const RectF c = box->CaretRectangle(), b = box->Bounds();
      areas.push_back(RECT{static_cast<LONG>(b.X + c.X) - 1, static_cast<LONG>(b.Y + c.Y) - 1,
                           static_cast<LONG>(b.X + c.X + c.Width) + 2,
                           static_cast<LONG>(b.Y + c.Y + c.Height) + 2});
    }
    return areas;
  };
  const struct {
    const char* name;
    std::function<void()> input;
  } steps[] = {
      {"typing past the end", [&] {
         for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789"))
           SendMessageW(hwnd, WM_CHAR, static_cast<unsigned char>(c), 1);
       }},
      {"home", [&] { Key(VK_HOME); }},
      {"select to the end", [&] {
         BYTE state[256];
         GetKeyboardState(state);
         BYTE held[256];
         std::copy(std::begin(state), std::end(state), held);
         held[VK_SHIFT] = 0x80;
         SetKeyboardState(held);
         Key(VK_END);
         SetKeyboardState(state);
       }},
      {"left", [&] { Key(VK_LEFT); }},
      {"backspace", [&] { SendMessageW(hwnd, WM_CHAR, VK_BACK, 1); }},
      {"hover and leave", [&] {
         Move(40, 30);
         Move(300, 200);
       }},
      {"focus to the other box", [&] { window.SetFocusControl(&other, false); }},
  };
  for (const auto& s : steps) {
    s.input();
    ASSERT_TRUE(ScreenMatchesFreshComposition(window, Prefix() + "edit " + s.name, caret()))
        << s.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenTruthTest, ::testing::Bool(), LayeredName);

}  // namespace
