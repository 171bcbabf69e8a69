#include "ui/controls/edit_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct LoadCase {
  const char* name;
  std::string bytes;
  bool multiLine;
  std::string stored;
  std::vector<int> starts;
  // Line text without its CR LF pair.
  std::vector<std::string> lines;
};

std::vector<int> Starts(const Ex_EditBuffer& buffer) {
  std::vector<int> starts;
  for (int line = 1; line <= buffer.LineCount(); ++line) starts.push_back(buffer.LineStart(line));
  return starts;
}

std::vector<std::string> Lines(const Ex_EditBuffer& buffer) {
  std::vector<std::string> lines;
  for (int line = 1; line <= buffer.LineCount(); ++line) lines.push_back(buffer.LineText(line));
  return lines;
}

TEST(EditBuffer, LoadSplitsLinesAtCrLfPairs) {
  const LoadCase cases[] = {
      {"empty text", "", true, "", {1}, {""}},
      {"one line", "abc", true, "abc", {1}, {"abc"}},
      {"ending in a line break", "ab\r\n", true, "ab\r\n", {1, 5}, {"ab", ""}},
      {"two lines", "a\r\nb", true, "a\r\nb", {1, 4}, {"a", "b"}},
      {"only line breaks", "\r\n\r\n", true, "\r\n\r\n", {1, 3, 5}, {"", "", ""}},
      {"lone line feeds dropped", "a\n\nb", true, "ab", {1}, {"ab"}},
      {"line feed at the start", "\nx", true, "x", {1}, {"x"}},
      {"line feed after a line break", "a\r\n\nb", true, "a\r\nb", {1, 4}, {"a", "b"}},
      {"lone carriage return kept", "a\r\r\nb", true, "a\r\r\nb", {1, 5}, {"a\r", "b"}},
      {"double-byte lines", "中\r\n文字", true, "中\r\n文字", {1, 5}, {"中", "文字"}},
      {"single line keeps the first line", "a\r\nb", false, "a", {1}, {"a"}},
      {"single line keeps a lone carriage return", "x\ry", false, "x\ry", {1}, {"x\ry"}},
      {"single line drops lone line feeds", "x\ny\r\nz", false, "xy", {1}, {"xy"}},
      {"up to the first zero byte", "a\0b\r\nc"s, true, "a", {1}, {"a"}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ex_EditBuffer buffer;
    // Each case loads into a new buffer, so no state carries over between cases.
    buffer.Load(c.bytes, c.multiLine, Ex_EditBuffer::kNormal, "*");
    EXPECT_EQ(buffer.Text(), c.stored);
    EXPECT_EQ(buffer.Length(), static_cast<int>(c.stored.size()));
    EXPECT_EQ(std::string(buffer.Data()), c.stored);
    EXPECT_EQ(Starts(buffer), c.starts);
    EXPECT_EQ(Lines(buffer), c.lines);
  }
}

TEST(EditBuffer, LineNumbersOutsideTheTextGiveNothing) {
  Ex_EditBuffer buffer;
  buffer.Load("a\r\nb", true, 0, "*");
  for (int line : {0, -1, 3, 1000}) {
    EXPECT_FALSE(buffer.IsValidLine(line));
    EXPECT_EQ(buffer.LineStart(line), 0);
    const LineBox box = buffer.LineRect(line);
    // A zero sum of the four fields is what each out-of-range line is expected to give.
    EXPECT_EQ(box.x + box.y + box.width + box.height, 0);
    EXPECT_EQ(buffer.LineText(line), "");
    EXPECT_EQ(buffer.LineLength(line), 0);
  }
}

TEST(EditBuffer, DisplayFormShowsPasswordCharacters) {
  Ex_EditBuffer buffer;
  buffer.Load("a b 中", false, Ex_EditBuffer::kNormal, "*");
  EXPECT_EQ(buffer.LineText(1, std::nullopt, true), "a b 中");
  EXPECT_EQ(buffer.LineText(1), "a b 中");
  buffer.Load("ab中", false, Ex_EditBuffer::kPassword, "*");
  // Each character, single- or double-byte, becomes one copy of the password string, so "ab中"
  // shows three.
  EXPECT_EQ(buffer.LineText(1, std::nullopt, true), "***");
  buffer.Load("ab中", false, Ex_EditBuffer::kPassword, "●");
  EXPECT_EQ(buffer.LineText(1, std::nullopt, true), "●●●");
  // A count takes the first bytes of the line, never more than it has.
  EXPECT_EQ(buffer.LineText(1, 2, true), "●●");
  // The count 99 is cut to the line's four bytes.
  EXPECT_EQ(buffer.LineText(1, 99), "ab中");
}

TEST(EditBuffer, RangesAreClampedToTheText) {
  Ex_EditBuffer buffer;
  buffer.Load("abc\r\nde", true, 0, "*");
  // Bytes 2 and 3 of "abc\r\nde" are "bc"; swapped ends give the same range.
  EXPECT_EQ(buffer.TextRange(2, 4), "bc");
  EXPECT_EQ(buffer.TextRange(4, 2), "bc");
  EXPECT_EQ(buffer.TextRange(-5, 100), "abc\r\nde");
  EXPECT_EQ(buffer.TextRange(100, 200), "");
  buffer.DeleteRange(3, 7, true);  // "c", the line break and "d"
  EXPECT_EQ(buffer.Text(), "abe");
  EXPECT_EQ(buffer.LineCount(), 1);
  // Start 0 is raised to 1, so only "a" goes.
  buffer.DeleteRange(0, 2, true);
  EXPECT_EQ(buffer.Text(), "be");
  buffer.DeleteRange(2, 99, true);
  EXPECT_EQ(buffer.Text(), "b");
}

TEST(EditBuffer, InsertionKeepsTheTextAfterIt) {
  struct Case {
    const char* name;
    std::string text;
    bool multiLine;
    int position;
    std::string inserted;
    std::string stored;
    int after;
  } cases[] = {
      {"in the middle", "ad", false, 2, "bc", "abcd", 4},
      {"single line takes the first line of a paste", "ad", false, 2, "b\r\nzzz", "abd", 3},
      {"single line stops at a lone line feed", "ad", false, 2, "b\nzzz", "abd", 3},
      {"multi-line splits the line", "ad", true, 2, "b\r\nc", "ab\r\ncd", 6},
      {"multi-line drops lone line feeds of a paste", "ad", true, 2, "b\nc", "abcd", 4},
      {"before the start", "ab", false, -3, "x", "xab", 2},
      {"past the end", "ab", false, 50, "x", "abx", 4},
      {"up to a zero byte", "ab", false, 3, "x\0y"s, "abx", 4},
      {"a double-byte character", "ab", false, 2, "中", "a中b", 4},
  };
  // `after` is the position just past the inserted bytes. Inserting "bc" at 2 into "ad" gives 4;
  // -3 is raised to 1, giving 2; and 50 is cut to 3, the end, giving 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ex_EditBuffer buffer;
    buffer.Load(c.text, c.multiLine, 0, "*");
    EXPECT_EQ(buffer.InsertAt(c.position, c.inserted, c.multiLine), c.after);
    EXPECT_EQ(buffer.Text(), c.stored);
  }
}

TEST(EditBuffer, ColumnsAndPositionsStayOnTheirLine) {
  Ex_EditBuffer buffer;
  // Bytes: a at 1, 中 at 2–3, b at 4, CR LF at 5–6 and 7–8, then x, y and the lone lead byte 0x81
  // at 9–11. Lines start at 1, 7 and 9, and the end is 12.
  buffer.Load("a中b\r\n\r\nxy\x81", true, 0, "*");
  ASSERT_EQ(buffer.LineCount(), 3);
  EXPECT_EQ(buffer.ColumnCount(1), 3);
  EXPECT_EQ(buffer.ColumnCount(2), 0);
  EXPECT_EQ(buffer.ColumnCount(3), 3);  // a lead byte at the very end is one character
  EXPECT_EQ(buffer.LineLength(1), 4);
  const struct {
    int line, column, position;
  } positions[] = {
      {1, 0, 1}, {1, 1, 2}, {1, 2, 4},  {1, 3, 5}, {1, 99, 5}, {1, -4, 1},
      {2, 0, 7}, {2, 5, 7}, {3, 3, 12}, {0, 0, 1}, {9, 1, 10},
  };
  for (const auto& p : positions)
    EXPECT_EQ(buffer.PositionOf(p.line, p.column), p.position) << p.line << ":" << p.column;
  const struct {
    int position, line, column;
  } places[] = {
      {1, 1, 0}, {2, 1, 1}, {3, 1, 2},  // inside 中: after it
      {5, 1, 3}, {6, 1, 3},             // inside the line break: end of line 1
      {7, 2, 0}, {9, 3, 0}, {12, 3, 3}, {0, 1, 0}, {99, 3, 3},
  };
  // Position 2 is 中's lead byte (column 1), but its trail byte 3 counts as after the character
  // (column 2).
  for (const auto& p : places)
    EXPECT_EQ(buffer.LineColumnOf(p.position), std::make_pair(p.line, p.column)) << p.position;
}

// A measurer that makes every byte 7 pixels wide and a row 16 high, wrapping
// at the given width; it fails for texts holding '!'.
std::optional<TextExtent> FakeMeasure(std::string_view text, float wrapWidth) {
  if (text.find('!') != std::string_view::npos) return std::nullopt;
  const float width = 7.0f * static_cast<float>(text.size());
  if (wrapWidth <= 0 || width <= wrapWidth) return TextExtent{width, text.empty() ? 0.0f : 16.0f};
  // Rows round up: ten bytes are 70 wide, and at 35 that gives (70 + 34) / 35 → 2 rows, 32 high.
  const int rows = static_cast<int>((width + wrapWidth - 1) / wrapWidth);
  return TextExtent{wrapWidth, 16.0f * static_cast<float>(rows)};
}

TEST(EditBuffer, MeasuringStacksTheLines) {
  Ex_EditBuffer buffer;
  buffer.Load("abcdefghij\r\n\r\nx!\r\nabc", true, 0, "*");
  // All three modes give the same unwrapped result: four rows of 16 make 64 and the widest line is
  // 70. The failed "x!" line still keeps one row at y 32.
  for (int wrapMode : {0, 1, 3}) {
    SCOPED_TRACE(wrapMode);
    buffer.MeasureLines(FakeMeasure, 35, wrapMode);
    EXPECT_EQ(buffer.UnitHeight(), 16);
    EXPECT_EQ(buffer.UnitWidth(), 7);
    EXPECT_EQ(buffer.WidestLine(), 70);
    EXPECT_EQ(buffer.TotalHeight(), 64);
    const LineBox failed = buffer.LineRect(3);
    EXPECT_EQ(failed.y, 32);
    EXPECT_EQ(failed.width, 2);
    EXPECT_EQ(failed.height, 16);
    EXPECT_EQ(buffer.LineRect(4).y, 48);
  }
  buffer.MeasureLines(FakeMeasure, 35, Ex_EditBuffer::kWrapAtWidth);
  EXPECT_EQ(buffer.LineRect(1).height, 32);  // ten letters in two rows of five
  EXPECT_EQ(buffer.LineRect(2).y, 32);
  EXPECT_EQ(buffer.LineRect(2).height, 16);  // an empty line keeps its row
  // 32 + 16 + 16 + 16: only the first line gets a second row.
  EXPECT_EQ(buffer.TotalHeight(), 80);
  EXPECT_EQ(buffer.WidestLine(), 35);
}

}  // namespace
