#pragma once
// Small pictures built byte by byte, for the checks of what a picture's
// header declares: each is as short as its format allows, its header names
// the size asked for, and the BMP is a complete run-length picture that the
// platform decodes to a bitmap of that size (every pixel black).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace picture_headers {

using PictureBytes = std::string;

inline void Little16(PictureBytes& bytes, std::uint32_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8 & 0xFF);
}
inline void Little32(PictureBytes& bytes, std::int64_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  Little16(bytes, bits & 0xFFFF);
  Little16(bytes, bits >> 16);
}
inline void Big16(PictureBytes& bytes, std::uint32_t value) {
  bytes += static_cast<char>(value >> 8 & 0xFF);
  bytes += static_cast<char>(value & 0xFF);
}
inline void Big32(PictureBytes& bytes, std::uint32_t value) {
  Big16(bytes, value >> 16);
  Big16(bytes, value & 0xFFFF);
}

// A bitmap information header (40 bytes), a two-colour palette and RLE8 data
// that ends at once.
inline PictureBytes BitmapInfo(std::int64_t width, std::int64_t height) {
  PictureBytes info;
  Little32(info, 40);
  Little32(info, width);
  Little32(info, height);
  Little16(info, 1);  // planes
  Little16(info, 8);  // bits per pixel
  Little32(info, 1);  // RLE8
  Little32(info, 2);  // data size
  Little32(info, 2835);
  Little32(info, 2835);
  Little32(info, 2);  // colours used
  Little32(info, 0);
  info += PictureBytes(8, '\0');        // black, black
  info += PictureBytes("\x00\x01", 2);  // end of bitmap
  return info;
}

// The size is known from byte 26 on.
inline PictureBytes Bmp(std::int64_t width, std::int64_t height) {
  const PictureBytes info = BitmapInfo(width, height);
  PictureBytes bytes = "BM";
  Little32(bytes, 14 + info.size());
  Little32(bytes, 0);
  Little32(bytes, 14 + 40 + 8);
  return bytes + info;
}

inline PictureBytes BmpCore(std::uint32_t width, std::uint32_t height) {
  PictureBytes bytes = "BM";
  Little32(bytes, 14 + 12);
  Little32(bytes, 0);
  Little32(bytes, 14 + 12);
  Little32(bytes, 12);
  Little16(bytes, width);
  Little16(bytes, height);
  Little16(bytes, 1);
  Little16(bytes, 24);
  return bytes;
}

// An APP0 segment, then the frame header: the size is known from byte 29 on.
inline PictureBytes Jpeg(std::uint32_t width, std::uint32_t height) {
  PictureBytes bytes("\xFF\xD8\xFF\xE0", 4);
  Big16(bytes, 16);
  bytes += PictureBytes("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
  bytes += PictureBytes("\xFF\xC0", 2);
  Big16(bytes, 11);
  bytes += '\x08';
  Big16(bytes, height);
  Big16(bytes, width);
  bytes += PictureBytes("\x01\x01\x11\x00", 4);
  return bytes;
}

// A screen with a two-colour table, a graphic control extension and one
// image (two-colour local table, a one-byte data block) per frame.
inline PictureBytes Gif(std::uint32_t width, std::uint32_t height,
                        std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> frames) {
  PictureBytes bytes = "GIF89a";
  Little16(bytes, width);
  Little16(bytes, height);
  bytes += PictureBytes("\x80\x00\x00", 3);
  bytes += PictureBytes(6, '\0');
  for (const auto& [frameWidth, frameHeight] : frames) {
    bytes += PictureBytes("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);
    bytes += '\x2C';
    Little16(bytes, 0);
    Little16(bytes, 0);
    Little16(bytes, frameWidth);
    Little16(bytes, frameHeight);
    bytes += '\x80';
    bytes += PictureBytes(6, '\0');
    bytes += PictureBytes("\x02\x01\x44\x00", 4);
  }
  return bytes + ";";
}

// The signature and the IHDR chunk's start: the size is known from byte 24.
inline PictureBytes Png(std::uint32_t width, std::uint32_t height) {
  PictureBytes bytes("\x89PNG\r\n\x1A\n", 8);
  Big32(bytes, 13);
  bytes += "IHDR";
  Big32(bytes, width);
  Big32(bytes, height);
  return bytes;
}

// An icon file whose entries hold the images given, in order.
inline PictureBytes Icon(std::initializer_list<PictureBytes> images) {
  PictureBytes bytes;
  Little16(bytes, 0);
  Little16(bytes, 1);
  Little16(bytes, static_cast<std::uint32_t>(images.size()));
  std::size_t offset = 6 + 16 * images.size();
  for (const PictureBytes& image : images) {
    bytes += PictureBytes(8, '\0');
    Little32(bytes, static_cast<std::int64_t>(image.size()));
    Little32(bytes, static_cast<std::int64_t>(offset));
    offset += image.size();
  }
  for (const PictureBytes& image : images) bytes += image;
  return bytes;
}

inline std::vector<std::uint8_t> AsBytes(const PictureBytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

}  // namespace picture_headers
