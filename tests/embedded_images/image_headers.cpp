/*
 * Parses just enough of PNG, baseline JPEG, GIF89a and .ico files to report their sizes, and
 * checks their structure along the way so that a truncated or corrupted file gives std::nullopt
 * instead of a result. Each reader walks its format's chunks, segments or blocks with a running
 * offset and checks each length against the buffer before indexing. Multi-byte fields are read by
 * small endian helpers. ReadIconImageHeader reuses ReadPngHeader for PNG entries and otherwise
 * reads a BITMAPINFOHEADER. WithPngSignature rebuilds a full file from a PNG body stored without
 * its signature.
 */
#include "tests/embedded_images/image_headers.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The caller must keep at + 3 inside the span. Each byte is widened to 32 bits before shifting so
// that a high byte shifted by 24 cannot overflow a promoted int.
std::uint32_t BigEndian32(ByteView b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// The bytes promote to int, so a shift by 8 cannot overflow, and the cast keeps the low 16 bits.
std::uint16_t BigEndian16(ByteView b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}

std::uint16_t LittleEndian16(ByteView b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t LittleEndian32(ByteView b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

// CRC-32 as PNG defines it (polynomial 0xEDB88320, reflected).
std::uint32_t Crc32(ByteView data) {
  // The 256-entry table is computed once, on the first call, by putting each byte value through
  // eight reflected shift-and-xor steps.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // The register starts at all ones and is inverted at the end, as PNG's CRC requires.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t byte : data) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

bool HasTag(ByteView b, std::size_t at, const char* tag) {
  const std::size_t length = std::strlen(tag);
  // The length check comes first so that memcmp never reads past the end of the span.
  return at + length <= b.size() && std::memcmp(b.data() + at, tag, length) == 0;
}

}  // namespace

std::optional<PngHeader> ReadPngHeader(ByteView file) {
  if (file.size() < 8 ||
      !std::equal(std::begin(kPngSignature), std::end(kPngSignature), file.begin()))
    return std::nullopt;
  std::optional<PngHeader> header;
  bool sawData = false;
  std::size_t at = 8;
  // Each chunk is 4 length bytes, 4 type bytes, its data and 4 CRC bytes, which is 12 bytes beyond
  // the data. For example, IHDR with length 13 takes 25 bytes, so the next chunk starts at 8 + 25
  // = 33.
  while (at + 12 <= file.size()) {
    const std::uint32_t length = BigEndian32(file, at);
    // After the loop test, file.size() - at - 12 cannot underflow, and comparing against it stops
    // a huge length from wrapping at + 12 + length.
    if (length > file.size() - at - 12) return std::nullopt;
    const ByteView typeAndData = file.subspan(at + 4, 4 + length);
    // The CRC covers the type and the data but not the length field.
    if (Crc32(typeAndData) != BigEndian32(file, at + 8 + length)) return std::nullopt;
    const bool first = at == 8;
    if (HasTag(file, at + 4, "IHDR")) {
      // IHDR must be first and exactly 13 bytes long. The width and height are at data offsets 0
      // and 4, the bit depth at 8 and the colour type at 9.
      if (!first || length != 13) return std::nullopt;
      header = PngHeader{
          {BigEndian32(file, at + 8), BigEndian32(file, at + 12)}, file[at + 16], file[at + 17]};
    } else if (first) {
      // Any other chunk in first place means the file has no IHDR.
      return std::nullopt;
    } else if (HasTag(file, at + 4, "IDAT")) {
      sawData = true;
    } else if (HasTag(file, at + 4, "IEND")) {
      // IEND must end the file exactly and come after at least one IDAT, so trailing bytes or a
      // file without data are refused.
      const bool last = at + 12 + length == file.size();
      return last && sawData ? header : std::nullopt;
    }
    at += 12 + length;
  }
  // Running out of bytes before IEND means the file was cut short.
  return std::nullopt;
}

std::optional<PixelSize> ReadJpegSize(ByteView file) {
  // The FF D8 start marker and the FF D9 end marker must both be present before any segment is
  // read.
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return std::nullopt;
  if (file[file.size() - 2] != 0xFF || file[file.size() - 1] != 0xD9) return std::nullopt;
  std::size_t at = 2;
  // Segments up to the first scan; the frame header must come before it.
  std::optional<PixelSize> size;
  while (at + 4 <= file.size()) {
    // Each segment must begin with an FF byte, and anything else means the walk has lost its
    // place.
    if (file[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = file[at + 1];
    // The length counts its own two bytes but not the marker, so a segment spans 2 + length bytes,
    // and a length below 2 is malformed.
    const std::uint16_t length = BigEndian16(file, at + 2);
    if (length < 2 || at + 2 + length > file.size()) return std::nullopt;
    if (marker == 0xC0 && length >= 8) {
      // In SOF0 the length is followed by a 1-byte precision, then the height and then the width,
      // so the height is at at+5 and the width at at+7. PixelSize takes the width first.
      size = PixelSize{BigEndian16(file, at + 7), BigEndian16(file, at + 5)};
    } else if (marker == 0xDA) {
      // Entropy-coded data follows SOS and has no segment structure, so the walk stops here and
      // returns whatever SOF0 supplied, or nothing.
      return size;
    } else if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
               marker != 0xCC) {
      return std::nullopt;  // another kind of frame than baseline
    }
    at += 2 + length;
  }
  return std::nullopt;
}

namespace {

// Skips a run of GIF data sub-blocks; returns the position after the
// terminator, or nothing when they run past the end.
std::optional<std::size_t> SkipSubBlocks(ByteView file, std::size_t at) {
  // Each sub-block is a length byte followed by that many data bytes, and a zero length ends the
  // run. For example, the bytes 02 aa bb 00 starting at 5 return 9. A length that jumps past the
  // end leaves the loop with nothing.
  while (at < file.size()) {
    const std::size_t length = file[at];
    ++at;
    if (length == 0) return at;
    at += length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<GifHeader> ReadGifHeader(ByteView file) {
  // Thirteen bytes cover the 6-byte signature and the 7-byte logical screen descriptor.
  if (file.size() < 13 || !HasTag(file, 0, "GIF89a")) return std::nullopt;
  GifHeader header;
  header.screen = {LittleEndian16(file, 6), LittleEndian16(file, 8)};
  std::size_t at = 13;
  // If bit 7 of the packed byte is set, a global colour table of 2^(n+1) three-byte entries
  // follows, where n is the low three bits. For example, n = 7 gives 3 << 8 = 768 bytes.
  if (file[10] & 0x80) at += 3u << ((file[10] & 7) + 1);
  while (at < file.size()) {
    const std::uint8_t introducer = file[at];
    if (introducer == 0x3B) {  // trailer
      // The trailer must be the file's last byte, so any bytes after it are refused.
      return at + 1 == file.size() ? std::optional(header) : std::nullopt;
    }
    if (introducer == 0x21) {  // extension: label, then sub-blocks
      // The label byte after 0x21 is stepped over without being read, and the sub-blocks start at
      // at + 2.
      if (at + 2 > file.size()) return std::nullopt;
      const auto next = SkipSubBlocks(file, at + 2);
      if (!next) return std::nullopt;
      at = *next;
    } else if (introducer == 0x2C) {  // image descriptor
      if (at + 10 > file.size()) return std::nullopt;
      const PixelSize frame{LittleEndian16(file, at + 5), LittleEndian16(file, at + 7)};
      // The descriptor holds left and top at +1 and +3, width and height at +5 and +7, and the
      // packed flags at +9.
      const bool atOrigin = LittleEndian16(file, at + 1) == 0 && LittleEndian16(file, at + 3) == 0;
      // The flag starts true and can only become false, so one frame that is offset or smaller
      // than the screen clears it for the whole file.
      header.framesFillScreen = header.framesFillScreen && atOrigin && frame == header.screen;
      const std::uint8_t flags = file[at + 9];
      at += 10;
      // A local colour table follows the descriptor and is sized the same way as the global one.
      if (flags & 0x80) at += 3u << ((flags & 7) + 1);
      ++at;  // LZW minimum code size
      const auto next = SkipSubBlocks(file, at);
      if (!next) return std::nullopt;
      at = *next;
      ++header.frameCount;
    } else {
      // Any other byte where a block should start means the file is malformed.
      return std::nullopt;
    }
  }
  // A file that runs out of bytes without a trailer is refused.
  return std::nullopt;
}

std::optional<std::vector<IconImage>> ReadIconDirectory(ByteView file) {
  // The directory header must hold a reserved 0 and a type of 1, followed by the entry count.
  if (file.size() < 6 || LittleEndian16(file, 0) != 0 || LittleEndian16(file, 2) != 1)
    return std::nullopt;
  const std::size_t count = LittleEndian16(file, 4);
  // Each directory entry is 16 bytes, and all of them must fit before any is read.
  if (file.size() < 6 + 16 * count) return std::nullopt;
  std::vector<IconImage> images;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    // Each entry holds width and height bytes, the bit count at +6, the image's byte size at +8
    // and its offset at +12.
    const std::uint32_t bytes = LittleEndian32(file, entry + 8);
    const std::uint32_t offset = LittleEndian32(file, entry + 12);
    // The check is written as bytes > size - offset so that offset + bytes cannot overflow.
    if (offset > file.size() || bytes > file.size() - offset) return std::nullopt;
    // One byte cannot hold 256, so a stored side of 0 stands for 256.
    const auto side = [](std::uint8_t v) { return v == 0 ? 256u : std::uint32_t{v}; };
    images.push_back({{side(file[entry]), side(file[entry + 1])},
                      LittleEndian16(file, entry + 6),
                      file.subspan(offset, bytes)});
  }
  return images;
}

std::optional<IconImageHeader> ReadIconImageHeader(ByteView image) {
  if (const auto png = ReadPngHeader(image)) {
    // Only RGBA PNGs, with colour type 6, get a bit count, which is four channels times the bit
    // depth, so 8-bit RGBA gives 32. Other colour types report 0.
    const std::uint16_t bits = png->colourType == 6 ? 4 * png->bitDepth : 0;
    return IconImageHeader{png->size, bits, true};
  }
  // Otherwise the image must be a DIB whose header begins with its own size, 40.
  if (image.size() < 40 || LittleEndian32(image, 0) != 40) return std::nullopt;
  const std::uint32_t width = LittleEndian32(image, 4);
  const std::uint32_t heightWithMask = LittleEndian32(image, 8);
  const std::uint16_t bitCount = LittleEndian16(image, 14);
  // 32-bit colour rows, then a 1-bit mask with rows padded to 4 bytes.
  const std::size_t expected =
      40 + std::size_t{width} * heightWithMask / 2 * 4 + (width + 31) / 32 * 4 * heightWithMask / 2;
  // For 32x32 (stored height 64) the expected size is 40 + 32*32*4 = 4136 bytes plus mask rows of
  // (32+31)/32*4 = 4 bytes times 32, which is 4264 in all. Only 32-bit images are checked against
  // it.
  if (heightWithMask % 2 != 0 || (bitCount == 32 && image.size() != expected)) return std::nullopt;
  // The stored height counts both the colour rows and the mask rows, so it is halved.
  return IconImageHeader{{width, heightWithMask / 2}, bitCount, false};
}

std::vector<std::uint8_t> WithPngSignature(ByteView body) {
  // The vector is sized up front, then filled with the signature followed by the body.
  std::vector<std::uint8_t> file(sizeof kPngSignature + body.size());
  std::copy(std::begin(kPngSignature), std::end(kPngSignature), file.begin());
  std::copy(body.begin(), body.end(), file.begin() + sizeof kPngSignature);
  return file;
}
