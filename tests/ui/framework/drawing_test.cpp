/*
 * Tests the drawing helpers on offscreen GDI+ bitmaps, plus the background darkness check on a
 * real frame window. Canvas supplies a transparent premultiplied bitmap with the framework's
 * smoothing and text settings. Each test draws with one helper and reads pixels back, either for
 * exact values or within a tolerance. BackgroundTest instead uses the window fixture and runs for
 * plain and layered windows.
 */
#include "ui/framework/drawing.h"

#include <limits>

#include "test_window.h"
#include "ui/framework/image_drawing.h"
#include "ui/framework/string_format.h"
#include "ui/framework/text_drawing.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// A transparent premultiplied canvas with the framework's quality settings.
class Canvas {
 public:
  // Stride 0 and no scan memory make GDI+ allocate the bitmap itself, and the bitmap starts fully
  // transparent.
  Canvas(int width, int height) {
    GpBitmap* bitmap = nullptr;
    GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppPARGB, nullptr, &bitmap);
    bitmap_.reset(bitmap);
    GpGraphics* graphics = nullptr;
    GdipGetImageGraphicsContext(bitmap, &graphics);
    graphics_.reset(graphics);
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GdipSetTextRenderingHint(graphics, TextRenderingHintAntiAliasGridFit);
  }
  GpGraphics* graphics() const { return graphics_.get(); }
  GpBitmap* bitmap() const { return bitmap_.get(); }
  // Flushes synchronously before reading, so drawing that GDI+ still holds pending is in the
  // bitmap when the pixel is read.
  std::uint32_t Pixel(int x, int y) const {
    GdipFlush(graphics_.get(), FlushIntentionSync);
    ARGB pixel = 0;
    GdipBitmapGetPixel(bitmap_.get(), x, y, &pixel);
    return pixel;
  }

 private:
  // Declared before graphics_, so the Graphics is destroyed first, before the bitmap it draws
  // into.
  GdiplusBitmap bitmap_;
  GdiplusGraphics graphics_;
};

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override { StartFramework(); }
};

// A kind outside the known ones is taken as a colour: the left edge is opaque black and the inside
// stays clear. kBorderNone draws nothing at all.
TEST_F(DrawingTest, BorderKindOutsideTheKnownOnesIsAColour) {
  Canvas canvas(20, 20);
  DrawBorder(canvas.graphics(), RectF(2, 2, 10, 10), 0xFF000000);
  EXPECT_EQ(AlphaOf(canvas.Pixel(2, 6)), 255);  // left edge
  EXPECT_EQ(canvas.Pixel(6, 6), 0u);            // inside stays clear
  Canvas none(20, 20);
  DrawBorder(none.graphics(), RectF(2, 2, 10, 10), kBorderNone);
  EXPECT_EQ(none.Pixel(2, 6), 0u);
}

// The top edge must be drawn and dark, with red under 40. The bottom edge must be lighter, with
// red over 60.
TEST_F(DrawingTest, SunkenBorderIsDarkAtTheTopAndLightAtTheBottom) {
  Canvas canvas(20, 20);
  DrawBorder(canvas.graphics(), RectF(2, 2, 10, 10), kBorderSunken);
  const std::uint32_t top = canvas.Pixel(6, 2), bottom = canvas.Pixel(6, 11);
  EXPECT_GT(AlphaOf(top), 0);
  EXPECT_LT(RedOf(top), 40);
  EXPECT_GT(RedOf(bottom), 60);
}

// Drawing at 254 may differ from 255 by at most 2 per channel. Drawing at 128 gives an alpha
// within 2 of 128.
TEST_F(DrawingTest, AlphaDrawAt255And254LookTheSame) {
  Canvas source(4, 4);
  GdipGraphicsClear(source.graphics(), 0xFF3366CC);
  Canvas full(4, 4), almost(4, 4);
  DrawImageAlpha(full.graphics(), source.bitmap(), RectF(0, 0, 4, 4), 255);
  DrawImageAlpha(almost.graphics(), source.bitmap(), RectF(0, 0, 4, 4), 254);
  EXPECT_TRUE(PixelNear(full.Pixel(2, 2), almost.Pixel(2, 2), 2));
  Canvas half(4, 4);
  DrawImageAlpha(half.graphics(), source.bitmap(), RectF(0, 0, 4, 4), 128);
  EXPECT_NEAR(AlphaOf(half.Pixel(2, 2)), 128, 2);
}

// With margins of 2, the corners and the middle of the top edge stay red and the stretched centre
// is green. A null Graphics or a null image must return without drawing.
TEST_F(DrawingTest, NineGridKeepsCornersAndStretchesTheCentre) {
  // 6 × 6 image: a red 2-pixel frame around a green centre.
  Canvas image(6, 6);
  GdipGraphicsClear(image.graphics(), 0xFFFF0000);
  SetClipRect(image.graphics(), RectF(2, 2, 2, 2));
  GdipGraphicsClear(image.graphics(), 0xFF00FF00);
  ResetClip(image.graphics());
  Canvas canvas(30, 30);
  DrawNineGrid(canvas.graphics(), image.bitmap(), RectF(0, 0, 30, 30), RectF(2, 2, 2, 2));
  EXPECT_TRUE(PixelNear(canvas.Pixel(0, 0), 0xFFFF0000, 2));
  EXPECT_TRUE(PixelNear(canvas.Pixel(29, 29), 0xFFFF0000, 2));
  EXPECT_TRUE(PixelNear(canvas.Pixel(15, 15), 0xFF00FF00, 2));
  EXPECT_TRUE(PixelNear(canvas.Pixel(15, 0), 0xFFFF0000, 2));
  DrawNineGrid(nullptr, image.bitmap(), RectF(0, 0, 30, 30), RectF(2, 2, 2, 2));
  DrawNineGrid(canvas.graphics(), nullptr, RectF(0, 0, 30, 30), RectF(2, 2, 2, 2));
}

TEST_F(DrawingTest, EdgeFadeOnANarrowRectangleUsesHalfItsWidth) {
  Canvas canvas(100, 60);
  // 40 wide: the band is 20, from the rectangle moved by the inset 6.
  EdgeFade(canvas.graphics(), RectF(0, 0, 40, 40), RGB(255, 255, 255), 100, false, false, false,
           true);
  EXPECT_EQ(canvas.Pixel(20, 20), 0u);            // left of the band
  EXPECT_GT(AlphaOf(canvas.Pixel(44, 20)), 150);  // near its right end: opaque
  EXPECT_LT(AlphaOf(canvas.Pixel(28, 20)), 60);   // near its start: clear
}

// With a radius of 16, the corner pixel stays transparent while the centre is filled opaque.
TEST_F(DrawingTest, RoundRectFillLeavesTheCornersOut) {
  Canvas canvas(40, 40);
  FillRoundRect(canvas.graphics(), RectF(0, 0, 40, 40), 16, 0xFF0000FF);
  EXPECT_EQ(AlphaOf(canvas.Pixel(0, 0)), 0);
  EXPECT_EQ(AlphaOf(canvas.Pixel(20, 20)), 255);
}

// Mode 1 runs the gradient from top to bottom: dark near y 2 and light near y 46.
TEST_F(DrawingTest, GradientRunsFromOneColourToTheOther) {
  Canvas canvas(10, 50);
  FillGradientRect(canvas.graphics(), RectF(0, 0, 10, 50), 0xFF000000, 0xFFFFFFFF, 1);
  EXPECT_LT(RedOf(canvas.Pixel(5, 2)), 40);
  EXPECT_GT(RedOf(canvas.Pixel(5, 46)), 210);
}

// Colours with alpha 0 change nothing under the default blending. Under SourceCopy they replace
// the pixels, leaving alpha 0.
TEST_F(DrawingTest, ATransparentGradientChangesNothingUnlessItIsCopied) {
  Canvas canvas(10, 10);
  GdipGraphicsClear(canvas.graphics(), 0xFF336699);
  FillGradientRect(canvas.graphics(), RectF(0, 0, 10, 10), 0x00FFFFFF, 0x00000000, 1);
  EXPECT_EQ(canvas.Pixel(5, 5), 0xFF336699u);
  GdipSetCompositingMode(canvas.graphics(), CompositingModeSourceCopy);
  FillGradientRect(canvas.graphics(), RectF(0, 0, 10, 10), 0x00FFFFFF, 0x00000000, 1);
  EXPECT_EQ(AlphaOf(canvas.Pixel(5, 5)), 0);
}

// Clearing through the pixels leaves the bitmap as GDI+'s own clear clipped
// to the rectangle does; what is not on whole pixels, or not in pixel
// coordinates, is left to GDI+.
TEST_F(DrawingTest, ClearingPixelsMatchesAClippedGdiplusClear) {
  // Each rectangle is cleared both ways on fresh canvases and then compared pixel by pixel. The
  // set covers the whole canvas, an inner area, areas crossing the top left and bottom right
  // edges, an area wholly outside and one of zero width. For example, -3, -2, 6 × 5 clears only
  // pixels 0 to 2 in x and 0 to 2 in y.
  for (const RectF& rect : {RectF(0, 0, 12, 10), RectF(3, 2, 4, 5), RectF(-3, -2, 6, 5),
                            RectF(8, 6, 10, 10), RectF(20, 20, 5, 5), RectF(4, 4, 0, 3)}) {
    Canvas ours(12, 10), theirs(12, 10);
    GdipGraphicsClear(ours.graphics(), 0xFF336699);
    GdipGraphicsClear(theirs.graphics(), 0xFF336699);
    EXPECT_TRUE(ClearPixels(ours.bitmap(), ours.graphics(), rect));
    SetClipRect(theirs.graphics(), rect);
    GdipGraphicsClear(theirs.graphics(), 0);
    ResetClip(theirs.graphics());
    int differing = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) differing += ours.Pixel(x, y) != theirs.Pixel(x, y);
    EXPECT_EQ(differing, 0) << rect.X << ", " << rect.Y << ", " << rect.Width << " × "
                            << rect.Height;
  }
  Canvas canvas(12, 10);
  GdipGraphicsClear(canvas.graphics(), 0xFF336699);
  // A fractional origin, an infinite or NaN size, and a translated world transform all return
  // false. The last one leaves the pixels untouched.
  EXPECT_FALSE(ClearPixels(canvas.bitmap(), canvas.graphics(), RectF(0.5f, 0, 4, 4)));
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(ClearPixels(canvas.bitmap(), canvas.graphics(), RectF(-kInfinity, 0, kInfinity, 4)));
  EXPECT_FALSE(ClearPixels(canvas.bitmap(), canvas.graphics(),
                           RectF(0, 0, 4, std::numeric_limits<float>::quiet_NaN())));
  GdipTranslateWorldTransform(canvas.graphics(), 2, 0, MatrixOrderPrepend);
  EXPECT_FALSE(ClearPixels(canvas.bitmap(), canvas.graphics(), RectF(0, 0, 4, 4)));
  EXPECT_EQ(canvas.Pixel(1, 1), 0xFF336699u);
}

// Transparent white is not dark, and neither is grey C0. Grey BF is dark, so the boundary lies
// between those two greys, and pure blue is dark.
TEST_F(DrawingTest, DarkColoursFollowTheLuminanceRule) {
  struct Case {
    Argb colour;
    bool dark;
  };
  for (const Case& c : {Case{0xFF000000, true}, Case{0xFFFFFFFF, false}, Case{0x00FFFFFF, false},
                        Case{0xFF0000FF, true}, Case{0xFFC0C0C0, false}, Case{0xFFBFBFBF, true}})
    EXPECT_EQ(IsDarkColour(c.colour), c.dark) << std::hex << c.colour;
}

// The area is 100 × 40, the text 30 × 12 and the gap 2, and the text rectangle comes back 2 larger
// each way. Mode 0 centres icon, gap and text in a row: (100 − 42) / 2 = 29 for the icon, 29 + 10
// + 2 = 41 for the text, and y is (40 − 8) / 2 = 16 for the icon and (40 − 12) / 2 = 14 for the
// text. Mode 2 stacks them: (40 − 22) / 2 = 9 for the icon, 9 + 8 + 2 = 19 for the text.
TEST_F(DrawingTest, IconTextLayoutPlacesBothParts) {
  Canvas icon(10, 8);
  const RectF area(0, 0, 100, 40);
  const SizeF text(30, 12);
  struct Case {
    int mode;
    RectF iconRect, textRect;
  };
  const Case cases[] = {
      {0, RectF(29, 16, 10, 8), RectF(41, 14, 32, 14)},
      {1, RectF(61, 16, 10, 8), RectF(29, 14, 32, 14)},
      {2, RectF(45, 9, 10, 8), RectF(35, 19, 32, 14)},
      {3, RectF(45, 16, 10, 8), RectF(35, 14, 32, 14)},
      {4, RectF(0, 16, 10, 8), RectF(12, 14, 88, 14)},
      {5, RectF(90, 16, 10, 8), RectF(0, 14, 88, 14)},
      {6, RectF(45, 0, 10, 8), RectF(35, 10, 35, 14)},
  };
  for (const Case& c : cases) {
    RectF textRect, iconRect;
    IconTextLayout(icon.bitmap(), c.mode, area, text, 0, 0, 2, textRect, iconRect);
    EXPECT_TRUE(iconRect.Equals(c.iconRect))
        << "mode " << c.mode << " icon " << iconRect.X << "," << iconRect.Y;
    EXPECT_TRUE(textRect.Equals(c.textRect)) << "mode " << c.mode << " text " << textRect.X << ","
                                             << textRect.Y << " " << textRect.Width;
  }
}

// The first character's range must be narrower than the whole word. Measuring a range with no
// format fails and sets the range's width to 0. The blurred halo draw must ink more than 20 pixels
// in the top-left 60 × 20.
TEST_F(DrawingTest, TextIsMeasuredAndDrawnAndFailuresLeaveEmptyResults) {
  Canvas canvas(120, 40);
  Ex_StringFormat format;
  ASSERT_TRUE(format.Create(StringFormatFlagsNoWrap));
  RectF box(1, 1, 1, 1);
  ASSERT_TRUE(MeasureText(canvas.graphics(), L"Zorvane", DefaultFont(), format.Handle(),
                          RectF(0, 0, 120, 40), box));
  EXPECT_GT(box.Width, 20);
  RectF range(1, 1, 1, 1);
  ASSERT_TRUE(MeasureTextRange(canvas.graphics(), L"Zorvane", DefaultFont(), format.Handle(), 0, 1,
                               RectF(0, 0, 120, 40), range));
  EXPECT_GT(range.Width, 2);
  EXPECT_LT(range.Width, box.Width);
  EXPECT_FALSE(MeasureTextRange(canvas.graphics(), L"Zorvane", DefaultFont(), nullptr, 0, 1,
                                RectF(0, 0, 120, 40), range));
  EXPECT_EQ(range.Width, 0);

  DrawText(canvas.graphics(), RectF(0, 0, 120, 40), L"ZZZZ", DefaultFont(), 0xFE000000,
           format.Handle(), kTextBlurredHalo);
  int inked = 0;
  for (int x = 0; x < 60; ++x)
    for (int y = 0; y < 20; ++y) inked += AlphaOf(canvas.Pixel(x, y)) > 0;
  EXPECT_GT(inked, 20);
  // A halo of no size, and a missing font, draw nothing and do not fail.
  DrawText(canvas.graphics(), RectF(0, 0, -20, -20), L"Z", DefaultFont(), 0xFE000000,
           format.Handle(), kTextSharpHalo);
  DrawText(canvas.graphics(), RectF(0, 0, 50, 20), L"Z", nullptr, 0xFE000000, format.Handle(),
           kTextBlurredHalo);
}

// Reuses the window fixture so that IsBackgroundDark can read a real window's skin and theme.
class BackgroundTest : public FrameWindowTest {};

// The default theme is dark. A 20 × 20 white skin makes a sample at its top left light, and a null
// window reports not dark.
TEST_P(BackgroundTest, DarknessComesFromTheSkinOrTheThemeColour) {
  EXPECT_TRUE(IsBackgroundDark(hwnd, RectF(10, 10, 50, 20)));  // blue theme
  window.SetSkin(EncodedPng(0xFFFFFFFF, 20, 20), std::nullopt, 0);
  EXPECT_FALSE(IsBackgroundDark(hwnd, RectF(0, 0, 10, 10)));
  // Samples outside the 20 × 20 image fall back to the theme colour (white).
  EXPECT_FALSE(IsBackgroundDark(hwnd, RectF(500, 500, 10, 10)));
  EXPECT_FALSE(IsBackgroundDark(nullptr, RectF(0, 0, 10, 10)));
}

// Runs the background tests for both a plain and a layered window.
INSTANTIATE_TEST_SUITE_P(Windows, BackgroundTest, ::testing::Bool(), LayeredName);

}  // namespace
