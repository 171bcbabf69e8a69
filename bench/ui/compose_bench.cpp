// The composition benchmark of the UI framework, run under Wine by
// scripts/bench. A window like the program's main window (640 × 500, its
// skin stretched, its caption and controls) does three jobs, each measured
// against the floor of putting the window's pixels on screen once: a BitBlt
// of a 640 × 500 32-bit DIB to the same window.
//
//   compose  the whole window composed again and shown (plain and layered)
//   hover    one hover frame of a button: its repaint, then its area
//            composed and shown
//   resize   the window 20 pixels wider and higher or back: skin drawn
//            again, controls laid out, composed and shown
//
// For reference it also resizes a window of the framework's class that no
// framework object is attached to: the system's own part of a resize.
//
// Every job runs through the message loop, as in the program. The rounds
// alternate the jobs with the floor, and each takes its least time per run
// over the rounds, which a busy machine disturbs least. The last line is
//   compose ratio vs blit: X.XX, hover: Y.YY, resize: Z.ZZ
// for the plain window.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

#include "net/colour.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/label.h"
#include "ui/framework/dib_surface.h"
#include "ui/framework/embedded_images.h"
#include "ui/framework/framework.h"
#include "ui/framework/window.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 500;
constexpr int kGrowth = 20;
constexpr int kRounds = 7;

double Now() {
  LARGE_INTEGER count{}, frequency{};
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Handles what the thread has: the frames the jobs asked for.
void HandleMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Seconds per run of `job`.
double PerRun(const std::function<void()>& job, int runs) {
  const double start = Now();
  for (int i = 0; i < runs; ++i) job();
  return (Now() - start) / runs;
}

// A 640 × 500 window of the framework's class, resized by turns.
class FrameWindow {
 public:
  void Close() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    HandleMessages();
  }
  // 20 pixels wider and higher, or back.
  void Resize() {
    grown_ = !grown_;
    const int growth = grown_ ? kGrowth : 0;
    SetWindowPos(hwnd_, nullptr, 0, 0, kWidth + growth, kHeight + growth,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    HandleMessages();
  }

 protected:
  bool Create(const char* title, int x) {
    FrameWindowOptions frame;
    frame.title = title;
    frame.x = x;
    frame.y = 0;
    frame.width = kWidth;
    frame.height = kHeight;
    hwnd_ = CreateFrameWindow(frame);
    return hwnd_ != nullptr;
  }

  HWND hwnd_ = nullptr;

 private:
  bool grown_ = false;
};

// The main window's controls where the program puts them; the lists, the
// keyword box and the history stand in as framed labels of their size.
class MainWindow : public FrameWindow {
 public:
  bool Open(bool layered, int x) {
    if (!Create("Zorvane V2016.12-1", x)) return false;
    AttachOptions options;
    options.skinImage = embedded_images::MainWindowSkinJpeg();
    options.themeColour = RGB(255, 255, 255);
    options.captionFlags = kCaptionTitle | kCaptionClose | kCaptionMinimize | kCaptionMenu;
    options.skinLayout = kSkinLayoutStretched;
    options.resizable = false;
    if (layered) options.layerAlpha = 255;
    if (!window_.Attach(hwnd_, options)) return false;

    LabelOptions framed;
    framed.gradientColour1 = ColourToArgb(0xFFFFFF, 230);
    framed.gradientColour2 = ColourToArgb(0xFFFFFF, 230);
    framed.borderStyle = kBorderSingle;
    LabelOptions blue;
    blue.textColour = ColourToArgb(0xFF0000);
    LabelOptions wrapped;
    wrapped.wordWrap = true;
    name_.Create(hwnd_, 20, 45, 67, 23, "应用名称：");
    status_.Create(hwnd_, 40, 70, 600, 23,
                   "等待搜索...（版本软件可以搜索苹果应用并能查看应用历史版本的ID，"
                   "方便对应用进行降级）",
                   blue);
    heading_.Create(hwnd_, 635, 45, 250, 50, "【历史版本】", wrapped);
    keyword_.Create(hwnd_, 80, 45, 330, 20, "游戏", framed);
    search_.Create(hwnd_, 420, 41, 84, 30, "开始搜索");
    hidePaid_.Create(hwnd_, 510, 30, 120, 30, "隐藏收费项目");
    searchMore_.Create(hwnd_, 510, 50, 120, 30, "搜索更多内容");
    results_.Create(hwnd_, 20, 100, 600, 378, "", framed);
    history_.Create(hwnd_, 640, 100, 240, 378, "", framed);
    window_.SetResizeHook([this](HWND, int width, int height) { Layout(width, height); });
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    HandleMessages();
    return true;
  }

  void Compose() {
    window_.ComposeArea(RectF(0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)));
    HandleMessages();
  }
  // The search button, hot and normal in turn, without a cross-fade.
  void Hover() {
    hot_ = !hot_;
    search_.TransitionFrames(0);
    search_.Paint(hot_ ? Ex_TextControl::kHot : Ex_TextControl::kNormal);
    HandleMessages();
  }
  HDC Dc() const { return window_.Painter().WindowDc(); }

 private:
  void Layout(int width, int height) {
    status_.SetBounds(std::nullopt, std::nullopt, static_cast<float>(width - 40), std::nullopt);
    results_.SetBounds(std::nullopt, std::nullopt, static_cast<float>(width - 40),
                       static_cast<float>(height - 122));
  }

  Ex_Window window_;
  Ex_Label name_, status_, heading_, keyword_, results_, history_;
  Ex_Button search_;
  Ex_CheckBox hidePaid_, searchMore_;
  bool hot_ = false;
};

// A window of the framework's class without the framework.
class BareWindow : public FrameWindow {
 public:
  bool Open(int x) {
    if (!Create("bare", x)) return false;
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    HandleMessages();
    return true;
  }
};

struct Job {
  const char* name;
  std::function<void()> run;
  int runs;
  double best = std::numeric_limits<double>::max();
};

}  // namespace

int main() {
  StartFramework();
  MainWindow plain, layered;
  if (!plain.Open(false, 0) || !layered.Open(true, kWidth + 20)) {
    std::printf("the benchmark windows could not be made\n");
    return 1;
  }
  DibSurface pixels;
  pixels.Create(nullptr, kWidth, kHeight);
  pixels.Fill(0xFF336699);
  HDC target = plain.Dc();

  Job floor{"blit 640x500 to the window",
            [&] {
              BitBlt(target, 0, 0, kWidth, kHeight, pixels.Dc(), 0, 0, SRCCOPY);
              GdiFlush();
            },
            200};
  Job jobs[] = {
      {"compose, plain", [&] { plain.Compose(); }, 20},
      {"compose, layered", [&] { layered.Compose(); }, 10},
      {"hover, plain", [&] { plain.Hover(); }, 40},
      {"resize, plain", [&] { plain.Resize(); }, 4},
  };
  for (int round = 0; round < kRounds; ++round) {
    for (Job& job : jobs) {
      floor.best = std::min(floor.best, PerRun(floor.run, floor.runs));
      job.best = std::min(job.best, PerRun(job.run, job.runs));
    }
  }
  // In the layered window's place once that is done: the screen has no
  // room for a third window that overlaps neither.
  layered.Close();
  BareWindow bare;
  Job bareResize{"resize, bare window", [&] { bare.Resize(); }, 4};
  if (bare.Open(kWidth + 20)) {
    for (int round = 0; round < kRounds; ++round) {
      floor.best = std::min(floor.best, PerRun(floor.run, floor.runs));
      bareResize.best = std::min(bareResize.best, PerRun(bareResize.run, bareResize.runs));
    }
    bare.Close();
  }
  std::printf("%-28s %8.3f ms\n", floor.name, floor.best * 1e3);
  for (const Job& job : jobs)
    std::printf("%-28s %8.3f ms  %7.2f x the blit\n", job.name, job.best * 1e3,
                job.best / floor.best);
  if (bareResize.best < std::numeric_limits<double>::max())
    std::printf("%-28s %8.3f ms  %7.2f x the blit\n", bareResize.name, bareResize.best * 1e3,
                bareResize.best / floor.best);
  std::printf("compose ratio vs blit: %.2f, hover: %.2f, resize: %.2f\n", jobs[0].best / floor.best,
              jobs[2].best / floor.best, jobs[3].best / floor.best);
  plain.Close();
  return 0;
}
