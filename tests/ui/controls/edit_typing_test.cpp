/*
 * Exercises the edit box through messages sent to the EditTest window: typed characters, editing
 * keys with modifiers held, clipboard commands, undo, input modes, the edit menu's state and
 * input-method results. Each test builds a box with CreateBox, drives it with Key, KeyWith, Type
 * or raw WM_CHAR and WM_COMMAND messages, and checks Text, Caret, Anchor and the fixture's changes
 * counter. A Place is a line counted from 1 and a column counted in characters, while Text() holds
 * GBK bytes, two for each Chinese character. KeyResult is 0 for a key the box acts on and -1 for
 * one it passes on.
 */
#include "tests/ui/controls/edit_window.h"

namespace {

TEST_F(EditTest, TypedCharactersGoInAtTheCaret) {
  CreateBox("");
  Type("ab");
  Key(VK_LEFT);
  Type("x ");
  EXPECT_EQ(edit.Text(), "ax b");
  // Left put the caret after 'a', so "x " goes in before b and the caret ends at column 3; each of
  // the four typed characters counts as one change.
  EXPECT_EQ(Caret(), (Place{1, 3}));
  EXPECT_EQ(changes, 4);
  // Control characters insert nothing: those of Ctrl with a letter or a
  // sign (Ctrl+\ is 28, Ctrl+_ 31), Backspace, Enter, Escape, and the DEL
  // of Ctrl+Backspace.
  for (WPARAM code : {WPARAM{1}, WPARAM{8}, WPARAM{13}, WPARAM{26}, WPARAM{27}, WPARAM{28},
                      WPARAM{31}, WPARAM{127}})
    SendMessageW(hwnd, WM_CHAR, code, 1);
  EXPECT_EQ(edit.Text(), "ax b");
  EXPECT_EQ(changes, 4);
}

// Each case types one character code after "a"; result is the expected text in GBK bytes, and a
// result of "a" alone means the character was refused.
TEST_F(EditTest, CharactersAboveAsciiGoInWhenGbkHoldsThem) {
  const struct {
    const char* name;
    int mode;
    WPARAM code;
    const char* result;
  } cases[] = {
      {"e acute (Alt+0233)", Ex_EditBuffer::kNormal, 0xE9, "a\xA8\xA6"},
      {"a Chinese character", Ex_EditBuffer::kNormal, 0x4E2D, "a中"},
      {"a diaeresis: not in GBK", Ex_EditBuffer::kNormal, 0xE4, "a"},
      {"euro sign: not a double-byte character", Ex_EditBuffer::kNormal, 0x20AC, "a"},
      {"yen sign: no look-alike instead", Ex_EditBuffer::kNormal, 0xA5, "a"},
      {"a lone surrogate", Ex_EditBuffer::kNormal, 0xD83D, "a"},
      {"integer mode: digits only", Ex_EditBuffer::kInteger, 0xE9, "a"},
      {"decimal mode: digits only", Ex_EditBuffer::kDecimal, 0x4E2D, "a"},
      {"password mode", Ex_EditBuffer::kPassword, 0xE9, "a\xA8\xA6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditOptions options;
    options.inputMode = c.mode;
    // A new box for each case keeps modes and text from carrying over; Destroy at the end of the
    // loop clears the way for the next one.
    CreateBox("a", options);
    Key(VK_END);
    SendMessageW(hwnd, WM_CHAR, c.code, 1);
    EXPECT_EQ(edit.Text(), c.result);
    // One character: one Backspace takes it away whole.
    Key(VK_BACK);
    // An accepted character adds two bytes, yet one Backspace returns the text to "a", so the box
    // removed them as one character.
    EXPECT_EQ(edit.Text(), std::string(c.result) == "a" ? "" : "a");
    edit.Destroy();
  }
}

TEST_F(EditTest, BackspaceRemovesWholeCharactersAndLineBreaks) {
  EditOptions multi;
  multi.multiLine = true;
  CreateBox("ab\r\n中文", multi);
  Key(VK_DOWN);
  Key(VK_END);
  Key(VK_BACK);
  EXPECT_EQ(edit.Text(), "ab\r\n中");
  EXPECT_EQ(Caret(), (Place{2, 1}));
  Key(VK_BACK);
  Key(VK_BACK);  // the line break
  EXPECT_EQ(edit.Text(), "ab");
  EXPECT_EQ(Caret(), (Place{1, 2}));
  Key(VK_HOME);
  Key(VK_BACK);  // nothing before line 1, column 0
  EXPECT_EQ(edit.Text(), "ab");
  // The Backspace at the very start changed nothing and counts no change.
  EXPECT_EQ(changes, 3);
}

TEST_F(EditTest, KeysMoveTheCaretAndShiftKeepsTheAnchor) {
  EditOptions multi;
  multi.multiLine = true;
  CreateBox("abc\r\n中文字\r\nxy", multi);
  // Each step gives one key, whether Shift is held, and the caret and anchor expected after it.
  // The anchor follows the caret except while Shift extends a selection.
  struct Step {
    WPARAM key;
    bool shift;
    Place caret, anchor;
  } steps[] = {
      {VK_LEFT, false, {1, 0}, {1, 0}},  // nothing before line 1, column 0
      {VK_UP, false, {1, 0}, {1, 0}},    // nor above line 1
      {VK_END, false, {1, 3}, {1, 3}},
      {VK_RIGHT, false, {2, 0}, {2, 0}},  // on to the next line
      {VK_RIGHT, true, {2, 1}, {2, 0}},
      {VK_RIGHT, true, {2, 2}, {2, 0}},
      {VK_DOWN, true, {3, 2}, {2, 0}},
      {VK_DOWN, false, {3, 2}, {3, 2}},  // nor below the last line
      {VK_RIGHT, false, {3, 2}, {3, 2}},
      {VK_HOME, false, {3, 0}, {3, 0}},
      {VK_LEFT, false, {2, 3}, {2, 3}},  // back to the end of the line before
      {VK_HOME, true, {2, 0}, {2, 3}},
      {VK_UP, true, {1, 0}, {2, 3}},
  };
  for (const Step& step : steps) {
    if (step.shift)
      KeyWith({VK_SHIFT}, step.key);
    else
      Key(step.key);
    // Plain Down on the last line moves nothing, but it still drops the anchor onto the caret and
    // ends the selection.
    EXPECT_EQ(Caret(), step.caret) << "after key " << step.key;
    EXPECT_EQ(Anchor(), step.anchor) << "after key " << step.key;
  }
  // The selection runs from anchor {2,3} back to caret {1,0}, so it takes in the line break.
  EXPECT_EQ(edit.SelectedText(), "abc\r\n中文字");
  EXPECT_EQ(changes, 0);
}

TEST_F(EditTest, ShiftSelectsDoubleByteCharactersWhole) {
  CreateBox("a中文b");
  Key(VK_END);
  KeyWith({VK_SHIFT}, VK_LEFT);
  KeyWith({VK_SHIFT}, VK_LEFT);
  // Two Shift+Left presses from the end take b and then 文 whole, and typing replaces both.
  EXPECT_EQ(edit.SelectedText(), "文b");
  Type("!");
  EXPECT_EQ(edit.Text(), "a中!");
  // Up and Down move nothing in a single-line box; Right stays at the end.
  Key(VK_UP);
  Key(VK_DOWN);
  Key(VK_RIGHT);
  // Three characters, so column 3 is the end.
  EXPECT_EQ(Caret(), (Place{1, 3}));
}

TEST_F(EditTest, DeleteRemovesTheNextCharacterOrTheSelection) {
  EditOptions multi;
  multi.multiLine = true;
  CreateBox("中b\r\nc", multi);
  // Delete at the start removes both bytes of 中.
  Key(VK_DELETE);
  EXPECT_EQ(edit.Text(), "b\r\nc");
  EXPECT_EQ(Caret(), (Place{1, 0}));
  Key(VK_END);
  Key(VK_DELETE);  // the line break
  EXPECT_EQ(edit.Text(), "bc");
  Key(VK_END);
  Key(VK_DELETE);  // nothing after the end
  EXPECT_EQ(edit.Text(), "bc");
  // Only the two deletions that removed something count as changes.
  EXPECT_EQ(changes, 2);
  Key(VK_HOME);
  KeyWith({VK_SHIFT}, VK_RIGHT);
  Key(VK_DELETE);
  EXPECT_EQ(edit.Text(), "c");
  // Delete with a selection removes just the selected b.
  EXPECT_EQ(changes, 3);
}

// The keys of the system's edit box, one step at a time over a text with
// double-byte characters.
TEST_F(EditTest, EditKeysChangeTextAndSelectionAsInTheSystemsEditBox) {
  // held lists the keys pressed down around the one key; text, caret and anchor give the state
  // expected after it.
  struct Step {
    std::vector<int> held;
    WPARAM key;
    const char* text;
    Place caret, anchor;
  };
  const struct {
    const char* name;
    bool multiLine;
    int mode;
    const char* text;
    std::vector<Step> steps;
  } cases[] = {
      {"words on one line",
       false,
       Ex_EditBuffer::kNormal,
       "ab 中文 cd",
       {
           {{}, VK_END, "ab 中文 cd", {1, 8}, {1, 8}},
           {{VK_CONTROL}, VK_LEFT, "ab 中文 cd", {1, 6}, {1, 6}},
           {{VK_CONTROL}, VK_LEFT, "ab 中文 cd", {1, 3}, {1, 3}},
           {{VK_CONTROL, VK_SHIFT}, VK_RIGHT, "ab 中文 cd", {1, 6}, {1, 3}},
           {{VK_CONTROL, VK_SHIFT}, VK_LEFT, "ab 中文 cd", {1, 3}, {1, 3}},
           {{VK_CONTROL, VK_SHIFT}, VK_LEFT, "ab 中文 cd", {1, 0}, {1, 3}},
           {{VK_CONTROL}, VK_RIGHT, "ab 中文 cd", {1, 3}, {1, 3}},
           {{}, VK_DELETE, "ab 文 cd", {1, 3}, {1, 3}},
           {{}, VK_BACK, "ab文 cd", {1, 2}, {1, 2}},
           // Double-byte and single-byte runs are words of their own.
           {{VK_CONTROL}, VK_DELETE, "abcd", {1, 2}, {1, 2}},
           {{VK_CONTROL}, VK_BACK, "cd", {1, 0}, {1, 0}},
           {{VK_CONTROL}, 'Z', "abcd", {1, 2}, {1, 2}},
           {{VK_CONTROL}, 'Z', "cd", {1, 0}, {1, 0}},  // undoing the undo
           {{VK_CONTROL}, VK_END, "cd", {1, 2}, {1, 2}},
           {{VK_CONTROL, VK_SHIFT}, VK_HOME, "cd", {1, 0}, {1, 2}},
           {{VK_CONTROL}, VK_BACK, "", {1, 0}, {1, 0}},  // a selection goes whole
           {{VK_CONTROL}, VK_BACK, "", {1, 0}, {1, 0}},
           {{VK_CONTROL}, VK_DELETE, "", {1, 0}, {1, 0}},
       }},
      {"words across lines",
       true,
       Ex_EditBuffer::kNormal,
       "x 游戏\r\n  yz",
       {
           {{VK_CONTROL}, VK_RIGHT, "x 游戏\r\n  yz", {1, 2}, {1, 2}},
           {{VK_CONTROL}, VK_RIGHT, "x 游戏\r\n  yz", {1, 4}, {1, 4}},
           // A line break is a boundary: on to the next line's start.
           {{VK_CONTROL}, VK_RIGHT, "x 游戏\r\n  yz", {2, 0}, {2, 0}},
           {{VK_CONTROL}, VK_RIGHT, "x 游戏\r\n  yz", {2, 2}, {2, 2}},
           {{VK_CONTROL}, VK_LEFT, "x 游戏\r\n  yz", {2, 0}, {2, 0}},
           {{VK_CONTROL}, VK_LEFT, "x 游戏\r\n  yz", {1, 2}, {1, 2}},
           {{VK_CONTROL, VK_SHIFT}, VK_END, "x 游戏\r\n  yz", {2, 4}, {1, 2}},
           {{VK_CONTROL}, VK_HOME, "x 游戏\r\n  yz", {1, 0}, {1, 0}},
           {{}, VK_END, "x 游戏\r\n  yz", {1, 4}, {1, 4}},
           {{VK_CONTROL}, VK_DELETE, "x 游戏  yz", {1, 4}, {1, 4}},
           {{VK_CONTROL}, VK_DELETE, "x 游戏yz", {1, 4}, {1, 4}},
           {{VK_CONTROL}, VK_BACK, "x yz", {1, 2}, {1, 2}},
           {{}, VK_HOME, "x yz", {1, 0}, {1, 0}},
           {{VK_CONTROL}, VK_BACK, "x yz", {1, 0}, {1, 0}},
           {{VK_CONTROL}, VK_LEFT, "x yz", {1, 0}, {1, 0}},
       }},
      // A password box shows no words: Ctrl moves and deletes to the ends.
      {"password",
       false,
       Ex_EditBuffer::kPassword,
       "ab cd",
       {
           {{}, VK_END, "ab cd", {1, 5}, {1, 5}},
           {{VK_CONTROL}, VK_LEFT, "ab cd", {1, 0}, {1, 0}},
           {{VK_CONTROL}, VK_RIGHT, "ab cd", {1, 5}, {1, 5}},
           {{}, VK_LEFT, "ab cd", {1, 4}, {1, 4}},
           {{VK_CONTROL}, VK_BACK, "d", {1, 0}, {1, 0}},
           {{VK_SHIFT}, VK_DELETE, "", {1, 0}, {1, 0}},  // no cut: a plain Delete
           {{VK_CONTROL}, 'Z', "d", {1, 0}, {1, 0}},
       }},
  };
  // In the first case, Ctrl+Left from column 8 stops at 6 and then at 3, the starts of "cd" and of
  // the double-byte run. Later, Ctrl+Delete at column 2 of "ab文 cd" removes 文 and the space after
  // it. The second Ctrl+Z then brings back the Ctrl+Backspace that the first one undid.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditOptions options;
    options.multiLine = c.multiLine;
    options.inputMode = c.mode;
    CreateBox(c.text, options);
    int number = 0;
    for (const Step& step : c.steps) {
      ++number;
      {
        // The inner block keeps the modifiers held for this one key press only.
        HeldKeys held(step.held);
        // Every key in these tables is one the box acts on, so each must return 0.
        EXPECT_EQ(KeyResult(step.key), 0) << "step " << number;
      }
      EXPECT_EQ(edit.Text(), step.text) << "step " << number;
      EXPECT_EQ(Caret(), step.caret) << "step " << number;
      EXPECT_EQ(Anchor(), step.anchor) << "step " << number;
    }
    edit.Destroy();
  }
}

TEST_F(EditTest, InsertAndDeleteWithShiftOrCtrlUseTheClipboard) {
  CreateBox("中文ab");
  PutOnClipboard(hwnd, L"before");
  // Ctrl+Insert copies, Shift+Delete cuts and Shift+Insert pastes, as with Ctrl+C, Ctrl+X and
  // Ctrl+V.
  KeyWith({VK_CONTROL}, VK_INSERT);  // nothing selected: nothing copied
  EXPECT_EQ(ClipboardWide(hwnd), L"before");
  KeyWith({VK_SHIFT}, VK_RIGHT);
  KeyWith({VK_SHIFT}, VK_RIGHT);
  KeyWith({VK_CONTROL}, VK_INSERT);
  EXPECT_EQ(ClipboardWide(hwnd), L"中文");
  EXPECT_EQ(edit.Text(), "中文ab");
  KeyWith({VK_SHIFT}, VK_END);
  KeyWith({VK_SHIFT}, VK_DELETE);
  EXPECT_EQ(ClipboardWide(hwnd), L"中文ab");
  EXPECT_EQ(edit.Text(), "");
  KeyWith({VK_SHIFT}, VK_INSERT);
  KeyWith({VK_SHIFT}, VK_INSERT);
  EXPECT_EQ(edit.Text(), "中文ab中文ab");
  // Two pastes of four characters leave the caret at column 8.
  EXPECT_EQ(Caret(), (Place{1, 8}));
  // Insert alone (no overwrite mode) is no key of the box.
  EXPECT_EQ(KeyResult(VK_INSERT), -1);
  // The cut and the two pastes are the three changes.
  EXPECT_EQ(changes, 3);
}

TEST_F(EditTest, UndoTakesBackTheLastChangeWithTypingAsOneChange) {
  CreateBox("");
  Type("abc");
  // Three typed characters form one change, and a second Ctrl+Z redoes what the first undid.
  KeyWith({VK_CONTROL}, 'Z');
  EXPECT_EQ(edit.Text(), "");
  KeyWith({VK_CONTROL}, 'Z');
  EXPECT_EQ(edit.Text(), "abc");
  EXPECT_EQ(Caret(), (Place{1, 3}));
  // Typing somewhere else is a change of its own.
  Key(VK_LEFT);
  Type("xy");
  EXPECT_EQ(edit.Text(), "abxyc");
  KeyWith({VK_CONTROL}, 'Z');
  EXPECT_EQ(edit.Text(), "abc");
  // Undoing the typing puts the caret back where the typing began.
  EXPECT_EQ(Caret(), (Place{1, 2}));
  // So are a paste, a deletion and typing over a selection.
  PutOnClipboard(hwnd, L"中");
  KeyWith({VK_CONTROL}, 'V');
  EXPECT_EQ(edit.Text(), "ab中c");
  Key(VK_BACK);
  EXPECT_EQ(edit.Text(), "abc");
  KeyWith({VK_CONTROL}, 'Z');
  EXPECT_EQ(edit.Text(), "ab中c");
  EXPECT_EQ(Caret(), (Place{1, 3}));
  KeyWith({VK_CONTROL}, 'A');
  Type("q");
  Type("r");
  // Typing q and r over the selection counts as one change, so one undo restores both the text and
  // the selection.
  KeyWith({VK_CONTROL}, 'Z');
  EXPECT_EQ(edit.Text(), "ab中c");
  EXPECT_EQ(edit.SelectedText(), "ab中c");
  // A text the program sets is no change to undo.
  edit.Text(std::string("new"));
  // Setting the text from the program adds nothing to changes and leaves nothing to undo.
  const int before = changes;
  KeyWith({VK_CONTROL}, 'Z');
  EXPECT_EQ(edit.Text(), "new");
  EXPECT_EQ(changes, before);
}

TEST_F(EditTest, AReadOnlyBoxHasNothingToUndo) {
  EditOptions options;
  options.inputMode = Ex_EditBuffer::kReadOnly;
  CreateBox("ab", options);
  {
    HeldKeys control({VK_CONTROL});
    // In a read-only box Ctrl+Z is passed on, while Backspace and Delete are taken yet change
    // nothing.
    EXPECT_EQ(KeyResult('Z'), -1);
    EXPECT_EQ(KeyResult(VK_BACK), 0);
    EXPECT_EQ(KeyResult(VK_DELETE), 0);
  }
  KeyWith({VK_SHIFT}, VK_DELETE);
  EXPECT_EQ(edit.Text(), "ab");
  EXPECT_EQ(changes, 0);
}

TEST_F(EditTest, EnterBreaksTheLineOnlyInAMultiLineBox) {
  CreateBox("ab");
  // A single-line box takes Enter but inserts no line break.
  EXPECT_EQ(KeyResult(VK_RETURN), 0);
  EXPECT_EQ(edit.Text(), "ab");
  edit.Destroy();
  EditOptions multi;
  multi.multiLine = true;
  CreateBox("ab", multi);
  Key(VK_RIGHT);
  Key(VK_RETURN);
  EXPECT_EQ(edit.Text(), "a\r\nb");
  EXPECT_EQ(Caret(), (Place{2, 0}));
  EXPECT_EQ(KeyResult(VK_SPACE), 0);
  // Space is taken in a multi-line box, while Tab and F5 are passed on.
  EXPECT_EQ(KeyResult(VK_TAB), -1);
  EXPECT_EQ(KeyResult(VK_F5), -1);
}

TEST_F(EditTest, InputModesFilterTypedCharacters) {
  const struct {
    const char* name;
    int mode;
    const char* text;
    const char* typed;
    const char* result;
  } cases[] = {
      {"normal", Ex_EditBuffer::kNormal, "", "a b~1", "a b~1"},
      {"read-only", Ex_EditBuffer::kReadOnly, "ab", "cd", "ab"},
      {"password", Ex_EditBuffer::kPassword, "", "p w", "p w"},
      {"integer: digits and minus", Ex_EditBuffer::kInteger, "", "1a-2.b", "1-2"},
      {"decimal: one point only", Ex_EditBuffer::kDecimal, "", "1.5.2/-x", "1.52/-"},
      {"decimal: a point already there", Ex_EditBuffer::kDecimal, "0.5", ".1", "0.51"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditOptions options;
    options.inputMode = c.mode;
    CreateBox(c.text, options);
    Key(VK_END);
    Type(c.typed);
    EXPECT_EQ(edit.Text(), c.result);
    edit.Destroy();
  }
}

TEST_F(EditTest, ReadOnlyTextCanBeSelectedAndCopiedButNotChanged) {
  EditOptions options;
  options.inputMode = Ex_EditBuffer::kReadOnly;
  CreateBox("只读", options);
  // With Ctrl, select-all and copy are taken but cut is passed on; Backspace, Delete and paste
  // then change nothing.
  EXPECT_EQ(KeyResult('A'), -1);  // without Ctrl a letter is no command
  {
    HeldKeys control({VK_CONTROL});
    EXPECT_EQ(KeyResult('A'), 0);
    EXPECT_EQ(KeyResult('X'), -1);
    EXPECT_EQ(KeyResult('C'), 0);
  }
  EXPECT_EQ(ClipboardWide(hwnd), L"只读");
  Key(VK_BACK);
  Key(VK_DELETE);
  PutOnClipboard(hwnd, L"x");
  KeyWith({VK_CONTROL}, 'V');
  EXPECT_EQ(edit.Text(), "只读");
  EXPECT_EQ(changes, 0);
}

TEST_F(EditTest, APasswordBoxGivesNothingAway) {
  EditOptions options;
  options.inputMode = Ex_EditBuffer::kPassword;
  CreateBox("secret", options);
  PutOnClipboard(hwnd, L"before");
  {
    // Select-all and copy are passed on, and the copy command sent directly leaves the clipboard
    // alone.
    HeldKeys control({VK_CONTROL});
    EXPECT_EQ(KeyResult('A'), -1);
    EXPECT_EQ(KeyResult('C'), -1);
  }
  // Shift does not select either.
  KeyWith({VK_SHIFT}, VK_HOME);
  EXPECT_FALSE(edit.HasSelection());
  SendMessageW(hwnd, WM_COMMAND, kEditCopy, 0);
  EXPECT_EQ(ClipboardWide(hwnd), L"before");
  // LineText with true gives the shown line, one asterisk for each of the six characters.
  EXPECT_EQ(edit.Buffer().LineText(1, std::nullopt, true), "******");
}

TEST_F(EditTest, SwitchingPasswordModeChangesWhatTheBoxShows) {
  CreateBox("ab中");
  // Taken before the switch, so the final check can show the widest line was measured again.
  const int plainWidth = edit.Buffer().WidestLine();
  edit.InputMode(Ex_EditBuffer::kPassword);
  // The three existing characters show masked at once. The c typed at the caret goes in front of
  // them, and switching back shows the real text.
  EXPECT_EQ(edit.Buffer().LineText(1, std::nullopt, true), "***");
  Type("c");
  EXPECT_EQ(edit.Buffer().LineText(1, std::nullopt, true), "****");
  EXPECT_EQ(edit.Text(), "cab中");
  edit.InputMode(Ex_EditBuffer::kNormal);
  EXPECT_EQ(edit.Buffer().LineText(1, std::nullopt, true), "cab中");
  // Measured anew for what is shown.
  EXPECT_GT(edit.Buffer().WidestLine(), plainWidth);
}

TEST_F(EditTest, ChineseTextRoundTripsThroughTheClipboard) {
  CreateBox("游戏ABC");
  KeyWith({VK_CONTROL}, 'A');
  // Text reaches the clipboard as UTF-16 and comes back unchanged.
  KeyWith({VK_CONTROL}, 'C');
  EXPECT_EQ(ClipboardWide(hwnd), L"游戏ABC");
  KeyWith({VK_CONTROL}, 'X');
  EXPECT_EQ(edit.Text(), "");
  EXPECT_EQ(ClipboardWide(hwnd), L"游戏ABC");
  KeyWith({VK_CONTROL}, 'V');
  EXPECT_EQ(edit.Text(), "游戏ABC");
  // A character beyond GBK (here one outside the BMP) becomes one '?'.
  PutOnClipboard(hwnd, L"中文\U0001F600");
  KeyWith({VK_CONTROL}, 'V');
  EXPECT_EQ(edit.Text(), "游戏ABC中文?");
  EXPECT_EQ(Caret(), (Place{1, 8}));
  // The cut and the two pastes are the three changes, and "中文?" ends at column 8.
  EXPECT_EQ(changes, 3);
}

TEST_F(EditTest, PastingLinesIntoASingleLineBoxKeepsTheTextAfterTheCaret) {
  CreateBox("abcd");
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  PutOnClipboard(hwnd, L"12\r\n34");
  KeyWith({VK_CONTROL}, 'V');
  // In a single-line box a paste stops at the first line break: only "12" goes in, and "cd" after
  // the caret stays.
  EXPECT_EQ(edit.Text(), "ab12cd");
  EXPECT_EQ(Caret(), (Place{1, 4}));
  PutOnClipboard(hwnd, L"x\ny");  // a lone line feed breaks the line too
  KeyWith({VK_CONTROL}, 'V');
  EXPECT_EQ(edit.Text(), "ab12xcd");
}

TEST_F(EditTest, APastedTextOfSeveralLinesLeavesTheCaretAtItsEnd) {
  EditOptions multi;
  multi.multiLine = true;
  CreateBox("ab", multi);
  Key(VK_RIGHT);
  PutOnClipboard(hwnd, L"1\r\n22\r\n中文3");
  KeyWith({VK_CONTROL}, 'V');
  // The caret lands after "中文3", at column 3 of the pasted third line, with the anchor on it and b
  // after it.
  EXPECT_EQ(edit.Text(), "a1\r\n22\r\n中文3b");
  EXPECT_EQ(Caret(), (Place{3, 3}));
  EXPECT_EQ(Anchor(), (Place{3, 3}));
}

TEST_F(EditTest, AHugePasteIsCutOnACharacterBoundary) {
  CreateBox("");
  const std::size_t limit = Ex_Edit::kSingleLinePasteLimit;
  // One letter first, so the limit falls inside a double-byte character.
  std::wstring huge = L"a" + std::wstring(limit, L'中');
  PutOnClipboard(hwnd, huge);
  KeyWith({VK_CONTROL}, 'V');
  const Text text = edit.Text();
  // One 'a' and limit Chinese characters would pass the limit, and cutting at limit bytes would
  // split a character, so the text ends at limit - 1 bytes. With a limit of 10, that is 'a' plus
  // four characters, nine bytes, with the caret at column 5.
  EXPECT_EQ(text.size(), limit - 1);
  EXPECT_EQ(text.substr(text.size() - 2), "中");
  EXPECT_EQ(Caret(), (Place{1, static_cast<int>(1 + (limit - 2) / 2)}));
}

TEST_F(EditTest, TheEditMenuEnablesWhatTheBoxCanDo) {
  const struct {
    const char* name;
    const char* text;
    int mode;
    bool selectAll, clipboardText;
    EditMenuState expected;
  } cases[] = {
      {"empty box", "", Ex_EditBuffer::kNormal, false, true, {false, false, true, false}},
      {"text, no selection",
       "ab",
       Ex_EditBuffer::kNormal,
       false,
       false,
       {false, false, false, true}},
      {"selection", "ab", Ex_EditBuffer::kNormal, true, true, {true, true, true, true}},
      {"read-only selection",
       "ab",
       Ex_EditBuffer::kReadOnly,
       true,
       true,
       {false, true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditOptions options;
    options.inputMode = c.mode;
    CreateBox(c.text, options);
    if (c.selectAll) KeyWith({VK_CONTROL}, 'A');
    // The clipboard is set for each case so one case's clipboard cannot decide the next one's
    // paste.
    if (c.clipboardText)
      PutOnClipboard(hwnd, L"x");
    else
      EmptyTheClipboard(hwnd);
    const EditMenuState state = edit.MenuState();
    EXPECT_EQ(state.cut, c.expected.cut);
    EXPECT_EQ(state.copy, c.expected.copy);
    EXPECT_EQ(state.paste, c.expected.paste);
    EXPECT_EQ(state.selectAll, c.expected.selectAll);
    edit.Destroy();
  }
}

TEST_F(EditTest, OnlyTheEditMenuCommandsAct) {
  CreateBox("abc");
  EmptyTheClipboard(hwnd);
  // Commands that are not the menu's: a notification code, a control's
  // notification (lParam), another identifier.
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kEditSelectAll, 1), 0);
  SendMessageW(hwnd, WM_COMMAND, kEditSelectAll, reinterpret_cast<LPARAM>(hwnd));
  Ex_Edit other;
  other.Create(hwnd, 20, 100, 200, 22, "");
  SendMessageW(hwnd, WM_COMMAND, kEditSelectAll, reinterpret_cast<LPARAM>(&other));
  SendMessageW(hwnd, WM_COMMAND, 'B', 0);
  SendMessageW(hwnd, WM_COMMAND, VK_BACK, 0);
  EXPECT_FALSE(edit.HasSelection());
  EXPECT_EQ(edit.Text(), "abc");
  SendMessageW(hwnd, WM_COMMAND, kEditSelectAll, reinterpret_cast<LPARAM>(&edit));
  EXPECT_EQ(edit.SelectedText(), "abc");
  SendMessageW(hwnd, WM_COMMAND, kEditCut, 0);
  EXPECT_EQ(edit.Text(), "");
  SendMessageW(hwnd, WM_COMMAND, kEditPaste, 0);
  SendMessageW(hwnd, WM_COMMAND, kEditPaste, 0);
  // Cut then two pastes give "abcabc", and the clipboard still holds "abc".
  EXPECT_EQ(edit.Text(), "abcabc");
  EXPECT_EQ(ClipboardWide(hwnd), L"abc");
}

TEST_F(EditTest, InputMethodResultsGoInOnce) {
  CreateBox("");
  HIMC context = ImmGetContext(hwnd);
  ASSERT_NE(context, nullptr);
  // compose sets a composition string and completes it, and Pump lets the resulting messages reach
  // the box.
  auto compose = [&](std::wstring_view text) {
    ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(text.data()),
                             static_cast<DWORD>(text.size() * sizeof(wchar_t)), nullptr, 0);
    // Completing the composition sends WM_IME_COMPOSITION with the result.
    ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    Pump();
  };
  compose(L"中文");
  EXPECT_EQ(edit.Text(), "中文");
  // One change means the result went in once, not also as separate characters.
  EXPECT_EQ(changes, 1);
  // An ASCII result is left to the characters the system makes of it.
  compose(L"ab");
  EXPECT_EQ(edit.Text(), "中文ab");
  ImmReleaseContext(hwnd, context);
}

TEST_F(EditTest, FilteredBoxesSwitchTheInputMethodOffWhileFocused) {
  EditOptions options;
  options.inputMode = Ex_EditBuffer::kInteger;
  CreateBox("", options);
  // A focused integer box has no input-method context, and moving focus to a plain box brings one
  // back.
  EXPECT_EQ(ImmGetContext(hwnd), nullptr);
  Ex_Edit other;
  other.Create(hwnd, 20, 100, 200, 22, "");
  window.SetFocusControl(&other, false);
  HIMC context = ImmGetContext(hwnd);
  EXPECT_NE(context, nullptr);
  ImmReleaseContext(hwnd, context);
}

}  // namespace
