// How long the main window takes from a 200-app answer file to its last row
// painted (the answer timer's wait left out), against filling a bare list
// view with the same 200 rows, in the same run. Runs under Wine with a
// display. Ends with one line: search fill ratio vs bare list: X.XX
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/main_window/list_columns.h"
#include "app/main_window/main_window_frame.h"
#include "app/program/application.h"
#include "app/search/search_rules.h"
#include "app/services/service_answers.h"
#include "net/code_page.h"
#include "net/colour.h"
#include "search_answer.h"
#include "ui/framework/embedded_images.h"
#include "ui/framework/framework.h"
#include "ui/framework/window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kApps = 200;
constexpr int kRepetitions = 7;

// Handles every waiting message: what the fill left to paint is painted.
void PaintEverything() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Waits, handling messages, until `done` holds.
template <typename Condition>
void WaitUntil(Condition done) {
  while (!done()) {
    PaintEverything();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// A list view as the result list is made, on a window of its own.
class BareList {
 public:
  BareList() {
    FrameWindowOptions frame;
    frame.title = "bare list";
    frame.x = 20;
    frame.y = 20;
    frame.width = kMainWindowWidth;
    frame.height = kMainWindowHeight;
    handle_ = CreateFrameWindow(frame);
    AttachOptions options;
    options.themeColour = RGB(255, 255, 255);
    options.captionFlags = 0;
    window_.Attach(handle_, options);
    ListViewOptions list;
    list.hotTextColour = ColourToArgb(0x0080FF, 254);
    list.selectedTextColour = ColourToArgb(0, 254);
    list.selectedBackground = ColourToArgb(0xFF8800, 254);
    list.border = 0;
    list_.Create(handle_, 20, 100, 600, 378, list);
    for (const ListColumnSpec& column : kResultColumns) {
      list_.AddColumn(std::nullopt, Text(column.title), column.width, column.alignment);
    }
    images_.Create(32, 32);
    list_.SetImageLists(std::nullopt, std::nullopt, images_.Handle());
    window_.Show(0);
  }
  ~BareList() {
    DestroyWindow(handle_);
    images_.Destroy();
  }

  void Fill(const std::vector<SearchResult>& rows) {
    list_.Clear();
    images_.RemoveAll();
    int row = 0;
    for (const SearchResult& result : rows) {
      ++row;
      list_.AddItem(std::nullopt, std::to_string(row));
      list_.SetItemText(row, 2, result.name, false);
      list_.SetItemText(row, 3, result.version, false);
      list_.SetItemText(row, 4, result.price, false);
      list_.SetItemText(row, 5, SizeText(result.sizeInBytes), false);
      list_.SetItemText(row, 6, result.storePageAddress, false);
      images_.AddImage(embedded_images::ResultIconPlaceholderGif());
      list_.SetCellImage(row, 2, row - 1, true);
    }
  }
  int Rows() const { return list_.ItemCount(); }

 private:
  HWND handle_ = nullptr;
  Ex_Window window_;
  Ex_ListView list_;
  Ex_ImageList images_;
};

}  // namespace

int wmain() {
  StartFramework();
  const std::string answer = MakeSearchAnswer(kApps);
  // The benchmark seam reads its answer by a GBK path.
  const Text path = FromWide(TemporaryFolder()) + "zorvane_search_fill_bench.TmP";
  const auto writeAnswer = [&] {
    std::ofstream(std::filesystem::path(ToWindowsWide(path)), std::ios::binary) << answer;
  };
  writeAnswer();
  const std::vector<SearchResult> rows = ReadSearchAnswer(path, false).rows;

  Ex_Window window;
  Application application;
  CreateMainWindow(window);
  application.ComposeMainWindow(window);
  window.SetMessageHook([&](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    return application.HandleWindowMessage(message, wParam, lParam);
  });
  window.Show(0);
  BareList bare;
  PaintEverything();

  std::vector<double> search, plain;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    writeAnswer();
    auto start = Clock::now();
    application.Search().ShowAnswerFile(path);
    PaintEverything();
    search.push_back(Milliseconds(Clock::now() - start));
    if (application.Controls().resultList.ItemCount() != kApps) {
      std::fprintf(stderr, "the search showed %d rows\n",
                   application.Controls().resultList.ItemCount());
      return 1;
    }

    start = Clock::now();
    bare.Fill(rows);
    PaintEverything();
    plain.push_back(Milliseconds(Clock::now() - start));
    // The icon threads of this fill end before the next is timed.
    WaitUntil([&] { return application.Icons().RunningThreads() == 0; });
  }

  const double bestSearch = *std::min_element(search.begin(), search.end());
  const double bestPlain = *std::min_element(plain.begin(), plain.end());
  std::printf("search fill of %d rows: best %.1f ms of %d\n", kApps, bestSearch, kRepetitions);
  std::printf("bare list fill of %d rows: best %.1f ms of %d\n", bare.Rows(), bestPlain,
              kRepetitions);
  std::printf("search fill ratio vs bare list: %.2f\n", bestSearch / bestPlain);
  return 0;
}
