#pragma once
// Readers for the headers of the encoded image files the program embeds, so
// tests can check what a file claims to be without a decoder.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct PixelSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PixelSize&) const = default;
};

using ByteView = std::span<const std::uint8_t>;

// The 8 bytes every PNG file begins with.
inline constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct PngHeader {
  PixelSize size;
  std::uint8_t bitDepth = 0;
  std::uint8_t colourType = 0;
};

// A whole PNG file: the signature, IHDR first, at least one IDAT, every
// chunk's CRC right and IEND as the last bytes. Nothing when any of it fails.
std::optional<PngHeader> ReadPngHeader(ByteView file);

// A baseline JPEG: start and end markers and the frame size of its SOF0.
std::optional<PixelSize> ReadJpegSize(ByteView file);

struct GifHeader {
  PixelSize screen;
  int frameCount = 0;
  bool framesFillScreen = true;  // every frame covers the whole screen
};

// A GIF89a file, walked block by block to its trailer.
std::optional<GifHeader> ReadGifHeader(ByteView file);

struct IconImage {
  PixelSize size;  // from the directory entry (0 there means 256)
  std::uint16_t bitCount = 0;
  ByteView bits;  // the entry's image: a PNG file or a DIB with its mask
};

// The directory of an .ico file; nothing when an entry points outside it.
std::optional<std::vector<IconImage>> ReadIconDirectory(ByteView file);

// The size and bit count of an icon image as its own header states them: a
// PNG's IHDR, or a DIB's BITMAPINFOHEADER (whose height counts the mask too).
struct IconImageHeader {
  PixelSize size;
  std::uint16_t bitCount = 0;
  bool isPng = false;
};
std::optional<IconImageHeader> ReadIconImageHeader(ByteView image);

// Prepends the PNG signature to a PNG stored without it.
std::vector<std::uint8_t> WithPngSignature(ByteView body);
