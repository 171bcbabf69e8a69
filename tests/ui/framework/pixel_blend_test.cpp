#include "ui/framework/pixel_blend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ui/framework/framework.h"
#include "ui/framework/image_drawing.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// A premultiplied bitmap of `width` × 1 holding `pixels`.
GdiplusBitmap Row(const std::vector<std::uint32_t>& pixels) {
  GpBitmap* bitmap = nullptr;
  GdipCreateBitmapFromScan0(static_cast<INT>(pixels.size()), 1, 0, PixelFormat32bppPARGB, nullptr,
                            &bitmap);
  GdiplusBitmap owned(bitmap);
  const Rect all(0, 0, static_cast<INT>(pixels.size()), 1);
  BitmapData data{};
  if (GdipBitmapLockBits(bitmap, &all, ImageLockModeWrite, PixelFormat32bppPARGB, &data) == Ok) {
    std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(data.Scan0));
    GdipBitmapUnlockBits(bitmap, &data);
  }
  return owned;
}

bool ChannelsNear(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(x - y) > tolerance) return false;
  }
  return true;
}

class PixelBlendTest : public ::testing::Test {
 protected:
  void SetUp() override { StartFramework(); }
};

// Every pair of a source and a target pixel, at several opacities, comes out
// as GDI+ draws it (which truncates where the blend rounds: 2 at most).
TEST_F(PixelBlendTest, BlendingGivesWhatGdiPlusDraws) {
  const std::vector<std::uint32_t> sources = {0x00000000, 0xFFFF0000, 0xFF123456, 0x80800000,
                                              0x80404040, 0x01010101, 0xFE7F7F7F, 0x40002040};
  const std::vector<std::uint32_t> targets = {0x00000000, 0xFFFFFFFF, 0xFF00FF00, 0x80008000,
                                              0xFF336699};
  const int width = static_cast<int>(sources.size());
  GdiplusBitmap source = Row(sources);
  for (int alpha : {255, 254, 200, 128, 1, 0}) {
    for (std::uint32_t target : targets) {
      DibSurface ours, theirs;
      ASSERT_TRUE(ours.Create(nullptr, width, 1));
      ASSERT_TRUE(theirs.Create(nullptr, width, 1));
      ours.Fill(target);
      theirs.Fill(target);
      const RECT all{0, 0, width, 1};
      ASSERT_TRUE(BlendBitmap(ours, source.get(), 0, 0, all, {&all, 1}, alpha));
      DrawImageAlpha(theirs.Graphics(), source.get(), RectF(0, 0, static_cast<REAL>(width), 1),
                     alpha);
      for (int x = 0; x < width; ++x)
        EXPECT_TRUE(ChannelsNear(ours.Pixel(x, 0), theirs.Pixel(x, 0), 2))
            << std::hex << "source 0x" << sources[static_cast<size_t>(x)] << " over 0x" << target
            << " at alpha " << std::dec << alpha << ": 0x" << std::hex << ours.Pixel(x, 0)
            << ", GDI+ 0x" << theirs.Pixel(x, 0);
    }
  }
}

// Only pixels inside the bounds and inside one of the clip rectangles
// change, also where the bitmap hangs over the surface's edges.
TEST_F(PixelBlendTest, OnlyPixelsInsideTheBoundsAndTheClipsChange) {
  GdiplusBitmap source = Row(std::vector<std::uint32_t>(8, 0xFFFF0000));
  DibSurface surface;
  ASSERT_TRUE(surface.Create(nullptr, 6, 1));
  surface.Fill(0xFF0000FF);
  const RECT bounds{0, 0, 5, 1};
  const RECT clips[] = {{-10, 0, 1, 1}, {3, 0, 100, 1}};
  ASSERT_TRUE(BlendBitmap(surface, source.get(), -2, 0, bounds, clips, 255));
  const std::uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
  const std::uint32_t expected[] = {red, blue, blue, red, red, blue};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(surface.Pixel(x, 0), expected[x]) << "at " << x;
}

// A row blends pixel by pixel as BlendPixel does, whatever its length (the
// pixels blended several at a time and those left over) and its content:
// transparent, opaque, half transparent and not truly premultiplied sources.
TEST_F(PixelBlendTest, ARowBlendsEachPixelAsBlendPixelDoes) {
  std::vector<std::uint32_t> sources = {0x00000000, 0xFFFFFFFF, 0xFF123456, 0x80404040,
                                        0x10FF0000, 0x00FFFFFF, 0x01010101, 0xFE7F7F7F};
  std::vector<std::uint32_t> targets = {0xFFFFFFFF, 0x00000000, 0x80808080, 0xFF336699,
                                        0x7F00FF00, 0xFF000000, 0x01020304, 0xC0A0B0C0};
  std::uint32_t seed = 12345;
  for (int i = 0; i < 64; ++i) {
    seed = seed * 1103515245 + 12345;
    sources.push_back(seed);
    seed = seed * 1103515245 + 12345;
    targets.push_back(seed);
  }
  // Runs of four transparent and four opaque sources.
  sources.insert(sources.end(), {0, 0, 0, 0, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF});
  targets.insert(targets.end(), {0xFF336699, 0x80808080, 0, 0x01020304, 0, 0xFFFFFFFF, 1, 2});
  for (int alpha : {255, 254, 200, 128, 1, 0}) {
    for (size_t first : {size_t{0}, size_t{3}}) {
      for (size_t count = 0; first + count <= sources.size(); count += count < 12 ? 1 : 17) {
        std::vector<std::uint32_t> row(targets.begin() + first, targets.begin() + first + count);
        BlendRow(row.data(), sources.data() + first, static_cast<int>(count), alpha);
        for (size_t i = 0; i < count; ++i)
          ASSERT_EQ(row[i], BlendPixel(targets[first + i], sources[first + i], alpha))
              << std::hex << "source 0x" << sources[first + i] << " over 0x" << targets[first + i]
              << std::dec << " at alpha " << alpha << ", pixel " << i << " of " << count;
      }
    }
  }
}

// A source whose colour exceeds its alpha (not truly premultiplied) is held
// at 255 per channel instead of spilling into the next channel.
TEST_F(PixelBlendTest, ChannelsAreHeldAtTheirLargestValue) {
  EXPECT_EQ(BlendPixel(0xFFFFFFFF, 0x10FF0000, 255), 0xFFFFEFEF);
  EXPECT_EQ(BlendPixel(0x80808080, 0x00FFFFFF, 255), 0x80FFFFFF);
}

}  // namespace
