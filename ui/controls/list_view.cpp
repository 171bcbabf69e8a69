/*
 * Keeps the list's table of columns and items and its selection, all numbered from 1, and turns
 * each change into one of the list's own messages or a stale mark on the item layer instead of
 * painting directly. Creation stores the options in fields and in the text style before the base
 * control makes the window. Column changes keep each item's text and image vectors at one cell per
 * column, and never fewer than one. Insertions and deletions renumber the selection, the hot,
 * current and followed items before the table itself changes.
 */
#include "ui/controls/list_view.h"

#include <algorithm>

#include "net/code_page.h"
#include "net/colour.h"
#include "ui/framework/paint.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Texts are drawn with no wrapping, trailing spaces measured and an ellipsis
// where they do not fit.
constexpr int kFormatFlags = StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces;

// Column and cell texts are held wide; Wide and Narrow convert with the same code page,
// kCodePageGbk, in both directions.
std::wstring Wide(const Text& text) {
  return ToWindowsWide(text, kCodePageGbk);
}

Text Narrow(const std::wstring& text) {
  return FromWindowsWide(text, kCodePageGbk);
}

// Takes its argument by value and lower-cases that copy in place. The empty check avoids calling
// CharLowerBuffW with a zero length. FindItem uses it for matching that ignores case.
std::wstring LowerCase(std::wstring text) {
  if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

// Destroy runs while every member still exists, since members are destroyed only after this body.
Ex_ListView::~Ex_ListView() {
  Destroy();
}

// The header is hidden in every view but the report view, whatever the option says. Grid lines
// default to 3 (both kinds) in the report view and to 0 elsewhere. For example, kTiles with no
// gridLines gives headerHidden_ 1, gridLines_ 0 and iconGap_ 6.
void Ex_ListView::StoreCreation(const ListViewOptions& options) {
  viewMode_ = options.viewMode;
  headerHidden_ = (options.headerHidden || viewMode_ != kReport) ? 1 : 0;
  gridLines_ = options.gridLines.value_or(viewMode_ == kReport ? 3 : 0);
  singleSelection_ = options.singleSelection ? 1 : 0;
  defaultTextColour_ = options.textColour.value_or(ColourToArgb(0x000000, 210));
  hotTextColour_ = options.hotTextColour;
  selectedTextColour_ = options.selectedTextColour;
  hotBackground_ = options.hotBackground;
  selectedBackground_ = options.selectedBackground;
  backgroundColour_ = options.backgroundColour.value_or(ColourToArgb(0xFFFFFF, 210));
  border_ = options.border.value_or(ColourToArgb(0x000000, 80));
  iconGap_ = viewMode_ == kTiles ? 6 : 4;
  style_.ChooseFont(options.fontName, options.fontSize, options.fontStyle);
  style_.CreateFormat(kFormatFlags, StringAlignmentNear, StringTrimmingEllipsisCharacter,
                      HotkeyPrefixNone);
}

Ex_Control* Ex_ListView::Create(HWND parent, int left, int top, int width, int height,
                                const ListViewOptions& options) {
  // On a list that already exists this returns the existing handle and ignores the new options and
  // geometry.
  if (Handle()) return Handle();
  StoreCreation(options);
  return Ex_Control::Create(parent, MakeRect(left, top, width, height), kKind, options.visible);
}

Ex_Control* Ex_ListView::Create(Ex_Control* parent, int left, int top, int width, int height,
                                const ListViewOptions& options) {
  if (Handle()) return Handle();
  StoreCreation(options);
  return Ex_Control::Create(parent, MakeRect(left, top, width, height), kKind, options.visible);
}

// The base preview claims no message; subclasses override it to take some.
LRESULT Ex_ListView::PreviewMessage(UINT, WPARAM, LPARAM) {
  return -1;
}

// The base hook leaves the three rectangles as Layout computed them and returns 0.
int Ex_ListView::LayoutHook(RectF&, RectF&, RectF&) {
  return 0;
}

// Only the lists given are replaced. Before the window exists they are just stored. Afterwards
// Layout runs first, because row heights follow the images. Then come the bars, the rebuilt header
// and item layers, the content fit and the composition.
void Ex_ListView::SetImageLists(std::optional<HIMAGELIST> first, std::optional<HIMAGELIST> header,
                                std::optional<HIMAGELIST> items) {
  if (first) imageLists_[0] = *first;
  if (header) imageLists_[1] = *header;
  if (items) imageLists_[2] = *items;
  if (!Handle()) return;
  Layout();
  PlaceScrollBars();
  // Row and header heights follow the images: the layers are rebuilt.
  RenderHeader(true);
  RenderItems(true, true);
  UpdateContent();
  Compose();
}

void Ex_ListView::ReleaseFont() {
  style_.ReleaseFont();
}

// GetKeyState's high bit makes its result negative while Ctrl is down, and that value is returned
// unchanged. Otherwise only VK_LEFT through VK_DOWN, four consecutive codes, give 1.
int Ex_ListView::WantsKey(int key) const {
  const SHORT control = GetKeyState(VK_CONTROL);
  if (control < 0) return control;
  return key >= VK_LEFT && key <= VK_DOWN ? 1 : 0;
}

// ---- Columns ----------------------------------------------------------------

int Ex_ListView::ColumnCount() const {
  return static_cast<int>(columns_.size());
}

int Ex_ListView::CellCount() const {
  // An item always has at least one cell, even with no columns, so item text 1 exists in every
  // view.
  return std::max(1, ColumnCount());
}

// For example, with 2 columns, position 3 inserts at index 2 and returns 3, while position 4
// returns 0 and changes nothing. A column added to an empty list is left-aligned whatever
// alignment is asked for.
int Ex_ListView::AddColumn(std::optional<int> position, const Text& text, int width,
                           std::optional<int> alignment, int headerImage) {
  const int count = ColumnCount();
  int index = count;
  if (position && *position != 0) {
    if (*position < 1 || *position > count + 1) return 0;
    index = *position - 1;
  }
  Column column;
  column.text = Wide(text);
  column.alignment = (count == 0 || !alignment) ? 0 : *alignment;
  column.width = width;
  column.headerImage = headerImage;
  columns_.insert(columns_.begin() + index, std::move(column));
  // The first column takes over each item's own cell; later ones add a cell,
  // empty and without an image.
  if (count > 0) {
    for (Item& item : items_) {
      item.texts.insert(item.texts.begin() + index, std::wstring());
      item.images.insert(item.images.begin() + index, -1);
    }
  }
  // The hot column moves right when the new column lands at or before it; with no columns before,
  // there is nothing to move.
  if (count > 0 && hotColumn_ >= index + 1) ++hotColumn_;
  // lParam 1 marks that the items' cells changed as well.
  SendControlMessage(kColumnsChanged, 0, 1);
  return index + 1;
}

// With the last column gone the items keep their single cell, so each item still has CellCount
// cells. The hot column becomes 0 when it is the one deleted and moves left when it lies after it.
bool Ex_ListView::DeleteColumn(int column) {
  if (!ValidColumn(column)) return false;
  const int index = column - 1;
  columns_.erase(columns_.begin() + index);
  // The item's own cell stays when the last column goes.
  if (!columns_.empty()) {
    for (Item& item : items_) {
      item.texts.erase(item.texts.begin() + index);
      item.images.erase(item.images.begin() + index);
    }
  }
  if (hotColumn_ == column)
    hotColumn_ = 0;
  else if (hotColumn_ > column)
    --hotColumn_;
  SendControlMessage(kColumnsChanged, 0, 1);
  return true;
}

Text Ex_ListView::GetColumnText(int column) const {
  if (!ValidColumn(column)) return Text();
  return Narrow(columns_[column - 1].text);
}

Text Ex_ListView::SetColumnText(int column, const Text& text) {
  if (!ValidColumn(column)) return Text();
  columns_[column - 1].text = Wide(text);
  SendControlMessage(kColumnsChanged, 0, 0);
  // Returns the stored text converted back through Narrow, not the argument itself.
  return GetColumnText(column);
}

int Ex_ListView::GetColumnWidth(int column) const {
  return ValidColumn(column) ? columns_[column - 1].width : 0;
}

// Any width is stored as given. The change is posted, while the other column setters send theirs.
int Ex_ListView::SetColumnWidth(int column, int width) {
  if (!ValidColumn(column)) return 0;
  columns_[column - 1].width = width;
  PostControlMessage(kColumnsChanged, 0, 1);
  return width;
}

int Ex_ListView::GetColumnImage(int column) const {
  return ValidColumn(column) ? columns_[column - 1].headerImage : -1;
}

// The index is stored without being checked against the header image list.
int Ex_ListView::SetColumnImage(int column, int index) {
  if (!ValidColumn(column)) return -1;
  columns_[column - 1].headerImage = index;
  SendControlMessage(kColumnsChanged, 0, 0);
  return index;
}

// ---- Items ------------------------------------------------------------------

int Ex_ListView::ItemCount() const {
  return static_cast<int>(items_.size());
}

bool Ex_ListView::IsValidIndex(std::optional<int> item, std::optional<int> column) const {
  if (item && !ValidItem(*item)) return false;
  if (column && !ValidColumn(*column)) return false;
  return true;
}

bool Ex_ListView::InItemLayer(int item) const {
  // The item >= 1 test keeps item 0 out when firstVisible_ and lastVisible_ are both 0, as after
  // Clear.
  return item >= 1 && item >= firstVisible_ && item <= lastVisible_;
}

// Runs before the item enters the table. Every stored number at or after the new position moves up
// one; for example, inserting at 3 turns a selected 3 into 4 and leaves 2. A 0 never moves,
// because the position is at least 1.
void Ex_ListView::InsertItemNumber(int item) {
  for (int& selected : selection_)
    if (selected >= item) ++selected;
  for (int& followed : followedItems_)
    if (followed >= item) ++followed;
  if (hotItem_ >= item) ++hotItem_;
  if (currentItem_ >= item) ++currentItem_;
}

// The deleted number leaves the selection. Followed, hot and current numbers equal to it become 0,
// so CallHandlerFollowing sees that its item went. Later numbers move down one.
void Ex_ListView::RemoveItemNumber(int item) {
  std::erase(selection_, item);
  for (int& selected : selection_)
    if (selected > item) --selected;
  for (int& followed : followedItems_)
    if (followed == item)
      followed = 0;
    else if (followed > item)
      --followed;
  if (hotItem_ == item)
    hotItem_ = 0;
  else if (hotItem_ > item)
    --hotItem_;
  if (currentItem_ == item)
    currentItem_ = 0;
  else if (currentItem_ > item)
    --currentItem_;
}

// Cells are sized to CellCount so the new item fits every column, with text and image only in the
// first cell. Renumbering runs before the insert, so the stored numbers already describe the new
// table.
int Ex_ListView::AddItem(std::optional<int> position, const Text& text, int image, int data,
                         int indent, std::optional<Argb> textColour, bool redraw) {
  const int count = ItemCount();
  int number = count + 1;
  if (position && *position != 0) {
    if (*position < 1 || *position > count + 1) return 0;
    number = *position;
  }
  Item item;
  item.texts.resize(static_cast<size_t>(CellCount()));
  item.images.assign(static_cast<size_t>(CellCount()), -1);
  item.texts[0] = Wide(text);
  item.images[0] = image;
  item.data = data;
  item.indent = indent;
  item.textColour = textColour.value_or(defaultTextColour_);
  InsertItemNumber(number);
  items_.insert(items_.begin() + (number - 1), std::move(item));
  // Requested for every insertion, drawn or not, since the item count changed.
  RequestContentUpdate();
  // With redraw and the row inside the item layer, a row-inserted message handles it. Otherwise a
  // row landing at or above the last layer row only marks the layer stale.
  if (redraw && InItemLayer(number))
    SendControlMessage(kRowChanged, kRowInserted, number);
  else if (number <= lastVisible_)
    layerStale_ = true;  // the rows from here on moved in the layer
  return number;
}

// Renumbering happens first, while the item still exists. The content-changed message is sent
// before the row-deleted one.
bool Ex_ListView::DeleteItem(int item) {
  if (!ValidItem(item)) return false;
  RemoveItemNumber(item);
  items_.erase(items_.begin() + (item - 1));
  SendControlMessage(kContentChanged, 0, 0);
  SendControlMessage(kRowChanged, kRowDeleted, item);
  return true;
}

// Resets every number that refers to an item, and the scroll offsets. Followed items are zeroed in
// place rather than removed, because running handlers pop their own entries in
// CallHandlerFollowing and read 0 as deleted.
void Ex_ListView::Clear() {
  items_.clear();
  selection_.clear();
  firstVisible_ = lastVisible_ = 0;
  hotItem_ = hotColumn_ = currentItem_ = 0;
  std::fill(followedItems_.begin(), followedItems_.end(), 0);
  horizontalOffset_ = verticalOffset_ = 0;
  layerStale_ = true;
  SendControlMessage(kItemsRemoved, 0, 0);
}

void Ex_ListView::SetItemText(int item, int column, const Text& text, bool redraw) {
  // The column may run up to CellCount, so column 1 works even with no columns. Without redraw the
  // row is only marked stale, and only when it lies in the item layer.
  if (!ValidItem(item) || column < 1 || column > CellCount()) return;
  items_[item - 1].texts[column - 1] = Wide(text);
  if (redraw)
    RedrawItem(this, item);
  else
    MarkStale(item);
}

Text Ex_ListView::GetItemText(int item, int column) const {
  if (!ValidItem(item) || column < 1 || column > CellCount()) return Text();
  return Narrow(items_[item - 1].texts[column - 1]);
}

void Ex_ListView::SetItemData(int item, int value) {
  if (ValidItem(item)) items_[item - 1].data = value;
}

int Ex_ListView::GetItemData(int item) const {
  return ValidItem(item) ? items_[item - 1].data : 0;
}

void Ex_ListView::SetItemIndent(int item, int indent, bool redraw) {
  if (!ValidItem(item)) return;
  items_[item - 1].indent = indent;
  if (redraw)
    RedrawItem(this, item);
  else
    MarkStale(item);
}

bool Ex_ListView::SetCellImage(int item, int column, int index, bool redraw) {
  if (!ValidItem(item) || column < 1 || column > CellCount()) return false;
  items_[item - 1].images[column - 1] = index;
  if (redraw)
    RedrawItem(this, item);
  else
    MarkStale(item);
  return true;
}

int Ex_ListView::GetCellImage(int item, int column) const {
  if (!ValidItem(item) || column < 1 || column > CellCount()) return -1;
  return items_[item - 1].images[column - 1];
}

// Sets the state directly: the selection list is not touched, unlike with SetState.
int Ex_ListView::ItemState(int item, std::optional<int> state) {
  if (!ValidItem(item)) return 0;
  if (state) {
    items_[item - 1].state = *state;
    MarkStale(item);
  }
  return items_[item - 1].state;
}

void Ex_ListView::SetState(int item, int state) {
  // An unchanged state returns early, so nothing is repainted or announced twice. Only becoming or
  // ceasing to be selected is announced; hot to normal is silent.
  if (!ValidItem(item) || items_[item - 1].state == state) return;
  const bool wasSelected = items_[item - 1].state == kSelected;
  items_[item - 1].state = state;
  RedrawItem(this, item);
  if (state == kSelected || wasSelected) AnnounceSelection(item, state == kSelected);
}

void Ex_ListView::MarkStale(int item) {
  if (InItemLayer(item)) layerStale_ = true;
}

// Non-exact search lower-cases both the wanted text and each cell and looks for a substring; exact
// search compares whole strings, case included. Column −1 outside the report view counts as
// invalid and gives 0. A start below 1 begins at item 1.
int Ex_ListView::FindItem(const Text& text, int start, bool exact, int column) const {
  const std::wstring wanted = exact ? Wide(text) : LowerCase(Wide(text));
  const bool everyColumn = column == -1 && viewMode_ == kReport;
  if (!everyColumn && (column < 1 || column > CellCount())) return 0;
  auto matches = [&](const std::wstring& cell) {
    return exact ? cell == wanted : LowerCase(cell).find(wanted) != std::wstring::npos;
  };
  for (int n = std::max(start, 1); n <= ItemCount(); ++n) {
    const Item& item = items_[n - 1];
    if (everyColumn) {
      if (std::any_of(item.texts.begin(), item.texts.end(), matches)) return n;
    } else if (matches(item.texts[column - 1])) {
      return n;
    }
  }
  return 0;
}

int Ex_ListView::FindItemByData(std::optional<int> start, int value) const {
  // Linear scan; no start means item 1.
  for (int n = std::max(start.value_or(1), 1); n <= ItemCount(); ++n)
    if (items_[n - 1].data == value) return n;
  return 0;
}

bool Ex_ListView::EnsureVisible(int item) {
  if (!ValidItem(item)) return false;
  if (InItemLayer(item)) return true;
  // The row's bottom at the view's bottom; an item above the view scrolls
  // no further than the top.
  const int rows = viewMode_ == kTiles ? (item - 1) / Tiles() + 1 : item;
  // For example, with row height 20 and a view height of 100, item 8 gives 8×20−100 = 60. In the
  // tile view with 3 tiles a row, item 8 is in row 3, so 60−100 is clamped to 0.
  const int target = rows * RowStep() - static_cast<int>(itemView_.Height);
  SendControlMessage(kScrollTo, 0, std::clamp(target, 0, MaximumScroll()));
  return true;
}

// ---- Selection --------------------------------------------------------------

int Ex_ListView::SingleSelection(std::optional<int> single) {
  // Any nonzero value is stored as 1.
  if (single) singleSelection_ = *single ? 1 : 0;
  return singleSelection_;
}

int Ex_ListView::HoverSelection(std::optional<int> hover) {
  if (hover) hoverSelection_ = *hover ? 1 : 0;
  return hoverSelection_;
}

bool Ex_ListView::IsSelected(int item) const {
  return ValidItem(item) && items_[item - 1].state == kSelected;
}

bool Ex_ListView::FindInSelection(int item, int& position) const {
  const auto found = std::find(selection_.begin(), selection_.end(), item);
  if (found == selection_.end()) return false;
  // The position is 1-based and is left untouched when the item is not found.
  position = static_cast<int>(found - selection_.begin()) + 1;
  return true;
}

bool Ex_ListView::AddToSelection(int item) {
  int position = 0;
  // Refused in single selection, for invalid items and for items already listed. The item is
  // appended before SetState paints and announces it.
  if (singleSelection_ || !ValidItem(item) || FindInSelection(item, position)) return false;
  selection_.push_back(item);
  SetState(item, kSelected);
  return true;
}

bool Ex_ListView::RemoveFromSelection(int item) {
  int position = 0;
  // An item not in the selection is left alone, even when its state says selected.
  if (!FindInSelection(item, position)) return false;
  selection_.erase(selection_.begin() + (position - 1));
  SetState(item, kNormal);
  return true;
}

void Ex_ListView::ClearSelectionStates(int except) {
  // The selection is moved out first, so SetState sees an empty selection. `except` keeps its
  // state but is dropped from the selection too.
  const std::vector<int> selected = std::move(selection_);
  selection_.clear();
  for (int item : selected)
    if (item != except) SetState(item, kNormal);
}

// Setting clears the selection and the old current item, then selects the new one. In single
// selection the current item is only marked selected and not listed, so SelectionCount stays 0.
int Ex_ListView::SelectedIndex(std::optional<int> item) {
  if (!item) return ValidItem(currentItem_) ? currentItem_ : 0;
  ClearSelectionStates(0);
  SetState(currentItem_, kNormal);
  currentItem_ = ValidItem(*item) ? *item : 0;
  if (currentItem_) {
    // The selection holds what shows as selected.
    if (!singleSelection_) selection_.push_back(currentItem_);
    SetState(currentItem_, kSelected);
  }
  return currentItem_;
}

// Both ends must be valid item numbers. States are set with no repaint or announcement, and each
// number is appended even when it is already listed.
void Ex_ListView::SelectRange(int from, int to) {
  if (from > to) std::swap(from, to);
  for (int n = from; n <= to; ++n) {
    items_[n - 1].state = kSelected;
    selection_.push_back(n);
  }
}

// The pushed entry is renumbered by any rows the handler inserts or deletes, and becomes 0 when
// RemoveItemNumber or Clear removes the item. Nested calls stack innermost last, so each call
// reads and pops its own entry.
int Ex_ListView::CallHandlerFollowing(const ListItemHandler& handler, int item) {
  followedItems_.push_back(item);
  CallHandler(handler, this, item);
  const int now = followedItems_.back();
  followedItems_.pop_back();
  return ValidItem(now) ? now : 0;
}

void Ex_ListView::CallHandler(const ListItemHandler& handler, Ex_Control* control, int item) {
  if (!handler) return;
  // A copy: the handler may replace itself.
  const ListItemHandler call = handler;
  call(Parent(), control, item);
}
