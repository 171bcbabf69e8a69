/*
 * Checks what StartFramework sets up: the default 12-pixel font, font creation with family
 * fallback, the cursor, the OS version and the registered frame window class. Every test starts
 * the framework again in SetUp, so the tests also depend on a repeated start keeping the same
 * objects. Font properties are read through the GDI+ flat API. InkOf draws text into an off-screen
 * bitmap and counts dark pixels, so a font that cannot draw Chinese shows up as too little ink
 * rather than as an error code.
 */
#include "ui/framework/framework.h"

#include <gtest/gtest.h>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

class FrameworkStart : public ::testing::Test {
 protected:
  // The StartingTwice test shows that a second call keeps the existing font, so starting once per
  // test reuses the same objects.
  void SetUp() override { StartFramework(); }
};

// Returns 0 when GdipGetFontSize fails, because the status is ignored and size starts at 0, so a
// 12.0 check fails rather than reading garbage.
float FontSize(GpFont* font) {
  REAL size = 0;
  GdipGetFontSize(font, &size);
  return size;
}

// Starts at -1, which equals no FontStyle value, so a failed query cannot pass an equality check.
int FontStyleOf(GpFont* font) {
  INT style = -1;
  GdipGetFontStyle(font, &style);
  return style;
}

// Dark pixels of "中文 Ab" drawn black on white in the font, one count for
// the Chinese and one for the Latin characters.
struct Ink {
  int chinese = 0, latin = 0;
};
// Draws the two Chinese characters into the left 60 pixels and "Ab" into the right 60 of a 120 ×
// 30 white bitmap, then counts dark pixels on each side. If the bitmap cannot be made it returns
// zero counts, which fail every caller's threshold.
Ink InkOf(GpFont* font) {
  constexpr int kWidth = 120, kHeight = 30;
  Ink ink;
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromScan0(kWidth, kHeight, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok)
    return ink;
  GpGraphics* graphics = nullptr;
  GdipGetImageGraphicsContext(bitmap, &graphics);
  GdipGraphicsClear(graphics, 0xFFFFFFFF);
  GpSolidFill* black = nullptr;
  GdipCreateSolidFill(0xFF000000, &black);
  const RectF chinese(0, 0, 60, kHeight), latin(60, 0, 60, kHeight);
  GdipDrawString(graphics, L"\u4E2D\u6587", -1, font, &chinese, nullptr, black);
  GdipDrawString(graphics, L"Ab", -1, font, &latin, nullptr, black);
  GdipDeleteBrush(black);
  GdipDeleteGraphics(graphics);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      ARGB pixel = 0;
      GdipBitmapGetPixel(bitmap, x, y, &pixel);
      // pixel & 0xFF is the blue byte of the ARGB value; black text on white darkens all channels
      // together, so one channel is enough. x < 60 means the pixel is in the Chinese half.
      if ((pixel & 0xFF) < 128) ++(x < 60 ? ink.chinese : ink.latin);
    }
  }
  GdipDisposeImage(bitmap);
  return ink;
}

TEST_F(FrameworkStart, DefaultFontIsTwelvePixels) {
  ASSERT_NE(DefaultFont(), nullptr);
  EXPECT_FLOAT_EQ(FontSize(DefaultFont()), 12.0f);
  Unit unit = UnitWorld;
  GdipGetFontUnit(DefaultFont(), &unit);
  EXPECT_EQ(unit, UnitPixel);
  EXPECT_FALSE(FontFamilyName(DefaultFont()).empty());
}

// The pointer is read before the second start, so the check compares objects, not equal-looking
// fonts.
TEST_F(FrameworkStart, StartingTwiceKeepsTheSameObjects) {
  GpFont* font = DefaultFont();
  StartFramework();
  EXPECT_EQ(DefaultFont(), font);
  EXPECT_EQ(DefaultCursor(), LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_GE(OsMajorVersion(), 5);
}

TEST_F(FrameworkStart, MissingFamilyFallsBackToTheDefaultFamilyAtTheAskedSize) {
  // An unknown family still yields a font: it takes the default font's family but keeps the
  // requested size 20 and the bold style.
  GdiplusFont font = CreateFontByName("No Such Family Anywhere", 20.0f, FontStyleBold);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(FontFamilyName(font.get()), FontFamilyName(DefaultFont()));
  EXPECT_FLOAT_EQ(FontSize(font.get()), 20.0f);
  EXPECT_EQ(FontStyleOf(font.get()), FontStyleBold);
}

// The thresholds of 20 and 10 dark pixels only show that each script drew something; the family
// name is printed on failure.
TEST_F(FrameworkStart, TheDefaultFontDrawsChineseAndLatinText) {
  ASSERT_NE(DefaultFont(), nullptr);
  const Ink ink = InkOf(DefaultFont());
  EXPECT_GT(ink.chinese, 20) << FontFamilyName(DefaultFont());
  EXPECT_GT(ink.latin, 10) << FontFamilyName(DefaultFont());
}

TEST_F(FrameworkStart, AFamilyThatDoesNotExistFallsBackToOneThatExistsAndDrawsChinese) {
  // Unlike CreateFontByName, the fallback here only has to exist, differ from the requested name
  // and draw both scripts; it need not equal the default family.
  GdiplusFont font = CreateFontWithFallback("No Such Family Anywhere", 16.0f);
  ASSERT_NE(font, nullptr);
  EXPECT_FLOAT_EQ(FontSize(font.get()), 16.0f);
  const Text family = FontFamilyName(font.get());
  ASSERT_FALSE(family.empty());
  EXPECT_NE(family, "No Such Family Anywhere");
  const Ink ink = InkOf(font.get());
  EXPECT_GT(ink.chinese, 20) << family;
  EXPECT_GT(ink.latin, 10) << family;
}

TEST_F(FrameworkStart, FontFamilyNameOfNoFontIsEmpty) {
  EXPECT_EQ(FontFamilyName(nullptr), "");
}

TEST_F(FrameworkStart, SystemUiFontNamesAreUsableAndNeverTahoma) {
  for (SystemUiFont which : {SystemUiFont::kMenu, SystemUiFont::kCaption, SystemUiFont::kMessage}) {
    const Text name = SystemUiFontName(which);
    EXPECT_NE(name, "Tahoma");
    EXPECT_NE(CreateFontByName(name, 12.0f, FontStyleRegular), nullptr) << name;
  }
}

// StartFramework registers this class on the module's own instance; COLOR_BTNFACE + 1 is how a
// system colour is given as a class brush.
TEST_F(FrameworkStart, FrameClassIsRegisteredWithItsDefaults) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"Re_DovizaRO", &info));
  EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(info.lpfnWndProc, &FrameWindowProcForwarder);
  EXPECT_EQ(info.hCursor, DefaultCursor());
  EXPECT_EQ(info.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
  // The test program has no icon resource 129.
  EXPECT_EQ(info.hIcon, nullptr);
}

// The fixture has already registered the default class, so a second call without arguments fails.
// A new name succeeds and its icon becomes DefaultClassIcon.
TEST_F(FrameworkStart, RegisteringAClassTwiceFailsAndAnotherNameSucceeds) {
  EXPECT_FALSE(RegisterFrameClass());
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  EXPECT_TRUE(RegisterFrameClass("Zorvane_Test_Class", CS_HREDRAW, icon));
  EXPECT_EQ(DefaultClassIcon(), icon);
  WNDCLASSEXW info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"Zorvane_Test_Class", &info));
  EXPECT_EQ(info.style, static_cast<UINT>(CS_HREDRAW));
}

// The window is made with no framework object attached; setting its text and reading it back shows
// that messages reach default handling through FrameWindowProcForwarder.
TEST_F(FrameworkStart, ForwarderGivesWindowsTheirDefaultBehaviour) {
  HWND window = CreateWindowExW(0, L"Re_DovizaRO", L"", WS_POPUP, 0, 0, 50, 40, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr) << GetLastError();
  SetWindowTextW(window, L"abc");
  wchar_t text[8] = {};
  GetWindowTextW(window, text, 8);
  EXPECT_STREQ(text, L"abc");
  DestroyWindow(window);
}

}  // namespace
