#pragma once
// The drawn list: a column header, rows of items with one text and one image
// per column, hot tracking, single or multiple selection, a tooltip with the
// text under the mouse and two scroll bars. Rows are no window objects: the
// list keeps its items in a table and paints them into cached layers (the
// background, the header and the item layer) that it composes into its own
// bitmap. Only the rows the view can show are painted into the item layer.
//
// Items and columns are numbered from 1; 0 means none. Every operation that
// takes an item or column number does nothing (returning 0, false, −1 for an
// image or an empty text) when the number is out of range.
//
// Window thread only: the list is changed, painted and asked on the thread
// that owns its host window. Work done elsewhere hands its results to that
// thread first.
//
// Keys: Up and Down (in the tile view also Left and Right), Home, End, Page
// Up and Page Down select a row and scroll it wholly into the view; the
// press handler sees the row first, as on a click. In the report view Left
// and Right scroll sideways by a step of the bar's arrows. The list acts on
// no other key; every key still reaches the handlers bound to the list's key messages,
// with the selection already moved.
//
// list_view.cpp: creation, columns, items, selection; list_view_paint.cpp:
// layout and the layers; list_view_input.cpp: mouse, wheel, keys and the
// list's own messages.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/text_types.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_style.h"
#include "ui/controls/wheel_steps.h"
#include "ui/framework/accessible_control.h"
#include "ui/framework/control.h"
#include "ui/framework/drawing.h"

#include <commctrl.h>

// Called with the list's parent control (null for a top-level list), the
// list and an item number.
using ListItemHandler = std::function<void(Ex_Control* parent, Ex_Control* list, int item)>;

// What Create takes besides position and size; every field has its default.
struct ListViewOptions {
  int viewMode = 0;  // Ex_ListView::ViewMode
  // Tile and list views never show the header.
  bool headerHidden = false;
  // Bit 1: vertical lines between columns, bit 2: lines under rows. Not
  // given: both in the report view, none otherwise.
  std::optional<int> gridLines;
  bool singleSelection = true;
  std::optional<Argb> textColour;        // not given: black, alpha 210
  Argb hotTextColour = 0;                // 0: the item's own colour
  Argb selectedTextColour = 0;           // 0: the item's own colour
  Argb hotBackground = 0;                // 0: the window's theme colour, alpha 51
  Argb selectedBackground = 0;           // 0: the window's theme colour, alpha 102
  std::optional<Argb> backgroundColour;  // not given: white, alpha 210; 0 none
  // None of the three given: the shared default font.
  std::optional<Text> fontName;
  std::optional<float> fontSize;  // pixels
  std::optional<int> fontStyle;
  std::optional<std::uint32_t> border;  // a border kind of DrawBorder; not given: black, alpha 80
  bool visible = true;
};

class Ex_ListView : public Ex_Control, public AccessibleControl {
 public:
  static constexpr int kKind = 8;
  enum ViewMode : int { kReport = 0, kTiles = 1, kList = 2 };
  enum ItemState : int { kNormal = 0, kHot = 1, kSelected = 4 };
  enum GridLine : int { kVerticalLines = 1, kHorizontalLines = 2 };
  // The messages the list sends itself.
  enum Message : UINT {
    kRowChanged = 4102,      // wParam: RowChange; lParam: the item
    kItemsRemoved = 4105,    // every item went
    kScrollTo = 4115,        // lParam: the vertical position
    kContentChanged = 4116,  // item count or content height changed
    kColumnsChanged = 4122,  // lParam 1: the items too
  };
  enum RowChange : int { kRedrawRow = 0, kRowInserted = 1, kRowDeleted = 2 };

  ~Ex_ListView() override;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The scroll bars' change handlers.
  void OnHorizontalScroll(int position);
  void OnVerticalScroll(int position);
  // Scrolls to `position`, held between the first and the last row, and
  // moves the vertical bar there.
  void ScrollVertically(int position);
  // The same sideways, held within the horizontal bar's range.
  void ScrollHorizontally(int position);
  // Geometry: content, header, item area and item view; row height, tiles.
  void Layout();
  void PlaceScrollBars();
  void CreateScrollBars();
  void RenderBackground();
  void RenderHeader(bool recreate = false);
  // The header layer's size, and with it the horizontal bar and the item
  // view's height; the layer is made anew (unpainted) when its size changed
  // or when asked.
  void FitHeader(bool recreate = false);
  // The rows the view can show; with `paint` they are painted as well.
  void RenderItems(bool recreate = false, bool paint = false);
  // The three layers onto the control's bitmap, shown.
  void Compose();
  // Paints row `item` into the item layer when it lies there; with `present`
  // it is shown at once as well. `control` (this list, or null) asks for the
  // focus marker.
  void PaintItem(Ex_Control* control, int item, bool present);
  // The item's state, setting it when given; nothing is repainted.
  int ItemState(int item, std::optional<int> state = std::nullopt);
  // The item at a coordinate of the item layer (x is not used).
  int ItemAtY(float x, float y) const;
  // The item's rectangle in the item layer.
  RectF ItemRect(int item) const;
  // The part of the item's row that the view shows, in window coordinates;
  // empty when none of it shows.
  RectF ShownItemRect(int item);
  // Item (and with `wantColumn` in the report view, the column) under a
  // point in window coordinates; false when the point is outside the item
  // view or over no item.
  bool HitTest(float x, float y, int& item, int& column, bool wantColumn = false);
  // The Ctrl state while Ctrl is held, 1 for an arrow key, else 0.
  int WantsKey(int key) const;
  // Create(parent, left, top, width, height, options).
  Ex_Control* Create(HWND parent, int left, int top, int width, int height,
                     const ListViewOptions& options = {});
  Ex_Control* Create(Ex_Control* parent, int left, int top, int width, int height,
                     const ListViewOptions& options = {});
  // Stores the lists given. The first is kept but never drawn; the second
  // serves the header, the third the items.
  void SetImageLists(std::optional<HIMAGELIST> first,
                     std::optional<HIMAGELIST> header = std::nullopt,
                     std::optional<HIMAGELIST> items = std::nullopt);
  void ReleaseFont();

  // Appends (no position or 0) or inserts at 1 … count + 1; a position
  // beyond adds nothing and gives 0. The first column is always
  // left-aligned, as is any column added without an alignment.
  int AddColumn(std::optional<int> position, const Text& text, int width = 50,
                std::optional<int> alignment = std::nullopt, int headerImage = -1);
  bool DeleteColumn(int column);
  Text GetColumnText(int column) const;
  Text SetColumnText(int column, const Text& text);
  int GetColumnWidth(int column) const;
  int SetColumnWidth(int column, int width);
  int GetColumnImage(int column) const;
  int SetColumnImage(int column, int index);
  int ColumnCount() const;
  int ItemCount() const;

  // Appends (no position) or inserts at 1 … count + 1; a position beyond
  // adds nothing and gives 0. Returns the new item's number.
  int AddItem(std::optional<int> position, const Text& text, int image = -1, int data = 0,
              int indent = 0, std::optional<Argb> textColour = std::nullopt, bool redraw = false);
  bool DeleteItem(int item);
  void Clear();
  void SetItemText(int item, int column, const Text& text, bool redraw = true);
  Text GetItemText(int item, int column = 1) const;
  void SetItemData(int item, int value);
  int GetItemData(int item) const;
  void SetItemIndent(int item, int indent, bool redraw = true);
  // Without an argument the current item; with one, the selection is
  // replaced by that item (none for an invalid number).
  int SelectedIndex(std::optional<int> item = std::nullopt);
  // First item from `start` whose cell equals `text` (exact) or contains it
  // ignoring case; column −1 searches every column of the report view.
  int FindItem(const Text& text, int start = 1, bool exact = true, int column = 1) const;
  int FindItemByData(std::optional<int> start, int value) const;
  // Scrolls the item into the view; false for an invalid number.
  bool EnsureVisible(int item);
  // Scrolls so that the whole row shows (its top, when the view is lower
  // than a row), as the navigation keys do; nothing for an invalid number.
  void ScrollRowIntoView(int item);
  bool SetCellImage(int item, int column, int index, bool redraw = false);
  int GetCellImage(int item, int column) const;
  int SingleSelection(std::optional<int> single = std::nullopt);
  // Multiple selection only.
  bool AddToSelection(int item);
  std::vector<int> GetSelection() const { return selection_; }
  bool RemoveFromSelection(int item);
  int SelectionCount() const { return static_cast<int>(selection_.size()); }
  bool IsSelected(int item) const;
  // The selection follows the mouse instead of hot tracking.
  int HoverSelection(std::optional<int> hover = std::nullopt);
  void SetClickHandler(ListItemHandler handler) { clickHandler_ = std::move(handler); }
  void SetRightClickHandler(ListItemHandler handler) { rightClickHandler_ = std::move(handler); }
  void SetPressHandler(ListItemHandler handler) { pressHandler_ = std::move(handler); }
  void CallHandler(const ListItemHandler& handler, Ex_Control* control, int item);
  // Repaints the item and every later row of the item layer and shows them;
  // false when the item lies outside the item layer.
  bool RedrawFrom(Ex_Control* control, int item);
  bool RedrawItem(Ex_Control* control, int item);
  // Each number given must lie between 1 and its count.
  bool IsValidIndex(std::optional<int> item, std::optional<int> column = std::nullopt) const;
  // `position` (1-based) of the item in the selection.
  bool FindInSelection(int item, int& position) const;

  // State for the owner and tests.
  int ViewModeOf() const { return viewMode_; }
  int RowHeight() const { return rowHeight_; }
  int TileWidth() const { return tileWidth_; }
  int TilesPerRow() const { return tilesPerRow_; }
  int HeaderHeight() const { return static_cast<int>(headerRect_.Height); }
  int ContentWidth() const;
  int ContentHeight() const;
  RectF ContentRect() const { return contentRect_; }
  RectF HeaderRect() const { return headerRect_; }
  RectF ItemArea() const { return itemArea_; }
  RectF ItemView() const { return itemView_; }
  int HorizontalOffset() const { return horizontalOffset_; }
  int VerticalOffset() const { return verticalOffset_; }
  int FirstVisible() const { return firstVisible_; }
  int LastVisible() const { return lastVisible_; }
  int HotItem() const { return hotItem_; }
  int HotColumn() const { return hotColumn_; }
  Ex_ScrollBar& HorizontalBar() { return horizontalBar_; }
  Ex_ScrollBar& VerticalBar() { return verticalBar_; }
  Gdiplus::GpBitmap* ItemLayer() const { return itemLayer_.bitmap.get(); }

  // Accessibility (accessible_controls.cpp).
  // Items: the rows, then the column headers of the report view.
  long AccessibleRole() override;
  std::wstring AccessibleName() override;
  int AccessibleItemCount() override;
  AccessibleItem AccessibleItemAt(int index) override;
  int AccessibleItemAtPoint(float x, float y) override;
  int AccessibleFocusedItem() override;
  std::vector<int> AccessibleSelectedItems() override;
  bool TakesItemSelection(int index, long flags) override;
  bool SelectAccessibleItem(int index, long flags) override;
  std::wstring AccessibleItemAction(int index) override;
  void DoAccessibleItemAction(int index) override;

 protected:
  // Sees every message first; anything but −1 is returned at once.
  virtual LRESULT PreviewMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Runs at the end of Layout with the header, the item area and the item
  // view, which it may change.
  virtual int LayoutHook(RectF& header, RectF& itemArea, RectF& itemView);

 private:
  struct Column {
    std::wstring text;
    int alignment = 0;
    int width = 0;
    int headerImage = -1;
  };
  struct Item {
    std::vector<std::wstring> texts;
    std::vector<int> images;
    int state = kNormal;
    int data = 0;
    int indent = 0;
    Argb textColour = 0;
  };
  // A cached picture with its graphics.
  struct Layer {
    GdiplusBitmap bitmap;
    GdiplusGraphics graphics;
    int width = 0, height = 0;
    bool Make(int w, int h);
    void Reset();
  };

  void StoreCreation(const ListViewOptions& options);
  // Cells per item: one per column, and at least the item's own.
  int CellCount() const;
  bool ValidItem(int item) const { return item >= 1 && item <= ItemCount(); }
  bool ValidColumn(int column) const { return column >= 1 && column <= ColumnCount(); }
  // A row of the item layer: within first … last visible.
  bool InItemLayer(int item) const;
  int RowStep() const { return rowHeight_ > 0 ? rowHeight_ : 1; }
  int Tiles() const { return tilesPerRow_ > 0 ? tilesPerRow_ : 1; }
  int MaximumScroll() const;
  // Sets the state and repaints the row when it changed.
  void SetState(int item, int state);
  void ClearSelectionStates(int except);
  void SelectRange(int from, int to);
  void RemoveItemNumber(int item);
  void InsertItemNumber(int item);
  // Calls `handler` for `item`, which may add or delete rows, and returns
  // the item's number after it; 0 when the handler deleted the item.
  int CallHandlerFollowing(const ListItemHandler& handler, int item);
  // The item layer's rectangle of `item` in control coordinates, within the
  // item view; empty when none of it shows.
  RectF VisiblePart(int item) const;
  // Stacks `area` (control coordinates) of the layers onto the control's
  // bitmap and has the window show it.
  void PresentArea(const RectF& area);
  void StackLayers(const Gdiplus::Rect& target);
  // A row of the item layer changed without being painted.
  void MarkStale(int item);
  void PaintCell(Gdiplus::GpGraphics* graphics, const RectF& content, const std::wstring& text,
                 int image, HIMAGELIST list, int alignment, Argb colour, int layoutMode);
  void RequestContentUpdate();
  // What fitting the view to the rows changed.
  enum class ContentFit { kUnchanged, kViewNarrowed, kRowsMoved };
  // The vertical bar, the item view's width and the offsets for the rows
  // there are now; nothing is painted.
  ContentFit FitContent();
  // FitContent, then the rows or the composition that it calls for.
  void UpdateContent();
  // Tells assistive technology that `item` was selected or, in a list of
  // several selected rows, is no longer.
  void AnnounceSelection(int item, bool selected);
  // Tells assistive technology that the rows changed (added, removed, filled anew).
  void AnnounceRowsChanged();
  void OnRowChanged(int change, int item);
  void OnItemsRemoved();
  void OnMouseMove(LPARAM lParam);
  void OnPress(UINT message, WPARAM wParam, LPARAM lParam);
  void OnRelease(UINT message, LPARAM lParam);
  void OnMouseLeft();
  // The wheel scrolls rows by the system's lines a notch (or a page a
  // notch); the tilted wheel scrolls sideways by its characters a notch.
  void OnWheel(WPARAM wParam);
  void OnHorizontalWheel(WPARAM wParam);
  // A press on a bar's track pages the view: the bars' steps follow the
  // view's size.
  void UpdateBarSteps();
  void OnKeyDown(WPARAM key);
  // The row a navigation key moves to; 0 for any other key or no rows.
  int KeyTarget(WPARAM key) const;
  void OnResized();

  TextStyle style_;
  Argb defaultTextColour_ = 0;
  Argb backgroundColour_ = 0;
  std::vector<Column> columns_;
  std::vector<Item> items_;
  Layer backgroundLayer_, headerLayer_, itemLayer_;
  std::uint32_t border_ = 0;
  int headerHidden_ = 0;
  int viewMode_ = kReport;
  int gridLines_ = 0;
  Ex_ScrollBar horizontalBar_, verticalBar_;
  RectF contentRect_, headerRect_, itemArea_, itemView_;
  int horizontalOffset_ = 0;
  int verticalOffset_ = 0;
  int firstVisible_ = 0;
  int lastVisible_ = 0;
  int hotItem_ = 0;
  int hotColumn_ = 0;
  int currentItem_ = 0;
  std::vector<int> selection_;
  // Items whose handlers are running (innermost last), renumbered with the
  // rows the handlers insert and delete.
  std::vector<int> followedItems_;
  int tileWidth_ = 0;
  int rowHeight_ = 0;
  int tilesPerRow_ = 1;
  int singleSelection_ = 1;
  HIMAGELIST imageLists_[3] = {nullptr, nullptr, nullptr};
  int iconGap_ = 4;
  ListItemHandler clickHandler_, rightClickHandler_, pressHandler_;
  Argb hotBackground_ = 0;
  Argb selectedBackground_ = 0;
  Argb hotTextColour_ = 0;
  Argb selectedTextColour_ = 0;
  int hoverSelection_ = 0;
  // Height of one line of text in the list's font, measured at Layout.
  float lineHeight_ = 0;
  // A posted content update not yet handled: more changes join it.
  bool contentUpdatePending_ = false;
  // What is left of a row or a character from the wheels' last turns.
  WheelSteps wheelRows_, wheelCharacters_;
  // The vertical offset the item layer's rows were painted at, and whether
  // a row in it was changed without being painted since.
  int paintedOffset_ = 0;
  bool layerStale_ = true;
};
