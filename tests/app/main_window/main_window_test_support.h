#pragma once
// The composed main window for in-process tests: the program's own frame,
// objects and composition, with the application's messages routed as the
// program routes them, against the fake services.
#include <gtest/gtest.h>

#include <memory>

#include "app/main_window/main_window_frame.h"
#include "app/program/application.h"
#include "tests/app/app_test_support.h"
#include "ui/controls/list_view.h"
#include "ui/framework/framework.h"
#include "ui/framework/window.h"

// Where the real pointer rests: away from the window, so no hover state
// interferes and popups open in a known corner.
inline constexpr POINT kPointerAway{1270, 1010};

// A message the test's own hook answers while the search downloads.
inline constexpr UINT kProbeMessage = WM_APP + 1;

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    StartFramework();
    SetCursorPos(kPointerAway.x, kPointerAway.y);
    app = std::make_unique<Application>();
    handle = CreateMainWindow(window);
    ASSERT_NE(handle, nullptr);
    app->ComposeMainWindow(window);
    window.SetMessageHook([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == kProbeMessage) {
        if (probe) probe();
        return 0;
      }
      return app->HandleWindowMessage(message, wParam, lParam);
    });
    app->SetAddressOpener([this](std::string_view address) {
      opened.emplace_back(address);
      return true;
    });
  }
  void TearDown() override {
    // No icon thread of this test may deliver into the next one.
    EXPECT_TRUE(
        WaitFor([this] { return app->Icons().RunningThreads() == 0; }, std::chrono::seconds(60)));
    if (IsWindow(handle)) DestroyWindow(handle);
    WaitFor([] { return true; });
    app.reset();
  }

  MainWindowControls& C() { return app->Controls(); }

  // Types nothing: sets the keyword box's text, then presses Enter in it.
  void EnterKeyword(const Text& keyword) {
    C().keywordBox.Text(keyword);
    window.SetFocusControl(&C().keywordBox, false);
    SendMessageW(handle, WM_KEYDOWN, VK_RETURN, 0);
  }
  // The answer timer's ticks, sent as the system would deliver them.
  void Tick(int ticks) {
    for (int i = 0; i < ticks; ++i) SendMessageW(handle, WM_TIMER, kAnswerTimerId, 0);
  }
  // A whole search: Enter, the download, the eleven ticks, the fill.
  void Search(const Text& keyword) {
    EnterKeyword(keyword);
    ASSERT_EQ(app->Search().State(), SearchState::kWaiting) << keyword;
    Tick(kAnswerWaitTicks + 1);
    ASSERT_EQ(app->Search().State(), SearchState::kIdle) << keyword;
  }
  void ClickAt(int x, int y, bool right = false) {
    const LPARAM at = MAKELPARAM(x, y);
    SendMessageW(handle, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON,
                 at);
    SendMessageW(handle, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
  }
  void ClickOn(Ex_Control& control, bool right = false) {
    const RectF b = control.Bounds();
    ClickAt(static_cast<int>(b.X + b.Width / 2), static_cast<int>(b.Y + b.Height / 2), right);
  }
  // Clicks the middle of a visible row of an unscrolled list.
  void ClickOnRow(Ex_ListView& list, int row, bool right = false) {
    const RectF b = list.Bounds();
    const int x = static_cast<int>(b.X + b.Width / 2);
    const int y = static_cast<int>(b.Y) + list.HeaderHeight() + (row - 1) * list.RowHeight() +
                  list.RowHeight() / 2;
    int item = 0, column = 0;
    ASSERT_TRUE(list.HitTest(static_cast<float>(x), static_cast<float>(y), item, column));
    ASSERT_EQ(item, row);
    ClickAt(x, y, right);
  }
  RECT WindowRect() const {
    RECT r{};
    GetWindowRect(handle, &r);
    return r;
  }

  Ex_Window window;
  HWND handle = nullptr;
  std::unique_ptr<Application> app;
  std::vector<Text> opened;
  std::function<void()> probe;
};
