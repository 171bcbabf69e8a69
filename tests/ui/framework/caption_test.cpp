/*
 * Tests the custom caption that Ex_Window builds on attach: which caption buttons exist for given
 * flags and where they sit, laid out from the right edge; the title and icon beside them; the
 * strip cell each button shows in each state; and what clicks and double-clicks send. CaptionTest
 * opens a 640 × 500 frame window and attaches it with the given caption flags, or none for the
 * standard caption. Its hook records WM_CLOSE and system commands so a test can check what a click
 * asked for without the window closing or changing size. Tests that need the command carried out
 * clear swallow first.
 */
#include <vector>

#include "test_window.h"
#include "ui/framework/caption_button.h"
#include "ui/framework/caption_title.h"
#include "ui/framework/picture.h"

namespace {

constexpr int kTitleMinimizeMenu = kCaptionTitle | kCaptionClose | kCaptionMinimize | kCaptionMenu;

// A 640 × 500 window like the program's main window. Its message hook
// records close and system commands and swallows them unless told to let
// them through.
class CaptionTest : public ::testing::Test {
 protected:
  // std::nullopt gives the standard caption, which in these tests has an icon, a title and close,
  // maximize and minimize buttons.
  void Open(std::optional<int> captionFlags, int width = 640) {
    StartFramework();
    FrameWindowOptions frame;
    frame.title = "Zorvane V2016.12-1";
    frame.x = 20;
    frame.y = 20;
    frame.width = width;
    frame.height = 500;
    hwnd = CreateFrameWindow(frame);
    ASSERT_NE(hwnd, nullptr);
    AttachOptions options;
    options.themeColour = RGB(255, 255, 255);
    options.captionFlags = captionFlags;
    options.dragMove = false;
    ASSERT_TRUE(window.Attach(hwnd, options));
    window.SetMessageHook([this](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
      if (message == WM_CLOSE || message == WM_SYSCOMMAND) {
        // The low four bits of a WM_SYSCOMMAND wParam are used by the system, so they are masked
        // off to leave the SC_ value; WM_CLOSE is recorded as its own message number.
        commands.push_back(message == WM_CLOSE ? WM_CLOSE : (wParam & 0xFFF0));
        // Returning 0 swallows the message; the -1 below lets it go on to normal handling.
        if (swallow) return 0;
      }
      return -1;
    });
    // Pumps once so messages posted during creation and attach are handled before the test looks
    // at the window.
    Pump();
  }
  void TearDown() override {
    // The window is destroyed only if it still exists.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    Pump();
  }
  Ex_CaptionButton* Button(int flag) {
    // Linear search over the window's caption buttons; it returns nullptr when no button carries
    // the flag, as for maximize under kTitleMinimizeMenu.
    for (const auto& button : window.CaptionButtons())
      if (button->ButtonFlag() == flag) return button.get();
    return nullptr;
  }
  void Click(int x, int y) {
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(x, y));
    Pump();
  }
  void ClickOn(Ex_Control* control) {
    const RectF b = control->Bounds();
    // Clicks the centre of the control's bounds, truncated to whole pixels.
    Click(static_cast<int>(b.X + b.Width / 2), static_cast<int>(b.Y + b.Height / 2));
  }

  HWND hwnd = nullptr;
  Ex_Window window;
  std::vector<WPARAM> commands;  // WM_CLOSE, or the SC_ command
  bool swallow = true;
};

TEST_F(CaptionTest, TheGlyphStripIsPreparedAtStartUp) {
  StartFramework();
  ASSERT_NE(CaptionButtonSkin(), nullptr);
  EXPECT_EQ(ImageWidth(CaptionButtonSkin()), 729);
  EXPECT_EQ(ImageHeight(CaptionButtonSkin()), 20);
}

struct Placed {
  int flag, x, width;
};

void ExpectButtons(Ex_Window& window, const std::vector<Placed>& expected) {
  // Buttons are expected in list order, close first and then leftwards, all at the same top of 7
  // and height of 19.
  ASSERT_EQ(window.CaptionButtons().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    Ex_CaptionButton& button = *window.CaptionButtons()[i];
    EXPECT_EQ(button.ButtonFlag(), expected[i].flag) << i;
    EXPECT_EQ(button.Kind(), Ex_CaptionButton::kKind);
    EXPECT_EQ(button.Bounds().X, expected[i].x) << "flag " << expected[i].flag;
    EXPECT_EQ(button.Bounds().Y, 7);
    EXPECT_EQ(button.Width(), expected[i].width);
    EXPECT_EQ(button.Height(), 19);
  }
}

TEST_F(CaptionTest, AMainWindowCaptionIsLaidOutFromTheRight) {
  Open(kTitleMinimizeMenu);
  // Each button ends where the next one begins: close 595 + 39 = 634, minimize 567 + 28 = 595,
  // menu 539 + 28 = 567; with no icon the title runs from 11 to the menu button's left edge at
  // 539.
  ExpectButtons(window,
                {{kCaptionClose, 595, 39}, {kCaptionMinimize, 567, 28}, {kCaptionMenu, 539, 28}});
  EXPECT_EQ(window.IconPicture(), nullptr);
  Ex_CaptionTitle* title = window.Title();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Bounds().X, 11);
  EXPECT_EQ(title->Bounds().Y, 10);
  EXPECT_EQ(title->Bounds().X + title->Bounds().Width, 539);
  EXPECT_EQ(title->Height(), 20);
  EXPECT_EQ(title->Caption(), "Zorvane V2016.12-1");
  EXPECT_FALSE(title->Focusable());
  // The title is drawn: some of its pixels are not transparent.
  bool drawn = false;
  for (int x = 0; x < title->Width() && !drawn; ++x)
    for (int y = 0; y < title->Height() && !drawn; ++y) {
      Gdiplus::ARGB pixel = 0;
      Gdiplus::DllExports::GdipBitmapGetPixel(title->Bitmap(), x, y, &pixel);
      // Any pixel with alpha above 100 counts as drawn, and both loops stop at the first one.
      drawn = (pixel >> 24) > 100;
    }
  EXPECT_TRUE(drawn);

  MINMAXINFO info{};
  SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 3 * 28 + 11 + 36);
}

TEST_F(CaptionTest, TheStandardCaptionHasIconTitleAndTheStylesButtons) {
  Open(std::nullopt);
  // With the standard caption the 16-pixel icon sits at x 11, so the title starts at 28 and still
  // ends at the leftmost button's edge, 539.
  ExpectButtons(
      window, {{kCaptionClose, 595, 39}, {kCaptionMaximize, 567, 28}, {kCaptionMinimize, 539, 28}});
  ASSERT_NE(window.IconPicture(), nullptr);
  EXPECT_EQ(window.IconPicture()->Bounds().X, 11);
  EXPECT_EQ(window.IconPicture()->Bounds().Y, 11);
  EXPECT_EQ(window.IconPicture()->Width(), 16);
  EXPECT_FALSE(window.IconPicture()->Focusable());
  ASSERT_NE(window.Title(), nullptr);
  EXPECT_EQ(window.Title()->Bounds().X, 28);
  EXPECT_EQ(window.Title()->Width(), 539 - 28);
}

TEST_F(CaptionTest, AResizeLaysTheCaptionOutAgain) {
  Open(kTitleMinimizeMenu);
  SetWindowPos(hwnd, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  // At width 500 every button moves left by 140, the change in width: 595 − 140 = 455, 567 − 140 =
  // 427 and 539 − 140 = 399.
  ExpectButtons(window,
                {{kCaptionClose, 455, 39}, {kCaptionMinimize, 427, 28}, {kCaptionMenu, 399, 28}});
  EXPECT_EQ(window.Title()->Width(), 399 - 11);
}

TEST_F(CaptionTest, TheTitleFollowsTheWindowText) {
  Open(kTitleMinimizeMenu);
  SetWindowTextW(hwnd, L"历史版本");
  EXPECT_EQ(window.Title()->CaptionWide(), L"历史版本");
  // An empty window text gives an empty title rather than leaving the old one.
  SetWindowTextW(hwnd, L"");
  EXPECT_EQ(window.Title()->CaptionWide(), L"");
}

TEST_F(CaptionTest, ACaptionChangeComposesAndShowsTheTitleOnce) {
  Open(kTitleMinimizeMenu);
  window.Painter().ResetCounts();
  SetWindowTextW(hwnd, L"历史版本");
  Pump();
  const RectF b = window.Title()->Bounds();
  // Both the composed and the presented pixel counts equal the title's area, so the text change
  // touched nothing outside the title.
  const std::int64_t area =
      static_cast<std::int64_t>(b.Width) * static_cast<std::int64_t>(b.Height);
  const PaintCounts& counts = window.Painter().Counts();
  EXPECT_EQ(counts.composes, 1);
  EXPECT_EQ(counts.composedPixels, area);
  EXPECT_EQ(counts.presents, 1);
  EXPECT_EQ(counts.presentedPixels, area);
}

// Whether the button shows the strip's cell at x (width as the button).
::testing::AssertionResult ShowsCell(Ex_CaptionButton& button, int cellX) {
  // Builds the expected image by drawing the w × 19 part of the strip at (cellX, 2) into a fresh w
  // × h premultiplied bitmap, then compares it with the button's bitmap pixel by pixel within
  // PixelNear's tolerance of 1, failing at the first pixel that differs.
  const int w = button.Width(), h = button.Height();
  Gdiplus::GpBitmap* expected = nullptr;
  Gdiplus::DllExports::GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppPARGB, nullptr,
                                                 &expected);
  // The wrappers release the bitmap and the graphics when the function returns, whatever the
  // result.
  GdiplusBitmap owned(expected);
  Gdiplus::GpGraphics* graphics = nullptr;
  Gdiplus::DllExports::GdipGetImageGraphicsContext(expected, &graphics);
  GdiplusGraphics ownedGraphics(graphics);
  Gdiplus::DllExports::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
  DrawImagePart(graphics, CaptionButtonSkin(), MakeRect(0, 0, w, h), MakeRect(cellX, 2, w, 19));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Gdiplus::ARGB want = 0, got = 0;
      Gdiplus::DllExports::GdipBitmapGetPixel(expected, x, y, &want);
      Gdiplus::DllExports::GdipBitmapGetPixel(button.Bitmap(), x, y, &got);
      if (!PixelNear(got, want, 1))
        return ::testing::AssertionFailure() << "not cell " << cellX << " at (" << x << ", " << y
                                             << "): " << PixelNear(got, want, 1).message();
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(CaptionTest, EachStateShowsItsCellOfTheStrip) {
  Open(kTitleMinimizeMenu);
  Ex_CaptionButton* close = Button(kCaptionClose);
  Ex_CaptionButton* menu = Button(kCaptionMenu);
  EXPECT_TRUE(ShowsCell(*close, 0));
  EXPECT_TRUE(ShowsCell(*menu, 381));
  // (610, 15) lies inside the close button, which spans x 595 to 634.
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, Point(610, 15));
  EXPECT_EQ(close->PaintedState(), Ex_CaptionButton::kHot);
  // Three cross-fade frames of 60 ms.
  ASSERT_TRUE(PumpUntil([&] { return !close->TransitionRunning(); }));
  EXPECT_TRUE(ShowsCell(*close, 40));
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(610, 15));
  // The pressed cell is checked at once, without waiting for a transition to end.
  EXPECT_TRUE(ShowsCell(*close, 80));
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, Point(300, 200));
  // Pressed on close but released over the client area, away from the button.
  SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(300, 200));
  EXPECT_EQ(close->PaintedState(), Ex_CaptionButton::kNormal);
  ASSERT_TRUE(PumpUntil([&] { return !close->TransitionRunning(); }));
  EXPECT_TRUE(ShowsCell(*close, 0));
  // Pressed and released elsewhere: no close.
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(CaptionTest, ClicksCloseMinimizeOrReachTheApplication) {
  Open(kTitleMinimizeMenu);
  std::vector<Ex_Control*> clicked;
  window.SetClickHook([&](HWND, Ex_Control* control, WPARAM, LPARAM, int kind) {
    // Every caption-button click is recorded in order, including the menu button's, which sends no
    // command.
    if (kind == Ex_CaptionButton::kKind) clicked.push_back(control);
  });
  ClickOn(Button(kCaptionMinimize));
  EXPECT_EQ(commands, (std::vector<WPARAM>{SC_MINIMIZE}));
  ClickOn(Button(kCaptionMenu));
  EXPECT_EQ(commands.size(), 1u);  // the menu button does nothing by itself
  ClickOn(Button(kCaptionClose));
  EXPECT_EQ(commands, (std::vector<WPARAM>{SC_MINIMIZE, WM_CLOSE}));
  EXPECT_EQ(clicked, (std::vector<Ex_Control*>{Button(kCaptionMinimize), Button(kCaptionMenu),
                                               Button(kCaptionClose)}));

  // A disabled caption button ignores even a click delivered to it.
  commands.clear();
  Button(kCaptionClose)->Disabled(1);
  Pump();
  // The click goes straight to the control, bypassing hit-testing, and the disabled button still
  // sends nothing.
  DispatchToControl(Button(kCaptionClose), kMsgClick, 0, 0);
  Pump();
  EXPECT_TRUE(commands.empty());
}

TEST_F(CaptionTest, ADoubleClickOnTheTitleTogglesMaximizeOnlyWithAMaximizeButton) {
  Open(std::nullopt);
  // (200, 20) lies on the title, between its left edge at 28 and the buttons starting at 539.
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(200, 20));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(200, 20));
  Pump();
  EXPECT_EQ(commands, (std::vector<WPARAM>{SC_MAXIMIZE}));
}

TEST_F(CaptionTest, WithoutAMaximizeButtonADoubleClickOnTheTitleDoesNothing) {
  Open(kTitleMinimizeMenu);
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(200, 20));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(200, 20));
  Pump();
  EXPECT_TRUE(commands.empty());
}

// Without a window manager (a bare X server) Wine leaves the size of a
// maximized or restored window to one; this plays its part.
void SizeAsAWindowManagerWould(HWND window, int width, int height) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // When the window already has this size, nothing is done.
  if (rect.right - rect.left == width && rect.bottom - rect.top == height) return;
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
}

TEST_F(CaptionTest, TheMaximizeGlyphFollowsMaximizeAndRestore) {
  Open(std::nullopt);
  // Commands go through from here on, so the window really maximizes and restores.
  swallow = false;
  Ex_CaptionButton* maximize = Button(kCaptionMaximize);
  ASSERT_NE(maximize, nullptr);
  EXPECT_TRUE(ShowsCell(*maximize, 120));
  ClickOn(maximize);
  ASSERT_TRUE(PumpUntil([&] { return IsZoomed(hwnd) != FALSE; }));
  const WorkArea area = GetWorkArea();
  SizeAsAWindowManagerWould(hwnd, area.width + 14, area.height + 14);
  // For any width the maximize button sits 17 + 2 × 28 = 73 left of the right edge; restored at
  // 640 that gives 640 − 73 = 567, which the check after restoring expects.
  EXPECT_EQ(maximize->Bounds().X, window.Width() - 17 - 2 * 28);
  EXPECT_TRUE(ShowsCell(*maximize, 207));  // two boxes: restore
  ClickOn(maximize);
  ASSERT_TRUE(PumpUntil([&] { return !IsZoomed(hwnd); }));
  SizeAsAWindowManagerWould(hwnd, 640, 500);
  EXPECT_EQ(maximize->Bounds().X, 567);
  EXPECT_TRUE(ShowsCell(*maximize, 120));
}

}  // namespace
