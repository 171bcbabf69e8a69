#include "ui/framework/dib_surface.h"

#include <gtest/gtest.h>

#include "ui/framework/drawing.h"
#include "ui/framework/framework.h"
#include "ui/framework/image_drawing.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

class DibSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { StartFramework(); }
};

// A window resized step by step keeps its buffers' memory: the first
// growth makes room for more, smaller sizes use what is there, and only a
// far smaller size gives it back.
TEST_F(DibSurfaceTest, ReshapingKeepsTheMemoryWhileItHoldsTheNewSize) {
  DibSurface surface;
  ASSERT_TRUE(surface.Reshape(nullptr, 200, 150));
  EXPECT_EQ(surface.Stride(), 200);  // made for exactly what was asked
  ASSERT_TRUE(surface.Reshape(nullptr, 220, 170));
  const std::uint32_t* grown = surface.Bits();
  const int stride = surface.Stride();
  EXPECT_GT(stride, 220);
  struct Step {
    int width, height;
    bool kept;
  };
  for (const Step& step :
       {Step{200, 150, true}, Step{240, 190, true}, Step{220, 170, true}, Step{20, 20, false}}) {
    ASSERT_TRUE(surface.Reshape(nullptr, step.width, step.height));
    EXPECT_EQ(surface.Width(), step.width);
    EXPECT_EQ(surface.Height(), step.height);
    EXPECT_EQ(ImageWidth(surface.Bitmap()), step.width);
    EXPECT_EQ(ImageHeight(surface.Bitmap()), step.height);
    if (step.kept) {
      EXPECT_EQ(surface.Bits(), grown) << step.width << " × " << step.height;
      EXPECT_EQ(surface.Stride(), stride);
    } else {
      EXPECT_EQ(surface.Stride(), step.width);
    }
  }
  EXPECT_FALSE(surface.Reshape(nullptr, 0, 10));
  EXPECT_FALSE(surface.Valid());
}

// With rows longer than the surface, GDI, GDI+ and the pixels still name
// the same pixel by the same coordinates, and a reshaped surface starts
// transparent.
TEST_F(DibSurfaceTest, AReshapedSurfaceIsTransparentAndEverySideAgreesOnItsPixels) {
  const std::uint32_t blue = 0xFF0000FF, red = 0xFFFF0000, green = 0xFF00FF00;
  DibSurface surface;
  ASSERT_TRUE(surface.Create(nullptr, 40, 30));
  surface.Fill(blue);
  ASSERT_TRUE(surface.Reshape(nullptr, 30, 20));
  ASSERT_EQ(surface.Stride(), 40);
  EXPECT_EQ(surface.Pixel(0, 0), 0u);
  EXPECT_EQ(surface.Pixel(29, 19), 0u);

  GdiplusBrush brush = ::SolidBrush(red);
  GdipFillRectangleI(surface.Graphics(), brush.get(), 29, 19, 1, 1);
  EXPECT_EQ(surface.Pixel(29, 19), red);
  EXPECT_EQ(surface.Bits()[19 * 40 + 29], red);
  EXPECT_EQ(surface.Pixel(28, 19), 0u);

  DibSurface source;
  ASSERT_TRUE(source.Create(nullptr, 2, 2));
  source.Fill(green);
  BitBlt(surface.Dc(), 3, 4, 2, 2, source.Dc(), 0, 0, SRCCOPY);
  GdiFlush();
  EXPECT_EQ(surface.Pixel(4, 5), green);
  EXPECT_EQ(surface.Pixel(5, 5), 0u);

  // Areas are held to the surface: the memory past its width keeps what
  // it had.
  const RECT areas[] = {{-5, -5, 2, 2}, {28, 0, 100, 1}};
  surface.Fill(green, areas);
  EXPECT_EQ(surface.Pixel(1, 1), green);
  EXPECT_EQ(surface.Pixel(2, 2), 0u);
  EXPECT_EQ(surface.Pixel(29, 0), green);
  EXPECT_EQ(surface.Pixel(29, 1), 0u);
  EXPECT_EQ(surface.Bits()[30], blue);
}

}  // namespace
