/*
 * Exercises the edit box through the EditTest fixture. Mouse presses, drags and multi-clicks set
 * the anchor and caret, while keys and typing scroll the view so the caret stays inside the text
 * rectangle. The scroll bars and the wheel move the offsets, and painting, the blink timer,
 * destruction and owner notification are checked against pixels and Win32 state. Each test builds
 * a box with CreateBox, which gives it the focus and counts change reports in `changes`. It then
 * sends window messages straight to the test window and reads positions back as line:column Place
 * pairs. The tests expect offsets between a lowest negative value, which lines the text's end up
 * with the text rectangle's edge, and 0, which shows the start.
 */
#include <climits>
#include <cmath>

#include "tests/ui/controls/edit_window.h"

namespace {

using Gdiplus::ARGB;

// Scans every row and column of the control's picture and counts the pixels for which `wanted` is
// true; the paint test compares counts taken before and after selecting.
int CountPixels(Ex_Control& control, bool (*wanted)(ARGB)) {
  int count = 0;
  for (int y = 0; y < control.Height(); ++y)
    for (int x = 0; x < control.Width(); ++x) count += wanted(PixelOf(control, x, y)) ? 1 : 0;
  return count;
}

Text NumberedLines(int count, int longLine) {
  Text text;
  for (int line = 1; line <= count; ++line) {
    if (line > 1) text += "\r\n";
    text += "line " + std::to_string(line);
    if (line == longLine) text += " runs on much further than the box is wide, 中文 too";
  }
  return text;
}

// The press fixes the anchor at column 2 and the drag moves only the caret, so the selection is
// columns 2 to 7 of "hello world foo", which is "llo w".
TEST_F(EditTest, DraggingSelectsFromThePressToThePointer) {
  CreateBox("hello world foo");
  PressAt(AtColumn(1, 2));
  DragTo(AtColumn(1, 7));
  ReleaseAt(AtColumn(1, 7));
  EXPECT_EQ(Anchor(), (Place{1, 2}));
  EXPECT_EQ(Caret(), (Place{1, 7}));
  EXPECT_EQ(edit.SelectedText(), "llo w");
  // Dragging far outside ends at the text's ends.
  PressAt(AtColumn(1, 4));
  // A point far right of and above the box clamps the caret to the end of the only line, column
  // 15, the text's length.
  DragTo(POINT{5000, -300});
  EXPECT_EQ(Caret(), (Place{1, 15}));
  // Far left and below clamps to column 0, so the selection runs back from the anchor at 4 and
  // gives "hell".
  DragTo(POINT{-5000, 900});
  EXPECT_EQ(Caret(), (Place{1, 0}));
  ReleaseAt(POINT{-5000, 900});
  EXPECT_EQ(edit.SelectedText(), "hell");
}

// Eighty w's are wider than the 200-pixel box, so End leaves a negative horizontal offset, and
// dragging far left must bring it back to 0 with the caret at column 0.
TEST_F(EditTest, DraggingLeftOfTheBoxScrollsBackToTheStart) {
  CreateBox(Text(80, 'w'));
  Key(VK_END);
  ASSERT_LT(edit.HorizontalOffset(), 0);
  EXPECT_TRUE(CaretInsideText(edit));
  PressAt(AtColumn(1, 78));
  // A y of 31 is kTop + 11, the middle of the 22-pixel single-line box, so only x lies outside.
  DragTo(POINT{-1000, 31});
  EXPECT_EQ(edit.HorizontalOffset(), 0);
  EXPECT_EQ(Caret(), (Place{1, 0}));
  ReleaseAt(POINT{-1000, 31});
}

// A click and then a double-click at column 7 select "world", and an immediate further press
// counts as a third click that selects the whole line.
TEST_F(EditTest, DoubleClickSelectsAWordAndATripleClickTheLine) {
  CreateBox("hello world foo");
  const POINT inWorld = AtColumn(1, 7);
  Click(inWorld.x, inWorld.y);
  DoubleClickAt(inWorld);
  EXPECT_EQ(edit.SelectedText(), "world");
  PressAt(inWorld);  // at once: the third click
  ReleaseAt(inWorld);
  EXPECT_EQ(edit.SelectedText(), "hello world foo");

  Click(inWorld.x, inWorld.y);
  DoubleClickAt(inWorld);
  EXPECT_EQ(edit.SelectedText(), "world");
  // PumpUntil keeps messages flowing until more than 520 ms of tick count have passed since the
  // double-click, and the test stops if it returns false.
  const DWORD doubleClick = GetTickCount();
  ASSERT_TRUE(PumpUntil([&] { return GetTickCount() - doubleClick > 520; }));
  PressAt(AtColumn(1, 13));  // too late for a third click: places the caret
  ReleaseAt(AtColumn(1, 13));
  EXPECT_FALSE(edit.HasSelection());
  EXPECT_EQ(Caret(), (Place{1, 13}));
}

// Columns count characters, not bytes: 中 is column 0, 文 is 1, the blank is 2, c is 3 and d is 4,
// so column 5 is the end of the line. At column 0 there is no word before the caret, so the
// double-click takes the single character after it.
TEST_F(EditTest, DoubleClickBetweenCharactersOfNoWordSelectsTheNextOne) {
  CreateBox("中文 cd");
  const POINT at = AtColumn(1, 0);
  Click(at.x, at.y);
  DoubleClickAt(at);
  EXPECT_EQ(edit.SelectedText(), "中");
  // Right after a word, the word before the caret.
  const POINT afterWord = AtColumn(1, 5);
  Click(afterWord.x, afterWord.y);
  DoubleClickAt(afterWord);
  EXPECT_EQ(edit.SelectedText(), "cd");
}

// In password mode neither a double-click nor a drag from column 1 to column 6 may leave a
// selection.
TEST_F(EditTest, APasswordBoxIgnoresWordAndDragSelection) {
  EditOptions options;
  options.inputMode = Ex_EditBuffer::kPassword;
  CreateBox("abc def", options);
  const POINT at = AtColumn(1, 1);
  Click(at.x, at.y);
  DoubleClickAt(at);
  EXPECT_FALSE(edit.HasSelection());
  PressAt(at);
  DragTo(AtColumn(1, 6));
  ReleaseAt(AtColumn(1, 6));
  EXPECT_FALSE(edit.HasSelection());
}

// After Ctrl+A, a press on the border outside the text rectangle keeps the selection, while a
// press inside the box past "hello" clears it and clamps the caret to column 5.
TEST_F(EditTest, APressBesideTheTextKeepsTheSelection) {
  CreateBox("hello");
  KeyWith({VK_CONTROL}, 'A');
  Click(kLeft + 1, kTop + 11);  // on the border, left of the text
  EXPECT_EQ(edit.SelectedText(), "hello");
  Click(kLeft + 190, kTop + 11);  // right of the last character
  EXPECT_FALSE(edit.HasSelection());
  EXPECT_EQ(Caret(), (Place{1, 5}));
}

// `lowest` is the text rectangle's height minus the total height of the 20 lines, the most
// negative vertical offset. Stepping down must keep the offset within [lowest, 0], end at lowest,
// and leave the bar's position as its negation.
TEST_F(EditTest, TheCaretStaysInsideTheTextWhileTheViewScrolls) {
  EditOptions multi;
  multi.multiLine = true;
  CreateBox(NumberedLines(20, 10), multi);
  const RectF text = edit.TextRect();
  const int lowest = static_cast<int>(text.Height) - edit.Buffer().TotalHeight();
  ASSERT_LT(lowest, 0);
  for (int line = 2; line <= 20; ++line) {
    Key(VK_DOWN);
    ASSERT_EQ(edit.CaretLine(), line);
    EXPECT_TRUE(CaretInsideText(edit)) << "line " << line;
    EXPECT_LE(edit.VerticalOffset(), 0);
    EXPECT_GE(edit.VerticalOffset(), lowest);
  }
  EXPECT_EQ(edit.VerticalOffset(), lowest);
  EXPECT_EQ(edit.VerticalBar().Position(), -lowest);
  for (int line = 19; line >= 10; --line) Key(VK_UP);
  Key(VK_END);
  EXPECT_LT(edit.HorizontalOffset(), 0);
  EXPECT_TRUE(CaretInsideText(edit));
  EXPECT_EQ(edit.HorizontalBar().Position(), -edit.HorizontalOffset());
  Key(VK_HOME);
  EXPECT_EQ(edit.HorizontalOffset(), 0);
  EXPECT_TRUE(CaretInsideText(edit));
  for (int line = 9; line >= 1; --line) Key(VK_UP);
  EXPECT_EQ(edit.VerticalOffset(), 0);
  EXPECT_TRUE(CaretInsideText(edit));
}

// Each of the 60 w's is typed separately, so the caret is checked after every letter; the
// single-line box may scroll only horizontally.
TEST_F(EditTest, TypingPastTheRightEdgeScrollsTheLine) {
  CreateBox("");
  for (int i = 0; i < 60; ++i) {
    Type("w");
    EXPECT_TRUE(CaretInsideText(edit)) << "after " << i + 1 << " letters";
  }
  EXPECT_LT(edit.HorizontalOffset(), 0);
  EXPECT_EQ(edit.VerticalOffset(), 0);
}

TEST_F(EditTest, SettingTheTextWithMoveToEndShowsTheLastLine) {
  EditOptions multi;
  multi.multiLine = true;
  CreateBox("", multi);
  edit.Text(NumberedLines(20, 0), true);
  EXPECT_EQ(Caret(), (Place{20, 7}));
  EXPECT_EQ(Anchor(), (Place{20, 7}));
  EXPECT_EQ(edit.VerticalOffset(),
            static_cast<int>(edit.TextRect().Height) - edit.Buffer().TotalHeight());
  EXPECT_TRUE(CaretInsideText(edit));
  EXPECT_EQ(changes, 1);
  // Without the flag, the caret goes back to 1:0, the view goes back to the top, and a second
  // change is counted.
  edit.Text("x\r\ny");
  EXPECT_EQ(Caret(), (Place{1, 0}));
  EXPECT_EQ(edit.VerticalOffset(), 0);
  EXPECT_EQ(changes, 2);
}

// A single-line box keeps only what comes before the first CRLF, and Text returns the part it
// kept.
TEST_F(EditTest, ASingleLineBoxKeepsTheFirstLineOfASetText) {
  CreateBox("");
  EXPECT_EQ(edit.Text("x\r\ny"), "x");
  EXPECT_EQ(edit.Text(), "x");
  EXPECT_EQ(edit.Buffer().LineCount(), 1);
}

// One notch of WHEEL_DELTA scrolls three lines of UnitHeight; a negative delta scrolls down, which
// makes the offset negative and the bar's position positive.
TEST_F(EditTest, TheWheelAndTheScrollBarMoveTheView) {
  EditOptions multi;
  multi.multiLine = true;
  CreateBox(NumberedLines(20, 0), multi);
  const int step = 3 * edit.Buffer().UnitHeight();
  SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(edit.VerticalOffset(), -step);
  EXPECT_EQ(edit.VerticalBar().Position(), step);
  // Five notches up are more than needed, and the view stops at offset 0.
  for (int i = 0; i < 5; ++i)
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)), 0);
  EXPECT_EQ(edit.VerticalOffset(), 0);
  // Smaller deltas add up, a line at a time: three of 40 make a notch.
  for (int i = 1; i <= 3; ++i) {
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-40)), 0);
    EXPECT_EQ(edit.VerticalOffset(), -i * edit.Buffer().UnitHeight());
  }

  // A press 2 pixels into the thumb and a drag 1000 pixels down pin the bar at its maximum. That
  // maximum is the total text height less the text rectangle's height, and the view offset is its
  // negation.
  Ex_ScrollBar& bar = edit.VerticalBar();
  const RectF bounds = bar.Bounds(), thumb = bar.ThumbRect();
  const int x = static_cast<int>(bounds.X + 5);
  Press(x, static_cast<int>(bounds.Y + thumb.Y + 2));
  Move(x, static_cast<int>(bounds.Y + 1000));
  Release(x, static_cast<int>(bounds.Y + 1000));
  EXPECT_EQ(edit.VerticalOffset(), -bar.Maximum());
  EXPECT_EQ(bar.Maximum(), edit.Buffer().TotalHeight() - static_cast<int>(edit.TextRect().Height));
}

TEST_F(EditTest, BarPositionsOutsideTheirRangeKeepTheViewOnTheText) {
  EditOptions multi;
  multi.multiLine = true;
  CreateBox(NumberedLines(20, 3), multi);
  const RectF text = edit.TextRect();
  const int lowestVertical = static_cast<int>(text.Height) - edit.Buffer().TotalHeight();
  const int lowestHorizontal =
      std::min(0, static_cast<int>(std::floor(text.Width - edit.Buffer().WidestLine())));
  ASSERT_LT(lowestVertical, 0);
  ASSERT_LT(lowestHorizontal, 0);
  // Positions below 0, INT_MIN among them, must leave both offsets at 0, and positions past the
  // maximum, INT_MAX among them, must leave them at their lowest values.
  const struct {
    const char* name;
    int position;
    bool beyondEnd;
  } cases[] = {
      {"below the range", -50, false},
      {"the lowest int", INT_MIN, false},
      {"far beyond the range", 1000000, true},
      {"the highest int", INT_MAX, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (Ex_ScrollBar* bar : {&edit.VerticalBar(), &edit.HorizontalBar()}) {
      // Each bar's offset is checked only after NotifyChange has passed the new position on to the
      // box.
      bar->Position(c.position);
      bar->NotifyChange();
    }
    EXPECT_EQ(edit.VerticalOffset(), c.beyondEnd ? lowestVertical : 0);
    EXPECT_EQ(edit.HorizontalOffset(), c.beyondEnd ? lowestHorizontal : 0);
  }
}

// The vertical bar begins where the text rectangle ends and the horizontal bar begins just below
// it; each is 10 pixels thick and lies within the box's bounds.
TEST_F(EditTest, TheBarsSitInsideTheBoxAlongItsEdges) {
  EditOptions multi;
  multi.multiLine = true;
  CreateBox("a", multi);
  const RectF box = edit.Bounds(), text = edit.TextRect();
  const RectF vertical = edit.VerticalBar().Bounds(), horizontal = edit.HorizontalBar().Bounds();
  EXPECT_EQ(vertical.X, box.X + text.X + text.Width);
  EXPECT_EQ(vertical.Width, 10);
  EXPECT_EQ(horizontal.Y, box.Y + text.Y + text.Height);
  EXPECT_EQ(horizontal.Height, 10);
  EXPECT_LE(vertical.X + vertical.Width, box.X + box.Width);
  EXPECT_LE(horizontal.Y + horizontal.Height, box.Y + box.Height);
  // Nothing to scroll: no thumbs.
  EXPECT_EQ(edit.VerticalBar().ThumbLength(), 0);
  EXPECT_EQ(edit.HorizontalBar().ThumbLength(), 0);

  Ex_Edit plain;
  EditOptions verticalOnly = multi;
  // With scrollBarMode 2, the box shows only the vertical bar.
  verticalOnly.scrollBarMode = 2;
  plain.Create(hwnd, 20, 130, 200, 100, "a", verticalOnly);
  EXPECT_EQ(plain.HorizontalBar().Visible(), 0);
  EXPECT_EQ(plain.VerticalBar().Visible(), 1);
}

// Window pixels of the drawn caret's column, once what was painted is composed.
std::uint32_t CaretPixel(Ex_Window& window, Ex_Edit& edit) {
  // Pump lets pending painting reach the back buffer before the pixel is read.
  Pump();
  const RectF bounds = edit.Bounds(), caret = edit.CaretRectangle();
  // The pixel read is at the caret's left edge, halfway down its height, in window coordinates.
  return window.BackBuffer().Pixel(static_cast<int>(bounds.X + caret.X),
                                   static_cast<int>(bounds.Y + caret.Y + caret.Height / 2));
}

// A tick is a WM_TIMER message whose id is the box's address, the id that KillTimer uses below.
// Each tick toggles the caret, so the pixel under it goes from near black (channel sum under 100)
// to near white (over 200) and back.
TEST_F(EditTest, TheCaretBlinksWhileTheBoxHasTheFocus) {
  CreateBox("ab");
  Key(VK_END);
  ASSERT_TRUE(edit.CaretShown());
  const std::uint32_t shown = CaretPixel(window, edit);
  EXPECT_LT(RedOf(shown) + GreenOf(shown) + BlueOf(shown), 100);
  auto tick = [&] { SendMessageW(hwnd, WM_TIMER, reinterpret_cast<WPARAM>(&edit), 0); };
  tick();
  EXPECT_FALSE(edit.CaretShown());
  const std::uint32_t hidden = CaretPixel(window, edit);
  EXPECT_GT(RedOf(hidden) + GreenOf(hidden) + BlueOf(hidden), 200);
  tick();
  EXPECT_TRUE(edit.CaretShown());
  EXPECT_EQ(CaretPixel(window, edit), shown);
  // The blink timer really runs, once the window can be seen.
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  ASSERT_TRUE(PumpUntil([&] { return !edit.CaretShown(); }));

  // Moving the focus to another box hides this caret and ends its timer, so KillTimer for that id
  // then fails.
  Ex_Edit other;
  other.Create(hwnd, 20, 100, 200, 22, "");
  window.SetFocusControl(&other, false);
  EXPECT_FALSE(edit.CaretShown());
  EXPECT_FALSE(KillTimer(hwnd, reinterpret_cast<UINT_PTR>(&edit)));
}

// A read-only box holds the thread's system caret while the window has no input context. After
// Destroy, the timer must be gone, the caret released and an input context present again.
TEST_F(EditTest, DestroyingTheBoxLeavesNoTimerCaretOrInputContextBehind) {
  EditOptions options;
  options.inputMode = Ex_EditBuffer::kReadOnly;
  CreateBox("text", options);
  GUITHREADINFO info{sizeof(info)};
  ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
  EXPECT_EQ(info.hwndCaret, hwnd);
  EXPECT_EQ(ImmGetContext(hwnd), nullptr);
  edit.Destroy();
  EXPECT_FALSE(KillTimer(hwnd, reinterpret_cast<UINT_PTR>(&edit)));
  ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
  EXPECT_EQ(info.hwndCaret, nullptr);
  HIMC context = ImmGetContext(hwnd);
  EXPECT_NE(context, nullptr);
  ImmReleaseContext(hwnd, context);
  // A late tick for the dead box reaches nothing.
  SendMessageW(hwnd, WM_TIMER, reinterpret_cast<WPARAM>(&edit), 0);
  // The destroyed box reads back an empty text.
  EXPECT_EQ(edit.Text(), "");
}

// The red ink must lie inside the text rectangle, with one pixel of slack at the top. Selecting
// all must cover the ink with the highlight, within 4 per channel, and leave fewer than a quarter
// of the red pixels.
TEST_F(EditTest, TextSelectionAndFocusArePainted) {
  EditOptions red;
  red.textColour = 0xFFFF0000;
  CreateBox("WWWW", red);
  const PixelBox ink = Find(edit, IsRed);
  ASSERT_FALSE(ink.Empty());
  const int redBefore = CountPixels(edit, IsRed);
  const RectF text = edit.TextRect();
  EXPECT_GE(ink.left, text.X);
  EXPECT_GE(ink.top, text.Y - 1);
  EXPECT_LE(ink.bottom, text.Y + text.Height);
  // The highlight: red 0x33, green 0x99, blue 0xFF.
  auto selection = [](ARGB p) { return PixelNear(p, 0xFF3399FF, 4); };
  EXPECT_TRUE(Find(edit, selection).Empty());
  KeyWith({VK_CONTROL}, 'A');
  const PixelBox highlight = Find(edit, selection);
  ASSERT_FALSE(highlight.Empty());
  EXPECT_LE(highlight.left, ink.left);
  EXPECT_GE(highlight.right, ink.right);
  // Selected text is drawn in white over the highlight.
  EXPECT_LT(CountPixels(edit, IsRed), redBefore / 4);
  auto white = [](ARGB p) {
    return Alpha(p) > 200 && Red(p) > 240 && Green(p) > 240 && Blue(p) > 240;
  };
  EXPECT_FALSE(Find(edit, white).Empty());
}

// A box created inside a child control reports its changes with that control as the owner, whereas
// CreateBox's boxes report a null owner.
TEST_F(EditTest, AChildBoxReportsChangesToItsOwner) {
  TestControl owner{0};
  owner.Create(hwnd, MakeRect(0, 0, 320, 240), 2, true, false);
  Ex_Edit child;
  child.Create(&owner, 20, 20, 200, 22, "");
  std::vector<std::pair<Ex_Control*, Ex_Edit*>> reports;
  child.SetChangeHandler(
      [&](Ex_Control* from, Ex_Edit* changed) { reports.emplace_back(from, changed); });
  // The owner sits at the window's origin, so the child spans x 20 to 220 and y 20 to 42, and the
  // point (60, 31) lands inside it.
  Click(60, 31);
  EXPECT_EQ(window.Focus(), &child);
  Type("q");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, &owner);
  EXPECT_EQ(reports[0].second, &child);
}

}  // namespace
