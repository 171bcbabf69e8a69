#include "ui/controls/label.h"
#include "tests/ui/controls/controls_window.h"

namespace {

using Gdiplus::ARGB;

class LabelTest : public ControlsTest {
 protected:
  static LabelOptions RedCaption() {
    LabelOptions options;
    options.textColour = 0xFFFF0000;
    return options;
  }
};

TEST_F(LabelTest, AOneLineCaptionIsPlacedByItsVerticalAlignment) {
  Ex_Label label;
  label.Create(hwnd, 10, 10, 200, 60, "Hello", RedCaption());
  const int height = label.MeasuredHeight();
  ASSERT_GT(height, 8);
  ASSERT_GT(label.MeasuredWidth(), 20);
  ASSERT_EQ(label.VerticalAlignment(), Ex_Label::kCentre);
  const PixelBox centred = Find(label, IsRed);
  ASSERT_FALSE(centred.Empty());
  label.VerticalAlignment(Ex_Label::kTop);
  const PixelBox top = Find(label, IsRed);
  label.VerticalAlignment(Ex_Label::kBottom);
  const PixelBox bottom = Find(label, IsRed);
  // The caption's box starts at 2 + 2 (top), halfway down the inset area
  // (centre) or 2 above its end (bottom); the glyphs keep their place in it.
  const int insetTop = 2, insetHeight = 60 - 4;
  EXPECT_EQ(centred.top - top.top, (insetTop + (insetHeight - height) / 2) - (insetTop + 2));
  EXPECT_EQ(bottom.top - top.top, (insetTop + insetHeight - height - 2) - (insetTop + 2));
  EXPECT_EQ(centred.Height(), top.Height());
  EXPECT_NEAR(centred.CentreY(), 30, 3);
}

TEST_F(LabelTest, ALineThatFitsShowsItsLastCharacter) {
  // The main window's name caption: five characters in 67 pixels.
  Ex_Label withColon, withoutColon;
  withColon.Create(hwnd, 20, 45, 67, 23, "应用名称：", RedCaption());
  withoutColon.Create(hwnd, 20, 80, 67, 23, "应用名称", RedCaption());
  const PixelBox colon = Find(withColon, IsRed), plain = Find(withoutColon, IsRed);
  ASSERT_FALSE(plain.Empty());
  EXPECT_EQ(colon.left, plain.left);
  EXPECT_GT(colon.right, plain.right);
  EXPECT_LE(colon.right, 67 - 3);  // inside the inset area
}

TEST_F(LabelTest, AlignmentPlacesTheLineHorizontally) {
  Ex_Label label;
  label.Create(hwnd, 10, 10, 200, 30, "Hello", RedCaption());
  const PixelBox nearSide = Find(label, IsRed);
  EXPECT_LT(nearSide.left, 8);
  EXPECT_EQ(label.Alignment(Gdiplus::StringAlignmentCenter), Gdiplus::StringAlignmentCenter);
  EXPECT_NEAR(Find(label, IsRed).CentreX(), 100, 3);
  label.Alignment(Gdiplus::StringAlignmentFar);
  EXPECT_GT(Find(label, IsRed).right, 190);
}

TEST_F(LabelTest, WordWrapBreaksALongCaptionIntoLinesWithinTheWidth) {
  Ex_Label label;
  label.Create(hwnd, 10, 10, 80, 120, "one two three four five six seven", RedCaption());
  const PixelBox oneLine = Find(label, IsRed);
  ASSERT_FALSE(oneLine.Empty());
  EXPECT_LT(oneLine.Height(), label.MeasuredHeight() + 2);
  EXPECT_EQ(label.WordWrap(1), 1);
  const PixelBox wrapped = Find(label, IsRed);
  EXPECT_GT(wrapped.Height(), 2 * oneLine.Height());
  EXPECT_LE(wrapped.right, 80 - 2);
  EXPECT_LT(wrapped.top, oneLine.top);  // a wrapped caption starts at the top

  // Measured without a width: a line per hard line break.
  const int single = label.MeasuredHeight();
  label.Caption("one\ntwo");
  EXPECT_GT(label.MeasuredHeight(), single * 3 / 2);
  label.WordWrap(0);
  EXPECT_LT(label.MeasuredHeight(), single * 3 / 2);
}

TEST_F(LabelTest, ACaptionChangeWithAnEffectAlwaysPlaysItsTransition) {
  Ex_Label label;
  label.Create(hwnd, 10, 10, 200, 30, "等待搜索...");
  int paints = 0;
  CountPaints(label, paints);
  label.Caption("等待搜索...");
  EXPECT_EQ(paints, 0);
  label.Caption("正在搜索...");
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(label.TransitionRunning());

  label.Caption("正在搜索...", kSlideDown, 3, 50);
  EXPECT_EQ(paints, 2);
  EXPECT_TRUE(label.TransitionRunning());
  EXPECT_EQ(label.TransitionEffect(), kSlideDown);
  EXPECT_EQ(label.TransitionFrames(), 3);
  AwaitTransition(label);
  EXPECT_FALSE(label.TransitionRunning());
  EXPECT_EQ(label.TransitionFrames(), 0);
  // The next change shows at once again.
  label.Caption("搜索完成");
  EXPECT_FALSE(label.TransitionRunning());
  EXPECT_EQ(label.Caption(), "搜索完成");
}

TEST_F(LabelTest, WithoutFontArgumentsTheDefaultFontIsSharedAndOutlivesTheLabel) {
  {
    Ex_Label label;
    label.Create(hwnd, 10, 10, 100, 30, "A");
    EXPECT_EQ(label.Font(), DefaultFont());
  }
  Gdiplus::REAL size = 0;
  EXPECT_EQ(Gdiplus::DllExports::GdipGetFontSize(DefaultFont(), &size), Gdiplus::Ok);
  EXPECT_FLOAT_EQ(size, 12.0f);

  LabelOptions options;
  options.fontSize = 20;
  Ex_Label big;
  big.Create(hwnd, 10, 50, 100, 40, "A", options);
  EXPECT_NE(big.Font(), DefaultFont());
  EXPECT_EQ(big.FontSize(), 20);
  Ex_Label small;
  small.Create(hwnd, 10, 100, 100, 40, "A");
  EXPECT_GT(big.MeasuredHeight(), small.MeasuredHeight());
  // Changing the size measures again; the size reads back in whole pixels.
  EXPECT_EQ(small.FontSize(20), 20);
  EXPECT_EQ(small.MeasuredHeight(), big.MeasuredHeight());
  EXPECT_EQ(big.FontSize(20.7f), 20);
}

TEST_F(LabelTest, TheBorderIsDrawnOverTheGradientBackground) {
  LabelOptions options;
  options.gradientMode = Gdiplus::LinearGradientModeHorizontal;
  options.gradientColour1 = 0xFFFF0000;
  options.gradientColour2 = 0xFF0000FF;
  options.borderStyle = kBorderSingle;
  Ex_Label label;
  label.Create(hwnd, 10, 10, 100, 30, "", options);
  const ARGB border = PixelOf(label, 0, 15), top = PixelOf(label, 50, 0);
  for (ARGB p : {border, top}) {
    EXPECT_GT(Alpha(p), 240);
    EXPECT_NEAR(Red(p), 0x64, 12);
    EXPECT_NEAR(Blue(p), 0x64, 12);
  }
  const ARGB left = PixelOf(label, 3, 15), right = PixelOf(label, 95, 15);
  EXPECT_GT(Red(left), 200);
  EXPECT_LT(Blue(left), 60);
  EXPECT_GT(Blue(right), 200);
  EXPECT_LT(Red(right), 60);

  label.GradientMode(-1);
  EXPECT_EQ(Alpha(PixelOf(label, 50, 15)), 0);
}

TEST_F(LabelTest, LabelsTakeNoPressSoTheyNeverHoldTheMouse) {
  Ex_Label label;
  label.Create(hwnd, 10, 10, 100, 30, "Label");
  int clicks = 0;
  CountClicks(label, clicks);
  Click(50, 20);
  EXPECT_FALSE(window.Pressed());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(window.Focus(), nullptr);
}

}  // namespace
