#pragma once
// Pictures for the image-list and list-view tests: solid bitmaps and the
// same pictures encoded as BMP, JPEG and ICO.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ui/framework/gdi_handles.h"

// A top-down 32-bit DIB section of one colour. `argb` is written as given:
// an alpha of 0 is how a bitmap without alpha arrives.
inline GdiBitmap SolidBitmap(std::uint32_t argb, int width = 32, int height = 32) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (bitmap && bits) {
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) pixels[i] = argb;
    GdiFlush();
  }
  return bitmap;
}

inline void Append(std::vector<std::uint8_t>& bytes, const void* data, size_t size) {
  const auto* begin = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), begin, begin + size);
}

// A 24-bit BMP file of one RGB colour (0x00RRGGBB).
inline std::vector<std::uint8_t> EncodedBmp(std::uint32_t rgb, int width = 32, int height = 32) {
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  std::vector<std::uint8_t> bytes;
  Append(bytes, &file, sizeof(file));
  Append(bytes, &info, sizeof(info));
  std::vector<std::uint8_t> row(static_cast<size_t>(stride), 0);
  for (int x = 0; x < width; ++x) {
    row[x * 3] = rgb & 0xFF;
    row[x * 3 + 1] = (rgb >> 8) & 0xFF;
    row[x * 3 + 2] = (rgb >> 16) & 0xFF;
  }
  for (int y = 0; y < height; ++y) Append(bytes, row.data(), row.size());
  return bytes;
}

// A 16 × 16 icon file with one 32-bit image of one ARGB colour.
inline std::vector<std::uint8_t> EncodedIcon(std::uint32_t argb) {
  constexpr int kSide = 16;
  const std::uint16_t directory[3] = {0, 1, 1};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = kSide;
  info.biHeight = kSide * 2;  // colour and mask
  info.biPlanes = 1;
  info.biBitCount = 32;
  const DWORD maskBytes = 4 * kSide;  // one 32-bit aligned row per line
  const DWORD imageBytes = sizeof(info) + kSide * kSide * 4 + maskBytes;
  std::vector<std::uint8_t> bytes;
  Append(bytes, directory, sizeof(directory));
  const std::uint8_t entry[8] = {kSide, kSide, 0, 0, 1, 0, 32, 0};
  Append(bytes, entry, sizeof(entry));
  Append(bytes, &imageBytes, 4);
  const DWORD offset = 6 + 16;
  Append(bytes, &offset, 4);
  Append(bytes, &info, sizeof(info));
  for (int i = 0; i < kSide * kSide; ++i) Append(bytes, &argb, 4);
  bytes.insert(bytes.end(), maskBytes, 0);
  return bytes;
}
