// A hundred searches in a row on the composed main window against the fake
// service, alternating 50 and 200 results with their icons, each followed by
// the history view of one row. What the process holds is measured after
// searches 10, 50 and 100 (each a 200-result search with all its icons in
// and its icon threads ended). Runs under Wine with a display, through
// tests/net/with_fake_service. Ends with two lines:
//   soak growth 10→100: GDI +N, USER +N, handles +N, private +X MB
//   memory: idle X MB, with 200 results and icons Y MB (minimal framework window Z MB)
// and exits with 1 when a count grew beyond its bound, an answer file stayed
// in the temporary folder, an icon thread outlived its search or a search
// went wrong.
//
// With --minimal-window EVENT it is the minimal framework window instead:
// the framework started and one plain window shown, nothing else; it sets
// the named event EVENT once shown and runs until the window is closed.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "app/main_window/main_window_frame.h"
#include "app/program/application.h"
#include "app/search/search_run.h"
#include "bench/process_resources.h"
#include "net/code_page.h"
#include "net/windows_handles.h"
#include "ui/framework/framework.h"
#include "ui/framework/window.h"

namespace {

using namespace std::chrono_literals;

constexpr int kSearches = 100;
constexpr int kMeasuredAfter[] = {10, 50, 100};
constexpr char kKeyword[] = "soak";
constexpr int kFewRows = 50;
constexpr int kManyRows = 200;

// What 90 searches may add without counting as growth: a one-per-search
// leak of any kind goes far beyond these.
constexpr long kGdiBound = 10;
constexpr long kUserBound = 5;
constexpr long kHandleBound = 10;
constexpr double kPrivateBoundMb = 4.0;

constexpr wchar_t kMinimalWindowSwitch[] = L"--minimal-window";
constexpr char kMinimalWindowTitle[] = "minimal framework window";

// Handles the thread's messages until `condition` holds or `limit` passed.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 60s) {
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void PumpPending() {
  PumpUntil([] { return true; });
}

// The answer files in the temporary folder.
std::set<std::wstring> AnswerFiles() {
  std::set<std::wstring> names;
  const std::wstring pattern = AsWindowsWide(TemporaryFolder()) + L"Veviv_Udede_*";
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.insert(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// Says on stderr each answer file that is not among `before`; true when
// there is none.
bool NoAnswerFileLeft(const std::set<std::wstring>& before) {
  bool none = true;
  for (const std::wstring& name : AnswerFiles()) {
    if (before.count(name)) continue;
    std::fprintf(stderr, "answer file left in the temporary folder: %ls\n", name.c_str());
    none = false;
  }
  return none;
}

// The main window as the program composes it, driven as the tests drive it.
class SoakWindow {
 public:
  SoakWindow() {
    handle_ = CreateMainWindow(window_);
    app_.ComposeMainWindow(window_);
    window_.SetMessageHook([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
      return app_.HandleWindowMessage(message, wParam, lParam);
    });
    window_.Show(0);
    PumpPending();
  }
  ~SoakWindow() {
    if (IsWindow(handle_)) DestroyWindow(handle_);
    PumpPending();
  }
  SoakWindow(const SoakWindow&) = delete;
  SoakWindow& operator=(const SoakWindow&) = delete;

  // Search `number` (from 1): Enter in the keyword box, the download, the
  // eleven ticks, the fill and every icon; false (said on stderr) when any
  // step went otherwise.
  bool Search(int number) {
    MainWindowControls& c = app_.Controls();
    const bool many = number % 2 == 0;
    c.searchMore.Checked(many ? 1 : 0);
    c.keywordBox.Text(kKeyword);
    window_.SetFocusControl(&c.keywordBox, false);
    SendMessageW(handle_, WM_KEYDOWN, VK_RETURN, 0);
    if (app_.Search().State() != SearchState::kWaiting) {
      return Failed(number, "the download did not end in the answer timer's wait");
    }
    for (int tick = 0; tick <= kAnswerWaitTicks; ++tick) {
      SendMessageW(handle_, WM_TIMER, kAnswerTimerId, 0);
    }
    const int rows = many ? kManyRows : kFewRows;
    if (app_.Search().State() != SearchState::kIdle || c.resultList.ItemCount() != rows) {
      return Failed(number, "the list shows " + std::to_string(c.resultList.ItemCount()) +
                                " rows, expected " + std::to_string(rows));
    }
    const IconLoader& icons = app_.Icons();
    if (!PumpUntil([&] { return icons.CurrentArrivals() == rows; }) ||
        icons.CurrentPictures() != rows) {
      return Failed(number, std::to_string(icons.CurrentArrivals()) + " icons arrived, " +
                                std::to_string(icons.CurrentPictures()) + " with a picture, of " +
                                std::to_string(rows));
    }
    return true;
  }

  // The history view of one row of search `number`.
  bool ShowHistory(int number) {
    MainWindowControls& c = app_.Controls();
    c.resultList.SelectedIndex(number % 10 + 1);
    app_.ShowHistoryVersions();
    if (c.historyList.ItemCount() < 3) return Failed(number, "the history view shows no versions");
    return true;
  }

  // Waits until every icon thread has ended, as the loader counts them and
  // as the system does (no more threads than at `idleThreads`).
  bool IconThreadsEnded(DWORD idleThreads) {
    return PumpUntil([&] {
      return app_.Icons().RunningThreads() == 0 &&
             ThreadCount(GetCurrentProcessId()) <= idleThreads;
    });
  }

 private:
  static bool Failed(int number, const std::string& what) {
    std::fprintf(stderr, "search %d: %s\n", number, what.c_str());
    return false;
  }

  Ex_Window window_;
  Application app_;
  HWND handle_ = nullptr;
};

// The minimal framework window's own process.
int RunMinimalWindow(const wchar_t* readyEvent) {
  StartFramework();
  Ex_Window window;
  FrameWindowOptions frame;
  frame.title = kMinimalWindowTitle;
  frame.width = kMainWindowWidth;
  frame.height = kMainWindowHeight;
  const HWND handle = CreateFrameWindow(frame);
  AttachOptions look;
  look.themeColour = RGB(255, 255, 255);
  look.captionFlags = kCaptionTitle | kCaptionClose;
  if (!handle || !window.Attach(handle, look)) return 1;
  window.SetMessageHook([](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return -1;
  });
  window.Show(0);
  PumpPending();
  const KernelHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, readyEvent));
  if (!ready || !SetEvent(ready.get())) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

BOOL CALLBACK CloseThreadWindow(HWND window, LPARAM) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// Starts this program as the minimal framework window, takes its private
// bytes once it is shown and closes it; 0 when it could not be measured.
std::size_t MinimalWindowPrivateBytes() {
  wchar_t self[MAX_PATH] = {};
  if (!GetModuleFileNameW(nullptr, self, MAX_PATH)) return 0;
  const std::wstring eventName =
      L"zorvane_soak_minimal_window_" + std::to_wstring(GetCurrentProcessId());
  const KernelHandle ready(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
  std::wstring commandLine =
      L"\"" + std::wstring(self) + L"\" " + kMinimalWindowSwitch + L" " + eventName;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!ready || !CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, &started)) {
    return 0;
  }
  const KernelHandle process(started.hProcess);
  const KernelHandle thread(started.hThread);
  const HANDLE either[] = {ready.get(), process.get()};
  std::size_t bytes = 0;
  if (WaitForMultipleObjects(2, either, FALSE, 30000) == WAIT_OBJECT_0) {
    bytes = PrivateBytes(process.get());
  }
  EnumThreadWindows(started.dwThreadId, &CloseThreadWindow, 0);
  if (WaitForSingleObject(process.get(), 30000) != WAIT_OBJECT_0) {
    TerminateProcess(process.get(), 1);
  }
  return bytes;
}

void PrintMeasurement(int after, const ProcessResources& r) {
  std::printf("after %3d searches: GDI %lu, USER %lu, handles %lu, threads %lu, private %.1f MB\n",
              after, r.gdiObjects, r.userObjects, r.kernelHandles, r.threads,
              Megabytes(r.privateBytes));
}

long Growth(DWORD from, DWORD to) {
  return static_cast<long>(to) - static_cast<long>(from);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == kMinimalWindowSwitch) return RunMinimalWindow(argv[2]);

  StartFramework();
  // The pointer away from the window, so no hover state changes its paint.
  SetCursorPos(1270, 1010);
  const std::set<std::wstring> answerFilesBefore = AnswerFiles();
  bool passed = true;
  ProcessResources idle, measured[std::size(kMeasuredAfter)];
  {
    SoakWindow soak;
    idle = MeasureThisProcess();
    std::printf("idle: GDI %lu, USER %lu, handles %lu, threads %lu, private %.1f MB\n",
                idle.gdiObjects, idle.userObjects, idle.kernelHandles, idle.threads,
                Megabytes(idle.privateBytes));
    std::size_t point = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int number = 1; number <= kSearches && passed; ++number) {
      passed = soak.Search(number) && soak.ShowHistory(number);
      if (!passed || point >= std::size(kMeasuredAfter) || number != kMeasuredAfter[point]) {
        continue;
      }
      if (!soak.IconThreadsEnded(idle.threads)) {
        std::fprintf(stderr, "after search %d: %lu threads, %lu at idle\n", number,
                     ThreadCount(GetCurrentProcessId()), idle.threads);
        passed = false;
      }
      // The search is over: its answer file must be gone already, not
      // only when the window goes.
      if (!NoAnswerFileLeft(answerFilesBefore)) passed = false;
      measured[point] = MeasureThisProcess();
      PrintMeasurement(number, measured[point]);
      ++point;
    }
    std::printf("%d searches with history views in %.0f s\n", kSearches,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
  if (!passed) return 1;

  const std::size_t minimal = MinimalWindowPrivateBytes();
  const ProcessResources& first = measured[0];
  const ProcessResources& last = measured[std::size(kMeasuredAfter) - 1];
  const long gdi = Growth(first.gdiObjects, last.gdiObjects);
  const long user = Growth(first.userObjects, last.userObjects);
  const long handles = Growth(first.kernelHandles, last.kernelHandles);
  const double privateMb = Megabytes(last.privateBytes) - Megabytes(first.privateBytes);
  if (!SystemCountsResources()) {
    std::printf(
        "(the system reports no GDI, USER or handle counts here: counted in the GDI and user "
        "handle tables and the system handle table; private bytes as PagefileUsage)\n");
  }
  std::printf("soak growth 10%s100: GDI %+ld, USER %+ld, handles %+ld, private %+.1f MB\n",
              reinterpret_cast<const char*>(u8"→"), gdi, user, handles, privateMb);
  std::printf(
      "memory: idle %.1f MB, with 200 results and icons %.1f MB (minimal framework "
      "window %.1f MB)\n",
      Megabytes(idle.privateBytes), Megabytes(first.privateBytes), Megabytes(minimal));

  if (gdi > kGdiBound || user > kUserBound || handles > kHandleBound ||
      privateMb > kPrivateBoundMb) {
    std::fprintf(stderr, "growth beyond the bounds (GDI %ld, USER %ld, handles %ld, %.1f MB)\n",
                 kGdiBound, kUserBound, kHandleBound, kPrivateBoundMb);
    passed = false;
  }
  if (!NoAnswerFileLeft(answerFilesBefore)) passed = false;
  if (minimal == 0) {
    std::fprintf(stderr, "the minimal framework window could not be measured\n");
    passed = false;
  }
  return passed ? 0 : 1;
}
