#include <windowsx.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <tuple>
#include <vector>

#include "net/code_page.h"
#include "net/text_encoding.h"
#include "ui/controls/clipboard_text.h"
#include "ui/controls/edit.h"
#include "ui/controls/gbk_columns.h"
#include "ui/framework/text_drawing.h"
#include "ui/framework/window.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

bool Contains(const RectF& rect, float x, float y) {
  return x >= rect.X && y >= rect.Y && x < rect.X + rect.Width && y < rect.Y + rect.Height;
}

bool HasDoubleByteCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

// Whether typing the ASCII `character` into a box in `inputMode` that holds
// `text` lets it in: an integer box takes digits and '-', a decimal box the
// characters from '-' to '9' with one decimal point at most.
bool TakesTypedCharacter(int inputMode, char character, std::string_view text) {
  if (inputMode == Ex_EditBuffer::kInteger)
    return (character >= '0' && character <= '9') || character == '-';
  if (inputMode == Ex_EditBuffer::kDecimal)
    return character >= '-' && character <= '9' &&
           (character != '.' || text.find('.') == std::string_view::npos);
  return true;
}

}  // namespace

LRESULT Ex_Edit::KeyDown(WPARAM key, LPARAM, bool fromMenu) {
  const bool password = inputMode_ == Ex_EditBuffer::kPassword;
  const bool shift = !password && GetKeyState(VK_SHIFT) < 0;
  if (GetKeyState(VK_CONTROL) < 0 || fromMenu) return ControlKeyDown(key, shift);

  const int lastLine = buffer_.LineCount();
  switch (key) {
    case VK_BACK:
      if (DeleteSelection(false) == 0) DeleteTo(CharacterBefore(caretLine_, caretColumn_));
      return 0;
    case VK_RETURN:
      if (multiLine_) InsertText("\r\n");
      return 0;
    case VK_DELETE:
      if (shift) return ClipboardCommand(kEditCut);
      if (DeleteSelection(false) == 0) DeleteTo(CharacterAfter(caretLine_, caretColumn_));
      return 0;
    case VK_INSERT:
      return shift ? ClipboardCommand(kEditPaste) : -1;
    case VK_SPACE:
      return 0;
    case VK_HOME:
      caretColumn_ = 0;
      break;
    case VK_END:
      caretColumn_ = buffer_.ColumnCount(caretLine_);
      break;
    case VK_LEFT:
      std::tie(caretLine_, caretColumn_) = CharacterBefore(caretLine_, caretColumn_);
      break;
    case VK_RIGHT:
      std::tie(caretLine_, caretColumn_) = CharacterAfter(caretLine_, caretColumn_);
      break;
    case VK_UP:
    case VK_DOWN:
      if (multiLine_) {
        caretLine_ = std::clamp(caretLine_ + (key == VK_UP ? -1 : 1), 1, lastLine);
        caretColumn_ = std::min(caretColumn_, buffer_.ColumnCount(caretLine_));
      }
      break;
    default:
      return -1;
  }
  MoveCaretDone(shift);
  return 0;
}

LRESULT Ex_Edit::ControlKeyDown(WPARAM key, bool shift) {
  const bool password = inputMode_ == Ex_EditBuffer::kPassword;
  switch (key) {
    case kEditSelectAll:
      if (password) return -1;
      anchorLine_ = 1;
      anchorColumn_ = 0;
      caretLine_ = buffer_.LineCount();
      caretColumn_ = buffer_.ColumnCount(caretLine_);
      AfterCaretMoved();
      return 0;
    case kEditCopy:
    case kEditPaste:
    case kEditCut:
      return ClipboardCommand(static_cast<int>(key));
    case VK_INSERT:
      return ClipboardCommand(kEditCopy);
    case 'Z':
      if (inputMode_ == Ex_EditBuffer::kReadOnly) return -1;
      Undo();
      return 0;
    case VK_LEFT:
      std::tie(caretLine_, caretColumn_) = WordBefore(caretLine_, caretColumn_);
      break;
    case VK_RIGHT:
      std::tie(caretLine_, caretColumn_) = WordAfter(caretLine_, caretColumn_);
      break;
    case VK_HOME:
      caretLine_ = 1;
      caretColumn_ = 0;
      break;
    case VK_END:
      caretLine_ = buffer_.LineCount();
      caretColumn_ = buffer_.ColumnCount(caretLine_);
      break;
    case VK_BACK:
    case VK_DELETE:
      if (DeleteSelection(false) == 0)
        DeleteTo(key == VK_BACK ? WordBefore(caretLine_, caretColumn_)
                                : WordAfter(caretLine_, caretColumn_));
      return 0;
    default:
      return -1;
  }
  MoveCaretDone(shift);
  return 0;
}

LRESULT Ex_Edit::ClipboardCommand(int command) {
  // What is typed in a password box never leaves it.
  if (inputMode_ == Ex_EditBuffer::kPassword) return -1;
  switch (command) {
    case kEditCopy:
      if (HasSelection()) CopySelection();
      return 0;
    case kEditPaste: {
      const std::size_t limit = multiLine_ ? kMultiLinePasteLimit : kSingleLinePasteLimit;
      const ::Text pasted = ReadClipboardText(HostWindow(), limit);
      if (!pasted.empty()) InsertText(pasted);
      return 0;
    }
    case kEditCut:
      if (inputMode_ == Ex_EditBuffer::kReadOnly) return -1;
      if (HasSelection() && CopySelection()) DeleteSelection(false);
      return 0;
    default:
      return -1;
  }
}

void Ex_Edit::DeleteTo(std::pair<int, int> place) {
  if (place == std::pair(caretLine_, caretColumn_)) return;
  // An undo brings the caret back to where it was, not to the far end.
  RememberForUndo(false);
  anchorLine_ = caretLine_;
  anchorColumn_ = caretColumn_;
  std::tie(caretLine_, caretColumn_) = place;
  DeleteSelection(false, false);
}

void Ex_Edit::MoveCaretDone(bool extendSelection) {
  if (!extendSelection) {
    anchorLine_ = caretLine_;
    anchorColumn_ = caretColumn_;
  }
  AfterCaretMoved();
}

std::pair<int, int> Ex_Edit::CharacterBefore(int line, int column) const {
  if (column > 0) return {line, column - 1};
  if (line > 1) return {line - 1, buffer_.ColumnCount(line - 1)};
  return {line, column};
}

std::pair<int, int> Ex_Edit::CharacterAfter(int line, int column) const {
  if (column < buffer_.ColumnCount(line)) return {line, column + 1};
  if (line < buffer_.LineCount()) return {line + 1, 0};
  return {line, column};
}

std::pair<int, int> Ex_Edit::WordBefore(int line, int column) const {
  // A line break is a word boundary: from a line's start the move goes on
  // into the line before.
  if (column == 0) std::tie(line, column) = CharacterBefore(line, column);
  // A password box shows no word boundaries, so it has none.
  if (inputMode_ == Ex_EditBuffer::kPassword) return {line, 0};
  return {line, static_cast<int>(
                    PreviousWordStart(buffer_.LineText(line), static_cast<std::size_t>(column)))};
}

std::pair<int, int> Ex_Edit::WordAfter(int line, int column) const {
  if (column >= buffer_.ColumnCount(line)) return CharacterAfter(line, column);
  if (inputMode_ == Ex_EditBuffer::kPassword) return {line, buffer_.ColumnCount(line)};
  return {line, static_cast<int>(
                    NextWordStart(buffer_.LineText(line), static_cast<std::size_t>(column)))};
}

void Ex_Edit::RememberForUndo(bool typing) {
  // Characters typed one after another are one change, as in the system's
  // edit box: the text before the first of them is what an undo brings back.
  const int caret = BytePosition(caretLine_, caretColumn_);
  if (typing && undo_ && !HasSelection() && caret == typingEnd_) return;
  undo_ = UndoState{buffer_.Text(), anchorLine_, anchorColumn_, caretLine_, caretColumn_};
  typingEnd_ = 0;
}

void Ex_Edit::Undo() {
  if (!undo_) return;
  // The state undone is kept in its place, so a second undo redoes.
  UndoState redo{buffer_.Text(), anchorLine_, anchorColumn_, caretLine_, caretColumn_};
  buffer_.Load(undo_->text, multiLine_ != 0, inputMode_, passwordCharacter_);
  anchorLine_ = undo_->anchorLine;
  anchorColumn_ = undo_->anchorColumn;
  caretLine_ = undo_->caretLine;
  caretColumn_ = undo_->caretColumn;
  undo_ = std::move(redo);
  typingEnd_ = 0;
  MeasureText();
  const int lines = buffer_.LineCount();
  firstVisibleLine_ = std::min(firstVisibleLine_, lines);
  lastVisibleLine_ = std::min(lastVisibleLine_, lines);
  AfterCaretMoved();
  NotifyChange();
}

LRESULT Ex_Edit::OnEditCommand(WPARAM wParam, LPARAM lParam) {
  // Only the edit menu's own commands, which name this box (or nothing) in
  // lParam; a control's notification or any other command that reaches the
  // box does nothing.
  const WORD command = LOWORD(wParam);
  if (HIWORD(wParam) != 0 || (lParam != 0 && lParam != static_cast<LPARAM>(ControlParam(this))))
    return -1;
  if (command != kEditSelectAll && command != kEditCopy && command != kEditPaste &&
      command != kEditCut)
    return -1;
  return KeyDown(command, 0, true);
}

bool Ex_Edit::CopySelection() {
  return WriteClipboardText(HostWindow(), SelectedText());
}

void Ex_Edit::InsertText(std::string_view text) {
  InsertText(text, false);
}

void Ex_Edit::InsertText(std::string_view text, bool typed) {
  if (inputMode_ == Ex_EditBuffer::kReadOnly || text.empty()) return;
  RememberForUndo(typed);
  DeleteSelection(true, false);
  const int at = BytePosition(caretLine_, caretColumn_);
  const int after = buffer_.InsertAt(at, text, multiLine_ != 0);
  std::tie(caretLine_, caretColumn_) = buffer_.LineColumnOf(after);
  anchorLine_ = caretLine_;
  anchorColumn_ = caretColumn_;
  if (typed) typingEnd_ = after;
  MeasureText();
  // Typing at the end keeps the end in view.
  if (caretLine_ == buffer_.LineCount()) verticalOffset_ = LowestVerticalOffset();
  caretRect_ = CaretRect(caretLine_, caretColumn_ - 1, true);
  UpdateScrollBars(false, true);
  Paint();
  UpdateCaret(HasFocus(), true);
  NotifyChange();
}

int Ex_Edit::DeleteSelection(bool silent) {
  return DeleteSelection(silent, true);
}

int Ex_Edit::DeleteSelection(bool silent, bool remember) {
  if (inputMode_ == Ex_EditBuffer::kReadOnly) return 1;
  if (!HasSelection()) return 0;
  if (remember) RememberForUndo(false);
  const int anchor = BytePosition(anchorLine_, anchorColumn_);
  const int caret = BytePosition(caretLine_, caretColumn_);
  if (caret < anchor) {
    anchorLine_ = caretLine_;
    anchorColumn_ = caretColumn_;
  } else {
    caretLine_ = anchorLine_;
    caretColumn_ = anchorColumn_;
  }
  buffer_.DeleteRange(anchor, caret, multiLine_ != 0);
  MeasureText();
  caretRect_ = CaretRect(caretLine_, caretColumn_ - 1, true);
  const int lines = buffer_.LineCount();
  firstVisibleLine_ = std::min(firstVisibleLine_, lines);
  lastVisibleLine_ = std::min(lastVisibleLine_, lines);
  UpdateScrollBars(false, true);
  Paint();
  UpdateCaret(HasFocus(), true);
  if (!silent) NotifyChange();
  return 1;
}

std::size_t Ex_Edit::PasteLimit() const {
  return multiLine_ ? kMultiLinePasteLimit : kSingleLinePasteLimit;
}

void Ex_Edit::ReplaceAllAsInput(std::u16string_view wide) {
  if (inputMode_ == Ex_EditBuffer::kReadOnly) return;
  // Every unit gives at least one byte: no more units than bytes are needed.
  const ::Text converted = TextFromInput(wide.substr(0, std::min(wide.size(), PasteLimit() + 1)));
  const std::string_view capped = LeftWholeCharacters(converted, PasteLimit());
  ::Text taken;
  if (inputMode_ == Ex_EditBuffer::kInteger || inputMode_ == Ex_EditBuffer::kDecimal) {
    // Character by character, as typing them would let them in.
    for (std::size_t at = 0; at < capped.size();) {
      const std::size_t length = GbkCharacterLength(capped, at);
      if (length == 1 && TakesTypedCharacter(inputMode_, capped[at], taken)) taken += capped[at];
      at += length;
    }
  } else {
    taken = ::Text(capped);
  }
  anchorLine_ = 1;
  anchorColumn_ = 0;
  caretLine_ = buffer_.LineCount();
  caretColumn_ = buffer_.ColumnCount(caretLine_);
  // One change, as a paste over a selection of everything.
  if (taken.empty())
    DeleteSelection(false);
  else
    InsertText(taken);
}

void Ex_Edit::OnCharacter(WPARAM code) {
  // Control characters (Ctrl+letters, Ctrl+Backspace's DEL) are keys the
  // box has handled as key presses, or none of its business.
  if (code < 32 || code == 127 || code > 0xFFFF) return;
  if (code > 127) {
    // Typed without an input method: Alt+0233, a European layout.
    if (inputMode_ == Ex_EditBuffer::kInteger || inputMode_ == Ex_EditBuffer::kDecimal) return;
    if (const std::optional<::Text> bytes = DoubleByteCharacterOf(static_cast<char16_t>(code)))
      InsertText(*bytes, true);
    return;
  }
  const char character = static_cast<char>(code);
  if (!TakesTypedCharacter(inputMode_, character, buffer_.Text())) return;
  InsertText(std::string_view(&character, 1), true);
}

bool Ex_Edit::OnImeComposition(LPARAM lParam) {
  if (!(lParam & GCS_RESULTSTR)) return false;
  HWND host = HostWindow();
  HIMC context = ImmGetContext(host);
  if (!context) return false;
  // The wide call: the result then reaches the text intact whatever the
  // machine's ANSI code page is.
  std::u16string result;
  const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  if (bytes > 0) {
    // The buffer's own size, not the answer's: an odd byte count must not
    // let the second call write past it.
    result.resize(static_cast<std::size_t>(bytes) / sizeof(char16_t));
    const LONG copied =
        ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(),
                                 static_cast<DWORD>(result.size() * sizeof(char16_t)));
    result.resize(copied > 0
                      ? std::min(result.size(), static_cast<std::size_t>(copied) / sizeof(char16_t))
                      : 0);
  }
  ImmReleaseContext(host, context);
  const ::Text text = TextFromInput(result);
  // Plain ASCII is left to the characters the system makes of the result;
  // a result taken here must not come again as characters.
  if (!HasDoubleByteCharacter(text)) return false;
  InsertText(LeftWholeCharacters(text, kSingleLinePasteLimit));
  return true;
}

int Ex_Edit::ColumnFromPoint(float x, float y, int& line) {
  x -= textRect_.X;
  y -= textRect_.Y;
  const float total = static_cast<float>(buffer_.TotalHeight());
  const float contentY =
      std::clamp(y - static_cast<float>(verticalOffset_), 0.0f, std::max(0.0f, total - 1));
  line = std::max(1, FindLineAt(contentY, firstVisibleLine_));
  x = std::max(x, 0.0f);
  const std::wstring text = DisplayLine(line);
  const int count = static_cast<int>(text.size());
  GpGraphics* graphics = Graphics();
  if (count == 0 || !graphics) return 0;

  // Text coordinates with the scroll offsets in: those of the line's layout.
  const LineBox box = buffer_.LineRect(line);
  RectF layout = LineLayout(box);
  layout.X -= textRect_.X;
  layout.Y -= textRect_.Y;
  float px = x, py = y;
  RectF all;
  GdiplusRegion rows;
  if (MeasureTextRange(graphics, text, style_.Font(), style_.Format(), 0, count, layout, all,
                       &rows)) {
    const std::vector<RectF> rects = RegionRects(rows.get());
    // The row the point is in; the nearest one above or below the text.
    const RectF* row = rects.empty() ? nullptr : &rects.front();
    for (const RectF& r : rects) {
      if (py >= r.Y - 2 && py < r.Y + r.Height + 2) row = &r;
    }
    if (!rects.empty() && py >= rects.back().Y + rects.back().Height + 2) row = &rects.back();
    if (row) {
      py = std::clamp(py, row->Y, row->Y + row->Height - 1);
      px = std::clamp(px, row->X, std::max(row->X, row->X + row->Width - 1));
    }
  }

  int lo = 0, hi = count, mid = 0;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    RectF cell;
    if (mid >= count ||
        !MeasureTextRange(graphics, text, style_.Font(), style_.Format(), mid, 1, layout, cell) ||
        (cell.Width <= 0 && cell.Height <= 0)) {
      lo = mid + 1;
      continue;
    }
    cell.Y -= 6;
    cell.Height += 11;
    if (Contains(cell, px, py)) return mid + (px > cell.X + cell.Width / 2 ? 1 : 0);
    if (py < cell.Y || (py < cell.Y + cell.Height && px < cell.X))
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return std::clamp(mid, 0, count);
}

void Ex_Edit::SelectWordAtCaret() {
  const ::Text bytes = buffer_.LineText(caretLine_);
  std::vector<bool> word;  // per column: an ASCII letter or digit
  for (std::size_t at = 0; at < bytes.size(); at += GbkCharacterLength(bytes, at)) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    word.push_back(byte < 0x80 && std::isalnum(byte));
  }
  const int count = static_cast<int>(word.size());
  int from = std::clamp(caretColumn_, 0, count), to = from;
  while (from > 0 && word[static_cast<std::size_t>(from - 1)]) --from;
  while (to < count && word[static_cast<std::size_t>(to)]) ++to;
  if (from == to && to < count) ++to;
  anchorLine_ = caretLine_;
  anchorColumn_ = from;
  caretColumn_ = to;
}

void Ex_Edit::OnLeftButtonDown(WPARAM wParam, LPARAM lParam) {
  const bool password = inputMode_ == Ex_EditBuffer::kPassword;
  const DWORD now = GetTickCount();
  const RectF bounds = Bounds();
  const float x = static_cast<float>(GET_X_LPARAM(lParam)) - bounds.X;
  const float y = static_cast<float>(GET_Y_LPARAM(lParam)) - bounds.Y;
  if (wParam == kDoubleClickMark && !password) {
    doubleClicked_ = 1;
    doubleClickTime_ = now;
    SelectWordAtCaret();
  } else if (doubleClicked_ && !password && now - doubleClickTime_ <= kTripleClickMilliseconds) {
    anchorLine_ = caretLine_;
    anchorColumn_ = 0;
    caretColumn_ = buffer_.ColumnCount(caretLine_);
    doubleClicked_ = 0;
  } else {
    // A press beside the text (on the border) keeps the selection.
    if (Contains(textRect_, x, y)) {
      int line = caretLine_;
      caretColumn_ = ColumnFromPoint(x, y, line);
      caretLine_ = line;
      anchorLine_ = caretLine_;
      anchorColumn_ = caretColumn_;
    }
    doubleClicked_ = 0;
  }
  caretRect_ = CaretRect(caretLine_, caretColumn_ - 1, true);
  Paint();
  UpdateCaret(true, true);
}

void Ex_Edit::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  if (wParam != ControlParam(this) || inputMode_ == Ex_EditBuffer::kPassword) return;
  const RectF bounds = Bounds();
  const float x = static_cast<float>(GET_X_LPARAM(lParam)) - bounds.X;
  float y = static_cast<float>(GET_Y_LPARAM(lParam)) - bounds.Y;
  if (!multiLine_) y = textRect_.Y + static_cast<float>(buffer_.UnitHeight()) / 2;
  const int verticalBefore = verticalOffset_, horizontalBefore = horizontalOffset_;
  // Dragging out to the left brings the text before the view into it.
  if (x < 0 && horizontalOffset_ < 0)
    horizontalOffset_ = std::min(0, horizontalOffset_ + static_cast<int>(-x));
  int line = caretLine_;
  caretColumn_ = ColumnFromPoint(x, y, line);
  caretLine_ = line;
  caretRect_ = CaretRect(caretLine_, caretColumn_ - 1, true);
  if (HasSelection() || verticalOffset_ != verticalBefore || horizontalOffset_ != horizontalBefore)
    Paint();
}

void Ex_Edit::OnMouseWheel(WPARAM wParam) {
  if (!multiLine_ || verticalBar_.Maximum() < 1) return;
  const int unit = std::max(1, buffer_.UnitHeight());
  const int page = std::max(1, static_cast<int>(textRect_.Height) / unit);
  const int lines = wheelLines_.Add(GET_WHEEL_DELTA_WPARAM(wParam), WheelLinesPerNotch(page));
  if (lines == 0) return;
  // A positive delta turns the wheel away from the user: the text moves down.
  const long long offset =
      static_cast<long long>(verticalOffset_) + static_cast<long long>(lines) * unit;
  verticalOffset_ = static_cast<int>(std::clamp<long long>(offset, LowestVerticalOffset(), 0));
  verticalBar_.Position(-verticalOffset_);
  caretRect_ = CaretRect(caretLine_, caretColumn_ - 1, false);
  Paint();
}

void Ex_Edit::ShowEditMenu() {
  const EditMenuState state = MenuState();
  Ex_Menu& menu = EditContextMenu();
  auto enable = [&menu](int item, bool on) {
    menu.ItemState(item, on ? kMenuItemNormal : kMenuItemDisabled);
  };
  enable(kEditMenuCut, state.cut);
  enable(kEditMenuCopy, state.copy);
  enable(kEditMenuPaste, state.paste);
  enable(kEditMenuSelectAll, state.selectAll);
  menu.Popup(HostWindow());
}

void Ex_Edit::OnFocusGained() {
  HWND host = HostWindow();
  StartTimer(kBlinkMilliseconds);
  // The system caret is only there for the input method to follow; one
  // thread has one, so the box holding the focus makes it.
  if (!ownsSystemCaret_) {
    // A monochrome shape of zero bits: the system draws its caret by
    // inverting with the shape, which then changes no pixel of the picture.
    const int height = static_cast<int>(FontHeight() + 3);
    const std::vector<WORD> noInk(static_cast<std::size_t>(std::max(height, 1)), 0);
    systemCaretShape_.reset(CreateBitmap(1, height, 1, 1, noInk.data()));
    ownsSystemCaret_ =
        systemCaretShape_ && CreateCaret(host, systemCaretShape_.get(), 0, 0) != FALSE;
    if (!ownsSystemCaret_) systemCaretShape_.reset();
  }
  if (inputMode_ >= Ex_EditBuffer::kReadOnly && inputMode_ <= Ex_EditBuffer::kDecimal &&
      !inputMethodOff_) {
    savedInputContext_ = ImmAssociateContext(host, nullptr);
    inputMethodOff_ = true;
  }
  Paint();
  UpdateCaret(true, true);
}

void Ex_Edit::OnFocusLost() {
  HWND host = HostWindow();
  if (inputMethodOff_) {
    ImmAssociateContext(host, savedInputContext_);
    inputMethodOff_ = false;
    savedInputContext_ = nullptr;
  }
  StopTimer();
  anchorLine_ = caretLine_;
  anchorColumn_ = caretColumn_;
  UpdateCaret(false, false);
  DestroySystemCaret();
  Paint();
}

void Ex_Edit::DestroySystemCaret() {
  // The shape outlives the caret: the system does not free it.
  if (ownsSystemCaret_) DestroyCaret();
  ownsSystemCaret_ = false;
  systemCaretShape_.reset();
}
