#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/controls/controls_window.h"
#include "tests/ui/controls/list_images.h"
#include "ui/controls/image_list.h"
#include "ui/controls/list_view.h"

namespace {

using Gdiplus::ARGB;
using namespace Gdiplus::DllExports;

constexpr Argb kRed = 0xFFFF0000;

class ListViewTest : public ControlsTest {
 protected:
  void TearDown() override {
    images.Destroy();
    ControlsTest::TearDown();
  }

  // A report list of two columns at (10, 10), 300 × 220 by default.
  void MakeReport(ListViewOptions options = {}, int width = 300, int height = 220) {
    list.Create(hwnd, 10, 10, width, height, options);
    list.AddColumn(std::nullopt, "No.", 40);
    list.AddColumn(std::nullopt, "名称", 200);
  }
  void Fill(int count) {
    for (int n = list.ItemCount() + 1, end = n + count; n < end; ++n) {
      const int item = list.AddItem(std::nullopt, std::to_string(n));
      list.SetItemText(item, 2, "row " + std::to_string(n));
    }
    Pump();
  }
  // A 32 × 32 image list of one red image, given to the list's items.
  void GiveImages() {
    ASSERT_TRUE(images.Create(32, 32));
    ASSERT_EQ(images.AddBitmap(SolidBitmap(0x00FF0000).get()), 0);
    list.SetImageLists(std::nullopt, std::nullopt, images.Handle());
  }

  // Window coordinates of a point of row `item`, `dx` into the item view.
  POINT RowPoint(int item, int dx = 20) {
    const RectF row = list.ItemRect(item);
    return POINT{list.Left() + static_cast<int>(list.ItemView().X + row.X) + dx,
                 list.Top() + static_cast<int>(list.ItemArea().Y + row.Y) + list.RowHeight() / 2};
  }
  void MoveTo(int item) {
    const POINT p = RowPoint(item);
    Move(p.x, p.y);
  }
  void Mouse(UINT message, int item, WPARAM keys = 0) {
    const POINT p = RowPoint(item);
    Move(p.x, p.y);
    SendMessageW(hwnd, message, keys, Point(p.x, p.y));
  }
  void ClickRow(int item, WPARAM keys = 0) {
    Mouse(WM_LBUTTONDOWN, item, keys | MK_LBUTTON);
    Mouse(WM_LBUTTONUP, item, keys);
  }
  void RightClickRow(int item) {
    Mouse(WM_RBUTTONDOWN, item, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, item, 0);
  }
  void Wheel(int delta, UINT message = WM_MOUSEWHEEL) {
    SendMessageW(hwnd, message, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(delta))),
                 Point(100, 100));
  }
  // The items whose state is "selected".
  std::vector<int> Selected() {
    std::vector<int> selected;
    for (int n = 1; n <= list.ItemCount(); ++n)
      if (list.IsSelected(n)) selected.push_back(n);
    return selected;
  }
  // A pixel of the list's bitmap at a point of row `item`.
  ARGB RowPixel(int item, int dx) {
    const POINT p = RowPoint(item, dx);
    return PixelOf(list, p.x - list.Left(), p.y - list.Top());
  }

  Ex_ListView list;
  Ex_ImageList images;
};

// ---- Layout -------------------------------------------------------------------

int FontRow(Ex_Control& control) {
  Gdiplus::REAL height = 0;
  GdipGetFontHeight(DefaultFont(), control.Graphics(), &height);
  return static_cast<int>(height) + 3;
}

TEST_F(ListViewTest, EachViewLaysOutItsRowsHeaderAndContent) {
  const struct {
    const char* name;
    int view;
    bool images;
    int columnWidth;
  } cases[] = {
      {"report", Ex_ListView::kReport, false, 100},
      {"report with icons", Ex_ListView::kReport, true, 100},
      {"wide report", Ex_ListView::kReport, false, 400},
      {"tiles", Ex_ListView::kTiles, false, 100},
      {"tiles with icons", Ex_ListView::kTiles, true, 100},
      {"list", Ex_ListView::kList, false, 100},
      {"list with icons", Ex_ListView::kList, true, 100},
  };
  ASSERT_TRUE(images.Create(32, 32));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ex_ListView view;
    ListViewOptions options;
    options.viewMode = c.view;
    view.Create(hwnd, 10, 10, 300, 220, options);
    if (c.images) view.SetImageLists(std::nullopt, std::nullopt, images.Handle());
    view.AddColumn(std::nullopt, "A", c.columnWidth);
    view.AddColumn(std::nullopt, "B", c.columnWidth);
    for (int n = 1; n <= 60; ++n) view.AddItem(std::nullopt, std::to_string(n));
    Pump();

    const int font = FontRow(view), image = c.images ? 32 : 0;
    EXPECT_EQ(view.ContentRect().Width, 296);
    EXPECT_EQ(view.ContentRect().Height, 216);
    const int header = c.view == Ex_ListView::kReport ? font + 6 : 0;
    EXPECT_EQ(view.HeaderHeight(), header);
    EXPECT_EQ(view.ItemArea().Y, 2 + header);
    EXPECT_EQ(view.ItemArea().Height, 216 - header);
    const bool wide = 2 * c.columnWidth > 296;
    if (c.view == Ex_ListView::kTiles) {
      EXPECT_EQ(view.RowHeight(), font + image + 8);
      EXPECT_EQ(view.TileWidth(), view.RowHeight() + 20);
      EXPECT_EQ(view.TilesPerRow(), 296 / view.TileWidth());
      const int rows = (60 + view.TilesPerRow() - 1) / view.TilesPerRow();
      EXPECT_EQ(view.ContentHeight(), rows * view.RowHeight());
      EXPECT_EQ(view.ContentWidth(), static_cast<int>(view.ItemView().Width));
    } else {
      EXPECT_EQ(view.RowHeight(), c.images ? 38 : font + 3);
      EXPECT_EQ(view.ContentHeight(), 60 * view.RowHeight());
      const int columns = c.view == Ex_ListView::kReport && wide ? 2 * c.columnWidth + 12 : 296;
      EXPECT_EQ(view.ContentWidth(),
                c.view == Ex_ListView::kReport ? columns : static_cast<int>(view.ItemView().Width));
    }
    // Every view here holds more rows than it shows.
    EXPECT_TRUE(view.VerticalBar().Visible());
    EXPECT_EQ(view.ItemView().Width, view.ItemArea().Width - 10);
    EXPECT_EQ(view.HorizontalBar().Visible(), wide ? 1 : 0);
    EXPECT_EQ(view.ItemView().Height, view.ItemArea().Height - (wide ? 10 : 0));
  }
}

TEST_F(ListViewTest, TheFirstColumnIsLeftAlignedAndLaterOnesKeepTheirAlignment) {
  ListViewOptions options;
  options.textColour = kRed;
  list.Create(hwnd, 10, 10, 300, 220, options);
  EXPECT_EQ(list.AddColumn(std::nullopt, "A", 100, 2), 1);
  EXPECT_EQ(list.AddColumn(std::nullopt, "B", 100, 2), 2);
  list.AddItem(std::nullopt, "x");
  list.SetItemText(1, 2, "y");
  const PixelBox first = Find(list, [](ARGB p) { return IsRed(p); });
  ASSERT_FALSE(first.Empty());
  // Column 1's text sits at its left; column 2's at its right edge.
  EXPECT_LT(first.left, 20);
  EXPECT_GT(first.right, 180);
  EXPECT_LE(first.right, 2 + 200);
  // A column inserted in front moves the cells along.
  EXPECT_EQ(list.AddColumn(1, "Z", 30), 1);
  EXPECT_EQ(list.GetItemText(1, 1), "");
  EXPECT_EQ(list.GetItemText(1, 2), "x");
  EXPECT_EQ(list.GetItemText(1, 3), "y");
  EXPECT_EQ(list.GetCellImage(1, 1), -1);  // a new column's cells show no image
  EXPECT_EQ(list.GetColumnText(2), "A");
  EXPECT_TRUE(list.DeleteColumn(1));
  EXPECT_EQ(list.GetItemText(1, 1), "x");
  EXPECT_EQ(list.ColumnCount(), 2);
}

TEST_F(ListViewTest, ItemRectAndItemAtYRoundTripInEveryView) {
  for (int view : {Ex_ListView::kReport, Ex_ListView::kTiles, Ex_ListView::kList}) {
    SCOPED_TRACE(view);
    Ex_ListView l;
    ListViewOptions options;
    options.viewMode = view;
    l.Create(hwnd, 10, 10, 300, 220, options);
    l.AddColumn(std::nullopt, "A", 100);
    for (int n = 1; n <= 60; ++n) l.AddItem(std::nullopt, std::to_string(n));
    Pump();
    for (int target : {1, 30, 60}) {
      l.EnsureVisible(target);
      ASSERT_GE(target, l.FirstVisible());
      ASSERT_LE(target, l.LastVisible());
      const int tiles = view == Ex_ListView::kTiles ? l.TilesPerRow() : 1;
      for (int n = l.FirstVisible(); n <= std::min(l.LastVisible(), l.ItemCount()); ++n) {
        const RectF rect = l.ItemRect(n);
        const int rowStart = (n - 1) / tiles * tiles + 1;
        const float top = rect.Y - static_cast<float>(l.VerticalOffset());
        EXPECT_EQ(l.ItemAtY(0, top + 0.5f), rowStart) << n;
        EXPECT_EQ(l.ItemAtY(0, top + static_cast<float>(l.RowHeight()) - 0.5f), rowStart) << n;
        // The middle of a fully shown row hits it.
        if (rect.Y >= 0 && rect.Y + rect.Height <= l.ItemView().Height) {
          int item = 0, column = 0;
          const float x = static_cast<float>(l.Left()) + l.ItemView().X + rect.X + rect.Width / 2;
          const float y = static_cast<float>(l.Top()) + l.ItemView().Y + rect.Y + rect.Height / 2;
          EXPECT_TRUE(l.HitTest(x, y, item, column));
          EXPECT_EQ(item, n);
        }
      }
    }
  }
}

TEST_F(ListViewTest, ColumnsWiderThanTheViewShowTheHorizontalBar) {
  MakeReport();
  EXPECT_FALSE(list.HorizontalBar().Visible());
  const float tall = list.ItemView().Height;
  list.SetColumnWidth(2, 400);
  Pump();
  EXPECT_TRUE(list.HorizontalBar().Visible());
  EXPECT_EQ(list.ContentWidth(), 440 + 12);
  EXPECT_EQ(list.ItemView().Height, tall - 10);
  // Scrolled sideways, a press finds the column under the pointer.
  list.OnHorizontalScroll(100);
  Fill(1);
  int item = 0, column = 0;
  const POINT p = RowPoint(1, 0);
  EXPECT_TRUE(list.HitTest(static_cast<float>(p.x), static_cast<float>(p.y), item, column, true));
  EXPECT_EQ(column, 2);
  // Narrow again: nothing is left to scroll.
  list.SetColumnWidth(2, 100);
  Pump();
  EXPECT_FALSE(list.HorizontalBar().Visible());
  EXPECT_EQ(list.HorizontalOffset(), 0);
  EXPECT_EQ(list.ItemView().Height, tall);
}

// ---- Painting -----------------------------------------------------------------

TEST_F(ListViewTest, RowsAddedBelowTheViewPaintNothingButTheScrollBar) {
  MakeReport();
  Fill(20);
  ASSERT_TRUE(list.VerticalBar().Visible());
  const int last = list.LastVisible();
  // Marks in a row of the item layer and of the list's own bitmap: a repaint
  // of that row would clear them.
  const POINT p = RowPoint(2, 150);
  const int x = p.x - list.Left(), y = p.y - list.Top();
  const int layerX = x - static_cast<int>(list.ItemArea().X);
  const int layerY = y - static_cast<int>(list.ItemArea().Y);
  constexpr ARGB kMark = 0xFF00FF00;
  GdipBitmapSetPixel(list.Bitmap(), x, y, kMark);
  GdipBitmapSetPixel(list.ItemLayer(), layerX, layerY, kMark);
  int paints = 0;
  CountPaints(list, paints);
  const int maximum = list.VerticalBar().Maximum();
  for (int n = 21; n <= 200; ++n) {
    list.AddItem(std::nullopt, std::to_string(n), -1, 0, 0, std::nullopt, true);
    list.SetItemText(n, 2, "below");
    list.SetCellImage(n, 2, 0, true);
  }
  Pump();
  EXPECT_EQ(list.LastVisible(), last);
  EXPECT_EQ(paints, 0);
  ARGB pixel = 0;
  GdipBitmapGetPixel(list.ItemLayer(), layerX, layerY, &pixel);
  EXPECT_EQ(pixel, kMark);
  EXPECT_EQ(PixelOf(list, x, y), kMark);
  EXPECT_GT(list.VerticalBar().Maximum(), maximum);

  // The check can fail: a change to that row repaints it.
  list.SetItemText(2, 2, "changed");
  GdipBitmapGetPixel(list.ItemLayer(), layerX, layerY, &pixel);
  EXPECT_NE(pixel, kMark);
  EXPECT_NE(PixelOf(list, x, y), kMark);
}

TEST_F(ListViewTest, ARowShowsItsIconFromTheImageList) {
  MakeReport();
  GiveImages();
  Fill(3);
  EXPECT_EQ(list.RowHeight(), 38);
  // Column 2 starts at 40; its content one pixel in, the icon at its left.
  auto iconPixel = [&](int item) { return RowPixel(item, 40 + 1 + 16); };
  EXPECT_FALSE(IsRed(iconPixel(2)));
  EXPECT_TRUE(list.SetCellImage(2, 2, 0, true));
  EXPECT_TRUE(IsRed(iconPixel(2)));
  EXPECT_FALSE(IsRed(iconPixel(1)));
  // A new picture in the image list shows at the row's next repaint.
  ASSERT_TRUE(images.ReplaceBitmap(SolidBitmap(0x0000FF00).get(), 0));
  list.Redraw();
  EXPECT_TRUE(IsGreen(iconPixel(2)));
  // An index without a picture draws none.
  list.SetCellImage(2, 2, 7, true);
  EXPECT_FALSE(IsGreen(iconPixel(2)));
}

TEST_F(ListViewTest, AColumnAddedAfterTheRowsShowsNoImageInThem) {
  list.Create(hwnd, 10, 10, 300, 220, {});
  list.AddColumn(std::nullopt, "No.", 40);
  GiveImages();
  Fill(2);
  // Inserted in front and at the end: neither new cell shows the list's
  // first picture.
  list.AddColumn(1, "a", 60);
  list.AddColumn(std::nullopt, "b", 60);
  list.Redraw();
  for (int item : {1, 2}) {
    EXPECT_EQ(list.GetCellImage(item, 1), -1) << item;
    EXPECT_EQ(list.GetCellImage(item, 3), -1) << item;
    EXPECT_FALSE(IsRed(RowPixel(item, 1 + 16))) << item;
    EXPECT_FALSE(IsRed(RowPixel(item, 100 + 1 + 16))) << item;
  }
  // A row added now has no image in them either.
  Fill(1);
  EXPECT_EQ(list.GetCellImage(3, 3), -1);
}

TEST_F(ListViewTest, ACellTextThatJustFitsShowsItsLastCharacter) {
  ListViewOptions options;
  options.textColour = kRed;
  list.Create(hwnd, 10, 10, 300, 220, options);
  // The result list's size column: 56 pixels, room for four characters.
  list.AddColumn(std::nullopt, "大小/MB", 56);
  list.AddItem(std::nullopt, "应用名称", -1, 0, 0, std::nullopt, true);
  list.AddItem(std::nullopt, "应用名", -1, 0, 0, std::nullopt, true);
  const PixelBox four = Find(list, [&](ARGB p) { return IsRed(p); });
  list.SetItemText(1, 1, "");
  const PixelBox three = Find(list, [&](ARGB p) { return IsRed(p); });
  ASSERT_FALSE(three.Empty());
  EXPECT_EQ(four.left, three.left);
  EXPECT_GE(four.right - three.right, 10);  // one more character, not an ellipsis
  EXPECT_LE(four.right, 2 + 56);
}

// A price cut at its cell's edge would read as another price ("￥6.0"):
// the row shows the text cut to end with an ellipsis, as one of the
// shortened texts written out draws it.
TEST_F(ListViewTest, ACutCellTextEndsWithAnEllipsis) {
  ListViewOptions options;
  options.textColour = kRed;
  list.Create(hwnd, 10, 10, 300, 220, options);
  list.AddColumn(std::nullopt, "价钱", 40);
  const char* const texts[] = {"￥6.00", "￥6.0…", "￥6.…", "￥6…", "￥…"};
  for (const char* text : texts) list.AddItem(std::nullopt, text, -1, 0, 0, std::nullopt, true);
  Pump();
  auto rowPixels = [&](int item) {
    std::vector<ARGB> pixels;
    const int top = list.Top() + static_cast<int>(list.ItemArea().Y + list.ItemRect(item).Y);
    for (int y = 0; y < list.RowHeight(); ++y)
      for (int x = 0; x < 40; ++x)
        pixels.push_back(PixelOf(list, static_cast<int>(list.ItemView().X) + x,
                                 top - list.Top() + y));
    return pixels;
  };
  const std::vector<ARGB> price = rowPixels(1);
  bool matched = false;
  for (int item = 2; item <= 5; ++item) matched = matched || rowPixels(item) == price;
  EXPECT_TRUE(matched) << "the cut price is drawn as none of its shortened texts";
}

// Around the width where a text just fits its cell (its characters alone
// fit a little sooner than with GDI+'s margins), the cell shows the whole
// text or the text cut to end with an ellipsis, never a text cut short
// without one.
TEST_F(ListViewTest, ATextAtItsCellsEdgeShowsWholeOrEndsWithAnEllipsis) {
  ListViewOptions options;
  options.textColour = kRed;
  // No grid line over the text's last pixels.
  options.gridLines = 0;
  const char* const forms[] = {"应用名称", "应用名…", "应用…", "应…"};
  for (int width = 44; width <= 58; ++width) {
    SCOPED_TRACE("column width " + std::to_string(width));
    Ex_ListView edge;
    edge.Create(hwnd, 10, 10, 300, 220, options);
    // The same text in a wide column beside, drawn whole.
    edge.AddColumn(std::nullopt, "a", width);
    edge.AddColumn(std::nullopt, "b", 120);
    for (const char* form : forms) {
      const int item = edge.AddItem(std::nullopt, form);
      edge.SetItemText(item, 2, forms[0]);
    }
    Pump();
    // The row's pixels in a column, up to this column's width.
    auto cell = [&](int item, int left) {
      std::vector<ARGB> pixels;
      const int top = static_cast<int>(edge.ItemArea().Y + edge.ItemRect(item).Y);
      for (int y = 0; y < edge.RowHeight(); ++y)
        for (int x = 0; x < width; ++x)
          pixels.push_back(PixelOf(edge, static_cast<int>(edge.ItemView().X) + left + x, top + y));
      return pixels;
    };
    const std::vector<ARGB> shown = cell(1, 0);
    bool ellipsis = false;
    for (int item = 2; item <= 4; ++item) ellipsis = ellipsis || shown == cell(item, 0);
    EXPECT_TRUE(shown == cell(1, width) || ellipsis)
        << "the text is neither whole nor cut to end with an ellipsis";
  }
}

// A press on a bar's track pages the list, one on an arrow steps it at once.
TEST_F(ListViewTest, PressesOnTheBarsTracksAndArrowsScrollTheList) {
  list.Create(hwnd, 10, 10, 300, 220);
  list.AddColumn(std::nullopt, "No.", 200);
  list.AddColumn(std::nullopt, "名称", 200);
  Fill(100);
  window.SetFocusControl(&list, false);
  auto press = [&](Ex_ScrollBar& bar, const RectF& part) {
    const RectF b = bar.Bounds();
    const int x = static_cast<int>(b.X + part.X + part.Width / 2);
    const int y = static_cast<int>(b.Y + part.Y + part.Height / 2);
    Click(x, y);
    Pump();
  };
  Ex_ScrollBar& vertical = list.VerticalBar();
  Ex_ScrollBar& horizontal = list.HorizontalBar();
  ASSERT_TRUE(vertical.Visible());
  ASSERT_TRUE(horizontal.Visible());
  const RectF track = vertical.TrackRect();
  press(vertical, RectF(track.X, track.Y + track.Height - 2, track.Width, 1));
  EXPECT_EQ(list.VerticalOffset(), -static_cast<int>(list.ItemView().Height)) << "a page down";
  press(vertical, vertical.FirstArrowRect());
  EXPECT_EQ(list.VerticalOffset(), -static_cast<int>(list.ItemView().Height) + list.RowHeight())
      << "a row up";
  press(horizontal, horizontal.SecondArrowRect());
  EXPECT_EQ(list.HorizontalOffset(), -horizontal.ArrowStep()) << "a step right";
  EXPECT_EQ(horizontal.Position(), horizontal.ArrowStep());
  const RectF sideways = horizontal.TrackRect();
  press(horizontal, RectF(sideways.X + sideways.Width - 2, sideways.Y, 1, sideways.Height));
  EXPECT_EQ(list.HorizontalOffset(), -horizontal.Maximum()) << "a page right, held at the end";
  EXPECT_EQ(window.Focus(), &list) << "the bars take no focus from the list";
}

TEST_F(ListViewTest, TheHeaderCaptionShowsItsLastCharacter) {
  list.Create(hwnd, 10, 10, 300, 220);
  list.AddColumn(std::nullopt, "应用名称", 56);
  const int header = list.HeaderHeight();
  auto caption = [&] {
    PixelBox box;
    bool found = false;
    for (int y = 2; y < 2 + header; ++y)
      for (int x = 2; x < 2 + 56 - 1; ++x) {
        const ARGB p = PixelOf(list, x, y);
        if (!(Alpha(p) > 100 && Luminance(p) < 100)) continue;
        if (!found) box = PixelBox{x, y, x, y};
        found = true;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
      }
    return box;
  };
  const PixelBox four = caption();
  list.SetColumnText(1, "应用名");
  const PixelBox three = caption();
  ASSERT_FALSE(three.Empty());
  EXPECT_GE(four.right - three.right, 10);
}

TEST_F(ListViewTest, AHeaderCaptionStaysInItsColumn) {
  list.Create(hwnd, 10, 10, 300, 220);
  GiveImages();
  list.SetImageLists(std::nullopt, images.Handle());
  // Narrower than its header image: no room is left for the caption.
  list.AddColumn(std::nullopt, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 30, std::nullopt, 0);
  list.AddColumn(std::nullopt, "", 200);
  Pump();
  int ink = 0;
  for (int y = 2; y < 2 + list.HeaderHeight() - 3; ++y)
    for (int x = 2 + 32; x < 2 + 200; ++x) {
      const ARGB p = PixelOf(list, x, y);
      if (Alpha(p) > 100 && Luminance(p) < 100) ++ink;
    }
  EXPECT_EQ(ink, 0);
}

// ---- Selection ----------------------------------------------------------------

struct Step {
  enum Kind { kClick, kRightClick, kKey } kind;
  int item;  // the key for kKey
  WPARAM keys;
  std::vector<int> selected;
  int current;
};

class ListSelectionTest : public ListViewTest {
 protected:
  void Run(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      SCOPED_TRACE(i);
      if (s.kind == Step::kClick) ClickRow(s.item, s.keys);
      if (s.kind == Step::kRightClick) RightClickRow(s.item);
      if (s.kind == Step::kKey) Key(static_cast<WPARAM>(s.item));
      EXPECT_EQ(Selected(), s.selected);
      EXPECT_EQ(list.SelectedIndex(), s.current);
      if (!list.SingleSelection()) {
        EXPECT_EQ(list.GetSelection().size(), s.selected.size());
      }
    }
  }
};

TEST_F(ListSelectionTest, SingleSelectionKeepsOneSelectedRow) {
  MakeReport();
  Fill(12);
  Run({
      {Step::kClick, 3, 0, {3}, 3},
      {Step::kClick, 5, 0, {5}, 5},
      {Step::kClick, 7, MK_CONTROL, {7}, 7},
      {Step::kClick, 2, MK_SHIFT, {2}, 2},
      {Step::kRightClick, 4, 0, {4}, 4},
      {Step::kKey, VK_DOWN, 0, {5}, 5},
      {Step::kKey, VK_END, 0, {12}, 12},
  });
  EXPECT_EQ(list.SelectionCount(), 0);
}

TEST_F(ListSelectionTest, MultipleSelectionFollowsCtrlAndShift) {
  ListViewOptions options;
  options.singleSelection = false;
  MakeReport(options);
  Fill(12);
  Run({
      {Step::kClick, 2, 0, {2}, 2},
      {Step::kClick, 4, MK_CONTROL, {2, 4}, 4},
      {Step::kClick, 2, MK_CONTROL, {4}, 2},
      // The current item anchors the range and stays where it was.
      {Step::kClick, 6, MK_SHIFT, {2, 3, 4, 5, 6}, 2},
      {Step::kClick, 1, MK_SHIFT, {1, 2}, 2},
      // A right click on a selected row keeps the selection.
      {Step::kRightClick, 1, 0, {1, 2}, 1},
      {Step::kRightClick, 9, 0, {9}, 9},
      {Step::kClick, 8, 0, {8}, 8},
      {Step::kKey, VK_UP, 0, {7}, 7},
      {Step::kClick, 9, MK_SHIFT, {7, 8, 9}, 7},
      // A key leaves one row selected, counted from the current item.
      {Step::kKey, VK_DOWN, 0, {8}, 8},
      {Step::kClick, 5, MK_CONTROL, {5, 8}, 5},
      {Step::kKey, VK_DOWN, 0, {6}, 6},
  });
  list.SelectedIndex(3);
  EXPECT_EQ(Selected(), (std::vector<int>{3}));
  EXPECT_EQ(list.GetSelection(), (std::vector<int>{3}));
  // An invalid number clears the selection and leaves no current item.
  EXPECT_EQ(list.SelectedIndex(99), 0);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(list.SelectionCount(), 0);
}

TEST_F(ListSelectionTest, AClickSelectsTheRowUnderThePointerAfterAWheelScroll) {
  MakeReport();
  Fill(40);
  ClickRow(2);
  // The wheel moves other rows under the resting pointer.
  Wheel(-120);
  const POINT p = RowPoint(2 + 3);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(p.x, p.y));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(p.x, p.y));
  EXPECT_EQ(Selected(), (std::vector<int>{5}));
  EXPECT_EQ(list.SelectedIndex(), 5);
}

TEST_F(ListSelectionTest, HoverSelectionFollowsThePointer) {
  MakeReport();
  Fill(8);
  list.HoverSelection(1);
  std::vector<int> pressed;
  list.SetPressHandler([&](Ex_Control*, Ex_Control*, int item) { pressed.push_back(item); });
  MoveTo(3);
  MoveTo(3);
  MoveTo(6);
  EXPECT_EQ(Selected(), (std::vector<int>{6}));
  EXPECT_EQ(list.SelectedIndex(), 6);
  EXPECT_EQ(pressed, (std::vector<int>{3, 6}));
  EXPECT_EQ(list.HotItem(), 0);
}

// ---- Hot tracking, tooltips, handlers ----------------------------------------

TEST_F(ListViewTest, TheHotRowFollowsThePointerAndGoesWhenItLeaves) {
  MakeReport();
  Fill(6);
  const ARGB plain = RowPixel(3, 150);
  MoveTo(3);
  EXPECT_EQ(list.HotItem(), 3);
  EXPECT_EQ(list.ItemState(3), Ex_ListView::kHot);
  // The hot row is tinted with the window's blue theme.
  EXPECT_GT(Blue(RowPixel(3, 150)) - Red(RowPixel(3, 150)), 20);
  EXPECT_LT(Blue(plain) - Red(plain), 5);
  MoveTo(4);
  EXPECT_EQ(list.ItemState(3), Ex_ListView::kNormal);
  EXPECT_EQ(list.ItemState(4), Ex_ListView::kHot);
  EXPECT_EQ(RowPixel(3, 150), plain);
  // A selected row keeps its state under and after the pointer.
  ClickRow(5);
  MoveTo(6);
  EXPECT_EQ(list.ItemState(5), Ex_ListView::kSelected);
  // Below the last row there is no item.
  const POINT below = RowPoint(6);
  Move(below.x, below.y + 3 * list.RowHeight());
  EXPECT_EQ(list.HotItem(), 0);
  EXPECT_EQ(list.ItemState(6), Ex_ListView::kNormal);
  MoveTo(2);
  SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(list.HotItem(), 0);
  EXPECT_EQ(list.ItemState(2), Ex_ListView::kNormal);
  EXPECT_EQ(list.ItemState(5), Ex_ListView::kSelected);
}

TEST_F(ListViewTest, TheTooltipShowsTheCellUnderThePointer) {
  MakeReport();
  Fill(3);
  auto tip = [&] {
    wchar_t text[80] = {};
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = hwnd;
    info.lpszText = text;
    if (!SendMessageW(window.TooltipWindow(), TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info)))
      return std::wstring(L"<none>");
    return std::wstring(text);
  };
  MoveTo(2);
  EXPECT_EQ(tip(), L"2");
  const POINT p = RowPoint(2, 100);
  Move(p.x, p.y);
  EXPECT_EQ(list.HotColumn(), 2);
  EXPECT_EQ(tip(), L"row 2");
  const POINT below = RowPoint(3);
  Move(below.x, below.y + 3 * list.RowHeight());
  EXPECT_EQ(tip(), L"<none>");
}

TEST_F(ListViewTest, HandlersGetTheItemAfterTheSelectionChanged) {
  MakeReport();
  Fill(6);
  std::vector<std::string> calls;
  auto record = [&](const char* what) {
    return [this, &calls, what](Ex_Control* parent, Ex_Control* control, int item) {
      EXPECT_EQ(parent, nullptr);
      EXPECT_EQ(control, &list);
      calls.push_back(std::string(what) + std::to_string(item));
    };
  };
  list.SetPressHandler(record("press "));
  list.SetClickHandler(record("click "));
  list.SetRightClickHandler(record("right "));
  int seenByBinding = -1;
  list.BindEvent(WM_RBUTTONUP, [&](Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM) {
    seenByBinding = list.SelectedIndex();
  });
  ClickRow(2);
  RightClickRow(4);
  // Released over another row: no click.
  Mouse(WM_LBUTTONDOWN, 5, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 6, 0);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"press 2", "click 2", "press 4", "right 4", "press 5"}));
  EXPECT_EQ(seenByBinding, 4);
}

// ---- Scrolling ------------------------------------------------------------------

TEST_F(ListViewTest, TheWheelScrollsWithinTheRowsAndTheVisibleRangeFollows) {
  MakeReport();
  Fill(5);
  ClickRow(1);  // the wheel goes to the focused control
  Wheel(-120);
  EXPECT_EQ(list.VerticalOffset(), 0);  // everything fits: nothing to scroll
  Fill(45);
  ASSERT_TRUE(list.VerticalBar().Visible());
  const int row = list.RowHeight();
  Wheel(-120);
  EXPECT_EQ(list.VerticalOffset(), -3 * row);
  EXPECT_EQ(list.FirstVisible(), 4);
  EXPECT_EQ(list.VerticalBar().Position(), 3 * row);
  Wheel(120);
  Wheel(120);
  EXPECT_EQ(list.VerticalOffset(), 0);
  EXPECT_EQ(list.FirstVisible(), 1);
  for (int i = 0; i < 30; ++i) Wheel(-120);
  const int maximum = list.ContentHeight() - static_cast<int>(list.ItemView().Height);
  EXPECT_EQ(list.VerticalOffset(), -maximum);
  EXPECT_EQ(list.VerticalBar().Maximum(), maximum);
  EXPECT_LE(list.FirstVisible(), 50);
  EXPECT_GE(list.LastVisible(), 50);
  // The last row is shown at the bottom: the pointer finds it there.
  const RectF view = list.ItemView();
  int item = 0, column = 0;
  EXPECT_TRUE(list.HitTest(static_cast<float>(list.Left()) + view.X + 5,
                           static_cast<float>(list.Top()) + view.Y + view.Height - 2, item,
                           column));
  EXPECT_EQ(item, 50);
}

// The system's wheel settings, given back when the test ends.
class WheelSettings {
 public:
  WheelSettings() {
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines_, 0);
    SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &characters_, 0);
  }
  ~WheelSettings() {
    SetLines(lines_);
    SetCharacters(characters_);
  }
  WheelSettings(const WheelSettings&) = delete;
  WheelSettings& operator=(const WheelSettings&) = delete;
  static bool SetLines(UINT lines) {
    return SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0) != FALSE;
  }
  static bool SetCharacters(UINT characters) {
    return SystemParametersInfoW(SPI_SETWHEELSCROLLCHARS, characters, nullptr, 0) != FALSE;
  }

 private:
  UINT lines_ = 3, characters_ = 3;
};

TEST_F(ListViewTest, TheWheelScrollsTheSystemsLinesANotchAddingUpSmallerDeltas) {
  MakeReport();
  Fill(200);
  ClickRow(1);
  const int row = list.RowHeight();
  const int page = static_cast<int>(list.ItemView().Height) / row;
  ASSERT_GT(page, 3);
  WheelSettings settings;
  const struct {
    const char* name;
    UINT lines;
    // Each delta, and the rows scrolled down from the start after it.
    std::vector<std::pair<int, int>> steps;
  } cases[] = {
      {"a notch down", 3, {{-120, 3}}},
      {"a notch up", 3, {{120, -3}}},
      {"a notch in three deltas of 40", 3, {{-40, 1}, {-40, 2}, {-40, 3}}},
      {"eight deltas of -15",
       3,
       {{-15, 0}, {-15, 0}, {-15, 1}, {-15, 1}, {-15, 1}, {-15, 2}, {-15, 2}, {-15, 3}}},
      {"five lines a notch", 5, {{-120, 5}, {120, 0}}},
      {"a page a notch", WHEEL_PAGESCROLL, {{-120, page}, {-120, 2 * page}, {120, page}}},
      // What was left of a row is dropped when the wheel turns back.
      {"a turn back starts afresh", 3, {{-30, 0}, {60, -1}}},
      {"no lines a notch", 0, {{-120, 0}, {-1200, 0}}},
      {"less than a row waits", 3, {{-15, 0}, {-15, 0}}},
  };
  constexpr int kStart = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WheelSettings::SetLines(c.lines));
    list.ScrollVertically(kStart * row);
    for (const auto& [delta, rows] : c.steps) {
      Wheel(delta);
      EXPECT_EQ(list.VerticalOffset(), -(kStart + rows) * row) << "after " << delta;
      EXPECT_EQ(list.VerticalBar().Position(), (kStart + rows) * row);
    }
  }
}

TEST_F(ListViewTest, TheTiltedWheelScrollsSideways) {
  MakeReport();
  list.SetColumnWidth(2, 900);
  Fill(3);
  ClickRow(1);
  ASSERT_TRUE(list.HorizontalBar().Visible());
  WheelSettings settings;
  ASSERT_TRUE(WheelSettings::SetCharacters(3));
  // Tilted right: the columns further right come into view.
  Wheel(120, WM_MOUSEHWHEEL);
  const int notch = -list.HorizontalOffset();
  EXPECT_GT(notch, 0);
  EXPECT_EQ(list.HorizontalBar().Position(), notch);
  // Three deltas of 40 make one more notch.
  for (int i = 0; i < 3; ++i) Wheel(40, WM_MOUSEHWHEEL);
  EXPECT_EQ(list.HorizontalOffset(), -2 * notch);
  ASSERT_TRUE(WheelSettings::SetCharacters(6));
  Wheel(-120, WM_MOUSEHWHEEL);
  EXPECT_EQ(list.HorizontalOffset(), 0);
  // Never before the first column nor past the last.
  Wheel(-120, WM_MOUSEHWHEEL);
  EXPECT_EQ(list.HorizontalOffset(), 0);
  for (int i = 0; i < 200; ++i) Wheel(120, WM_MOUSEHWHEEL);
  EXPECT_EQ(list.HorizontalOffset(), -list.HorizontalBar().Maximum());
  // The vertical wheel leaves the columns where they are: all rows fit.
  Wheel(-120);
  EXPECT_EQ(list.HorizontalOffset(), -list.HorizontalBar().Maximum());
  EXPECT_EQ(list.VerticalOffset(), 0);
}

TEST_F(ListViewTest, DraggingTheScrollBarsThumbScrollsTheRows) {
  MakeReport();
  Fill(60);
  Ex_ScrollBar& bar = list.VerticalBar();
  ASSERT_TRUE(bar.Visible());
  EXPECT_EQ(bar.Left(),
            list.Left() + static_cast<int>(list.ItemArea().X + list.ItemArea().Width) - 10);
  const RectF thumb = bar.ThumbRect();
  const int x = bar.Left() + 5, y = bar.Top() + static_cast<int>(thumb.Y) + 3;
  Move(x, y);
  Press(x, y);
  Move(x, y + 60);
  EXPECT_GT(bar.Position(), 0);
  EXPECT_EQ(list.VerticalOffset(), -bar.Position());
  EXPECT_EQ(list.FirstVisible(), list.ItemAtY(0, static_cast<float>(bar.Position())));
  const int middle = list.FirstVisible();
  EXPECT_GT(middle, 1);
  Move(x, y + 1000);
  Release(x, y + 1000);
  EXPECT_EQ(bar.Position(), bar.Maximum());
  EXPECT_GE(list.LastVisible(), 60);
  // The rows shown are the rows hit.
  int item = 0, column = 0;
  const POINT p = RowPoint(list.FirstVisible() + 1);
  EXPECT_TRUE(list.HitTest(static_cast<float>(p.x), static_cast<float>(p.y), item, column));
  EXPECT_EQ(item, list.FirstVisible() + 1);
}

// The pixels of the list's item view.
std::vector<ARGB> ViewPixels(Ex_ListView& list) {
  std::vector<ARGB> pixels;
  const RectF view = list.ItemView();
  for (int y = static_cast<int>(view.Y); y < static_cast<int>(view.Y + view.Height); ++y)
    for (int x = static_cast<int>(view.X); x < static_cast<int>(view.X + view.Width); ++x)
      pixels.push_back(PixelOf(list, x, y));
  return pixels;
}

TEST_F(ListViewTest, ScrolledRowsLookAsIfPaintedAfresh) {
  MakeReport();
  GiveImages();
  Fill(60);
  for (int n = 1; n <= 60; n += 3) list.SetCellImage(n, 2, 0, true);
  ClickRow(2);
  const int row = list.RowHeight();
  const int maximum = list.VerticalBar().Maximum();
  for (int position : {row, 2 * row, 2 * row + 7, 5 * row, 4 * row + 3, 0, 20 * row, maximum,
                       maximum - row, maximum - row / 2}) {
    SCOPED_TRACE(position);
    list.SendControlMessage(Ex_ListView::kScrollTo, 0, position);
    ASSERT_EQ(list.VerticalOffset(), -position);
    const std::vector<ARGB> scrolled = ViewPixels(list);
    list.Redraw();  // every row painted again
    EXPECT_TRUE(ViewPixels(list) == scrolled);
  }
  // A row changed without a repaint is painted when the view moves on.
  list.SendControlMessage(Ex_ListView::kScrollTo, 0, 0);
  const ARGB plain = RowPixel(3, 60);
  list.SetCellImage(3, 2, 0, false);
  EXPECT_EQ(RowPixel(3, 60), plain);
  list.SendControlMessage(Ex_ListView::kScrollTo, 0, row);
  EXPECT_TRUE(IsRed(RowPixel(3, 60)));
}

TEST_F(ListViewTest, EnsureVisibleScrollsAnItemIntoTheView) {
  MakeReport();
  Fill(60);
  EXPECT_TRUE(list.EnsureVisible(3));
  EXPECT_EQ(list.VerticalOffset(), 0);
  EXPECT_TRUE(list.EnsureVisible(40));
  EXPECT_GE(40, list.FirstVisible());
  EXPECT_LE(40, list.LastVisible());
  EXPECT_EQ(list.VerticalBar().Position(), -list.VerticalOffset());
  // The row's bottom is at the view's bottom.
  EXPECT_EQ(40 * list.RowHeight() + list.VerticalOffset(),
            static_cast<int>(list.ItemView().Height));
  EXPECT_TRUE(list.EnsureVisible(1));
  EXPECT_EQ(list.VerticalOffset(), 0);
  EXPECT_FALSE(list.EnsureVisible(61));
}

// ---- Keys ------------------------------------------------------------------------

TEST_F(ListViewTest, NavigationKeysMoveTheSelectionAndShowTheWholeRow) {
  MakeReport();
  Fill(40);
  const int page = static_cast<int>(list.ItemView().Height) / list.RowHeight();
  ASSERT_GT(page, 2);
  // The list takes the keyboard the way a user gives it: a click.
  ClickRow(1);
  list.SelectedIndex(0);
  const struct {
    WPARAM key;
    int selected;
  } steps[] = {
      {VK_DOWN, 1},  // no current item: the first row
      {VK_DOWN, 2},
      {VK_UP, 1},
      {VK_UP, 1},  // stays on the first row
      {VK_END, 40},
      {VK_DOWN, 40},
      {VK_PRIOR, 40 - page},
      {VK_HOME, 1},
      {VK_NEXT, 1 + page},
      {VK_NEXT, 1 + 2 * page},
      {VK_UP, 2 * page},
      {VK_RETURN, 2 * page},  // no navigation key: nothing moves
      {'C', 2 * page},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "key " << step.key << " to " << step.selected);
    Key(step.key);
    EXPECT_EQ(list.SelectedIndex(), step.selected);
    EXPECT_EQ(Selected(), std::vector<int>{step.selected});
    const RectF row = list.ItemRect(step.selected);
    EXPECT_GE(row.Y, 0.0f) << "the row's top shows";
    EXPECT_LE(row.Y + static_cast<float>(list.RowHeight()), list.ItemView().Height)
        << "the row's bottom shows";
    EXPECT_EQ(list.VerticalBar().Position(), -list.VerticalOffset());
    EXPECT_GE(step.selected, list.FirstVisible());
    EXPECT_LE(step.selected, list.LastVisible());
  }
  // Scrolled as little as it takes: the last row ends at the view's bottom.
  Key(VK_END);
  EXPECT_EQ(40 * list.RowHeight() + list.VerticalOffset(),
            static_cast<int>(list.ItemView().Height));
  // The rows are painted where they now are: the selected one bluer than
  // the plain one above it.
  EXPECT_LT(Red(RowPixel(40, 150)) + 30, Red(RowPixel(39, 150)));
}

TEST_F(ListViewTest, KeysInTheTileViewMoveByATileAndByARowOfTiles) {
  ListViewOptions options;
  options.viewMode = Ex_ListView::kTiles;
  list.Create(hwnd, 10, 10, 300, 220, options);
  list.AddColumn(std::nullopt, "A", 100);
  for (int n = 1; n <= 20; ++n) list.AddItem(std::nullopt, std::to_string(n));
  Pump();
  const int across = list.TilesPerRow();
  ASSERT_GT(across, 1);
  ClickRow(1);
  Key(VK_RIGHT);
  EXPECT_EQ(list.SelectedIndex(), 2);
  Key(VK_DOWN);
  EXPECT_EQ(list.SelectedIndex(), 2 + across);
  Key(VK_LEFT);
  EXPECT_EQ(list.SelectedIndex(), 1 + across);
  Key(VK_UP);
  EXPECT_EQ(list.SelectedIndex(), 1);
}

TEST_F(ListViewTest, AKeysRowGoesToThePressHandlerAndTheBindingSeesItSelected) {
  MakeReport();
  Fill(6);
  std::vector<int> pressed;
  list.SetPressHandler([&](Ex_Control*, Ex_Control*, int item) { pressed.push_back(item); });
  std::vector<std::pair<WPARAM, int>> seen;
  list.BindEvent(WM_KEYDOWN, [&](Ex_Control*, Ex_Control*, UINT, WPARAM key, LPARAM) {
    seen.emplace_back(key, list.SelectedIndex());
  });
  ClickRow(3);
  Key(VK_DOWN);
  Key(VK_END);
  Key(VK_END);  // already there: no new selection
  Key('C');
  EXPECT_EQ(pressed, (std::vector<int>{3, 4, 6}));
  EXPECT_EQ(seen, (std::vector<std::pair<WPARAM, int>>{
                      {VK_DOWN, 4}, {VK_END, 6}, {VK_END, 6}, {'C', 6}}));
  // A press handler that deletes the row it is given leaves the selection
  // where it was, as a click does.
  list.SetPressHandler([&](Ex_Control*, Ex_Control*, int item) { list.DeleteItem(item); });
  Key(VK_UP);
  EXPECT_EQ(list.ItemCount(), 5);
  EXPECT_EQ(Selected(), std::vector<int>{5});
  EXPECT_EQ(list.GetItemText(5, 1), "6");
}

TEST_F(ListViewTest, TheShownPartOfARowIsInWindowCoordinates) {
  MakeReport();
  Fill(40);
  const RectF first = list.ShownItemRect(1);
  const POINT inside = RowPoint(1);
  EXPECT_EQ(first.X, list.Bounds().X + list.ItemView().X);
  EXPECT_EQ(first.Y, list.Bounds().Y + list.ItemArea().Y);
  EXPECT_EQ(first.Height, static_cast<float>(list.RowHeight()));
  EXPECT_LE(first.X + first.Width, list.Bounds().X + list.ItemView().X + list.ItemView().Width);
  EXPECT_LE(first.X, static_cast<float>(inside.x));
  EXPECT_LT(static_cast<float>(inside.x), first.X + first.Width);
  EXPECT_LE(first.Y, static_cast<float>(inside.y));
  EXPECT_LT(static_cast<float>(inside.y), first.Y + first.Height);
  EXPECT_EQ(list.ShownItemRect(40).Height, 0.0f) << "scrolled out of the view";
  EXPECT_EQ(list.ShownItemRect(41).Width, 0.0f) << "no such row";
  list.EnsureVisible(40);
  Pump();
  const RectF last = list.ShownItemRect(40);
  EXPECT_EQ(last.Y + last.Height, list.Bounds().Y + list.ItemView().Y + list.ItemView().Height);
}

// ---- Deleting under the pointer --------------------------------------------------

TEST_F(ListViewTest, DeletingRowsAdjustsTheNumbersThatNameThem) {
  ListViewOptions options;
  options.singleSelection = false;
  MakeReport(options);
  Fill(10);
  ClickRow(3);
  ClickRow(7, MK_CONTROL);
  MoveTo(5);
  ASSERT_EQ(list.HotItem(), 5);
  EXPECT_TRUE(list.DeleteItem(7));  // current and selected
  EXPECT_EQ(list.SelectedIndex(), 0);
  EXPECT_EQ(list.GetSelection(), (std::vector<int>{3}));
  EXPECT_TRUE(list.DeleteItem(1));  // above all of them
  EXPECT_EQ(list.GetSelection(), (std::vector<int>{2}));
  EXPECT_EQ(list.HotItem(), 4);
  EXPECT_EQ(list.ItemState(4), Ex_ListView::kHot);
  EXPECT_EQ(list.GetItemText(4, 1), "5");
  EXPECT_TRUE(list.DeleteItem(4));  // the hot one
  EXPECT_EQ(list.HotItem(), 0);
  // Rows inserted in front move the numbers the other way.
  list.AddItem(1, "new");
  EXPECT_EQ(list.GetSelection(), (std::vector<int>{3}));
  EXPECT_TRUE(list.IsSelected(3));
  // The pointer and the keys go on with what is there now.
  MoveTo(4);
  EXPECT_EQ(list.HotItem(), 4);
  EXPECT_EQ(list.GetItemText(4, 1), "4");
  ClickRow(4, MK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector<int>{4}));
  Key(VK_DOWN);
  EXPECT_EQ(Selected(), (std::vector<int>{5}));
  EXPECT_EQ(list.GetItemText(5, 1), "6");
}

TEST_F(ListViewTest, AfterClearThePointerAndKeysFindNoOldRows) {
  for (bool single : {true, false}) {
    SCOPED_TRACE(single);
    Ex_ListView l;
    ListViewOptions options;
    options.singleSelection = single;
    l.Create(hwnd, 10, 10, 300, 220, options);
    l.AddColumn(std::nullopt, "A", 100);
    for (int n = 1; n <= 30; ++n) l.AddItem(std::nullopt, std::to_string(n));
    Pump();
    const RectF view = l.ItemView();
    const int x = l.Left() + static_cast<int>(view.X) + 10;
    const int y = l.Top() + static_cast<int>(view.Y) + l.RowHeight() * 3 / 2;
    Move(x, y);
    Press(x, y);
    Release(x, y);
    Move(x, y + l.RowHeight());
    ASSERT_EQ(l.SelectedIndex(), 2);
    ASSERT_EQ(l.HotItem(), 3);
    Wheel(-120);
    ASSERT_NE(l.VerticalOffset(), 0);

    l.Clear();
    Pump();
    EXPECT_EQ(l.ItemCount(), 0);
    EXPECT_EQ(l.SelectedIndex(), 0);
    EXPECT_EQ(l.HotItem(), 0);
    EXPECT_EQ(l.SelectionCount(), 0);
    EXPECT_EQ(l.VerticalOffset(), 0);
    EXPECT_FALSE(l.VerticalBar().Visible());
    EXPECT_EQ(l.VerticalBar().Position(), 0);
    Move(x, y);
    Press(x, y);
    Release(x, y);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, Point(x, y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(x, y));
    Key(VK_DOWN);
    Wheel(-120);
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(l.HotItem(), 0);
    EXPECT_EQ(l.SelectedIndex(), 0);
    EXPECT_EQ(l.SelectionCount(), 0);
    EXPECT_FALSE(l.IsSelected(2));
    // New rows start clean.
    l.AddItem(std::nullopt, "a");
    l.AddItem(std::nullopt, "b");
    EXPECT_EQ(l.ItemState(2), Ex_ListView::kNormal);
    EXPECT_EQ(l.SelectedIndex(), 0);
    Move(x, y);
    EXPECT_EQ(l.HotItem(), 2);
  }
}

TEST_F(ListViewTest, AHandlerThatChangesTheRowsLeavesThePressedRowSelected) {
  const struct {
    const char* name;
    bool hover;
    std::function<void(Ex_ListView&)> change;
    const char* selected;  // the text of the selected row afterwards; "" none
  } cases[] = {
      {"row above deleted", false, [](Ex_ListView& l) { l.DeleteItem(1); }, "4"},
      {"row inserted above", false, [](Ex_ListView& l) { l.AddItem(1, "new"); }, "4"},
      {"row below deleted", false, [](Ex_ListView& l) { l.DeleteItem(6); }, "4"},
      {"pressed row deleted", false, [](Ex_ListView& l) { l.DeleteItem(4); }, ""},
      {"cleared", false, [](Ex_ListView& l) { l.Clear(); }, ""},
      {"cleared and refilled", false,
       [](Ex_ListView& l) {
         l.Clear();
         for (int n = 1; n <= 8; ++n) l.AddItem(std::nullopt, "again");
       },
       ""},
      {"hover: row above deleted", true, [](Ex_ListView& l) { l.DeleteItem(1); }, "4"},
      {"hover: pressed row deleted", true, [](Ex_ListView& l) { l.DeleteItem(4); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ex_ListView l;
    l.Create(hwnd, 10, 10, 300, 220);
    l.AddColumn(std::nullopt, "A", 100);
    for (int n = 1; n <= 8; ++n) l.AddItem(std::nullopt, std::to_string(n));
    Pump();
    l.HoverSelection(c.hover ? 1 : 0);
    bool changed = false;
    l.SetPressHandler([&](Ex_Control*, Ex_Control*, int item) {
      EXPECT_EQ(l.GetItemText(item), "4");
      if (!changed) c.change(l);
      changed = true;
    });
    const int x = l.Left() + static_cast<int>(l.ItemView().X) + 10;
    const int y = l.Top() + static_cast<int>(l.ItemArea().Y + l.ItemRect(4).Y) + 3;
    Move(x, y);
    if (!c.hover) Click(x, y);
    ASSERT_TRUE(changed);
    EXPECT_EQ(l.GetItemText(l.SelectedIndex()), c.selected);
    int selected = 0;
    for (int n = 1; n <= l.ItemCount(); ++n)
      if (l.IsSelected(n)) ++selected;
    EXPECT_EQ(selected, *c.selected ? 1 : 0);
  }
}

TEST_F(ListViewTest, TheFirstColumnTakesOverTheHotCellOfAListWithoutColumns) {
  list.Create(hwnd, 10, 10, 300, 220);
  Fill(3);
  MoveTo(2);
  ASSERT_EQ(list.HotItem(), 2);
  EXPECT_EQ(list.HotColumn(), 1);
  list.AddColumn(std::nullopt, "A", 100);
  EXPECT_EQ(list.HotColumn(), 1);
  list.AddColumn(1, "B", 100);
  EXPECT_EQ(list.HotColumn(), 2);
}

TEST_F(ListViewTest, AScrollPositionOutsideTheRowsStopsAtTheFirstOrLast) {
  MakeReport();
  Fill(60);
  const int row = list.RowHeight();
  const int maximum = list.VerticalBar().Maximum();
  ASSERT_GT(maximum, 0);
  const struct {
    LPARAM position;
    int expected;
  } cases[] = {
      {2 * row, 2 * row}, {maximum + 1, maximum}, {1000000, maximum},   {INT_MAX, maximum},
      {-500, 0},          {-INT_MAX, 0},          {LPARAM{INT_MIN}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position);
    list.SendControlMessage(Ex_ListView::kScrollTo, 0, c.position);
    EXPECT_EQ(list.VerticalOffset(), -c.expected);
    EXPECT_EQ(list.VerticalBar().Position(), c.expected);
    EXPECT_EQ(list.FirstVisible(), list.ItemAtY(0, static_cast<float>(c.expected)));
    EXPECT_LE(list.LastVisible(), 60 + 1);
  }
  // The last row is shown at the view's bottom.
  list.SendControlMessage(Ex_ListView::kScrollTo, 0, 1000000);
  const POINT last = RowPoint(60);
  int item = 0, column = 0;
  EXPECT_TRUE(list.HitTest(static_cast<float>(last.x), static_cast<float>(last.y), item, column));
  EXPECT_EQ(item, 60);
}

// ---- Edge cases ---------------------------------------------------------------

TEST_F(ListViewTest, ATileViewNarrowerThanATileShowsOneTilePerRow) {
  ListViewOptions options;
  options.viewMode = Ex_ListView::kTiles;
  list.Create(hwnd, 10, 10, 30, 200, options);
  GiveImages();
  Fill(12);
  ASSERT_GT(list.TileWidth(), 30);
  EXPECT_EQ(list.TilesPerRow(), 1);
  EXPECT_EQ(list.ContentHeight(), 12 * list.RowHeight());
  EXPECT_EQ(list.ItemRect(5).Y, 4.0f * list.RowHeight() + list.VerticalOffset());
  EXPECT_EQ(list.ItemAtY(0, 2.5f * list.RowHeight()), 3);
  EXPECT_TRUE(list.EnsureVisible(12));
  EXPECT_LE(list.FirstVisible(), 12);
  EXPECT_GE(list.LastVisible(), 12);
  list.Width(20);
  Pump();
  EXPECT_EQ(list.TilesPerRow(), 1);
}

TEST_F(ListViewTest, AListNotYetLaidOutDividesByNothing) {
  Ex_ListView bare;
  EXPECT_EQ(bare.RowHeight(), 0);
  EXPECT_EQ(bare.ItemAtY(0, 100), 101);
  EXPECT_FALSE(bare.EnsureVisible(1));
  EXPECT_EQ(bare.ContentHeight(), 0);
  ListViewOptions options;
  options.viewMode = Ex_ListView::kTiles;
  Ex_ListView tiles;
  tiles.Create(hwnd, 10, 10, 0, 0, options);
  tiles.AddItem(std::nullopt, "a");
  EXPECT_GE(tiles.ItemAtY(0, 50), 1);
  EXPECT_TRUE(tiles.EnsureVisible(1));
}

TEST_F(ListViewTest, HugeSizesAreHeldToLayersGdiPlusCanDraw) {
  const struct {
    const char* name;
    int width, height;
    std::vector<int> columns;
    int contentWidth;
  } cases[] = {
      {"a huge list", 100000, 100000, {100, 200}, 100000 - 4},
      {"a huge column", 300, 220, {3000000, 100}, 8192},
      {"columns whose sum passes the int range", 300, 220, {INT_MAX, INT_MAX}, 8192},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ex_ListView l;
    ListViewOptions options;
    options.textColour = kRed;
    l.Create(hwnd, 0, 0, c.width, c.height, options);
    for (int width : c.columns) l.AddColumn(std::nullopt, "A", width);
    for (int n = 1; n <= 3; ++n) l.AddItem(std::nullopt, "WWWW", -1, 0, 0, std::nullopt, true);
    l.SetItemIndent(2, INT_MAX);
    Pump();
    ASSERT_NE(l.ItemLayer(), nullptr);
    Gdiplus::REAL layerWidth = 0, layerHeight = 0;
    GdipGetImageDimension(l.ItemLayer(), &layerWidth, &layerHeight);
    EXPECT_LE(layerWidth, 8192);
    EXPECT_LE(layerHeight, 8192);
    EXPECT_EQ(l.ContentWidth(), c.contentWidth);
    EXPECT_EQ(l.HorizontalBar().Visible(), c.width < 8192 ? 1 : 0);
    // The first row's text shows.
    bool inked = false;
    const int top = static_cast<int>(l.ItemArea().Y);
    for (int y = top; y < top + l.RowHeight() && !inked; ++y)
      for (int x = 2; x < 60 && !inked; ++x) inked = IsRed(PixelOf(l, x, y));
    EXPECT_TRUE(inked);
  }
}

TEST_F(ListViewTest, NumbersOutOfRangeReadAndWriteNothing) {
  MakeReport();
  Fill(3);
  const int bad[][2] = {{0, 1}, {4, 1}, {-1, 1}, {1, 0}, {1, 3}, {1, -1}};
  for (const auto& cell : bad) {
    SCOPED_TRACE(testing::Message() << cell[0] << ", " << cell[1]);
    list.SetItemText(cell[0], cell[1], "x");
    EXPECT_EQ(list.GetItemText(cell[0], cell[1]), "");
    EXPECT_FALSE(list.SetCellImage(cell[0], cell[1], 2));
    EXPECT_EQ(list.GetCellImage(cell[0], cell[1]), -1);
    EXPECT_FALSE(list.IsValidIndex(cell[0], cell[1]));
  }
  for (int column : {0, 3, -2}) {
    EXPECT_EQ(list.GetColumnText(column), "");
    EXPECT_EQ(list.SetColumnText(column, "x"), "");
    EXPECT_EQ(list.GetColumnWidth(column), 0);
    EXPECT_EQ(list.SetColumnWidth(column, 9), 0);
    EXPECT_EQ(list.GetColumnImage(column), -1);
    EXPECT_EQ(list.SetColumnImage(column, 1), -1);
    EXPECT_FALSE(list.DeleteColumn(column));
  }
  EXPECT_FALSE(list.DeleteItem(0));
  EXPECT_FALSE(list.DeleteItem(4));
  EXPECT_EQ(list.AddItem(5, "far"), 0);
  EXPECT_EQ(list.AddColumn(4, "far"), 0);
  EXPECT_EQ(list.ItemState(9), 0);
  EXPECT_EQ(list.GetItemData(9), 0);
  EXPECT_FALSE(list.AddToSelection(9));
  // Nothing changed.
  EXPECT_EQ(list.ItemCount(), 3);
  EXPECT_EQ(list.ColumnCount(), 2);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(list.GetItemText(n, 1), std::to_string(n));
}

TEST_F(ListViewTest, FindItemLooksByTextAndByData) {
  MakeReport();
  Fill(5);
  list.SetItemData(4, 77);
  list.SetItemText(5, 2, "Row FIVE");
  EXPECT_EQ(list.FindItem("3"), 3);
  EXPECT_EQ(list.FindItem("3", 4), 0);
  EXPECT_EQ(list.FindItem("row 2", 1, true, 2), 2);
  EXPECT_EQ(list.FindItem("five", 1, false, 2), 5);
  EXPECT_EQ(list.FindItem("five", 1, true, 2), 0);
  EXPECT_EQ(list.FindItem("row 4", 1, true, -1), 4);
  EXPECT_EQ(list.FindItem("x", 1, true, 9), 0);
  EXPECT_EQ(list.FindItemByData(std::nullopt, 77), 4);
  EXPECT_EQ(list.FindItemByData(5, 77), 0);
}

}  // namespace
