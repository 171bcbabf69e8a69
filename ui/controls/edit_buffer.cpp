/*
 * Keeps an edit box's text as one byte string plus a table of 1-based line start positions and
 * layout boxes. Load rebuilds the whole table from the text. InsertAt and DeleteRange splice a new
 * string and call Load again rather than patching the table. MeasureLines then stacks each line's
 * measured height into its box, so it has to run after every Load before LineRect, TotalHeight or
 * WidestLine are read. PositionOf and LineColumnOf convert between byte positions and line and
 * column through the start table and GBK character counting.
 */
#include "ui/controls/edit_buffer.h"

#include <algorithm>

#include "ui/controls/gbk_columns.h"

namespace {

// What a text may hold at all: nothing from its first zero byte on.
std::string_view UpToZero(std::string_view text) {
  // find gives npos when there is no zero byte, and the min with size then keeps the whole text.
  return text.substr(0, std::min(text.find('\0'), text.size()));
}

// The text without the LF bytes that do not directly follow a CR. `before`
// is the byte that precedes the text where it will stand (0 for none).
Text WithoutLoneLineFeeds(std::string_view text, char before) {
  Text kept;
  kept.reserve(text.size());
  char previous = before;
  for (char byte : text) {
    if (byte != '\n' || previous == '\r') kept.push_back(byte);
    previous = byte;
  }
  return kept;
}

}  // namespace

void Ex_EditBuffer::Load(std::string_view text, bool multiLine, int inputMode,
                         const ::Text& passwordCharacter) {
  text = UpToZero(text);
  // A lone CR stays in a single-line text; only a CR LF pair ends it, and lone LFs are dropped
  // next.
  if (!multiLine) text = text.substr(0, std::min(text.find("\r\n"), text.size()));
  // Passing 0 as the byte before means an LF at the very start is dropped.
  text_ = WithoutLoneLineFeeds(text, 0);
  lines_.assign(1, LineRecord{});
  if (multiLine) {
    // The bound keeps text_[i + 1] inside the text.
    for (std::size_t i = 0; i + 1 < text_.size(); ++i) {
      if (text_[i] != '\r' || text_[i + 1] != '\n') continue;
      // The next line starts two bytes after the CR (1-based: i + 3).
      lines_.push_back(LineRecord{static_cast<int>(i) + 3, {}});
      // Skips the pair's LF, so its byte is never tested as a CR.
      ++i;
    }
  }
  inputMode_ = inputMode;
  passwordCharacter_ = passwordCharacter;
}

void Ex_EditBuffer::MeasureLines(const LineMeasure& measure, float layoutWidth, int wrapMode) {
  const bool wraps = wrapMode == kWrapAtWidth;
  const float wrapWidth = wraps ? layoutWidth : 0;
  widestLine_ = 0;
  totalHeight_ = 0;
  // The height and width of "u" size empty lines and the caret; both are 0 if measuring fails.
  const std::optional<TextExtent> unit = measure("u", wrapWidth);
  unitHeight_ = unit ? static_cast<int>(unit->height) : 0;
  unitWidth_ = unit ? static_cast<int>(unit->width) : 0;
  for (int line = 1; line <= LineCount(); ++line) {
    const TextExtent extent = measure(LineText(line, std::nullopt, true), wrapWidth)
                                  .value_or(TextExtent{2, static_cast<float>(unitHeight_)});
    float height = extent.height;
    // An empty line measures no height; a wrapped one still needs its row.
    if (!wraps || height < unitHeight_) height = static_cast<float>(unitHeight_);
    LineBox& box = lines_[static_cast<std::size_t>(line - 1)].box;
    // The line's y is the height of all lines above it, so the boxes stack with no gaps.
    box = LineBox{0, static_cast<float>(totalHeight_), extent.width, height};
    widestLine_ = std::max(widestLine_, static_cast<int>(extent.width));
    // The running total is truncated to an int after each line.
    totalHeight_ = static_cast<int>(static_cast<float>(totalHeight_) + height);
  }
}

std::string_view Ex_EditBuffer::LineBytes(int line) const {
  if (!IsValidLine(line)) return {};
  const std::size_t start = static_cast<std::size_t>(LineStart(line) - 1);
  const std::size_t end =
      line == LineCount() ? text_.size() : static_cast<std::size_t>(LineStart(line + 1) - 1) - 2;
  return std::string_view(text_).substr(start, end - start);
}

::Text Ex_EditBuffer::LineText(int line, std::optional<std::size_t> byteCount, bool display) const {
  std::string_view bytes = LineBytes(line);
  if (byteCount) bytes = bytes.substr(0, std::min(*byteCount, bytes.size()));
  if (!display) return ::Text(bytes);
  ::Text shown;
  if (inputMode_ == kPassword) {
    // One password character per character, not per byte, so a double-byte character shows once.
    for (std::size_t count = CharacterCount(bytes); count > 0; --count) shown += passwordCharacter_;
    return shown;
  }
  // Spaces stay spaces: Wine's GDI+ draws a TAB with no width and measures
  // no box for any character after one, so tab stops cannot stand in for
  // them.
  return ::Text(bytes);
}

int Ex_EditBuffer::ClampPosition(int position) const {
  // Length() + 1 is the place after the last byte; an empty text allows only position 1.
  return std::clamp(position, 1, Length() + 1);
}

::Text Ex_EditBuffer::TextRange(int a, int b) const {
  a = ClampPosition(a);
  b = ClampPosition(b);
  // The order of a and b does not matter; equal positions give an empty text.
  return text_.substr(static_cast<std::size_t>(std::min(a, b) - 1),
                      static_cast<std::size_t>(std::abs(b - a)));
}

void Ex_EditBuffer::DeleteRange(int a, int b, bool multiLine) {
  a = ClampPosition(a);
  b = ClampPosition(b);
  const std::size_t from = static_cast<std::size_t>(std::min(a, b) - 1);
  const std::size_t to = static_cast<std::size_t>(std::max(a, b) - 1);
  const ::Text kept = text_.substr(0, from) + text_.substr(to);
  Load(kept, multiLine, inputMode_, passwordCharacter_);
}

int Ex_EditBuffer::InsertAt(int p, std::string_view text, bool multiLine) {
  p = ClampPosition(p);
  const std::size_t at = static_cast<std::size_t>(p - 1);
  text = UpToZero(text);
  // Unlike Load, which cuts only at a CR LF pair, this cuts at any CR or LF.
  if (!multiLine) text = text.substr(0, std::min(text.find_first_of("\r\n"), text.size()));
  // The byte before the insertion point is passed on, so an inserted leading LF that follows an
  // existing CR is kept and completes a pair.
  const ::Text inserted = WithoutLoneLineFeeds(text, at > 0 ? text_[at - 1] : '\0');
  const ::Text combined = text_.substr(0, at) + inserted + text_.substr(at);
  Load(combined, multiLine, inputMode_, passwordCharacter_);
  return ClampPosition(p + static_cast<int>(inserted.size()));
}

LineBox Ex_EditBuffer::LineRect(int line) const {
  if (!IsValidLine(line)) return {};
  return lines_[static_cast<std::size_t>(line - 1)].box;
}

int Ex_EditBuffer::LineStart(int line) const {
  if (!IsValidLine(line)) return 0;
  return lines_[static_cast<std::size_t>(line - 1)].start;
}

int Ex_EditBuffer::ColumnCount(int line) const {
  return static_cast<int>(CharacterCount(LineBytes(line)));
}

int Ex_EditBuffer::LineLength(int line) const {
  return static_cast<int>(LineBytes(line).size());
}

int Ex_EditBuffer::PositionOf(int line, int column) const {
  line = std::clamp(line, 1, LineCount());
  const std::string_view bytes = LineBytes(line);
  // A negative column counts as column 0.
  const std::size_t offset = ColumnOffset(bytes, static_cast<std::size_t>(std::max(column, 0)));
  return LineStart(line) + static_cast<int>(offset);
}

std::pair<int, int> Ex_EditBuffer::LineColumnOf(int position) const {
  position = ClampPosition(position);
  // The last line starting at or before the position.
  const auto after =
      std::upper_bound(lines_.begin(), lines_.end(), position,
                       [](int p, const LineRecord& record) { return p < record.start; });
  // The first record starts at 1 and the position is at least 1, so the line is never 0.
  const int line = static_cast<int>(after - lines_.begin());
  const std::string_view bytes = LineBytes(line);
  const std::size_t offset = static_cast<std::size_t>(position - LineStart(line));
  return {line, static_cast<int>(ColumnOfOffset(bytes, offset))};
}
