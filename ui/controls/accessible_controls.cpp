// What the drawn controls tell screen readers and automation: role, name,
// value, state, items and default actions (ui/framework/accessible_control.h).
#include <algorithm>
#include <string>

#include "net/code_page.h"
#include "ui/controls/check_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/list_view.h"
#include "ui/controls/menu_item.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_control.h"
#include "ui/framework/window.h"

namespace {

// The default actions' names, as the system's own controls give them.
constexpr wchar_t kPressAction[] = L"按下";
// The check and uncheck names are chosen by the check box's low state bit. The check name is also
// every list row's action.
constexpr wchar_t kCheckAction[] = L"选中";
constexpr wchar_t kUncheckAction[] = L"取消选中";
constexpr wchar_t kRunAction[] = L"执行";
constexpr wchar_t kOpenAction[] = L"打开";

}  // namespace

// ---- Push buttons (and the message box's buttons) ---------------------------

long Ex_TextControl::AccessibleRole() {
  return ROLE_SYSTEM_PUSHBUTTON;
}

std::wstring Ex_TextControl::AccessibleName() {
  // The caption after WithoutMnemonic.
  return WithoutMnemonic(caption_);
}

std::wstring Ex_TextControl::AccessibleDefaultAction() {
  return kPressAction;
}

// ---- Check box --------------------------------------------------------------

long Ex_CheckBox::AccessibleRole() {
  return ROLE_SYSTEM_CHECKBUTTON;
}

void Ex_CheckBox::AnnounceChecked() {
  // Raised without a child index, so it refers to the check box itself. Both Checked and a click
  // call it after changing checked_.
  AnnounceAccessibleEvent(EVENT_OBJECT_STATECHANGE, this);
}

long Ex_CheckBox::AccessibleState() {
  // Only the low bit counts: a stored 3 reads as checked, and a stored 2 reads as unchecked, the
  // same as the drawn tick.
  return (checked_ & 1) ? STATE_SYSTEM_CHECKED : 0;
}

std::wstring Ex_CheckBox::AccessibleDefaultAction() {
  // Names the change a press would make, so a checked box offers the uncheck action.
  return (checked_ & 1) ? kUncheckAction : kCheckAction;
}

// ---- Static text ------------------------------------------------------------

long Ex_Label::AccessibleRole() {
  return ROLE_SYSTEM_STATICTEXT;
}

std::wstring Ex_Label::AccessibleName() {
  return WithoutMnemonic(caption_);
}

long Ex_Label::AccessibleState() {
  // Every label reports itself as read-only, whatever its caption.
  return STATE_SYSTEM_READONLY;
}

// ---- Edit box ---------------------------------------------------------------

long Ex_Edit::AccessibleRole() {
  return ROLE_SYSTEM_TEXT;
}

std::wstring Ex_Edit::AccessibleName() {
  // Named by its tooltip or the static text before it (the framework).
  return {};
}

std::optional<std::wstring> Ex_Edit::AccessibleValue() {
  // A password is never read out.
  if (inputMode_ == Ex_EditBuffer::kPassword) return std::wstring();
  // The buffer's text is converted with the code page kCodePageGbk.
  return ToWindowsWide(Text(), kCodePageGbk);
}

bool Ex_Edit::SetAccessibleValue(const std::wstring& value) {
  // Only read-only mode refuses. A password box still accepts a value set this way.
  if (inputMode_ == Ex_EditBuffer::kReadOnly) return false;
  // This reinterpretation relies on wchar_t being 16 bits, as it is on Windows.
  ReplaceAllAsInput(std::u16string_view(reinterpret_cast<const char16_t*>(value.data()),
                                        value.size()));
  return true;
}

long Ex_Edit::AccessibleState() {
  long bits = 0;
  if (inputMode_ == Ex_EditBuffer::kPassword) bits |= STATE_SYSTEM_PROTECTED;
  if (inputMode_ == Ex_EditBuffer::kReadOnly) bits |= STATE_SYSTEM_READONLY;
  return bits;
}

// ---- List view --------------------------------------------------------------

long Ex_ListView::AccessibleRole() {
  return ROLE_SYSTEM_LIST;
}

std::wstring Ex_ListView::AccessibleName() {
  return {};
}

int Ex_ListView::AccessibleItemCount() {
  // Rows are children 1 to ItemCount, and the column headers follow them. For example, 5 rows and
  // 3 columns give 8 children, and column 2's header is child 7. Headers count only in report mode
  // with a visible header strip.
  const int headers = viewMode_ == kReport && headerRect_.Height > 0 ? ColumnCount() : 0;
  return ItemCount() + headers;
}

AccessibleItem Ex_ListView::AccessibleItemAt(int index) {
  AccessibleItem item;
  const RectF bounds = Bounds();
  if (index > ItemCount()) {
    // A column header: its part of the header strip, as scrolled.
    const int column = index - ItemCount();
    if (!ValidColumn(column)) return item;
    item.role = ROLE_SYSTEM_COLUMNHEADER;
    item.name = columns_[static_cast<size_t>(column - 1)].text;
    // The header's left edge moves with the horizontal offset, which is negative when scrolled.
    // The widths of the earlier columns are then added.
    float left = headerRect_.X + static_cast<float>(horizontalOffset_);
    for (int c = 1; c < column; ++c)
      left += static_cast<float>(columns_[static_cast<size_t>(c - 1)].width);
    const float width = static_cast<float>(columns_[static_cast<size_t>(column - 1)].width);
    // The header is clipped to the strip. With the strip at 0 and 200 wide, an offset of -50 and
    // column 1 100 wide, the shown part is 0 to 50. A header scrolled fully out gets empty bounds
    // and the offscreen state.
    const float shownLeft = std::max(left, headerRect_.X);
    const float shownRight = std::min(left + width, headerRect_.X + headerRect_.Width);
    if (shownRight > shownLeft)
      item.bounds = RectF(bounds.X + shownLeft, bounds.Y + headerRect_.Y, shownRight - shownLeft,
                          headerRect_.Height);
    else
      item.state |= STATE_SYSTEM_OFFSCREEN;
    return item;
  }
  if (!ValidItem(index)) return item;
  // Indexes start at 1, and items_ starts at 0.
  const Item& row = items_[static_cast<size_t>(index - 1)];
  item.role = ROLE_SYSTEM_LISTITEM;
  item.name = row.texts.empty() ? std::wstring() : row.texts.front();
  // The other cells, each after its column's header.
  for (size_t cell = 1; cell < row.texts.size(); ++cell) {
    if (!item.description.empty()) item.description += L", ";
    if (cell < columns_.size() && !columns_[cell].text.empty())
      item.description += columns_[cell].text + L": ";
    item.description += row.texts[cell];
  }
  item.state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
  if (!singleSelection_) item.state |= STATE_SYSTEM_MULTISELECTABLE;
  if (IsSelected(index)) item.state |= STATE_SYSTEM_SELECTED;
  // An empty shown rectangle marks the row as offscreen.
  item.bounds = ShownItemRect(index);
  if (item.bounds.Width <= 0 || item.bounds.Height <= 0) item.state |= STATE_SYSTEM_OFFSCREEN;
  return item;
}

int Ex_ListView::AccessibleItemAtPoint(float x, float y) {
  const RectF bounds = Bounds();
  // The point is made relative to the control's bounds.
  const float localX = x - bounds.X, localY = y - bounds.Y;
  // The test is half-open, and a rectangle with no width or height contains nothing.
  auto inside = [localX, localY](const RectF& r) {
    return r.Width > 0 && r.Height > 0 && localX >= r.X && localY >= r.Y &&
           localX < r.X + r.Width && localY < r.Y + r.Height;
  };
  if (inside(itemView_)) {
    // Content coordinates: the rows move up and left under the view by the
    // (negative) scroll offsets, so the row follows by division.
    const float contentX = localX - itemArea_.X - static_cast<float>(horizontalOffset_);
    const float contentY = localY - itemArea_.Y - static_cast<float>(verticalOffset_);
    if (contentX < 0 || contentY < 0) return 0;
    // With itemArea_.Y 20, a vertical offset of -45, RowStep 30 and localY 30, contentY is 55.
    // That gives row 1, which is item 2.
    const int row = static_cast<int>(contentY / static_cast<float>(RowStep()));
    int item = row + 1;
    if (viewMode_ == kTiles) {
      const int column = static_cast<int>(contentX / static_cast<float>(std::max(tileWidth_, 1)));
      if (column >= Tiles()) return 0;
      // Tiles fill rows left to right. With 4 tiles per row, row 2 and column 1 give item 10. A
      // column past the last tile misses.
      item = row * Tiles() + column + 1;
    }
    // The computed item must also exist and actually show under the point, so a point in an item's
    // hidden part returns 0.
    return ValidItem(item) && inside(VisiblePart(item)) ? item : 0;
  }
  if (viewMode_ != kReport || headerRect_.Height <= 0 || !inside(headerRect_)) return 0;
  float left = headerRect_.X + static_cast<float>(horizontalOffset_);
  for (int column = 1; column <= ColumnCount(); ++column) {
    const float right = left + static_cast<float>(columns_[static_cast<size_t>(column - 1)].width);
    // The hit returns the same child index that AccessibleItemAt reads as this column's header.
    if (localX >= left && localX < right) return ItemCount() + column;
    left = right;
  }
  return 0;
}

int Ex_ListView::AccessibleFocusedItem() {
  // 0 means no row has focus.
  return ValidItem(currentItem_) ? currentItem_ : 0;
}

std::vector<int> Ex_ListView::AccessibleSelectedItems() {
  std::vector<int> selected;
  for (int item = 1; item <= ItemCount(); ++item)
    if (IsSelected(item)) selected.push_back(item);
  return selected;
}

bool Ex_ListView::TakesItemSelection(int index, long flags) {
  // Rows only, not the column headers; no range selection.
  if (!ValidItem(index) || (flags & SELFLAG_EXTENDSELECTION)) return false;
  // Adding and removing rows work only with multiple selection. A plain take is accepted in either
  // mode.
  if (flags & (SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION)) return !singleSelection_;
  return true;
}

bool Ex_ListView::SelectAccessibleItem(int index, long flags) {
  if (!TakesItemSelection(index, flags)) return false;
  if (flags & SELFLAG_ADDSELECTION) return AddToSelection(index);
  if (flags & SELFLAG_REMOVESELECTION) return RemoveFromSelection(index);
  // Taking the selection or the focus: as the keyboard selects a row, and
  // the press handler may redirect it.
  int item = index;
  // A row that is already current and the only one selected is just scrolled into view, without
  // calling the handler again.
  if (item != currentItem_ || !IsSelected(item) || SelectionCount() > 1) {
    // The handler may return another row, or 0 to refuse the selection.
    item = CallHandlerFollowing(pressHandler_, item);
    if (!item) return false;
    SelectedIndex(item);
  }
  ScrollRowIntoView(item);
  // This is true only if the row asked for was the one taken. A redirected selection still takes
  // effect but reports false.
  return item == index;
}

std::wstring Ex_ListView::AccessibleItemAction(int index) {
  // Column headers have no action.
  return ValidItem(index) ? kCheckAction : std::wstring();
}

void Ex_ListView::DoAccessibleItemAction(int index) {
  // What a click on the row does: selected as by a press, then the click.
  if (!SelectAccessibleItem(index, SELFLAG_TAKESELECTION)) return;
  // Because a redirected selection returns false above, the click fires only for the row that was
  // asked for.
  CallHandler(clickHandler_, this, currentItem_);
}

void Ex_ListView::AnnounceSelection(int item, bool selected) {
  if (!selected) {
    // With one selected row, the next row's selection tells it all.
    if (!singleSelection_) AnnounceAccessibleEvent(EVENT_OBJECT_SELECTIONREMOVE, this, item);
    return;
  }
  // When the list holds the window's focus, the newly selected row is also announced as focused.
  AnnounceAccessibleEvent(singleSelection_ ? EVENT_OBJECT_SELECTION : EVENT_OBJECT_SELECTIONADD,
                          this, item);
  Ex_Window* window = WindowObject();
  if (window && window->Focus() == this) AnnounceAccessibleEvent(EVENT_OBJECT_FOCUS, this, item);
}

void Ex_ListView::AnnounceRowsChanged() {
  // Raised on the list as a whole, with no row index.
  AnnounceAccessibleEvent(EVENT_OBJECT_REORDER, this);
}

// ---- Scroll bar -------------------------------------------------------------

long Ex_ScrollBar::AccessibleRole() {
  return ROLE_SYSTEM_SCROLLBAR;
}

std::wstring Ex_ScrollBar::AccessibleName() {
  // The name depends only on the bar's orientation.
  return Horizontal() ? L"水平滚动条" : L"垂直滚动条";
}

std::optional<std::wstring> Ex_ScrollBar::AccessibleValue() {
  // The position as a decimal string.
  return std::to_wstring(Position());
}

// ---- Menu item --------------------------------------------------------------

long Ex_MenuItem::AccessibleRole() {
  return IsSeparator() ? ROLE_SYSTEM_SEPARATOR : ROLE_SYSTEM_MENUITEM;
}

std::wstring Ex_MenuItem::AccessibleName() {
  return IsSeparator() ? std::wstring() : WithoutMnemonic(item_.text);
}

long Ex_MenuItem::AccessibleState() {
  long bits = 0;
  // The state is compared for equality, so a single state value never reports checked and
  // unavailable together.
  if (item_.state == kMenuItemChecked) bits |= STATE_SYSTEM_CHECKED;
  if (item_.state == kMenuItemDisabled) bits |= STATE_SYSTEM_UNAVAILABLE;
  if (IsSubmenuItem()) bits |= STATE_SYSTEM_HASPOPUP;
  // A hot item is reported as both hot-tracked and focused.
  if (hot_) bits |= STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_FOCUSED;
  return bits;
}

std::wstring Ex_MenuItem::AccessibleDefaultAction() {
  // Separators and disabled items offer no action. Items with a submenu open it, and other items
  // run.
  if (IsSeparator() || item_.state == kMenuItemDisabled) return {};
  return IsSubmenuItem() ? kOpenAction : kRunAction;
}
