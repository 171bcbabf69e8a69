// The result list's two jobs, done by this project's Ex_ListView and by the
// system's own list control (SysListView32) in the same run: fill a 600 × 378
// report list of six columns with 200 rows with icons, and scroll it from top
// to bottom one row at a time. Each list sits in its own plain (not layered)
// window, shown; each job is timed from the first call to the last paint on
// screen, five times interleaved, and the least wall time counts (the machine
// is shared). Ends with one line giving our time divided by the system's.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window/list_columns.h"
#include "app/search/search_rules.h"
#include "net/code_page.h"
#include "ui/controls/image_list.h"
#include "ui/controls/list_view.h"
#include "ui/framework/framework.h"
#include "ui/framework/gdi_handles.h"
#include "ui/framework/window.h"

namespace {

// One row per icon as well: row n shows image n-1, so AddIcons makes exactly this many.
constexpr int kRows = 200;
constexpr int kRounds = 5;
constexpr int kListWidth = 600, kListHeight = 378;
// The window leaves a 20-pixel margin around the list on the left, top and right, as both lists
// are placed at 20, 20.
constexpr int kWindowWidth = 640, kWindowHeight = 420;

// The texts of one row, as a search answer gives them.
std::array<Text, 6> RowTexts(int n) {
  // For example, n = 7 gives the version "8.0.0", the rating "17.7" and the link number 400000007.
  // Every row whose n is divisible by 3 gets the priced text.
  return {std::to_string(n),
          "应用名称 " + std::to_string(n) + " 示例应用",
          std::to_string(1 + n % 9) + "." + std::to_string(n % 7) + ".0",
          n % 3 ? "免费" : "¥6.00",
          std::to_string(10 + n % 90) + "." + std::to_string(n % 10),
          "https://itunes.apple.com/cn/app/id" + std::to_string(400000000 + n) + "?mt=8"};
}

// Queued messages and pending paints are dispatched until none is left, so a timed job ends only
// after the list has been drawn.
void PumpAll() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The counter ticks are turned into milliseconds; for example, 123,000 ticks at a frequency of
// 10,000,000 gives 12.3 ms.
double Milliseconds(const std::function<void()>& job) {
  LARGE_INTEGER frequency{}, start{}, end{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  job();
  QueryPerformanceCounter(&end);
  return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

// ---- This project's list ---------------------------------------------------------

class OurList {
 public:
  explicit OurList(HIMAGELIST images) {
    FrameWindowOptions frame;
    frame.title = "Ex_ListView";
    frame.x = 20;
    frame.y = 20;
    frame.width = kWindowWidth;
    frame.height = kWindowHeight;
    frame.show = true;
    // Placed at x = 20; the system list's frame sits at 40 + kWindowWidth, so the two windows do
    // not overlap.
    hwnd_ = CreateFrameWindow(frame);
    AttachOptions options;
    options.themeColour = RGB(0, 120, 215);
    options.captionFlags = 0;
    options.dragMove = false;
    window_.Attach(hwnd_, options);
    ListViewOptions list;
    list.hotTextColour = 0xFE0080FF;
    list.selectedTextColour = 0xFE000000;
    list.selectedBackground = 0xFEFF8800;
    list.border = 0;
    list_.Create(hwnd_, 20, 20, kListWidth, kListHeight, list);
    for (const ListColumnSpec& column : kResultColumns)
      list_.AddColumn(std::nullopt, Text(column.title), column.width, column.alignment);
    list_.SetImageLists(std::nullopt, std::nullopt, images);
    // Lets the new window paint now, so that painting is not counted in the first timed fill.
    PumpAll();
  }
  ~OurList() {
    list_.Destroy();
    DestroyWindow(hwnd_);
  }

  void Fill() {
    for (int n = 1; n <= kRows; ++n) {
      const std::array<Text, 6> texts = RowTexts(n);
      const int item = list_.AddItem(std::nullopt, texts[0]);
      // Columns 2 to 6 take texts 1 to 5, and the icon goes in column 2, matching the system
      // list's sub-item 1.
      for (int column = 2; column <= 6; ++column)
        list_.SetItemText(item, column, texts[static_cast<size_t>(column - 1)]);
      list_.SetCellImage(item, 2, n - 1, true);
    }
    PumpAll();
  }
  void Empty() {
    list_.Clear();
    PumpAll();
  }
  void ScrollDown() {
    const int step = list_.RowHeight();
    const int last = list_.VerticalBar().Maximum();
    // Example: step 20 and last 50 send 20, 40 and then 60 clamped to 50; the next position, 80,
    // stops the loop since 60 is not below 50.
    for (int position = step; position - step < last; position += step)
      list_.SendControlMessage(Ex_ListView::kScrollTo, 0, std::min(position, last));
    PumpAll();
  }
  void ScrollToTop() {
    list_.SendControlMessage(Ex_ListView::kScrollTo, 0, 0);
    PumpAll();
  }
  bool Shows(int first, int last) const {
    return list_.ItemCount() == kRows && list_.FirstVisible() <= first &&
           list_.LastVisible() >= last;
  }

 private:
  HWND hwnd_ = nullptr;
  Ex_Window window_;
  Ex_ListView list_;
};

// ---- The system's list -------------------------------------------------------------

class SystemList {
 public:
  explicit SystemList(HIMAGELIST images) {
    WNDCLASSW frameClass{};
    frameClass.lpfnWndProc = DefWindowProcW;
    frameClass.hInstance = GetModuleHandleW(nullptr);
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    frameClass.lpszClassName = L"ZorvaneListBenchFrame";
    RegisterClassW(&frameClass);
    // Put to the right of this project's list, the same size, shown at once, with the list clipped
    // out of the frame's painting.
    frame_ = CreateWindowExW(0, frameClass.lpszClassName, L"SysListView32",
                             WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40 + kWindowWidth, 20,
                             kWindowWidth, kWindowHeight, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    // LVS_SHAREIMAGELISTS leaves the image list alive when the control goes, because main destroys
    // it itself after both lists are gone.
    list_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHAREIMAGELISTS |
                                LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                            20, 20, kListWidth, kListHeight, frame_, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    // Without LVS_EX_SUBITEMIMAGES the icons set on sub-item 1 would not be shown.
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES,
                 LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
    SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    int index = 0;
    for (const ListColumnSpec& layout : kResultColumns) {
      std::wstring title = ToWindowsWide(layout.title);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      // A report list's first column is always left-aligned; after that, alignment 2 becomes right
      // and any other value becomes left.
      column.fmt = index == 0 ? LVCFMT_LEFT : layout.alignment == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
      column.cx = layout.width;
      column.pszText = title.data();
      SendMessageW(list_, LVM_INSERTCOLUMNW, index++, reinterpret_cast<LPARAM>(&column));
    }
    // The rows are converted to UTF-16 here, once, so the timed Fill holds only the list's own
    // work.
    for (int n = 1; n <= kRows; ++n) {
      std::array<std::wstring, 6> row;
      const std::array<Text, 6> texts = RowTexts(n);
      for (size_t c = 0; c < row.size(); ++c) row[c] = ToWindowsWide(texts[c]);
      rows_.push_back(std::move(row));
    }
    UpdateWindow(frame_);
    PumpAll();
  }
  ~SystemList() { DestroyWindow(frame_); }

  void Fill() {
    for (int n = 1; n <= kRows; ++n) {
      std::array<std::wstring, 6>& texts = rows_[static_cast<size_t>(n - 1)];
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = n - 1;
      // -1 leaves the first column without an icon; the row's icon is set on sub-item 1 below.
      item.iImage = -1;
      item.pszText = texts[0].data();
      const int index = static_cast<int>(
          SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
      for (int column = 1; column < 6; ++column) {
        LVITEMW cell{};
        cell.iSubItem = column;
        cell.pszText = texts[static_cast<size_t>(column)].data();
        SendMessageW(list_, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&cell));
      }
      LVITEMW image{};
      image.mask = LVIF_IMAGE;
      image.iItem = index;
      image.iSubItem = 1;
      image.iImage = n - 1;
      SendMessageW(list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&image));
    }
    // UpdateWindow paints at once, before PumpAll handles whatever else is queued.
    UpdateWindow(list_);
    PumpAll();
  }
  void Empty() {
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    UpdateWindow(list_);
    PumpAll();
  }
  void ScrollDown() {
    // LVM_GETITEMRECT reads the kind of rectangle from the left field; item 0's height is taken as
    // the row height.
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    const int step = row.bottom - row.top;
    // Example: with 17 rows to a page, there are 183 scrolls, which bring row 200 to the bottom.
    const int steps = kRows - static_cast<int>(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
    for (int i = 0; i < steps; ++i) {
      SendMessageW(list_, LVM_SCROLL, 0, step);
      // Each step is painted before the next one is sent.
      UpdateWindow(list_);
    }
    PumpAll();
  }
  void ScrollToTop() {
    // Brings item 0 fully into view.
    SendMessageW(list_, LVM_ENSUREVISIBLE, 0, FALSE);
    UpdateWindow(list_);
    PumpAll();
  }
  bool Shows(int first, int last) const {
    // The top index counts from 0, and +1 turns it into the row numbers callers pass; with a top
    // index of 183 and a page of 17, rows 184 to 200 are shown.
    const int top = static_cast<int>(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0)) + 1;
    const int page = static_cast<int>(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
    return SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0) == kRows && top <= first &&
           top + page - 1 >= last;
  }

 private:
  HWND frame_ = nullptr;
  HWND list_ = nullptr;
  std::vector<std::array<std::wstring, 6>> rows_;
};

// 32 × 32 icons of different colours, one per row, without alpha like the
// decoded artwork.
bool AddIcons(Ex_ImageList& images) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 32;
  // A negative height makes the rows top-down, so pixel i sits at row i / 32 and column i % 32.
  info.bmiHeader.biHeight = -32;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  for (int n = 0; n < kRows; ++n) {
    void* bits = nullptr;
    GdiBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return false;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < 32 * 32; ++i)
      pixels[i] =
          static_cast<std::uint32_t>((n * 37) % 256 << 16 | (i % 32) * 8 << 8 | (i / 32) * 8);
    GdiFlush();
    // Each image must land at index n, since Fill gives row n+1 image n.
    if (images.AddBitmap(bitmap.get()) != n) return false;
  }
  return true;
}

void PrintRatio(const char* label, double ours, double theirs, const char* end) {
  // Example: 12.0 ms against 8.0 ms prints 1.50; a time that is not positive prints "n/a" in its
  // place.
  if (ours > 0 && theirs > 0)
    std::printf("%s%.2f%s", label, ours / theirs, end);
  else
    std::printf("%sn/a%s", label, end);
}

}  // namespace

int main() {
  StartFramework();
  // The list view class must be registered before SystemList creates a WC_LISTVIEWW window.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  Ex_ImageList images;
  if (!images.Create(32, 32) || !AddIcons(images)) {
    std::printf("The image list could not be made\n");
    return 1;
  }
  // 1e30 makes the first round's times the least so far.
  double ourFill = 1e30, theirFill = 1e30, ourScroll = 1e30, theirScroll = 1e30;
  bool complete = true;
  {
    // Both lists live in this block so they are destroyed before images.Destroy below.
    OurList ours(images.Handle());
    SystemList theirs(images.Handle());
    // Each round times this project's list and then the system's, so a disturbance from the shared
    // machine tends to touch both.
    for (int round = 1; round <= kRounds; ++round) {
      // Later rounds start with the 200 rows of the round before, so each fill begins from an
      // empty list.
      ours.Empty();
      theirs.Empty();
      const double fillOurs = Milliseconds([&] { ours.Fill(); });
      const double fillTheirs = Milliseconds([&] { theirs.Fill(); });
      // After filling, rows 1 to 5 must be in view and all kRows rows present.
      complete = complete && ours.Shows(1, 5) && theirs.Shows(1, 5);
      ours.ScrollToTop();
      theirs.ScrollToTop();
      const double scrollOurs = Milliseconds([&] { ours.ScrollDown(); });
      const double scrollTheirs = Milliseconds([&] { theirs.ScrollDown(); });
      // After scrolling, the last four rows must be in view.
      complete = complete && ours.Shows(kRows - 3, kRows) && theirs.Shows(kRows - 3, kRows);
      std::printf(
          "round %d: fill %7.1f ms ours, %7.1f ms system; scroll %7.1f ms ours, %7.1f ms "
          "system\n",
          round, fillOurs, fillTheirs, scrollOurs, scrollTheirs);
      std::fflush(stdout);
      ourFill = std::min(ourFill, fillOurs);
      theirFill = std::min(theirFill, fillTheirs);
      ourScroll = std::min(ourScroll, scrollOurs);
      theirScroll = std::min(theirScroll, scrollTheirs);
    }
  }
  images.Destroy();
  // When a list missed its rows, no times or ratios are printed and the program exits with 1.
  if (!complete) {
    std::printf("A list did not show the rows it should have\n");
    return 1;
  }
  std::printf("least: fill %.1f ms ours, %.1f ms system; scroll %.1f ms ours, %.1f ms system\n",
              ourFill, theirFill, ourScroll, theirScroll);
  // Both ratios go on one line, separated by ", ".
  PrintRatio("list fill ratio vs system list: ", ourFill, theirFill, ", ");
  PrintRatio("scroll ratio: ", ourScroll, theirScroll, "\n");
  return 0;
}
