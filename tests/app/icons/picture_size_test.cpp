/*
 * Checks IsPictureWithin on pictures built by the picture_headers helpers, always with a side of
 * 512. The first test pairs each picture with the expected answer across formats, orientations,
 * zero and negative sizes, frame lists and icon entries. The second test cuts each picture at
 * every length. Every cut must be refused until the bytes reach the point where the header's size
 * is complete.
 */
#include "app/icons/picture_size.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/app/icons/picture_headers.h"

namespace {

using namespace picture_headers;

// One table row: a label printed on failure, the picture's bytes and whether they should be
// accepted.
struct SizeCase {
  const char* name;
  PictureBytes bytes;
  bool within;
};

TEST(IsPictureWithin, OnlyPicturesWhoseHeadersDeclareAtMostTheSideAreDecoded) {
  // A negative BMP height marks a top-down picture and is judged by its magnitude, so -32 passes
  // and -7000 fails. A zero or negative width fails. A JPEG whose frame gives height 0 fails. A
  // lone PNG fails, while a PNG inside an icon is judged by its IHDR. A GIF fails when its screen
  // or any frame exceeds the side, or when it has no frame. An icon bitmap holds twice its height,
  // so 32 x 64 is a 32 x 32 image.
  const SizeCase cases[] = {
      {"bmp 32 x 32", Bmp(32, 32), true},
      {"bmp 512 x 512", Bmp(512, 512), true},
      {"bmp top-down 32 x 32", Bmp(32, -32), true},
      {"bmp 513 wide", Bmp(513, 32), false},
      {"bmp 513 high", Bmp(32, 513), false},
      {"bmp top-down 7000 high", Bmp(32, -7000), false},
      {"bmp 7000 x 7000", Bmp(7000, 7000), false},
      {"bmp 0 wide", Bmp(0, 32), false},
      {"bmp negative width", Bmp(-32, 32), false},
      {"bmp core header", BmpCore(32, 32), true},
      {"bmp core header 7000", BmpCore(7000, 32), false},
      {"jpeg 32 x 32 after app segments", Jpeg(32, 32), true},
      {"jpeg 7000 x 7000", Jpeg(7000, 7000), false},
      {"jpeg height given later", Jpeg(32, 0), false},
      {"jpeg without a frame", PictureBytes("\xFF\xD8\xFF\xDA\x00\x02\xFF\xD9", 8), false},
      {"jpeg cut in its first segment", PictureBytes("\xFF\xD8\xFF\xE0\x00\x10J", 7), false},
      {"gif 32 x 32", Gif(32, 32, {{32, 32}}), true},
      {"gif screen 7000", Gif(7000, 7000, {{32, 32}}), false},
      {"gif first frame larger than its screen", Gif(32, 32, {{7000, 7000}}), false},
      {"gif later frame larger", Gif(32, 32, {{32, 32}, {32, 32}, {60000, 60000}}), false},
      {"gif three small frames", Gif(32, 32, {{32, 32}, {16, 16}, {32, 32}}), true},
      {"gif without a frame", Gif(32, 32, {}), false},
      {"icon of a 32 x 32 bitmap", Icon({BitmapInfo(32, 64)}), true},
      {"icon of a bitmap 7000 wide", Icon({BitmapInfo(32, 64), BitmapInfo(7000, 64)}), false},
      {"icon of a png 7000 wide", Icon({Png(7000, 32)}), false},
      {"icon of a 256 png", Icon({Png(256, 256)}), true},
      {"icon without entries", Icon({}), false},
      {"png", Png(32, 32), false},
      {"empty", PictureBytes(), false},
      {"html", "<html><body>Not Found</body></html>", false},
  };
  for (const SizeCase& c : cases) {
    // The name labels whichever case fails.
    EXPECT_EQ(IsPictureWithin(AsBytes(c.bytes), 512), c.within) << c.name;
  }
}

TEST(IsPictureWithin, AHeaderCutBeforeItsSizeIsRefused) {
  const struct {
    const char* name;
    PictureBytes whole;
    // The first length at which the size fields are complete. For the BMP it is 26: the 14-byte
    // file header, then 4 bytes each of header size, width and height. For the JPEG it is 29: 20
    // bytes up to the end of APP0, then the marker, length, precision, height and width. For the
    // icon it is the 6-byte directory plus one 16-byte entry, then the PNG's 24.
    std::size_t sizeKnownFrom;
  } cases[] = {
      {"bmp", Bmp(32, 32), 26},
      {"jpeg", Jpeg(32, 32), 29},
      {"icon of a png", Icon({Png(32, 32)}), 22 + 24},
  };
  for (const auto& c : cases) {
    // Every prefix from empty to whole is tried. Shorter than sizeKnownFrom must be refused, and
    // from there on accepted, since 32 x 32 fits within 512 even when the rest is missing.
    for (std::size_t size = 0; size <= c.whole.size(); ++size) {
      EXPECT_EQ(IsPictureWithin(AsBytes(c.whole.substr(0, size)), 512), size >= c.sizeKnownFrom)
          << c.name << " cut to " << size << " bytes";
    }
  }
}

}  // namespace
