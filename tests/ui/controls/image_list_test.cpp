/*
 * Tests the image list: a list of 32 × 32 images behind a Win32 image-list handle. It covers
 * adding bitmaps and encoded pictures, replacing, removing, index range checks, and copies that
 * share one handle until Destroy. Colours are checked at each image's centre pixel as read back
 * through ImageListBitmap, with a wider tolerance for lossy formats. The fixture starts the
 * framework before creating the list and destroys the list after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/controls/list_images.h"
#include "tests/ui/framework/test_window.h"
#include "ui/controls/image_list.h"
#include "ui/framework/embedded_images.h"

namespace {

using namespace Gdiplus::DllExports;

// A 32 × 32 picture of one colour encoded by GDI+ (`encoder` is the CLSID
// of the format's encoder).
std::vector<std::uint8_t> EncodedWith(const wchar_t* encoder, Gdiplus::ARGB colour) {
  // Clears a 32 × 32 bitmap to `colour`, saves it to a memory stream with the given encoder and
  // copies out the stream's bytes; a failed save gives no bytes.
  Gdiplus::GpBitmap* bitmap = nullptr;
  GdipCreateBitmapFromScan0(32, 32, 0, PixelFormat32bppARGB, nullptr, &bitmap);
  GdiplusBitmap owned(bitmap);
  Gdiplus::GpGraphics* graphics = nullptr;
  GdipGetImageGraphicsContext(bitmap, &graphics);
  GdipGraphicsClear(graphics, colour);
  GdipDeleteGraphics(graphics);
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  ComPtr<IStream> ownedStream(stream);
  CLSID format{};
  CLSIDFromString(encoder, &format);
  if (GdipSaveImageToStream(bitmap, stream, &format, nullptr) != Gdiplus::Ok) return {};
  HGLOBAL block = nullptr;
  GetHGlobalFromStream(stream, &block);
  STATSTG stat{};
  // The copy takes its length from the stream's size reported by Stat, not from the HGLOBAL block,
  // which may be larger than what was written.
  stream->Stat(&stat, STATFLAG_NONAME);
  const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
  std::vector<std::uint8_t> encoded(bytes, bytes + stat.cbSize.QuadPart);
  GlobalUnlock(block);
  return encoded;
}

// Reads pixel (16, 16), the centre of a 32 × 32 image; an index the list does not hold gives 0.
std::uint32_t CentrePixel(HIMAGELIST list, int index) {
  GdiplusBitmap bitmap = ImageListBitmap(list, index);
  Gdiplus::ARGB pixel = 0;
  if (bitmap) GdipBitmapGetPixel(bitmap.get(), 16, 16, &pixel);
  return pixel;
}

class ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartFramework();
    ASSERT_TRUE(images.Create(32, 32));
  }
  void TearDown() override { images.Destroy(); }
  int Count() const { return ImageList_GetImageCount(images.Handle()); }

  Ex_ImageList images;
};

// Bitmaps take consecutive indexes from 0. Replacing at 5 in a two-image list fails, and after
// index 0 is removed only index 0 remains.
TEST_F(ImageListTest, HoldsImagesOfItsSizeThatAreAddedReplacedAndRemoved) {
  EXPECT_EQ(images.ImageWidth(), 32);
  EXPECT_EQ(images.ImageHeight(), 32);
  const GdiBitmap red = SolidBitmap(0x00FF0000), blue = SolidBitmap(0x000000FF);
  EXPECT_EQ(images.AddBitmap(red.get()), 0);
  EXPECT_EQ(images.AddBitmap(blue.get()), 1);
  // A bitmap without alpha is shown opaque.
  EXPECT_TRUE(PixelNear(CentrePixel(images.Handle(), 0), 0xFFFF0000, 2));
  EXPECT_TRUE(PixelNear(CentrePixel(images.Handle(), 1), 0xFF0000FF, 2));
  EXPECT_TRUE(images.ReplaceBitmap(blue.get(), 0));
  EXPECT_TRUE(PixelNear(CentrePixel(images.Handle(), 0), 0xFF0000FF, 2));
  EXPECT_FALSE(images.ReplaceBitmap(blue.get(), 5));
  EXPECT_TRUE(images.Remove(0));
  EXPECT_EQ(Count(), 1);
  EXPECT_TRUE(ImageListBitmap(images.Handle(), 1) == nullptr);
  EXPECT_TRUE(images.RemoveAll());
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(ImageListBitmap(images.Handle(), 0) == nullptr);
}

// The 0x80 alpha survives within 2, and the green channel still reads above 0xF0.
TEST_F(ImageListTest, AnImageWithAlphaKeepsIt) {
  const GdiBitmap translucent = SolidBitmap(0x8000FF00);
  ASSERT_EQ(images.AddBitmap(translucent.get()), 0);
  const std::uint32_t pixel = CentrePixel(images.Handle(), 0);
  EXPECT_NEAR(static_cast<int>(pixel >> 24), 0x80, 2);
  EXPECT_GT(static_cast<int>((pixel >> 8) & 0xFF), 0xF0);
}

// JPEG is lossy, so it is allowed 24 per channel; the expected index goes up by one with each
// case, since the cases add to the same list.
TEST_F(ImageListTest, AddImageDecodesBitmapPictures) {
  const struct {
    const char* format;
    std::vector<std::uint8_t> bytes;
    std::uint32_t colour;
    int tolerance;
  } cases[] = {
      {"BMP", EncodedBmp(0x00FF00), 0xFF00FF00, 2},
      {"JPEG", EncodedWith(L"{557CF401-1A04-11D3-9A73-0000F81EF32E}", 0xFF0000FF), 0xFF0000FF, 24},
  };
  int expected = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    ASSERT_FALSE(c.bytes.empty());
    EXPECT_EQ(images.AddImage(c.bytes), expected);
    EXPECT_TRUE(PixelNear(CentrePixel(images.Handle(), expected), c.colour, c.tolerance));
    ++expected;
  }
  // The result rows' placeholder: its first frame.
  EXPECT_EQ(images.AddImage(embedded_images::ResultIconPlaceholderGif()), expected);
  EXPECT_TRUE(ImageListBitmap(images.Handle(), expected) != nullptr);
}

// Empty input, random bytes, a BMP cut to 20 bytes and an icon are each refused with -1 and add
// nothing.
TEST_F(ImageListTest, AddImageRefusesWhatIsNoBitmapPicture) {
  const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<std::uint8_t> cut = [] {
    std::vector<std::uint8_t> bmp = EncodedBmp(0xFF0000);
    bmp.resize(20);
    return bmp;
  }();
  const std::vector<std::uint8_t> icon = EncodedIcon(0xFFFF0000);
  const struct {
    const char* what;
    std::span<const std::uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"junk", junk},
      {"a cut BMP", cut},
      {"an icon", icon},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(images.AddImage(c.bytes), -1) << c.what;
    EXPECT_EQ(Count(), 0) << c.what;
  }
  // Refusals leave the list working.
  EXPECT_EQ(images.AddImage(EncodedBmp(0x0000FF)), 0);
}

// In these cases, the number of images added is the width divided by 32, rounded down, whatever
// the height: 64 gives 2, 100 gives 3 and 33 gives 1. A picture narrower than 32 adds nothing and
// returns -1.
TEST_F(ImageListTest, PicturesOfAnotherSizeAddWhatTheyFill) {
  const struct {
    int width, height;
    int added;  // images
  } cases[] = {
      {32, 32, 1}, {64, 32, 2}, {100, 100, 3}, {33, 20, 1}, {16, 16, 0}, {1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const int before = Count();
    const int index = images.AddImage(EncodedBmp(0x00FF00, c.width, c.height));
    EXPECT_EQ(Count(), before + c.added);
    EXPECT_EQ(index, c.added ? before : -1);
  }
}

// Indexes -1, 2 and 9 lie outside a two-image list, so every operation on them fails and the count
// stays 2, while index 1 works.
TEST_F(ImageListTest, ReplacingAndRemovingTouchOnlyImagesTheListHolds) {
  const GdiBitmap red = SolidBitmap(0x00FF0000);
  ASSERT_EQ(images.AddBitmap(red.get()), 0);
  ASSERT_EQ(images.AddBitmap(red.get()), 1);
  const HICON icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  ASSERT_NE(icon, nullptr);
  for (int index : {-1, 2, 9}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(images.ReplaceIcon(icon, index));
    EXPECT_FALSE(images.ReplaceBitmap(red.get(), index));
    EXPECT_FALSE(images.Remove(index));
    EXPECT_EQ(Count(), 2);
  }
  EXPECT_TRUE(images.ReplaceIcon(icon, 1));
  EXPECT_TRUE(images.Remove(1));
  EXPECT_EQ(Count(), 1);
}

// A copy shares the handle, and its going out of scope leaves the list intact. Destroy through any
// copy ends the list, clears that copy's handle, and a second Destroy returns false.
TEST_F(ImageListTest, ACopyNamesTheSameListAndOnlyDestroyEndsIt) {
  ASSERT_EQ(images.AddBitmap(SolidBitmap(0x00FF0000).get()), 0);
  {
    Ex_ImageList copy = images;
    EXPECT_EQ(copy.Handle(), images.Handle());
  }
  EXPECT_EQ(Count(), 1);
  Ex_ImageList other = images;
  EXPECT_TRUE(other.Destroy());
  EXPECT_EQ(other.Handle(), nullptr);
  EXPECT_FALSE(other.Destroy());
  // The original's handle is gone with the list: it must not be used again.
  images = Ex_ImageList();
  // A default-constructed list has no handle, so adding returns -1 and the image size reads as 0
  // wide.
  EXPECT_EQ(images.AddBitmap(SolidBitmap(0x00FF0000).get()), -1);
  EXPECT_EQ(ImageListImageSize(images.Handle()).cx, 0);
}

}  // namespace
