#pragma once
// The size a picture's own header declares, read before the picture is
// decoded. A few hundred kilobytes of JPEG, GIF or run-length BMP can
// declare thousands of pixels on each side, and decoding allocates the whole
// bitmap at once: an artwork must show that it is icon-sized first.
#include <cstdint>
#include <span>

// True when the bytes are a JPEG, GIF, BMP or ICO picture and every image
// their headers declare (each frame of a GIF, each entry of an icon file)
// is at most `mostSide` pixels wide and high. False for any other bytes and
// for headers that are cut short or declare an empty image.
bool IsPictureWithin(std::span<const std::uint8_t> bytes, int mostSide);
