#pragma once
// The text of one edit box: GBK bytes split into lines at CR LF pairs, with
// a measured layout box for every line. The bytes are never changed in
// place: an insertion or deletion builds the new text and loads it again,
// which rebuilds the line table; the edit box then has the lines measured.
//
// Positions are 1-based byte positions into the whole text; every position,
// column and count given to the storage is brought inside the text (or the
// line) first, so nothing reads or writes past it. Platform-free: measuring
// goes through a function the edit box supplies.
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "net/text_types.h"

// Where a line lies in the text's layout, in pixels from the text's top-left.
struct LineBox {
  float x = 0, y = 0, width = 0, height = 0;
};

struct TextExtent {
  float width = 0, height = 0;
};

// Measures a line's display text laid out no wider than `wrapWidth` (0: on
// one line); nothing when measuring fails.
using LineMeasure =
    std::function<std::optional<TextExtent>(std::string_view displayText, float wrapWidth)>;

class Ex_EditBuffer {
 public:
  enum InputMode : int { kNormal = 0, kReadOnly = 1, kPassword = 2, kInteger = 3, kDecimal = 4 };
  // Scroll-bar modes double as wrap modes: only 2 wraps at the layout width.
  static constexpr int kWrapAtWidth = 2;

  // Takes the text up to its first zero byte. A single-line storage keeps
  // what stands before the first CR LF; every LF not directly after a CR is
  // dropped.
  void Load(std::string_view text, bool multiLine, int inputMode, const Text& passwordCharacter);
  void MeasureLines(const LineMeasure& measure, float layoutWidth, int wrapMode);
  // The bytes of a line, without its CR LF: all of them, or the first
  // `byteCount`. The display form shows the password character once per
  // character in password mode.
  ::Text LineText(int line, std::optional<std::size_t> byteCount = std::nullopt,
                  bool display = false) const;
  ::Text TextRange(int a, int b) const;
  void DeleteRange(int a, int b, bool multiLine);
  // Inserts at position `p`; a single-line storage takes only what stands
  // before the text's first line break (CR or LF), and keeps its own text.
  // Returns the position just after the inserted bytes.
  int InsertAt(int p, std::string_view text, bool multiLine);
  const ::Text& Text() const { return text_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  int UnitHeight() const { return unitHeight_; }
  int UnitWidth() const { return unitWidth_; }
  // All zero for a line number that is not valid.
  LineBox LineRect(int line) const;
  // 0 for a line number that is not valid.
  int LineStart(int line) const;
  int TotalHeight() const { return totalHeight_; }
  int WidestLine() const { return widestLine_; }
  int Length() const { return static_cast<int>(text_.size()); }
  // The text's bytes, zero-terminated (what the edit box answers when asked
  // for its text).
  const char* Data() const { return text_.c_str(); }
  bool IsValidLine(int line) const { return line >= 1 && line <= LineCount(); }

  // Columns (characters) of a line, and the byte length of a line.
  int ColumnCount(int line) const;
  int LineLength(int line) const;
  // The position of `column` on `line`, both brought into range.
  int PositionOf(int line, int column) const;
  // Line and column of a position; one inside a character or a line break
  // counts as the place after it on its line.
  std::pair<int, int> LineColumnOf(int position) const;
  int InputMode() const { return inputMode_; }
  // Only changes how the lines are shown (password or not); measure again.
  void SetInputMode(int inputMode) { inputMode_ = inputMode; }

 private:
  struct LineRecord {
    int start = 1;
    LineBox box;
  };
  std::string_view LineBytes(int line) const;
  int ClampPosition(int position) const;

  ::Text text_;
  std::vector<LineRecord> lines_{LineRecord{}};
  int widestLine_ = 0;
  int totalHeight_ = 0;
  int unitHeight_ = 0;
  int unitWidth_ = 0;
  int inputMode_ = kNormal;
  ::Text passwordCharacter_ = "*";
};
