#pragma once
// Turning the encoded bytes of an icon (JPEG, GIF, BMP, ICO) into a bitmap or
// an icon with the platform's picture loading, on any thread: the caller's
// thread must have COM initialised.
#include <windows.h>

#include <cstdint>
#include <span>

#include "ui/framework/gdi_handles.h"

// What a picture decodes to: a bitmap, an icon, or neither when the bytes
// are no picture the platform reads (PNG among them).
struct DecodedPicture {
  GdiBitmap bitmap;
  OwnedIcon icon;

  bool Empty() const { return !bitmap && !icon; }
};

// Loads the bytes as a picture (an OLE picture read from a stream over a copy
// of them) and returns a copy of its bitmap (same size) or its icon. Only
// JPEG, GIF, BMP and ICO bytes whose headers declare at most `mostSide`
// pixels on each side are decoded: the platform allocates the whole bitmap a
// header declares, however few bytes follow it.
DecodedPicture DecodePicture(std::span<const std::uint8_t> bytes, int mostSide);
