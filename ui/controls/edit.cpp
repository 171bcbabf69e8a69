/*
 * Creates, configures, lays out and paints the drawn edit box, and routes its messages.
 * StoreCreation keeps the options before the control exists, and the creation message then runs
 * OnCreated, which builds the scroll bars and paints for the first time. Each Paint rebuilds the
 * clip and text rectangles from the box's size and places the bars; with relayout it also has the
 * buffer re-measure every line through a GDI+ callback. It then draws the lines from the first
 * visible one, redrawing selected characters in white over the highlight. Text() goes through
 * WM_SETTEXT and WM_GETTEXT, so setting text programmatically takes the same path as a sent
 * message.
 */
#include "ui/controls/edit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "net/code_page.h"
#include "net/colour.h"
#include "ui/controls/clipboard_text.h"
#include "ui/controls/gbk_columns.h"
#include "ui/framework/text_drawing.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// The selection's fill: the Windows RGB value 0xFF9933 (red 0x33, green
// 0x99, blue 0xFF).
constexpr COLORREF kSelectionColour = 0xFF9933;
// Given to GDI+ as the format's first tab offset and its single tab-stop interval.
constexpr float kTabStopOffset = 1;
constexpr float kTabStopInterval = 8;

}  // namespace

// The scans API needs a matrix, so an identity matrix is made and then deleted. The count is asked
// for first and the array sized to it. The call may fill fewer rectangles, so the array is cut to
// that number, and a failed call yields no rectangles.
std::vector<RectF> Ex_Edit::RegionRects(GpRegion* region) {
  std::vector<RectF> rects;
  GpMatrix* matrix = nullptr;
  if (!region || GdipCreateMatrix(&matrix) != Ok) return rects;
  UINT count = 0;
  if (GdipGetRegionScansCount(region, &count, matrix) == Ok && count > 0) {
    rects.resize(count);
    INT filled = static_cast<INT>(count);
    if (GdipGetRegionScans(region, rects.data(), &filled, matrix) == Ok)
      rects.resize(static_cast<std::size_t>(std::max(filled, 0)));
    else
      rects.clear();
  }
  GdipDeleteMatrix(matrix);
  return rects;
}

Ex_Edit::~Ex_Edit() {
  Destroy();
}

// Runs from Create before the control exists. scrollBarMode_ is set before CreateFormat because
// the format's line-limit flag depends on it. Example: a multi-line box given no mode gets 3,
// which means both bars.
void Ex_Edit::StoreCreation(const ::Text& text, const EditOptions& options) {
  textColour_ = options.textColour.value_or(ColourToArgb(0x000000, 230));
  backgroundColour_ = options.backgroundColour.value_or(ColourToArgb(0xFFFFFF, 160));
  borderColour_ = options.borderColour.value_or(ColourToArgb(0x000000, 80));
  style_.ChooseFont(options.fontName, options.fontSize, options.fontStyle);
  multiLine_ = options.multiLine ? 1 : 0;
  inputMode_ = options.inputMode;
  passwordCharacter_ = options.passwordCharacter;
  scrollBarMode_ = options.scrollBarMode.value_or(options.multiLine ? 3 : 0);
  buffer_.Load(text, multiLine_ != 0, inputMode_, passwordCharacter_);
  CreateFormat();
  textBrush_ = ::SolidBrush(textColour_);
}

void Ex_Edit::CreateFormat() {
  int flags = StringFormatFlagsNoFontFallback | StringFormatFlagsMeasureTrailingSpaces |
              StringFormatFlagsNoClip;
  // In this mode only whole lines are laid out, so a partly fitting line is not drawn cut in half.
  if (scrollBarMode_ == Ex_EditBuffer::kWrapAtWidth) flags |= StringFormatFlagsLineLimit;
  style_.CreateFormat(flags, StringAlignmentNear, StringTrimmingNone, HotkeyPrefixNone);
  if (GpStringFormat* format = style_.Format()) {
    const REAL interval = kTabStopInterval;
    GdipSetStringFormatTabStops(format, kTabStopOffset, 1, &interval);
  }
}

// The bars are created with zero size because UpdateScrollBars places them on every paint.
// Paint(true) measures the lines before CaretRect reads their boxes; the column −1 puts the caret
// at the line's start.
void Ex_Edit::OnCreated() {
  firstVisibleLine_ = lastVisibleLine_ = 1;
  anchorLine_ = caretLine_ = 1;
  anchorColumn_ = caretColumn_ = 0;
  if (multiLine_) {
    ScrollBarOptions vertical;
    vertical.orientation = 2;
    vertical.visible = (scrollBarMode_ & 2) != 0;
    verticalBar_.Create(this, 0, 0, 0, 0, vertical);
    ScrollBarOptions horizontal;
    horizontal.orientation = 1;
    horizontal.visible = (scrollBarMode_ & 1) != 0;
    horizontalBar_.Create(this, 0, 0, 0, 0, horizontal);
    verticalBar_.SetChangeHandler(
        [this](Ex_Control*, int position) { OnVerticalScroll(position); });
    horizontalBar_.SetChangeHandler(
        [this](Ex_Control*, int position) { OnHorizontalScroll(position); });
    verticalBar_.TransitionInterval(0);
    horizontalBar_.TransitionInterval(0);
  }
  Paint(true);
  caretRect_ = CaretRect(1, -1, false);
}

// The caret is erased while the font and buffer still exist. The window's input context is given
// back if this box had turned the input method off. The handler is dropped so that no change is
// reported after destruction.
void Ex_Edit::OnDestroying() {
  EraseCaret();
  if (inputMethodOff_ && HostWindow()) ImmAssociateContext(HostWindow(), savedInputContext_);
  inputMethodOff_ = false;
  savedInputContext_ = nullptr;
  DestroySystemCaret();
  buffer_.Load({}, multiLine_ != 0, inputMode_, passwordCharacter_);
  style_.ReleaseFormat();
  ReleaseFont();
  verticalOffset_ = horizontalOffset_ = 0;
  anchorLine_ = caretLine_ = anchorColumn_ = caretColumn_ = 0;
  textRect_ = clipRect_ = RectF();
  changeHandler_ = nullptr;
}

// A null text loads as empty. The lines are measured and the bar ranges set before
// LowestVerticalOffset is read. Offsets are zero or negative, so min(0, …) scrolls the end into
// view without ever scrolling past the top.
void Ex_Edit::OnSetText(const char* text, bool moveCaretToEnd) {
  buffer_.Load(text ? std::string_view(text) : std::string_view(), multiLine_ != 0, inputMode_,
               passwordCharacter_);
  verticalOffset_ = horizontalOffset_ = 0;
  anchorLine_ = caretLine_ = 1;
  anchorColumn_ = caretColumn_ = 0;
  firstVisibleLine_ = lastVisibleLine_ = 1;
  // A text set by the program is no change the user can undo.
  undo_.reset();
  typingEnd_ = 0;
  MeasureText();
  UpdateScrollBars(false, true);
  if (moveCaretToEnd) {
    anchorLine_ = caretLine_ = buffer_.LineCount();
    anchorColumn_ = caretColumn_ = buffer_.ColumnCount(caretLine_);
    verticalOffset_ = std::min(0, LowestVerticalOffset());
  }
  caretRect_ = CaretRect(caretLine_, caretColumn_ - 1, moveCaretToEnd);
  Paint();
  NotifyChange();
  if (HasFocus())
    UpdateCaret(true, true);
  else
    StopTimer();
}

::Text Ex_Edit::Text(std::optional<::Text> text, bool moveCaretToEnd) {
  // Setting returns what the box then holds (a single-line box keeps only
  // the first line).
  if (text)
    SendControlMessage(WM_SETTEXT, reinterpret_cast<WPARAM>(text->c_str()), moveCaretToEnd ? 1 : 0);
  // WM_GETTEXT answers with the buffer's own bytes, and they are copied into the returned Text; a
  // null answer gives an empty text.
  const auto* bytes = reinterpret_cast<const char*>(SendControlMessage(WM_GETTEXT, 0, 0));
  return bytes ? ::Text(bytes) : ::Text();
}

// Unlike BackgroundColor, this redraws even when the colour has not changed.
void Ex_Edit::SetTextColor(Argb colour) {
  textColour_ = colour;
  textBrush_ = ::SolidBrush(colour);
  Redraw();
}

Argb Ex_Edit::BackgroundColor(std::optional<Argb> colour) {
  if (colour && *colour != backgroundColour_) {
    backgroundColour_ = *colour;
    Redraw();
  }
  return backgroundColour_;
}

int Ex_Edit::InputMode(std::optional<int> mode) {
  if (!mode) return inputMode_;
  const bool wasPassword = inputMode_ == Ex_EditBuffer::kPassword;
  inputMode_ = *mode;
  buffer_.SetInputMode(inputMode_);
  // The text shown changes with password display: a box switched into it
  // must not go on showing its text, nor one switched out of it only stars.
  if (wasPassword != (inputMode_ == Ex_EditBuffer::kPassword)) Paint(true);
  return inputMode_;
}

void Ex_Edit::SetChangeHandler(EditChangeHandler handler) {
  changeHandler_ = std::move(handler);
}

void Ex_Edit::ReleaseFont() {
  style_.ReleaseFont();
}

// The handler is copied first, so a handler that replaces or clears changeHandler_ does not
// destroy the function that is running.
void Ex_Edit::NotifyChange() {
  AnnounceAccessibleEvent(EVENT_OBJECT_VALUECHANGE, this);
  if (!changeHandler_) return;
  EditChangeHandler handler = changeHandler_;
  handler(Parent(), this);
}

// By default nothing changes the text rectangle.
int Ex_Edit::AdjustTextRect(PaintContext&, RectF&) {
  return 0;
}

// −1 lets every message fall through to HandleMessage's own handling.
LRESULT Ex_Edit::HandleClassMessage(UINT, WPARAM, LPARAM) {
  return -1;
}

float Ex_Edit::FontHeight() const {
  REAL height = 0;
  if (!style_.Font() || GdipGetFontHeight(style_.Font(), Graphics(), &height) != Ok) return 0;
  return height;
}

// Columns index this string directly, which DrawLine relies on when it turns selection columns
// into character ranges.
std::wstring Ex_Edit::DisplayLine(int line) const {
  return AsWindowsWide(WideColumns(buffer_.LineText(line, std::nullopt, true)));
}

// The callback measures one line's display text in a box wrapWidth wide with unbounded height. It
// gives nullopt when there is no graphics object or measuring fails, and the buffer applies the
// scroll-bar mode to the results.
void Ex_Edit::MeasureText() {
  GpGraphics* graphics = Graphics();
  GpFont* font = style_.Font();
  GpStringFormat* format = style_.Format();
  const LineMeasure measure = [graphics, font, format](
                                  std::string_view displayText,
                                  float wrapWidth) -> std::optional<TextExtent> {
    if (!graphics) return std::nullopt;
    RectF box;
    const std::wstring wide = AsWindowsWide(WideColumns(displayText));
    if (!::MeasureText(graphics, wide, font, format, RectF(0, 0, wrapWidth, 0), box))
      return std::nullopt;
    return TextExtent{box.Width, box.Height};
  };
  buffer_.MeasureLines(measure, textRect_.Width, scrollBarMode_);
}

// The line's place in the text, moved by the scroll offsets and the text rectangle's origin. A
// width of 0 keeps GDI+ from wrapping, so only the wrapping mode gets the rectangle's width.
RectF Ex_Edit::LineLayout(const LineBox& box) const {
  const bool wraps = scrollBarMode_ == Ex_EditBuffer::kWrapAtWidth;
  return RectF(box.x + static_cast<float>(horizontalOffset_) + textRect_.X,
               box.y + static_cast<float>(verticalOffset_) + textRect_.Y,
               wraps ? textRect_.Width : 0, 0);
}

// Example: a 200×30 single-line box with a 16-pixel font. area starts as (2, 2, 196, 26).
// lineHeight is trunc(19) = 19, so area.Y = 2 + trunc(7 / 2) = 5 and area.Height = 19. The clip
// then starts one pixel lower, at Y 6.
void Ex_Edit::Paint(bool relayout) {
  PaintContext context;
  if (!PaintBegin(this, context)) return;
  GpGraphics* graphics = context.graphics;
  const RectF whole = context.rect;
  if (graphics) {
    GdiplusBrush background = ::SolidBrush(backgroundColour_);
    if (background)
      GdipFillRectangle(graphics, background.get(), whole.X, whole.Y, whole.Width, whole.Height);
    DrawBorder(graphics, whole, kBorderSingle, borderColour_);
  }
  RectF area(2, 2, whole.Width - 4, whole.Height - 4);
  if (!multiLine_) {
    const float lineHeight = std::trunc(FontHeight() + 3);
    area.Y += std::trunc((area.Height - lineHeight) / 2);
    area.Height = lineHeight;
  }
  clipRect_ = area;
  clipRect_.Y += 1;
  if (multiLine_) clipRect_.Height -= 1;
  textRect_ = clipRect_;
  AdjustTextRect(context, textRect_);
  UpdateScrollBars(true, false);
  // The bars were just placed against the fresh text rectangle, so measuring wraps to the width
  // left beside them.
  if (relayout) {
    MeasureText();
    UpdateScrollBars(false, true);
    caretRect_ = CaretRect(caretLine_, caretColumn_ - 1, false);
  }
  if (graphics) {
    DrawVisibleLines(context);
    // A dashed border around the area marks the box that has the window's focus.
    if (WindowObject() && WindowObject()->Focus() == this)
      DrawBorder(graphics, area, kBorderDashed);
  }
  PaintEnd(this, context);
  // The composition just put the box's own bitmap over the drawn caret.
  drawnCaret_.reset();
}

// Placing subtracts the bar thickness from textRect_, so it must follow a fresh copy of clipRect_,
// as it does in Paint. Calling it twice would shrink the rectangle twice. Bar bounds are shifted
// by the box's own bounds.
void Ex_Edit::UpdateScrollBars(bool place, bool ranges) {
  if (!multiLine_) return;
  const bool vertical = (scrollBarMode_ & 2) != 0, horizontal = (scrollBarMode_ & 1) != 0;
  if (place) {
    const RectF c = Bounds();
    RectF& r = textRect_;
    const float thickness = Ex_ScrollBar::kThickness;
    if (vertical) {
      r.Width -= thickness;
      verticalBar_.SetBounds(c.X + r.X + r.Width, c.Y + r.Y, thickness,
                             horizontal ? r.Height - thickness : r.Height);
    }
    if (horizontal) {
      r.Height -= thickness;
      horizontalBar_.SetBounds(c.X + r.X, c.Y + r.Y + r.Height, r.Width, thickness);
    }
  }
  // A bar's maximum is how far the content reaches past the view. Example: a total height of 300
  // in a 100-pixel text rectangle gives a vertical maximum of 200.
  if (ranges) {
    verticalBar_.Maximum(buffer_.TotalHeight() - static_cast<int>(textRect_.Height));
    verticalBar_.ArrowStep(buffer_.UnitHeight());
    horizontalBar_.Maximum(buffer_.WidestLine() - static_cast<int>(textRect_.Width));
  }
}

// −verticalOffset_ is the text y at the top of the view. The search starts from the previous first
// line, and a result of 0 (above every line) is raised to 1. The first line whose bottom passes
// the view's bottom is still drawn, since it shows in part, and then the loop stops.
void Ex_Edit::DrawVisibleLines(PaintContext& context) {
  firstVisibleLine_ =
      std::max(1, FindLineAt(static_cast<float>(-verticalOffset_), firstVisibleLine_));
  for (int line = firstVisibleLine_; line <= buffer_.LineCount(); ++line) {
    const LineBox box = buffer_.LineRect(line);
    DrawLine(line, box, context);
    lastVisibleLine_ = line;
    if (box.y + box.height > textRect_.Height - static_cast<float>(verticalOffset_)) break;
  }
}

// An empty line is drawn as one space. The clip keeps the text inside the text rectangle.
void Ex_Edit::DrawLine(int line, const LineBox& box, PaintContext& context) {
  GpGraphics* graphics = context.graphics;
  GpFont* font = style_.Font();
  GpStringFormat* format = style_.Format();
  const RectF layout = LineLayout(box);
  std::wstring text = DisplayLine(line);
  const std::wstring drawn = text.empty() ? std::wstring(L" ") : text;
  SetClipRect(graphics, textRect_);
  GdipDrawString(graphics, drawn.c_str(), -1, font, &layout, format, textBrush_.get());

  if (HasSelection()) {
    int startLine = anchorLine_, startColumn = anchorColumn_;
    int endLine = caretLine_, endColumn = caretColumn_;
    if (std::make_pair(endLine, endColumn) < std::make_pair(startLine, startColumn)) {
      std::swap(startLine, endLine);
      std::swap(startColumn, endColumn);
    }
    const int count = static_cast<int>(text.size());
    int from = 0, to = 0;
    if (line == startLine && line == endLine) {
      from = startColumn;
      to = endColumn;
    } else if (line == startLine) {
      from = startColumn;
      to = count;
    } else if (line == endLine) {
      to = endColumn;
    } else if (line > startLine && line < endLine) {
      to = count;
    }
    from = std::clamp(from, 0, count);
    to = std::clamp(to, 0, count);
    GdiplusRegion measured;
    RectF bounds;
    if (to > from && MeasureTextRange(graphics, text, font, format, from, to - from, layout, bounds,
                                      &measured)) {
      GpRegion* highlight = nullptr;
      GdipCreateRegion(&highlight);
      GdiplusRegion ownedHighlight(highlight);
      if (highlight) GdipSetEmpty(highlight);
      const Argb fill = ColourToArgb(kSelectionColour, 254);
      GdiplusBrush brush = ::SolidBrush(fill);
      GdiplusPen pen = MakePen(fill);
      // Each measured row is raised by rise and made taller by grow before it is filled, outlined
      // and added to highlight. A line taller than one unit height plus 3 grows by 3, otherwise by
      // 4.
      const float rise = multiLine_ ? 2.0f : 3.0f;
      const float grow = box.height > static_cast<float>(buffer_.UnitHeight()) + 3 ? 3.0f : 4.0f;
      for (RectF r : RegionRects(measured.get())) {
        r.Y -= rise;
        r.Height += grow;
        if (brush) GdipFillRectangle(graphics, brush.get(), r.X, r.Y, r.Width, r.Height);
        if (pen) GdipDrawRectangle(graphics, pen.get(), r.X, r.Y, r.Width, r.Height);
        if (highlight) GdipCombineRegionRect(highlight, &r, CombineModeUnion);
      }
      // The white text is clipped to the highlight inside the text rectangle, so only the selected
      // characters turn white over the fill.
      if (highlight) {
        SetClipRegion(graphics, highlight);
        SetClipRect(graphics, textRect_, CombineModeIntersect);
        GdiplusBrush white = ::SolidBrush(ColourToArgb(0xFFFFFF, 254));
        if (white) GdipDrawString(graphics, drawn.c_str(), -1, font, &layout, format, white.get());
      }
    }
  }
  // Clears the clip so that the next line, or the caller, draws unclipped.
  ResetClip(graphics);
}

// An invalid hint becomes 1. The hint is tested first, which is the usual case while scrolling. A
// y below the hint's top searches downward and gives the last line if no box holds it; otherwise
// it searches upward and gives 0.
int Ex_Edit::FindLineAt(float y, int hint) const {
  const int count = buffer_.LineCount();
  if (!buffer_.IsValidLine(hint)) hint = 1;
  auto holds = [this, y](int line) {
    const LineBox box = buffer_.LineRect(line);
    return box.y <= y && y <= box.y + box.height;
  };
  if (holds(hint)) return hint;
  if (y > buffer_.LineRect(hint).y) {
    for (int line = hint + 1; line <= count; ++line)
      if (holds(line)) return line;
    return count;
  }
  for (int line = hint - 1; line >= 1; --line)
    if (holds(line)) return line;
  return 0;
}

int Ex_Edit::BytePosition(int line, int column) const {
  return buffer_.PositionOf(line, column);
}

::Text Ex_Edit::SelectedText() const {
  // Takes the bytes between the anchor's and the caret's byte positions, passed in that order
  // whichever comes first.
  return buffer_.TextRange(BytePosition(anchorLine_, anchorColumn_),
                           BytePosition(caretLine_, caretColumn_));
}

// Read-only mode still allows Copy but not Cut or Paste. Select All needs some text.
EditMenuState Ex_Edit::MenuState() const {
  EditMenuState state;
  const bool readOnly = inputMode_ == Ex_EditBuffer::kReadOnly;
  if (HasSelection()) {
    state.copy = true;
    state.cut = !readOnly;
  }
  state.paste = !readOnly && ClipboardHasText();
  state.selectAll = buffer_.Length() > 0;
  return state;
}

// HandleClassMessage sees every message first. Handled messages that have no answer also return
// −1. Only WM_GETTEXT, WM_KEYDOWN, WM_COMMAND and a taken composition result return their own
// values.
LRESULT Ex_Edit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT own = HandleClassMessage(message, wParam, lParam);
  if (own != -1) return own;
  switch (message) {
    case kMsgCreated:
      OnCreated();
      break;
    case kMsgDestroying:
      OnDestroying();
      break;
    case kMsgPaint:
      Paint();
      break;
    case WM_SETTEXT:
      OnSetText(reinterpret_cast<const char*>(wParam), lParam == 1);
      break;
    case WM_GETTEXT:
      return reinterpret_cast<LRESULT>(buffer_.Data());
    case WM_KEYDOWN:
      return KeyDown(wParam, lParam, false);
    case WM_CHAR:
      OnCharacter(wParam);
      break;
    case WM_IME_COMPOSITION:
      // 0: the result is in; the window passes it on no further.
      if (OnImeComposition(lParam)) return 0;
      break;
    case WM_COMMAND:
      return OnEditCommand(wParam, lParam);
    case WM_TIMER:
      // Each tick shows or hides the caret according to the low bit of caretPhase_, which makes it
      // blink.
      UpdateCaret((caretPhase_ & 1) != 0, false);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, lParam);
      break;
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(wParam, lParam);
      break;
    case WM_LBUTTONUP:
      // On release, the caret is shown and its blink starts over.
      UpdateCaret(true, true);
      break;
    case WM_RBUTTONUP:
      // A box in password mode shows no edit menu.
      if (inputMode_ != Ex_EditBuffer::kPassword) ShowEditMenu();
      break;
    case WM_MOUSEWHEEL:
      OnMouseWheel(wParam);
      break;
    case kMsgFocusGained:
      OnFocusGained();
      break;
    case kMsgFocusLost:
      OnFocusLost();
      break;
    case kMsgResized:
      Paint(true);
      break;
    case kMsgOpacityChanged:
      // A bar takes the box's opacity only when its mode bit made it visible.
      if (multiLine_ && (scrollBarMode_ & 2)) verticalBar_.Opacity(static_cast<int>(lParam));
      if (multiLine_ && (scrollBarMode_ & 1)) horizontalBar_.Opacity(static_cast<int>(lParam));
      break;
    default:
      break;
  }
  return -1;
}
