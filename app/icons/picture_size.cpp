#include "app/icons/picture_size.h"

#include <cstddef>
#include <initializer_list>
#include <optional>

namespace {

using ByteSpan = std::span<const std::uint8_t>;

std::optional<std::uint32_t> Little16(ByteSpan bytes, std::size_t at) {
  if (at + 2 > bytes.size()) return std::nullopt;
  return bytes[at] | bytes[at + 1] << 8;
}

std::optional<std::uint32_t> Big16(ByteSpan bytes, std::size_t at) {
  if (at + 2 > bytes.size()) return std::nullopt;
  return bytes[at] << 8 | bytes[at + 1];
}

std::optional<std::int64_t> Little32(ByteSpan bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return std::nullopt;
  const std::uint32_t value = static_cast<std::uint32_t>(bytes[at]) | bytes[at + 1] << 8 |
                              bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int64_t> Big32(ByteSpan bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return std::nullopt;
  return static_cast<std::int64_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
         bytes[at + 3];
}

bool Within(std::int64_t width, std::int64_t height, int mostSide) {
  return width > 0 && height > 0 && width <= mostSide && height <= mostSide;
}

bool StartsWith(ByteSpan bytes, std::initializer_list<std::uint8_t> prefix) {
  if (bytes.size() < prefix.size()) return false;
  std::size_t at = 0;
  for (const std::uint8_t byte : prefix) {
    if (bytes[at++] != byte) return false;
  }
  return true;
}

// A bitmap information header (the 12-byte core form or a 40-byte or
// longer one) at `at`; a bottom-up bitmap has a positive height, a top-down
// one a negative height. An icon's bitmap declares twice its height (image
// and mask).
bool BitmapHeaderWithin(ByteSpan bytes, std::size_t at, int mostSide, int heightDivisor) {
  const std::optional<std::int64_t> headerSize = Little32(bytes, at);
  if (!headerSize) return false;
  std::optional<std::int64_t> width, height;
  if (*headerSize == 12) {
    width = Little16(bytes, at + 4);
    height = Little16(bytes, at + 6);
  } else if (*headerSize >= 40) {
    width = Little32(bytes, at + 4);
    height = Little32(bytes, at + 8);
  }
  if (!width || !height) return false;
  const std::int64_t rows = *height < 0 ? -*height : *height;
  return Within(*width, rows / heightDivisor, mostSide);
}

bool BmpWithin(ByteSpan bytes, int mostSide) {
  return BitmapHeaderWithin(bytes, 14, mostSide, 1);
}

// Every segment up to the first frame header is walked by its length; the
// frame header (SOF0–SOF15 but DHT, JPG and DAC) holds the height, then the
// width. A height of 0 (given later by a DNL segment) is refused.
bool JpegWithin(ByteSpan bytes, int mostSide) {
  std::size_t at = 2;
  while (at + 1 < bytes.size()) {
    if (bytes[at] != 0xFF) return false;
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    const std::optional<std::uint32_t> length = Big16(bytes, at);
    if (!length || *length < 2) return false;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      const std::optional<std::uint32_t> height = Big16(bytes, at + 3);
      const std::optional<std::uint32_t> width = Big16(bytes, at + 5);
      return height && width && Within(*width, *height, mostSide);
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // scan or end before any frame
    at += *length;
  }
  return false;
}

// The logical screen and every image descriptor, walked past colour tables,
// extensions and image data. A file cut short after its first image is
// judged by what it declared so far.
bool GifWithin(ByteSpan bytes, int mostSide) {
  const std::optional<std::uint32_t> screenWidth = Little16(bytes, 6);
  const std::optional<std::uint32_t> screenHeight = Little16(bytes, 8);
  if (!screenWidth || !screenHeight || bytes.size() < 13 ||
      !Within(*screenWidth, *screenHeight, mostSide)) {
    return false;
  }
  const auto colourTable = [](std::uint8_t flags) -> std::size_t {
    return flags & 0x80 ? 3u << ((flags & 0x07) + 1) : 0;
  };
  // Sub-blocks: a length byte, that many bytes, up to a length of 0.
  const auto skipSubBlocks = [&bytes](std::size_t at) -> std::size_t {
    while (at < bytes.size() && bytes[at] != 0) at += 1 + bytes[at];
    return at + 1;
  };
  std::size_t at = 13 + colourTable(bytes[10]);
  bool anyImage = false;
  while (at < bytes.size()) {
    const std::uint8_t block = bytes[at];
    if (block == 0x3B) break;  // trailer
    if (block == 0x21) {
      at = skipSubBlocks(at + 2);
    } else if (block == 0x2C) {
      const std::optional<std::uint32_t> width = Little16(bytes, at + 5);
      const std::optional<std::uint32_t> height = Little16(bytes, at + 7);
      if (!width || !height) break;
      if (!Within(*width, *height, mostSide)) return false;
      anyImage = true;
      if (at + 9 >= bytes.size()) break;
      // The code size byte, then the image data.
      at = skipSubBlocks(at + 10 + colourTable(bytes[at + 9]) + 1);
    } else {
      return false;
    }
  }
  return anyImage;
}

// Each directory entry's image: a bitmap (information header) or a PNG
// (its IHDR chunk holds the width, then the height).
bool IconWithin(ByteSpan bytes, int mostSide) {
  const std::optional<std::uint32_t> count = Little16(bytes, 4);
  if (!count || *count == 0) return false;
  for (std::uint32_t entry = 0; entry < *count; ++entry) {
    const std::size_t directory = 6 + 16 * static_cast<std::size_t>(entry);
    const std::optional<std::int64_t> offset = Little32(bytes, directory + 12);
    if (!offset || *offset < 0 || static_cast<std::uint64_t>(*offset) >= bytes.size()) return false;
    const ByteSpan image = bytes.subspan(static_cast<std::size_t>(*offset));
    if (StartsWith(image, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
      const std::optional<std::int64_t> width = Big32(image, 16);
      const std::optional<std::int64_t> height = Big32(image, 20);
      if (!width || !height || !Within(*width, *height, mostSide)) return false;
    } else if (!BitmapHeaderWithin(image, 0, mostSide, 2)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsPictureWithin(std::span<const std::uint8_t> bytes, int mostSide) {
  if (StartsWith(bytes, {0xFF, 0xD8})) return JpegWithin(bytes, mostSide);
  if (StartsWith(bytes, {'G', 'I', 'F', '8'})) return GifWithin(bytes, mostSide);
  if (StartsWith(bytes, {'B', 'M'})) return BmpWithin(bytes, mostSide);
  if (StartsWith(bytes, {0, 0, 1, 0})) return IconWithin(bytes, mostSide);
  return false;
}
