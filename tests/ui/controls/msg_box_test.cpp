/*
 * Drives Ex_MsgBox end to end: each test builds options, calls Show, and checks the box from a
 * script that runs while the box's own loop is blocking the call. Show turns the beep off, chains
 * onCreated so the fixture learns the box's handle, and hands LoopScript three steps: a check that
 * the box is visible, the script, and a DestroyWindow of the box. Helpers find the answer buttons
 * by the number at the end of their tags, find the text label as the one label that is not the
 * title, and click at a control's centre. The tests cover layout, keys, forged tags, skins,
 * sizing, owner enabling, quit and owner closing.
 */
#include "ui/controls/msg_box.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "net/code_page.h"
#include "tests/ui/controls/controls_window.h"
#include "tests/ui/controls/popup_script.h"
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/msg_box_button.h"
#include "ui/controls/popup_properties.h"
#include "ui/controls/text_control.h"
#include "ui/framework/caption_button.h"
#include "ui/framework/caption_title.h"
#include "ui/framework/text_drawing.h"

namespace {

// SetUp parks the pointer here, away from any box, so hover does not change button states.
constexpr POINT kPointerAway{1270, 1010};

// Reads the digits after the last '|' of the tag; a tag "x|1|2" gives 2. Without a bar, or when
// from_chars finds no digits, the result stays 0.
int NumberOf(Ex_Control* button) {
  const std::string tag = button->Tag();
  const size_t bar = tag.rfind('|');
  int number = 0;
  if (bar != std::string::npos)
    std::from_chars(tag.data() + bar + 1, tag.data() + tag.size(), number);
  return number;
}

// The answer buttons of a box, button 1 (the rightmost) first.
std::vector<Ex_TextControl*> ButtonsOf(HWND box) {
  std::vector<Ex_TextControl*> buttons;
  Ex_Window* window = Ex_Window::FromHandle(box);
  if (!window) return buttons;
  // Every Ex_TextControl among the box's controls counts as an answer button.
  for (Ex_Control* c = window->FirstControl(); c; c = c->NextSibling())
    if (auto* button = dynamic_cast<Ex_TextControl*>(c)) buttons.push_back(button);
  // Sorting by tag number puts button 1 at index 0. Tags with no number all give 0 and sort first,
  // in no fixed order among themselves.
  std::sort(buttons.begin(), buttons.end(),
            [](Ex_TextControl* a, Ex_TextControl* b) { return NumberOf(a) < NumberOf(b); });
  return buttons;
}

// Returns the first label that is not the caption title, or nullptr when the handle has no
// framework window or no such label.
Ex_Label* TextOf(HWND box) {
  Ex_Window* window = Ex_Window::FromHandle(box);
  for (Ex_Control* c = window ? window->FirstControl() : nullptr; c; c = c->NextSibling())
    if (auto* label = dynamic_cast<Ex_Label*>(c); label && c != window->Title()) return label;
  return nullptr;
}

// Bounds are in box client coordinates, so the press and release land at the centre; bounds at X
// 10 and width 70 give x 45.
void ClickOn(HWND box, Ex_Control* control) {
  const RectF b = control->Bounds();
  const LPARAM at =
      Point(static_cast<int>(b.X + b.Width / 2), static_cast<int>(b.Y + b.Height / 2));
  SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(box, WM_LBUTTONUP, 0, at);
}

// Stays an all-zero rectangle if GetWindowRect fails.
RECT RectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

class MsgBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // Done for every test so that no earlier pointer position leaves a control hot.
    SetCursorPos(kPointerAway.x, kPointerAway.y);
  }

  // Shows a box owned by `owner` and runs `script` with it inside its loop;
  // returns the box's answer.
  int Show(HWND owner, const Text& text, MsgBoxOptions options,
           const std::function<void(HWND)>& script) {
    // Cleared first so the visibility check never sees the handle of a box from an earlier Show.
    box = nullptr;
    options.beep = false;
    // The caller's own onCreated is kept and run after the handle is recorded.
    MsgBoxCreatedRoutine created = options.onCreated;
    options.onCreated = [this, created](HWND window, int width, int height) {
      box = window;
      if (created) created(window, width, height);
    };
    // Ex_MsgBox blocks in its own loop, so the script only runs through LoopScript, and
    // DestroyWindow ends a box the script left open.
    LoopScript loop([this] { return IsWindowVisible(box) != FALSE; },
                    [this, script] { script(box); }, [this] { DestroyWindow(box); });
    return Ex_MsgBox(owner, text, options);
  }
  // Uses the fixture's window as owner.
  int Show(const Text& text, const MsgBoxOptions& options,
           const std::function<void(HWND)>& script) {
    return Show(hwnd, text, options, script);
  }

  HWND box = nullptr;
};

// Options that differ from the defaults only in kind.
MsgBoxOptions Kind(int kind) {
  MsgBoxOptions options;
  options.kind = kind;
  return options;
}

TEST_F(MsgBoxTest, EachKindShowsItsButtonsAndAnswersWithTheirResults) {
  const struct {
    int kind;
    std::vector<Text> captions;  // button 1 first
    std::vector<int> results;
  } kinds[] = {
      {kMsgBoxOk, {"确认"}, {0}},
      {kMsgBoxOkCancel, {"取消", "确认"}, {1, 0}},
      {kMsgBoxAbortRetryIgnore, {"忽略", "重试", "放弃"}, {4, 3, 2}},
      {kMsgBoxYesNoCancel, {"取消", "否(&N)", "是(&Y)"}, {1, 6, 5}},
      {kMsgBoxYesNo, {"否(&N)", "是(&Y)"}, {6, 5}},
      {kMsgBoxRetryCancel, {"取消", "重试"}, {1, 3}},
  };
  for (const auto& k : kinds) {
    // Every box that is shown costs its closing; one click per kind, a
    // different button each time, and the answers of the others from
    // their tags.
    const size_t chosen = static_cast<size_t>(k.kind) % k.results.size();
    const int result = Show("text", Kind(k.kind), [&](HWND shown) {
      const std::vector<Ex_TextControl*> buttons = ButtonsOf(shown);
      ASSERT_EQ(buttons.size(), k.captions.size()) << "kind " << k.kind;
      const RECT r = RectOf(shown);
      for (size_t i = 0; i < buttons.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        EXPECT_EQ(buttons[i]->Caption(), k.captions[i])
            << "kind " << k.kind << " button " << number;
        const Text tag = buttons[i]->Tag();
        // The tag from its first '|' must be "|result|number"; for kMsgBoxOkCancel button 1
        // answers 1, so "|1|1".
        EXPECT_EQ(tag.substr(tag.find('|')),
                  "|" + std::to_string(k.results[i]) + "|" + std::to_string(number));
        EXPECT_EQ(buttons[i]->Kind(), Ex_TextControl::kKind);
        // Buttons are anchored from the right, 75 pixels apart with an 8 pixel margin: in a 320
        // wide box button 1 sits at 237 and button 2 at 162.
        EXPECT_EQ(buttons[i]->Left(), (r.right - r.left) - 75 * number - 8);
        // Likewise 35 pixels above the bottom: 115 in a 150 high box.
        EXPECT_EQ(buttons[i]->Top(), (r.bottom - r.top) - 35);
        EXPECT_EQ(buttons[i]->Width(), 70);
        EXPECT_EQ(buttons[i]->Height(), 24);
      }
      ClickOn(shown, buttons[chosen]);
    });
    EXPECT_EQ(result, k.results[chosen]) << "kind " << k.kind << " button " << chosen + 1;
    EXPECT_FALSE(IsWindow(box));
  }
}

TEST_F(MsgBoxTest, EnterAndMnemonicsClickTheirButtons) {
  // Enter clicks the default button, which is button 1 (Cancel) unless defaultButton says
  // otherwise.
  EXPECT_EQ(Show("text", Kind(kMsgBoxYesNoCancel),
                 [](HWND shown) { SendMessageW(shown, WM_KEYDOWN, VK_RETURN, 0); }),
            kMsgBoxCancel);
  MsgBoxOptions yesFirst = Kind(kMsgBoxYesNoCancel);
  // Button 3 of this kind is Yes, so Enter now answers Yes.
  yesFirst.defaultButton = 3;
  EXPECT_EQ(
      Show("text", yesFirst, [](HWND shown) { SendMessageW(shown, WM_KEYDOWN, VK_RETURN, 0); }),
      kMsgBoxYes);
  // Bit 29 of lParam marks Alt as down; both the lower and upper case mnemonic letters must work.
  EXPECT_EQ(Show("text", Kind(kMsgBoxYesNo),
                 [](HWND shown) { SendMessageW(shown, WM_SYSCHAR, 'y', 1 << 29); }),
            kMsgBoxYes);
  EXPECT_EQ(Show("text", Kind(kMsgBoxYesNo),
                 [](HWND shown) { SendMessageW(shown, WM_SYSCHAR, 'N', 1 << 29); }),
            kMsgBoxNo);
}

TEST_F(MsgBoxTest, EscapeAndTheCloseButtonAnswerCancel) {
  // Even a box with no Cancel button answers Cancel to Escape.
  EXPECT_EQ(Show("text", Kind(kMsgBoxOk),
                 [](HWND shown) { SendMessageW(shown, WM_KEYDOWN, VK_ESCAPE, 0); }),
            kMsgBoxCancel);
  EXPECT_EQ(Show("text", Kind(kMsgBoxOk),
                 [](HWND shown) {
                   Ex_Window* window = Ex_Window::FromHandle(shown);
                   ASSERT_NE(window, nullptr);
                   // The box offers only a close caption button.
                   ASSERT_EQ(window->CaptionButtons().size(), 1u);
                   EXPECT_EQ(window->CaptionButtons()[0]->ButtonFlag(), kCaptionClose);
                   ClickOn(shown, window->CaptionButtons()[0].get());
                 }),
            kMsgBoxCancel);
}

// A button whose tag names another box, an address or an unknown number must neither answer for
// that box nor write anywhere; each such box ends with Cancel when the script closes it.
TEST_F(MsgBoxTest, AForgedTagWritesNowhere) {
  int victim = 42;
  const int outer = Show("outer", Kind(kMsgBoxOkCancel), [&](HWND outerBox) {
    const std::vector<Ex_TextControl*> outerButtons = ButtonsOf(outerBox);
    ASSERT_EQ(outerButtons.size(), 2u);
    // Button 2 is 确认, answering 0, so a write through its tag would turn a Cancel into 0.
    const Text outerTag = outerButtons[1]->Tag();  // 确认: answers 0
    // A box inside this one, whose button claims to belong to the outer box.
    const int inner = Show("inner", Kind(kMsgBoxOkCancel), [&](HWND innerBox) {
      // The inner button now carries the outer box's tag; the outer box must still be answered
      // later by Escape, not by this click.
      ButtonsOf(innerBox)[1]->Tag(outerTag);
      ClickOn(innerBox, ButtonsOf(innerBox)[1]);
    });
    EXPECT_EQ(inner, kMsgBoxCancel);
    // Tags naming no running box, an address among them.
    for (const Text& forged :
         {std::to_string(reinterpret_cast<std::uintptr_t>(&victim)) + "|0|2", Text("999999|0|2")}) {
      const int answer = Show("forged", Kind(kMsgBoxOkCancel), [&](HWND shown) {
        ButtonsOf(shown)[1]->Tag(forged);
        ClickOn(shown, ButtonsOf(shown)[1]);
      });
      EXPECT_EQ(answer, kMsgBoxCancel) << forged;
    }
    // The outer box is ended explicitly so its answer is Cancel only if the forged clicks did not
    // already answer 0.
    SendMessageW(outerBox, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_EQ(outer, kMsgBoxCancel);
  EXPECT_EQ(victim, 42);
}

TEST_F(MsgBoxTest, ABoxOverAFrameworkWindowTakesItsSkin) {
  // An owner with a red skin image.
  HWND owner = CreateFrameWindow({.x = 100, .y = 100, .width = 400, .height = 300});
  ASSERT_NE(owner, nullptr);
  Ex_Window ownerWindow;
  // A solid 64 by 64 image, so any pixel the skin shows through is strongly red.
  const std::vector<std::uint8_t> red = EncodedPng(0xFFFF0000, 64, 64);
  AttachOptions skin;
  skin.skinImage = red;
  skin.captionFlags = 0;
  skin.skinLayout = 1;
  skin.dragMove = false;
  // The owner must be a framework window for the box to inherit its skin.
  ASSERT_TRUE(ownerWindow.Attach(owner, skin));
  std::uint32_t skinned = 0, plain = 0;
  Show(owner, "text", {}, [&](HWND shown) {
    Ex_Window* window = Ex_Window::FromHandle(shown);
    EXPECT_NE(window->SkinImage(), nullptr);
    EXPECT_EQ(window->ThemeColour(), ownerWindow.ThemeColour());
    EXPECT_EQ(window->CornerStyle(), 7);
    // Sampled in the panel's top rows, where the skin of a skinned box shows through.
    skinned = window->BackBuffer().Pixel(20, 8);
    SendMessageW(shown, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  // Without a framework owner: the plain orange look.
  Show(nullptr, "text", {}, [&](HWND shown) {
    Ex_Window* window = Ex_Window::FromHandle(shown);
    EXPECT_EQ(window->SkinImage(), nullptr);
    // With no framework owner the box falls back to its own theme colour and layer alpha.
    EXPECT_EQ(window->ThemeColour(), 0xFF8800u);
    EXPECT_EQ(window->LayerAlpha(), 210);
    plain = window->BackBuffer().Pixel(20, 8);
    SendMessageW(shown, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  DestroyWindow(owner);
  // The panel's top rows are nearly clear: the skin shows through them.
  EXPECT_GT(RedOf(skinned), GreenOf(skinned) + 100);
  EXPECT_GT(RedOf(skinned), BlueOf(skinned) + 100);
  // The plain box's sample must be blue dominant, unlike the red skinned one, so the difference
  // comes from the skin.
  EXPECT_GT(BlueOf(plain), RedOf(plain) + 100);
}

TEST_F(MsgBoxTest, TheTextIsWrappedInItsRectangleAndTheBoxGrowsAroundIt) {
  const WorkArea area = GetWorkArea();
  // A short text: the box keeps its size, centred, the text 4 pixels lower.
  Show("短", {}, [&](HWND shown) {
    const RECT r = RectOf(shown);
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 150);
    EXPECT_EQ(r.left, area.left + (area.width - 320) / 2);
    EXPECT_EQ(r.top, area.top + (area.height - 150) / 2);
    Ex_Label* label = TextOf(shown);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->WordWrap(), 1);
    // Without an icon the label spans 30 to 290 across the 320 wide box.
    EXPECT_EQ(label->Bounds().X, 30);
    EXPECT_EQ(label->Bounds().Y, 47);
    EXPECT_EQ(label->Width(), 260);
    EXPECT_EQ(label->Height(), 50);
    SendMessageW(shown, WM_KEYDOWN, VK_ESCAPE, 0);
  });

  // Several lines, one of them long, beside an icon.
  const Text text =
      "第一行\r\n第二行比第一行长得多得多得多得多得多得多得多得多得多得多\r\n第三行\r\n第四行";
  MsgBoxOptions withIcon;
  withIcon.icon = kMsgBoxInformation;
  Show(text, withIcon, [&](HWND shown) {
    Ex_Window* window = Ex_Window::FromHandle(shown);
    RectF measured;
    MeasureText(window->BackBuffer().Graphics(), ToWindowsWide(text), DefaultFont(), nullptr,
                RectF(0, 0, 0, 0), measured);
    ASSERT_GT(measured.Width, 200);
    ASSERT_GT(measured.Height, 50);
    const RECT r = RectOf(shown);
    // A larger text sets the box to its measured size plus 120 by 100; measured 300 by 80 gives a
    // 420 by 180 box.
    const double width = static_cast<double>(measured.Width) + 120;
    const double height = static_cast<double>(measured.Height) + 100;
    EXPECT_EQ(r.right - r.left, static_cast<int>(width));
    EXPECT_EQ(r.bottom - r.top, static_cast<int>(height));
    // Centring uses the fractional size, truncated only at the end, so the expected values do the
    // same.
    EXPECT_EQ(r.left, static_cast<int>(area.left + (area.width - width) / 2));
    EXPECT_EQ(r.top, static_cast<int>(area.top + (area.height - height) / 2));
    Ex_Label* label = TextOf(shown);
    ASSERT_NE(label, nullptr);
    // The icon moves the label right to x 85, and the label is 10 wider and 5 taller than the
    // measured text.
    EXPECT_EQ(label->Bounds().X, 85);
    EXPECT_EQ(label->Bounds().Y, 43);
    EXPECT_EQ(label->Width(), static_cast<int>(measured.Width + 10));
    EXPECT_EQ(label->Height(), static_cast<int>(measured.Height + 5));
    // All four lines are drawn, inside the label.
    const PixelBox ink = Find(*label, IsInked);
    ASSERT_FALSE(ink.Empty());
    // Four lines must give ink taller than three rows of 12 pixels.
    EXPECT_GT(ink.Height(), 3 * 12);
    EXPECT_LT(ink.right, label->Width());
    // The icon: the information picture in its cell.
    const std::uint32_t icon = window->BackBuffer().Pixel(50, 60);
    EXPECT_GT(AlphaOf(icon), 100);
    // The box records its icon kind as a window property.
    EXPECT_EQ(GetPropW(shown, kMessageBoxIconProperty),
              reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kMsgBoxInformation)));
    SendMessageW(shown, WM_KEYDOWN, VK_ESCAPE, 0);
  });
}

TEST_F(MsgBoxTest, AnEmptyOrHugeTextKeepsTheBoxInsideTheWorkArea) {
  const WorkArea area = GetWorkArea();
  Text oneLine, manyLines;
  for (int i = 0; i < 20000; ++i) oneLine += "长";
  for (int i = 0; i < 2000; ++i) manyLines += "第几行\r\n";
  const struct {
    const char* name;
    Text text;
    bool grows;
  } cases[] = {
      {"empty", "", false},
      {"a broken lead byte alone", "\x81", false},
      {"one line of twenty thousand characters", oneLine, true},
      {"two thousand lines", manyLines, true},
  };
  for (const auto& c : cases) {
    RECT r{};
    RectF text;
    const int answer = Show(c.text, {}, [&](HWND shown) {
      r = RectOf(shown);
      Ex_Label* label = TextOf(shown);
      ASSERT_NE(label, nullptr) << c.name;
      text = label->Bounds();
      SendMessageW(shown, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(answer, kMsgBoxCancel) << c.name;
    EXPECT_GE(r.left, area.left) << c.name;
    EXPECT_GE(r.top, area.top) << c.name;
    EXPECT_LE(r.right, area.left + area.width) << c.name;
    EXPECT_LE(r.bottom, area.top + area.height) << c.name;
    if (c.grows) {
      // Growing texts must enlarge the box past 320 by 150 yet stay clipped to the work area.
      EXPECT_GT((r.right - r.left) * (r.bottom - r.top), 320 * 150) << c.name;
    } else {
      EXPECT_EQ(r.right - r.left, 320) << c.name;
      EXPECT_EQ(r.bottom - r.top, 150) << c.name;
    }
    // The text keeps to the box, clear of the button bar.
    EXPECT_LE(text.X + text.Width, static_cast<float>(r.right - r.left)) << c.name;
    // The label must end above the 35 pixel button bar even when the text is far too large.
    EXPECT_LE(text.Y + text.Height, static_cast<float>(r.bottom - r.top - 35)) << c.name;
  }
}

TEST_F(MsgBoxTest, MessageBoxButtonsAndGivenCaptionsKeepTheKindsAnswers) {
  MsgBoxOptions about = Kind(kMsgBoxAbortRetryIgnore);
  // Two captions for a kind with three answers: the buttons take the captions but keep the kind's
  // answers by position.
  about.buttonCaptions = std::vector<Text>{"关闭", "复制网址"};
  about.msgBoxButtons = true;
  const int result = Show("about", about, [&](HWND shown) {
    const std::vector<Ex_TextControl*> buttons = ButtonsOf(shown);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->Caption(), "关闭");
    EXPECT_EQ(buttons[1]->Caption(), "复制网址");
    EXPECT_EQ(buttons[0]->Kind(), Ex_MsgBoxButton::kKind);
    // Ex_MsgBoxButton answers are 26 high against 24 for plain ones, and button 1 gets the focus.
    EXPECT_EQ(buttons[0]->Height(), 26);
    EXPECT_TRUE(static_cast<Ex_MsgBoxButton*>(buttons[0])->Focused());
    ClickOn(shown, buttons[1]);
  });
  // Button 2 of kMsgBoxAbortRetryIgnore answers Retry, whatever its caption.
  EXPECT_EQ(result, kMsgBoxRetry);
}

TEST_F(MsgBoxTest, ResizingMovesPlainButtonsOnly) {
  for (const bool msgBoxButtons : {false, true}) {
    MsgBoxOptions options = Kind(kMsgBoxOkCancel);
    options.msgBoxButtons = msgBoxButtons;
    Show("text", options, [&](HWND shown) {
      const RECT r = RectOf(shown);
      // Resized from 320 by 150 to 400 by 200 without a repaint.
      MoveWindow(shown, r.left, r.top, 400, 200, FALSE);
      const std::vector<Ex_TextControl*> buttons = ButtonsOf(shown);
      ASSERT_EQ(buttons.size(), 2u);
      for (int i = 1; i <= 2; ++i) {
        const Ex_TextControl* b = buttons[static_cast<size_t>(i - 1)];
        if (msgBoxButtons) {
          // Ex_MsgBoxButton answers keep the positions laid out for the 320 wide box: 237 and 162.
          EXPECT_EQ(const_cast<Ex_TextControl*>(b)->Left(), 320 - 75 * i - 8);
        } else {
          // Plain buttons follow the new size with a 10 pixel margin: 315 and 240, and top 165.
          EXPECT_EQ(const_cast<Ex_TextControl*>(b)->Left(), 400 - 75 * i - 10);
          EXPECT_EQ(const_cast<Ex_TextControl*>(b)->Top(), 200 - 35);
        }
      }
      SendMessageW(shown, WM_KEYDOWN, VK_ESCAPE, 0);
    });
  }
}

TEST_F(MsgBoxTest, TheProgramsQuitEndsTheBoxAndReachesTheProgramsLoop) {
  HWND shown = nullptr;
  const int result = Show("text", Kind(kMsgBoxOk), [&](HWND window) {
    shown = window;
    // A quit posted inside the box must end it with Cancel.
    PostQuitMessage(5);
  });
  EXPECT_EQ(result, kMsgBoxCancel);
  EXPECT_FALSE(IsWindow(shown));
  MSG message{};
  bool quit = false;
  const DWORD start = GetTickCount();
  // The box's loop must leave WM_QUIT with its code 5 in the queue; this loop polls for it for up
  // to ten seconds.
  while (!quit && GetTickCount() - start < 10000) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) continue;
    if (message.message == WM_QUIT)
      quit = true;
    else
      DispatchMessageW(&message);
  }
  ASSERT_TRUE(quit);
  EXPECT_EQ(message.wParam, 5u);
}

TEST_F(MsgBoxTest, TheOwnerTakesNoInputWhileItsBoxIsUpAndIsEnabledAgainOnEveryEnd) {
  Ex_Button button;
  button.Create(hwnd, 20, 20, 80, 30, "under", {});
  int clicks = 0;
  CountClicks(button, clicks);
  const struct {
    const char* end;
    std::function<void(HWND)> close;
  } ends[] = {
      {"a button", [](HWND shown) { ClickOn(shown, ButtonsOf(shown).front()); }},
      {"Escape", [](HWND shown) { SendMessageW(shown, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"the program's quit", [](HWND) { PostQuitMessage(0); }},
  };
  for (const auto& e : ends) {
    window.SetFocusControl(&button, true);
    clicks = 0;
    bool ownerDisabled = false;
    // Each way of ending the box must re-enable the owner, which must be disabled while the box is
    // up.
    Show("text", Kind(kMsgBoxOk), [&](HWND shown) {
      ownerDisabled = !IsWindowEnabled(hwnd);
      // Keys and clicks queued for the owner, handled by a loop that is not
      // the box's own.
      PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(60, 35));
      PostMessageW(hwnd, WM_LBUTTONUP, 0, Point(60, 35));
      PostKey(hwnd, VK_RETURN);
      // What a long task does to stay responsive: it handles whatever is
      // pending, for every window of the thread.
      Pump();
      // The owner is disabled, so the posted click and Enter must not reach its button.
      EXPECT_EQ(clicks, 0) << e.end;
      e.close(shown);
    });
    EXPECT_TRUE(ownerDisabled) << e.end;
    EXPECT_TRUE(IsWindowEnabled(hwnd)) << e.end;
    MSG quit{};
    // Removes the quit left by the third end so it does not reach later loops.
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    // Enabled again, the owner takes its input.
    Click(60, 35);
    EXPECT_EQ(clicks, 1) << e.end;
  }
}

TEST_F(MsgBoxTest, AnOwnerDisabledBeforeTheBoxStaysDisabled) {
  // A box must not enable an owner that was already disabled when it was shown.
  EnableWindow(hwnd, FALSE);
  Show("text", Kind(kMsgBoxOk), [](HWND shown) { PostMessageW(shown, WM_CLOSE, 0, 0); });
  EXPECT_FALSE(IsWindowEnabled(hwnd));
}

TEST_F(MsgBoxTest, ClosingTheOwnerEndsTheBoxFirstWithCancel) {
  // Both ways the taskbar and other programs ask a window to close; the
  // owner is disabled while its box is up, and closes all the same.
  const struct {
    const char* how;
    UINT message;
    WPARAM wParam;
  } closes[] = {{"WM_CLOSE", WM_CLOSE, 0}, {"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE}};
  for (const auto& close : closes) {
    FrameWindowOptions frame;
    frame.width = 320;
    frame.height = 240;
    const HWND owner = CreateFrameWindow(frame);
    Ex_Window ownerWindow;
    ASSERT_TRUE(ownerWindow.Attach(owner)) << close.how;
    ShowWindow(owner, SW_SHOWNORMAL);
    HWND shown = nullptr;
    bool boxGoneBeforeOwner = false;
    // Records, as the owner is destroyed, whether the box is already gone.
    ownerWindow.SetMessageHook([&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
      if (message == WM_DESTROY) boxGoneBeforeOwner = !IsWindow(shown);
      return -1;
    });
    const int result = Show(owner, "text", Kind(kMsgBoxOk), [&](HWND window) {
      shown = window;
      // Posted so the close reaches the owner while the box's loop is running.
      PostMessageW(owner, close.message, close.wParam, 0);
    });
    EXPECT_EQ(result, kMsgBoxCancel) << close.how;
    EXPECT_FALSE(IsWindow(shown)) << close.how;
    EXPECT_TRUE(boxGoneBeforeOwner) << close.how;
    EXPECT_FALSE(IsWindow(owner)) << close.how;
    // Removes an owner that survived so the next case starts clean.
    if (IsWindow(owner)) DestroyWindow(owner);
  }
}

}  // namespace
