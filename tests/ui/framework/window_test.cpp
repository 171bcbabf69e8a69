/*
 * Tests frame-window creation, Ex_Window attachment and caption flags, then the skin as it lands
 * in the window's back buffer. Most checks read pixels through BackBuffer(), which holds
 * premultiplied ARGB. SkinTest runs each case twice, plain and layered, on the 200 × 150
 * FrameWindowTest fixture. SkinPlacementTest builds its own window through Open() with a half-red,
 * half-green skin, so each test can choose the layout, the corner style and the skin size. Plain
 * windows are checked through their window region, and layered ones through the drop-shadow pixels
 * and the layered extended style.
 */
#include "test_window.h"

namespace {

TEST(CreateFrameWindow, EachSizeDefaultsSeparatelyAndTheWindowIsCentred) {
  StartFramework();
  const WorkArea area = GetWorkArea();
  struct Case {
    std::optional<int> width, height;
    int expectedWidth, expectedHeight;
  };
  // Each missing side falls back to its own default (380 wide, 250 high) while a given side is
  // kept.
  for (const Case& c : {Case{std::nullopt, std::nullopt, 380, 250},
                        Case{300, std::nullopt, 300, 250}, Case{std::nullopt, 100, 380, 100}}) {
    HWND window = CreateFrameWindow({.width = c.width, .height = c.height});
    ASSERT_NE(window, nullptr);
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, c.expectedWidth);
    EXPECT_EQ(rect.bottom - rect.top, c.expectedHeight);
    // Centring uses integer division: a work area 1000 wide with a 380-wide window puts the left
    // edge at area.left + 310.
    EXPECT_EQ(rect.left, area.left + (area.width - c.expectedWidth) / 2);
    EXPECT_EQ(rect.top, area.top + (area.height - c.expectedHeight) / 2);
    // A created window starts hidden.
    EXPECT_FALSE(IsWindowVisible(window));
    DestroyWindow(window);
  }
}

TEST(Attach, RefusesNoWindowAndAWindowAttachedTwice) {
  StartFramework();
  Ex_Window window, other;
  // A null handle is refused.
  EXPECT_FALSE(window.Attach(nullptr));
  HWND hwnd = CreateFrameWindow();
  ASSERT_TRUE(window.Attach(hwnd, {.dragMove = false}));
  // Attaching the same handle again is refused, both by the same object and by a second Ex_Window.
  EXPECT_FALSE(window.Attach(hwnd));
  EXPECT_FALSE(other.Attach(hwnd));
  EXPECT_EQ(Ex_Window::FromHandle(hwnd), &window);
  // The attached object can be found through a window property named Ex_Wnd_Control.
  EXPECT_EQ(GetPropW(hwnd, L"Ex_Wnd_Control"), &window);
  DestroyWindow(hwnd);
  // Destroying the window detaches the object: its handle and the handle lookup both come back
  // empty.
  EXPECT_EQ(window.Handle(), nullptr);
  EXPECT_EQ(Ex_Window::FromHandle(hwnd), nullptr);
}

TEST(Attach, CaptionFlagsFollowTheStyleOrTheCaller) {
  StartFramework();
  struct Case {
    DWORD style;
    std::optional<int> flags;
    int expected;
    bool sysMenu;
  };
  // With no flags given, the set comes from the style. Given flags, including 0, override the
  // style. Every expected set carries 512. WS_SYSMENU stays only in the cases whose expected set
  // has bit 4.
  const Case cases[] = {
      {WS_POPUP | WS_MAXIMIZEBOX | WS_MINIMIZEBOX, std::nullopt, 1 | 2 | 4 | 8 | 16 | 512, true},
      {WS_POPUP | WS_MINIMIZEBOX, kCaptionStandard, 1 | 2 | 4 | 16 | 512, true},
      {WS_POPUP | WS_MAXIMIZEBOX, 0, 512, false},
      {WS_POPUP, kCaptionClose, 4 | 512, true},
  };
  for (const Case& c : cases) {
    HWND hwnd = CreateFrameWindow({.style = c.style});
    Ex_Window window;
    AttachOptions options;
    options.captionFlags = c.flags;
    ASSERT_TRUE(window.Attach(hwnd, options));
    EXPECT_EQ(window.CaptionFlags(), c.expected);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_EQ((style & WS_SYSMENU) != 0, c.sysMenu);
    // Buttons the flags leave out are taken out of the style too.
    EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, (c.expected & kCaptionMaximize) != 0);
    DestroyWindow(hwnd);
  }
}

// For 640 × 500, the region starts at (6, 6) and ends about 6 pixels short of the far edges.
TEST(Skin, PlainWindowGetsTheRoundedRegionInsetBySixPixels) {
  StartFramework();
  HWND hwnd = CreateFrameWindow({.width = 640, .height = 500});
  Ex_Window window;
  ASSERT_TRUE(window.Attach(hwnd, {.dragMove = false}));
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(hwnd, region), ERROR);
  RECT box{};
  GetRgnBox(region, &box);
  EXPECT_EQ(box.left, 6);
  EXPECT_EQ(box.top, 6);
  // The last pixel inside is column 634 and row 494 (regions may or may not
  // count the closing edge).
  EXPECT_GE(box.right, 634);
  EXPECT_LE(box.right, 635);
  EXPECT_GE(box.bottom, 494);
  EXPECT_LE(box.bottom, 495);
  DeleteObject(region);
  DestroyWindow(hwnd);
}

// A white theme at layer alpha 200. The background pixel at (100, 100) comes out near alpha 200,
// while a pixel inside the control keeps the control's own alpha of 254.
TEST(Skin, LayerAlphaAppliesToTheBackgroundButNotToControls) {
  StartFramework();
  HWND hwnd = CreateFrameWindow({.width = 200, .height = 150});
  Ex_Window window;
  ASSERT_TRUE(window.Attach(
      hwnd, {.themeColour = RGB(255, 255, 255), .layerAlpha = 200, .dragMove = false}));
  // Premultiplied red at alpha 254, covering (20, 20) to (60, 50). The point (40, 35) lies inside
  // it.
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  // Pending messages are handled before the back buffer is read.
  Pump();
  EXPECT_NEAR(AlphaOf(window.BackBuffer().Pixel(100, 100)), 200, 1);
  EXPECT_NEAR(AlphaOf(window.BackBuffer().Pixel(40, 35)), 254, 1);
  // With a skin image the whole skin is drawn at the layer alpha.
  window.SetSkin(EncodedPng(0xFF00FF00), std::nullopt, 0);
  EXPECT_NEAR(AlphaOf(window.BackBuffer().Pixel(100, 100)), 200, 2);
  DestroyWindow(hwnd);
}

class SkinTest : public FrameWindowTest {};

// The frame centre holds the theme, while the far corners (1, 1) and (199, 149) lie outside the
// rounded frame and are fully zero.
TEST_P(SkinTest, ThemeColourFillsTheFrameAndCornersStayTransparent) {
  EXPECT_TRUE(PixelNear(Pixel(100, 75), ThemePixel(), 1));
  EXPECT_EQ(Pixel(1, 1), 0u);
  EXPECT_EQ(Pixel(199, 149), 0u);
  // Dark outer outline just inside the frame.
  const std::uint32_t outline = Pixel(6, 75);
  // The outline is darker, so its blue falls well below the theme's 254.
  EXPECT_LT(BlueOf(outline), 200);
}

// A layered window has no region but has a shadow, partly transparent at x = 4 and fully
// transparent at x = 0. A plain window has a region and leaves x = 4 empty.
TEST_P(SkinTest, LayeredWindowHasADropShadowAndAPlainOneARegion) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const int regionType = GetWindowRgn(hwnd, region);
  DeleteObject(region);
  if (Layered()) {
    EXPECT_EQ(regionType, ERROR);
    EXPECT_GT(AlphaOf(Pixel(4, 75)), 0);
    EXPECT_EQ(AlphaOf(Pixel(0, 75)), 0);
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  } else {
    EXPECT_NE(regionType, ERROR);
    EXPECT_EQ(AlphaOf(Pixel(4, 75)), 0);
  }
}

TEST_P(SkinTest, BackgroundPaintHookDrawsOverTheSkin) {
  int calls = 0;
  // The hook gets the window handle and the full client size, then fills (90, 60) to (110, 80)
  // with green.
  window.SetBackgroundPaintHook([&](HWND w, Gdiplus::GpGraphics* g, int width, int height) {
    ++calls;
    EXPECT_EQ(w, hwnd);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    GdiplusBrush brush = SolidBrush(ColourToArgb(0x00FF00));
    Gdiplus::DllExports::GdipFillRectangle(g, brush.get(), 90, 60, 20, 20);
  });
  // Re-skinning with no image and no colour calls the hook exactly once.
  window.SetSkin({}, std::nullopt, 0);
  EXPECT_EQ(calls, 1);
  // The hook's green is stored at the back buffer's alpha 254, while (30, 30), outside the square,
  // keeps the theme.
  EXPECT_TRUE(PixelNear(Pixel(100, 70), 0xFE00FE00u, 1));
  EXPECT_TRUE(PixelNear(Pixel(30, 30), ThemePixel(), 1));
}

TEST_P(SkinTest, SizeChangeReskinsOnceAndTheSameSizeDoesNothing) {
  int resizes = 0;
  window.SetResizeHook([&](HWND, int width, int height) {
    ++resizes;
    EXPECT_EQ(width, 260);
    EXPECT_EQ(height, 180);
  });
  // Setting the size it already has does not call the hook.
  SetWindowPos(hwnd, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(resizes, 0);
  SetWindowPos(hwnd, nullptr, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(window.BackBuffer().Width(), 260);
  // The area gained by growing to 260 × 180 is filled with the theme as well.
  EXPECT_TRUE(PixelNear(Pixel(240, 160), ThemePixel(), 1));
}

// Resized back and forth, the window draws every pixel of each size again
// into buffers whose memory it keeps after the first growth.
TEST_P(SkinTest, ResizedBackAndForthItKeepsItsBuffersAndRedrawsThem) {
  // The control spans x 150 to 190, so (160, 110) is inside it and (191, 110) is just past its
  // right edge.
  TestControl control(0xFEFE0000);
  control.Create(hwnd, RectF(150, 100, 40, 30), 2, true);
  Pump();
  struct Size {
    int width, height;
  };
  const std::uint32_t* memory = nullptr;
  // The sizes grow, shrink, grow past the first size, then shrink again. The pointer taken at 220
  // × 170 must stay the same through all of them, including 230 × 180.
  for (const Size& size : {Size{220, 170}, Size{200, 150}, Size{230, 180}, Size{210, 160}}) {
    SetWindowPos(hwnd, nullptr, 0, 0, size.width, size.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    const DibSurface& back = window.BackBuffer();
    ASSERT_EQ(back.Width(), size.width);
    ASSERT_EQ(back.Height(), size.height);
    if (!memory) memory = back.Bits();
    EXPECT_EQ(back.Bits(), memory) << size.width << " × " << size.height;
    EXPECT_TRUE(PixelNear(Pixel(size.width - 12, size.height / 2), ThemePixel(), 1));
    EXPECT_TRUE(PixelNear(Pixel(size.width / 2, size.height - 12), ThemePixel(), 1));
    // The bottom-right corner is checked at each size, which shows the rounded frame is rebuilt
    // for every size.
    EXPECT_EQ(Pixel(size.width - 1, size.height - 1), 0u);  // outside the rounded frame
    EXPECT_TRUE(PixelNear(Pixel(160, 110), 0xFEFE0000u, 1));
    EXPECT_TRUE(PixelNear(Pixel(191, 110), ThemePixel(), 1));  // right beside it
  }
}

TEST_P(SkinTest, MinMaxInfoComesFromTheWorkArea) {
  MINMAXINFO info{};
  // The message is sent directly, so the window fills the structure itself.
  SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  const WorkArea area = GetWorkArea();
  // The maximised size goes 7 pixels past the work area on each side, so it is 14 wider overall
  // and its top sits 7 above.
  EXPECT_EQ(info.ptMaxSize.x, area.width + 14);
  EXPECT_EQ(info.ptMaxPosition.y, area.top - 7);
  // The fixture's caption flags of 0 give the smallest tracking size.
  EXPECT_EQ(info.ptMinTrackSize.x, 36);  // no caption buttons
  EXPECT_EQ(info.ptMinTrackSize.y, 38);
}

TEST_P(SkinTest, FadeInKeepsTheWindowBusyForFiveTicks) {
  // Giving a colour with a final argument of 1 starts a fade towards red.
  window.SetSkin({}, RGB(255, 0, 0), 1);
  EXPECT_TRUE(window.IsBusy());
  // The fade timer's id is the Ex_Window's own address, so ticks can be sent by hand.
  const UINT_PTR timer = reinterpret_cast<UINT_PTR>(&window);
  for (int tick = 1; tick <= 4; ++tick) {
    Ex_Window::FadeInTick(hwnd, WM_TIMER, timer, 0);
    EXPECT_TRUE(window.IsBusy()) << "after tick " << tick;
  }
  Ex_Window::FadeInTick(hwnd, WM_TIMER, timer, 0);
  EXPECT_FALSE(window.IsBusy());
  EXPECT_FALSE(KillTimer(hwnd, timer));  // the last tick ended the timer
  // At the end of the fade, the frame holds the new red at alpha 254, premultiplied.
  EXPECT_TRUE(PixelNear(Pixel(100, 75), 0xFEFE0000u, 1));

  // The window's own timer drives the same ticks.
  window.SetSkin({}, RGB(0, 255, 0), 1);
  EXPECT_TRUE(window.IsBusy());
  // This time the ticks come from the real timer, through the pump.
  EXPECT_TRUE(PumpUntil([&] { return !window.IsBusy(); }));
  EXPECT_TRUE(PixelNear(Pixel(100, 75), 0xFE00FE00u, 1));
}

TEST_P(SkinTest, TheWindowErasesNothingBeforeItPaints) {
  DibSurface target;
  ASSERT_TRUE(target.Create(nullptr, 20, 20));
  target.Fill(0xFF123456);
  // A nonzero reply means the erase is treated as done, yet the marker colour in the target DC is
  // left untouched.
  EXPECT_NE(SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.Dc()), 0), 0);
  EXPECT_EQ(target.Pixel(5, 5), 0xFF123456u);
}

TEST_P(SkinTest, OverlappingFadeInsEndNotBusyAndClicksStillArrive) {
  TestControl control;
  control.Create(hwnd, RectF(20, 20, 40, 30), 2, true);
  // Milliseconds before each further fade-in; a fade takes five ticks of 50 ms.
  const std::vector<std::vector<int>> cases = {{0}, {30}, {0, 0}, {30, 60}, {100, 10, 10}};
  for (const std::vector<int>& gaps : cases) {
    window.SetSkin({}, RGB(0, 255, 0), 1);
    for (int gap : gaps) {
      // At least `gap` ms pass while the running fade ticks on.
      if (gap > 0) PumpWhileTimerTicks(1, static_cast<UINT>(gap));
      Pump();
      window.SetSkin({}, RGB(255, 0, 0), 1);
    }
    // After the restarts, the window must be busy and then settle to not busy.
    EXPECT_TRUE(window.IsBusy());
    EXPECT_TRUE(PumpUntil([&] { return !window.IsBusy(); })) << gaps.size() << " restarts";
  }
  // The last fade in every case is red, so red wins.
  EXPECT_TRUE(PixelNear(Pixel(100, 75), 0xFEFE0000u, 1));
  // Earlier messages are cleared, so only this click is counted.
  control.received.clear();
  // The point (30, 30) lies inside the control at (20, 20, 40, 30), so a press and release there
  // give one click.
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(30, 30));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, Point(30, 30));
  EXPECT_EQ(control.Count(kMsgClick), 1);
}

TEST_P(SkinTest, NoThemeColourKeepsTheColourTheSkinGives) {
  // With kNoThemeColour, the theme becomes the colour taken from the red skin image.
  window.SetSkin(EncodedPng(0xFFFF0000), kNoThemeColour, 0);  // red
  EXPECT_EQ(window.ThemeColour(), RGB(255, 0, 0));
  // With no image and kNoThemeColour, the previous theme stays. An explicit colour then replaces
  // it.
  window.SetSkin({}, kNoThemeColour, 0);
  EXPECT_EQ(window.ThemeColour(), RGB(255, 0, 0));
  window.SetSkin({}, RGB(0, 255, 0), 0);
  EXPECT_EQ(window.ThemeColour(), RGB(0, 255, 0));
}

TEST_P(SkinTest, SkinImageFromAnotherWindowIsACopy) {
  const std::vector<std::uint8_t> encoded = EncodedPng(0xFFFF0000);  // red
  window.SetSkin(encoded, std::nullopt, 0);
  ASSERT_NE(window.SkinImage(), nullptr);
  EXPECT_EQ(window.ThemeColour(), RGB(255, 0, 0));

  HWND second = CreateFrameWindow();
  Ex_Window follower;
  // The follower takes its skin from the first window at attach time.
  ASSERT_TRUE(follower.Attach(second, {.dragMove = false, .skinSource = hwnd}));
  ASSERT_NE(follower.SkinImage(), nullptr);
  // The follower holds its own bitmap, not the source's pointer.
  EXPECT_NE(follower.SkinImage(), window.SkinImage());
  DestroyWindow(hwnd);
  Gdiplus::ARGB pixel = 0;
  // The follower's bitmap still reads after the source window is destroyed.
  EXPECT_EQ(Gdiplus::DllExports::GdipBitmapGetPixel(follower.SkinImage(), 1, 1, &pixel),
            Gdiplus::Ok);
  EXPECT_EQ(follower.ThemeColour(), RGB(255, 0, 0));
  DestroyWindow(second);
}

// The suite runs once plain and once layered, and the names come from LayeredName.
INSTANTIATE_TEST_SUITE_P(Windows, SkinTest, ::testing::Bool(), LayeredName);

// A window of 200 × 150 at (50, 50) with a skin whose left half is red and
// right half green, placed by the given layout and corner style; layered
// when the parameter is true.
class SkinPlacementTest : public ::testing::TestWithParam<bool> {
 protected:
  // Opaque straight ARGB values, as the skin bitmap stores them.
  static constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

  // Each test calls this first, in place of SetUp, choosing the layout, the corner style and the
  // skin size.
  void Open(int layout, int corners, int skinWidth, int skinHeight) {
    StartFramework();
    // The split falls at skinWidth / 2: for a skin 40 wide, columns 0 to 19 are red.
    skin = EncodedImage(skinWidth, skinHeight,
                        [&](int x, int) { return x < skinWidth / 2 ? kRed : kGreen; });
    hwnd = CreateFrameWindow({.x = 50, .y = 50, .width = 200, .height = 150});
    ASSERT_NE(hwnd, nullptr);
    AttachOptions options;
    options.skinImage = skin;
    options.captionFlags = 0;
    // The value 255 makes the window layered, and -1 leaves it plain.
    options.layerAlpha = Layered() ? 255 : -1;
    options.skinLayout = layout;
    options.cornerStyle = corners;
    options.dragMove = false;
    ASSERT_TRUE(window.Attach(hwnd, options));
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    Pump();
  }
  bool Layered() const { return GetParam(); }
  std::uint32_t Pixel(int x, int y) const { return window.BackBuffer().Pixel(x, y); }
  // Whether the window's region (a plain window's only) holds the point.
  bool RegionHolds(int x, int y) const {
    GdiRegion region(CreateRectRgn(0, 0, 0, 0));
    // A layered window has no region, so every point counts as held.
    if (GetWindowRgn(hwnd, region.get()) == ERROR) return true;  // no region: all of it
    return PtInRegion(region.get(), x, y) != FALSE;
  }

  std::vector<std::uint8_t> skin;
  HWND hwnd = nullptr;
  Ex_Window window;
};

TEST_P(SkinPlacementTest, AStretchedSkinFillsTheFrame) {
  // Each skin pixel becomes about 5 × 7 pixels of the frame (5, 5, 190, 140).
  Open(1, 7, 40, 20);
  // Red at x 40 and 60 and green at x 160 and 140 show the halves stretched across the
  // 190-pixel-wide frame.
  EXPECT_TRUE(PixelNear(Pixel(40, 75), kRed, 3));
  EXPECT_TRUE(PixelNear(Pixel(60, 20), kRed, 3));
  EXPECT_TRUE(PixelNear(Pixel(160, 75), kGreen, 3));
  EXPECT_TRUE(PixelNear(Pixel(140, 130), kGreen, 3));
  EXPECT_EQ(Pixel(1, 1), 0u);  // outside the frame
}

TEST_P(SkinPlacementTest, ANaturalSizeSkinStaysAtItsSizeOnTheThemeColour) {
  Open(0, 7, 40, 20);
  // Layout 0 keeps the 40 × 20 skin at its natural size near the corner.
  EXPECT_TRUE(PixelNear(Pixel(15, 15), kRed, 3));
  // The rest of the frame has the skin's average colour: half red, half green.
  const std::uint32_t theme = Pixel(100, 75);
  // The average of opaque red (255, 0, 0) and green (0, 255, 0) is about (127, 127, 0).
  EXPECT_NEAR(RedOf(theme), 127, 3);
  EXPECT_NEAR(GreenOf(theme), 127, 3);
  // The point (40, 75) lies below the 20-row skin, so it must match the fill exactly.
  EXPECT_EQ(Pixel(40, 75), theme);
}

TEST_P(SkinPlacementTest, SquareCornersReachTheFramesCorner) {
  // Corner style 0 gives square corners.
  Open(1, 0, 40, 20);
  // The outline runs straight into the corner, which stays opaque.
  EXPECT_GT(AlphaOf(Pixel(6, 6)), 200);
  EXPECT_LT(RedOf(Pixel(6, 6)), 200);  // the dark outline over the red skin
  EXPECT_GT(AlphaOf(Pixel(193, 143)), 200);
  EXPECT_TRUE(RegionHolds(6, 6));
  EXPECT_TRUE(RegionHolds(193, 143));
}

TEST_P(SkinPlacementTest, RoundedCornersLeaveTheFramesCornerOut) {
  // Corner style 7 rounds the corners.
  Open(1, 7, 40, 20);
  EXPECT_LT(AlphaOf(Pixel(6, 6)), 100);
  EXPECT_LT(AlphaOf(Pixel(193, 143)), 100);
  EXPECT_GT(AlphaOf(Pixel(6, 75)), 200);  // the edges themselves are straight
  // Only a plain window has a region to check.
  if (!Layered()) {
    EXPECT_FALSE(RegionHolds(6, 6));
    EXPECT_TRUE(RegionHolds(6, 75));
  }
}

TEST_P(SkinPlacementTest, ImageOnlyCornersShowTheSkinAsItIsAndNothingElse) {
  // Corner style 1 shows the 160 × 120 skin from (0, 0).
  Open(1, 1, 160, 120);
  // At its natural size from the window's corner, without outline or shadow.
  EXPECT_TRUE(PixelNear(Pixel(0, 0), kRed, 3));
  EXPECT_TRUE(PixelNear(Pixel(6, 60), kRed, 3));
  EXPECT_TRUE(PixelNear(Pixel(159, 119), kGreen, 3));
  // Both (180, 140) and (100, 130) lie beyond the skin's 120 rows or 160 columns, so they stay
  // empty.
  EXPECT_EQ(Pixel(180, 140), 0u);
  EXPECT_EQ(Pixel(100, 130), 0u);
  EXPECT_TRUE(RegionHolds(0, 0));
}

// SkinPlacementTest also runs once plain and once layered.
INSTANTIATE_TEST_SUITE_P(Windows, SkinPlacementTest, ::testing::Bool(), LayeredName);

}  // namespace
