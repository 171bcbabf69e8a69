#pragma once
// Decoding encoded images (PNG, JPEG, GIF, ...) into GDI+ bitmaps, icons into
// bitmaps with their alpha, and the frames of animated images.
#include <cstdint>
#include <span>
#include <vector>

#include "ui/framework/gdi_handles.h"
#include "ui/framework/gdiplus_handles.h"

// A decoded image. When the source is kept, `image` reads from `stream`,
// which reads from `block`, so the three go together (members are destroyed
// image first).
struct LoadedImage {
  GlobalMemory block;
  ComPtr<IStream> stream;
  GdiplusImage image;
};

// Decodes `bytes`; `addPngSignature` puts back the 8-byte PNG signature that
// embedded strips leave out. Without `keepSource` the result is an
// independent 32-bit premultiplied bitmap and block and stream are empty.
// Empty or undecodable bytes give an empty result.
LoadedImage LoadImageFromBytes(std::span<const std::uint8_t> bytes, bool addPngSignature,
                               bool keepSource);
// The same without the source: an independent premultiplied bitmap or null.
GdiplusBitmap LoadBitmapFromBytes(std::span<const std::uint8_t> bytes, bool addPngSignature);
// Disposes of the image, then releases its stream and block.
void ReleaseImage(LoadedImage& loaded);
// A 32-bit premultiplied bitmap of an icon, keeping its alpha channel.
GdiplusBitmap IconToBitmap(HICON icon);
// Frames along the time dimension (1 for a still image, 0 on failure).
int FrameCount(Gdiplus::GpImage* image);
// Per-frame delays in hundredths of a second; false (and empty) when the
// image has none.
bool FrameDelays(Gdiplus::GpImage* image, std::vector<int>& delays);
bool SelectFrame(Gdiplus::GpImage* image, int index);
