/*
 * Checks each entry of kEmbeddedImages by reading only its file header with the image_headers
 * readers, and compares the stated format details and pixel size with the table entry. The GIF
 * placeholder is also checked for its frame count and for frames that cover the whole screen.
 * Truncated or bit-flipped copies of three embedded files must be refused. The program's .ico file
 * is read from disk and must hold exactly the 16, 32, 48 and 256 pixel 32-bit images.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/embedded_images/embedded_image_table.h"
#include "tests/embedded_images/image_headers.h"

namespace {

TEST(EmbeddedImages, EachIsAFileOfItsFormatAndPixelSize) {
  for (const EmbeddedImage& image : kEmbeddedImages) {
    // All images run inside one test, so the trace adds the failing image's name to every
    // assertion message in this iteration.
    SCOPED_TRACE(image.name);
    const ByteView bytes = image.bytes();
    switch (image.format) {
      case ImageFormat::kPng: {
        const auto png = ReadPngHeader(bytes);
        ASSERT_TRUE(png.has_value());
        EXPECT_EQ(png->size, image.size);
        EXPECT_EQ(png->bitDepth, 8);
        EXPECT_EQ(png->colourType, 6);  // RGBA
        break;
      }
      case ImageFormat::kPngWithoutSignature: {
        // Stored from the IHDR chunk on: its length (13) and type come first.
        const std::uint8_t ihdr[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        ASSERT_GE(bytes.size(), sizeof ihdr);
        EXPECT_TRUE(std::equal(std::begin(ihdr), std::end(ihdr), bytes.begin()));
        // The stored body alone has no signature and must be refused. The same bytes with the
        // 8-byte signature put in front must then read as a complete PNG.
        EXPECT_FALSE(ReadPngHeader(bytes).has_value());
        const auto png = ReadPngHeader(WithPngSignature(bytes));
        ASSERT_TRUE(png.has_value());
        EXPECT_EQ(png->size, image.size);
        EXPECT_EQ(png->bitDepth, 8);
        EXPECT_EQ(png->colourType, 6);
        break;
      }
      case ImageFormat::kJpeg:
        EXPECT_EQ(ReadJpegSize(bytes), image.size);
        break;
      case ImageFormat::kGif: {
        const auto gif = ReadGifHeader(bytes);
        ASSERT_TRUE(gif.has_value());
        EXPECT_EQ(gif->screen, image.size);
        break;
      }
    }
  }
}

TEST(EmbeddedImages, PlaceholderIsATwelveFrameAnimation) {
  const auto gif = ReadGifHeader(embedded_images::ResultIconPlaceholderGif());
  ASSERT_TRUE(gif.has_value());
  EXPECT_EQ(gif->frameCount, 12);
  EXPECT_TRUE(gif->framesFillScreen);
}

TEST(ImageHeaders, RejectDamagedFiles) {
  const ByteView icons = embedded_images::MessageBoxIconsPng();
  std::vector<std::uint8_t> flipped(icons.begin(), icons.end());
  flipped[40] ^= 1;  // inside the first data chunk: its CRC no longer matches
  EXPECT_FALSE(ReadPngHeader(flipped).has_value());
  // Dropping the last byte cuts IEND's CRC short, so the chunk walk runs out of bytes before it
  // reaches IEND.
  EXPECT_FALSE(ReadPngHeader(icons.first(icons.size() - 1)).has_value());

  const ByteView skin = embedded_images::MainWindowSkinJpeg();
  // A copy cut in half must be refused, whether by the end-marker check or by a segment that runs
  // past the new end.
  EXPECT_FALSE(ReadJpegSize(skin.first(skin.size() / 2)).has_value());

  const ByteView gif = embedded_images::ResultIconPlaceholderGif();
  // Without its final byte the file loses the trailer, which ReadGifHeader requires as the very
  // last byte.
  EXPECT_FALSE(ReadGifHeader(gif.first(gif.size() - 1)).has_value());
}

// A path that cannot be opened gives an empty vector, which ReadIconDirectory refuses because it
// is shorter than 6 bytes.
std::vector<std::uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProgramIcon, HoldsFourSquare32BitImages) {
  const std::vector<std::uint8_t> file = ReadFile(ZORVANE_PROGRAM_ICON);
  const auto images = ReadIconDirectory(file);
  ASSERT_TRUE(images.has_value()) << ZORVANE_PROGRAM_ICON;
  std::set<std::uint32_t> sides;
  for (const IconImage& image : *images) {
    SCOPED_TRACE(image.size.width);
    // The directory entry's claimed size and bit count are compared with what the header inside
    // the image bytes says.
    const auto header = ReadIconImageHeader(image.bits);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->size, image.size);
    EXPECT_EQ(header->bitCount, 32);
    EXPECT_EQ(image.bitCount, 32);
    // Windows before Vista reads only DIB images; PNG is for the large one.
    EXPECT_EQ(header->isPng, image.size.width == 256);
    sides.insert(image.size.width);
  }
  // A set of widths catches both a duplicated size and a missing one.
  EXPECT_EQ(sides, (std::set<std::uint32_t>{16, 32, 48, 256}));
}

}  // namespace
