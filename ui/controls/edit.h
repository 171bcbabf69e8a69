#pragma once
// The drawn text-entry box, single- or multi-line: a selection between an
// anchor and the caret, clipboard commands, the shared edit menu, input
// filters (read-only, password, integer, decimal), input-method results for
// double-byte text, mouse selection by drag, double click (word) and triple
// click (line), and in multi-line mode two scroll bars. The text lives in an
// Ex_EditBuffer. The caret is a blinking one-pixel line the box draws
// itself; the system caret is only moved along so that the input method's
// composition window follows it.
//
// Places in the text are (line, column): lines from 1, columns counting
// characters from 0 at the line's start.
//
// edit.cpp: creation, properties, layout and painting; edit_caret.cpp: the
// caret's place, scrolling it into view, blinking; edit_input.cpp: keys,
// characters, clipboard commands, input method, mouse.
#include <windows.h>

#include <imm.h>

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "net/text_types.h"
#include "ui/controls/edit_buffer.h"
#include "ui/controls/edit_menu.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_style.h"
#include "ui/controls/wheel_steps.h"
#include "ui/framework/accessible_control.h"
#include "ui/framework/control.h"
#include "ui/framework/drawing.h"
#include "ui/framework/gdi_handles.h"
#include "ui/framework/paint.h"

// What Create takes besides position, size and text; every field has its
// default.
struct EditOptions {
  std::optional<Argb> textColour;        // not given: black with alpha 230
  std::optional<Argb> backgroundColour;  // not given: white with alpha 160
  // None of the three given: the shared default font.
  std::optional<Text> fontName;
  std::optional<float> fontSize;  // pixels
  std::optional<int> fontStyle;   // GDI+ FontStyle bits
  bool multiLine = false;
  int inputMode = Ex_EditBuffer::kNormal;
  Text passwordCharacter = "*";
  // Bit 0 the horizontal bar, bit 1 the vertical bar (multi-line only); also
  // the wrap mode of the text. Not given: 3 for a multi-line box, else 0.
  std::optional<int> scrollBarMode;
  std::optional<Argb> borderColour;  // not given: black with alpha 80
  bool visible = true;
};

class Ex_Edit;
// Called after the text changed, with the box's parent control (null for a
// top-level box) and the box.
using EditChangeHandler = std::function<void(Ex_Control* owner, Ex_Edit* edit)>;

// Which items of the edit menu are enabled for the box as it is now.
struct EditMenuState {
  bool cut = false, copy = false, paste = false, selectAll = false;
};

class Ex_Edit : public Ex_Control, public AccessibleControl {
 public:
  static constexpr int kKind = 9;
  // The most a paste takes, so a huge clipboard text cannot hang the window
  // while every insertion reloads and re-measures the whole text.
  static constexpr std::size_t kSingleLinePasteLimit = 16 * 1024;
  static constexpr std::size_t kMultiLinePasteLimit = 64 * 1024;
  static constexpr UINT kBlinkMilliseconds = 500;
  static constexpr DWORD kTripleClickMilliseconds = 500;

  ~Ex_Edit() override;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Change handlers of the two bars: the view follows the bar.
  void OnVerticalScroll(int position);
  void OnHorizontalScroll(int position);
  // With `relayout` the lines are measured again first.
  void Paint(bool relayout = false);
  void DrawVisibleLines(PaintContext& context);
  void DrawLine(int line, const LineBox& box, PaintContext& context);
  // The line whose box holds `y` (text coordinates), searched from `hint`;
  // 0 above the first line, the last line below it.
  int FindLineAt(float y, int hint) const;
  // The column nearest to (x, y) in control coordinates; `line` receives
  // its line.
  int ColumnFromPoint(float x, float y, int& line);
  // The caret's rectangle in control coordinates when it stands after
  // `columnBefore` (−1: at the line's start). With `ensureVisible` the text
  // is scrolled first so that the caret shows.
  RectF CaretRect(int line, int columnBefore, bool ensureVisible);
  void UpdateScrollBars(bool place, bool ranges);
  // 0 when the key was used, −1 when not. Besides the keys of the edit
  // menu's commands, the box answers the system edit box's keys: Ctrl with
  // Left, Right (by words), Home, End (the whole text), Backspace, Delete
  // (a word), Insert (copy) and Z (undo); Shift+Insert pastes, Shift+Delete
  // cuts.
  LRESULT KeyDown(WPARAM key, LPARAM lParam, bool fromMenu);
  void InsertText(std::string_view text);
  // 0 when there was nothing to delete; 1 when deleted, and in read-only
  // mode (which deletes nothing).
  int DeleteSelection(bool silent);
  void UpdateCaret(bool show, bool reset);
  ::Text SelectedText() const;
  int BytePosition(int line, int column) const;
  template <typename Parent>
  Ex_Control* Create(Parent parent, int left, int top, int width, int height, const ::Text& text,
                     const EditOptions& options = {}) {
    if (Handle()) return Handle();
    StoreCreation(text, options);
    return Ex_Control::Create(parent, MakeRect(left, top, width, height), kKind, options.visible,
                              true, LoadCursorW(nullptr, IDC_IBEAM), 0);
  }
  // Sets the text (with the caret at its end when asked) or reads it.
  ::Text Text(std::optional<::Text> text = std::nullopt, bool moveCaretToEnd = false);
  void SetTextColor(Argb colour);
  Argb BackgroundColor(std::optional<Argb> colour = std::nullopt);
  // Switching password display on or off shows the text anew.
  int InputMode(std::optional<int> mode = std::nullopt);
  void SetChangeHandler(EditChangeHandler handler);
  void ReleaseFont();
  void NotifyChange();
  EditMenuState MenuState() const;

  // State for owners and tests.
  const Ex_EditBuffer& Buffer() const { return buffer_; }
  int AnchorLine() const { return anchorLine_; }
  int AnchorColumn() const { return anchorColumn_; }
  int CaretLine() const { return caretLine_; }
  int CaretColumn() const { return caretColumn_; }
  bool HasSelection() const { return anchorLine_ != caretLine_ || anchorColumn_ != caretColumn_; }
  RectF TextRect() const { return textRect_; }
  RectF CaretRectangle() const { return caretRect_; }
  int VerticalOffset() const { return verticalOffset_; }
  int HorizontalOffset() const { return horizontalOffset_; }
  bool MultiLine() const { return multiLine_ != 0; }
  Ex_ScrollBar& VerticalBar() { return verticalBar_; }
  Ex_ScrollBar& HorizontalBar() { return horizontalBar_; }
  // Whether the caret is drawn at this moment.
  bool CaretShown() const { return drawnCaret_.has_value(); }

  // Accessibility (accessible_controls.cpp).
  long AccessibleRole() override;
  std::wstring AccessibleName() override;
  std::optional<std::wstring> AccessibleValue() override;
  bool SetAccessibleValue(const std::wstring& value) override;
  long AccessibleState() override;

 protected:
  // May change the text rectangle while the box paints; the result is not used.
  virtual int AdjustTextRect(PaintContext& context, RectF& textRect);
  // Sees every message first; anything but −1 is returned at once.
  virtual LRESULT HandleClassMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void StoreCreation(const ::Text& text, const EditOptions& options);
  void CreateFormat();
  void OnCreated();
  void OnDestroying();
  void OnSetText(const char* text, bool moveCaretToEnd);
  void OnCharacter(WPARAM code);
  // Whether the box took the composition's result.
  bool OnImeComposition(LPARAM lParam);
  // A key pressed with Ctrl (or a command of the edit menu).
  LRESULT ControlKeyDown(WPARAM key, bool shift);
  // Copy, paste or cut (the edit menu's identifiers).
  LRESULT ClipboardCommand(int command);
  // Deletes between the caret (with no selection) and `place`, one
  // character or one word before or after it.
  void DeleteTo(std::pair<int, int> place);
  // The anchor follows the caret unless the selection is extended.
  void MoveCaretDone(bool extendSelection);
  // Places one character, or one word, before and after a place: (line,
  // column), across line breaks, never outside the text.
  std::pair<int, int> CharacterBefore(int line, int column) const;
  std::pair<int, int> CharacterAfter(int line, int column) const;
  std::pair<int, int> WordBefore(int line, int column) const;
  std::pair<int, int> WordAfter(int line, int column) const;
  // `typed`: a character typed at the caret, which joins the characters
  // typed just before it into one change for undoing.
  void InsertText(std::string_view text, bool typed);
  // The most a paste takes in this box.
  std::size_t PasteLimit() const;
  // Replaces the whole text with `wide` as pasting it over a selection of
  // everything would (the paste's cap, '?' for what GBK cannot hold), keeping
  // only the characters typing lets into the box's input mode.
  void ReplaceAllAsInput(std::u16string_view wide);
  // `remember`: the text before the deletion is what an undo brings back.
  int DeleteSelection(bool silent, bool remember);
  void RememberForUndo(bool typing);
  // Brings back the text and selection before the last change; undoing
  // again brings the change back.
  void Undo();
  void OnMouseMove(WPARAM wParam, LPARAM lParam);
  void OnLeftButtonDown(WPARAM wParam, LPARAM lParam);
  void OnMouseWheel(WPARAM wParam);
  void OnFocusGained();
  void OnFocusLost();
  void DestroySystemCaret();
  // Enables the shared edit menu's items for this box and shows it at the
  // mouse; a chosen command comes back as WM_COMMAND.
  void ShowEditMenu();
  // Scrolls, repaints and shows the caret after the caret moved.
  void AfterCaretMoved();
  LRESULT OnEditCommand(WPARAM wParam, LPARAM lParam);
  void SelectWordAtCaret();
  bool CopySelection();
  // Measures every line in the text rectangle.
  void MeasureText();
  float FontHeight() const;
  // The wide display text of a line, one unit per column.
  std::wstring DisplayLine(int line) const;
  // Where a line's text is laid out, in control coordinates.
  RectF LineLayout(const LineBox& box) const;
  // The parts of the text rectangle and the text that scrolling may show.
  int LowestVerticalOffset() const;
  int LowestHorizontalOffset(float caretX) const;
  // The rectangles a measured region is made of, one per row.
  static std::vector<RectF> RegionRects(Gdiplus::GpRegion* region);
  void DrawCaret(const RectF& column);
  void EraseCaret();

  Ex_EditBuffer buffer_;
  TextStyle style_;
  RectF clipRect_;
  RectF textRect_;
  GdiplusBrush textBrush_;
  Argb textColour_ = 0;
  Argb backgroundColour_ = 0;
  Argb borderColour_ = 0;
  int inputMode_ = Ex_EditBuffer::kNormal;
  ::Text passwordCharacter_ = "*";
  int multiLine_ = 0;
  int scrollBarMode_ = 0;
  int firstVisibleLine_ = 1;
  int lastVisibleLine_ = 1;
  int verticalOffset_ = 0;
  int horizontalOffset_ = 0;
  int anchorLine_ = 1;
  int caretLine_ = 1;
  int anchorColumn_ = 0;
  int caretColumn_ = 0;
  Ex_ScrollBar horizontalBar_;
  Ex_ScrollBar verticalBar_;
  RectF caretRect_;
  int caretPhase_ = 0;
  // The window's input context while this box keeps the input method off.
  HIMC savedInputContext_ = nullptr;
  bool inputMethodOff_ = false;
  int doubleClicked_ = 0;
  DWORD doubleClickTime_ = 0;
  EditChangeHandler changeHandler_;
  // The system caret this box made while it has the focus, and its shape:
  // no ink, so that the system showing it (as it does once a menu or a box
  // has closed over the window) inverts nothing on screen.
  bool ownsSystemCaret_ = false;
  GdiBitmap systemCaretShape_;
  // Where the drawn caret stands in the window, while it is drawn.
  std::optional<RectF> drawnCaret_;
  // The text and selection before the last change (one level, as in the
  // system's edit box).
  struct UndoState {
    ::Text text;
    int anchorLine = 1, anchorColumn = 0, caretLine = 1, caretColumn = 0;
  };
  std::optional<UndoState> undo_;
  // The byte position after the last typed character while typing goes
  // on there; 0 otherwise.
  int typingEnd_ = 0;
  // What is left of a line from the wheel's last turns.
  WheelSteps wheelLines_;
};
