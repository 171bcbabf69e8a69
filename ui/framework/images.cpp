/*
 * Turns encoded bytes and icons into GDI+ bitmaps and reads the frames of animated images.
 * LoadImageFromBytes copies the bytes into movable global memory and lets GDI+ decode them from a
 * stream. Unless the source is kept, PremultipliedCopy redraws the result into a standalone 32-bit
 * PARGB bitmap. IconToBitmap uses the icon's own pixels when they carry alpha and GDI+'s
 * conversion otherwise, then makes the same copy.
 */
#include "ui/framework/images.h"

#include <algorithm>
#include <cstring>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr PROPID kFrameDelayTag = 0x5100;

GUID TimeDimension() {
  GUID dimension{};
  CLSIDFromString(L"{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}", &dimension);
  return dimension;
}

// Draws `source` into a new premultiplied bitmap of the same size.
GdiplusBitmap PremultipliedCopy(GpImage* source, InterpolationMode interpolation) {
  UINT width = 0, height = 0;
  if (GdipGetImageWidth(source, &width) != Ok || GdipGetImageHeight(source, &height) != Ok ||
      width == 0 || height == 0)
    return nullptr;
  GpBitmap* copy = nullptr;
  if (GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), 0,
                                PixelFormat32bppPARGB, nullptr, &copy) != Ok)
    return nullptr;
  GdiplusBitmap owned(copy);
  GpGraphics* graphics = nullptr;
  // ownedGraphics is declared after owned, so it is deleted first, on return, before the caller
  // gets the bitmap.
  if (GdipGetImageGraphicsContext(copy, &graphics) != Ok) return nullptr;
  GdiplusGraphics ownedGraphics(graphics);
  GdipSetInterpolationMode(graphics, interpolation);
  GdipDrawImageRectI(graphics, source, 0, 0, static_cast<INT>(width), static_cast<INT>(height));
  return owned;
}

}  // namespace

LoadedImage LoadImageFromBytes(std::span<const std::uint8_t> bytes, bool addPngSignature,
                               bool keepSource) {
  LoadedImage loaded;
  if (bytes.empty()) return loaded;
  const size_t prefix = addPngSignature ? sizeof(kPngSignature) : 0;
  // The block holds the optional 8-byte signature followed by the bytes.
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size() + prefix));
  if (!block) return loaded;
  auto* target = static_cast<std::uint8_t*>(GlobalLock(block.get()));
  if (!target) return loaded;
  if (prefix) std::memcpy(target, kPngSignature, prefix);
  std::memcpy(target + prefix, bytes.data(), bytes.size());
  GlobalUnlock(block.get());
  IStream* stream = nullptr;
  // FALSE leaves the block to `block`, so the stream never frees it.
  if (CreateStreamOnHGlobal(block.get(), FALSE, &stream) != S_OK) return loaded;
  ComPtr<IStream> ownedStream(stream);
  GpImage* image = nullptr;
  if (GdipLoadImageFromStream(stream, &image) != Ok) {
    if (image) GdipDisposeImage(image);
    return loaded;
  }
  GdiplusImage decoded(image);
  // GDI+ may go on reading the stream after decoding, so a kept image keeps its stream and block
  // with it.
  if (keepSource) {
    loaded.block = std::move(block);
    loaded.stream = std::move(ownedStream);
    loaded.image = std::move(decoded);
    return loaded;
  }
  // On return, the decoded image, then the stream, then the block are freed. A failed copy leaves
  // image null.
  loaded.image.reset(PremultipliedCopy(decoded.get(), InterpolationModeDefault).release());
  return loaded;
}

GdiplusBitmap LoadBitmapFromBytes(std::span<const std::uint8_t> bytes, bool addPngSignature) {
  LoadedImage loaded = LoadImageFromBytes(bytes, addPngSignature, false);
  // Without the source kept, the image is the premultiplied bitmap copy.
  return GdiplusBitmap(static_cast<GpBitmap*>(loaded.image.release()));
}

void ReleaseImage(LoadedImage& loaded) {
  loaded.image.reset();
  loaded.stream.reset();
  loaded.block.reset();
}

GdiplusBitmap IconToBitmap(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return nullptr;
  // GetIconInfo hands out new bitmaps, which these holders delete. A monochrome icon has no colour
  // bitmap and goes straight to the GDI+ conversion.
  GdiBitmap colour(info.hbmColor);
  GdiBitmap mask(info.hbmMask);

  GdiplusBitmap intermediate;
  std::vector<std::uint32_t> pixels;
  BITMAP shape{};
  if (colour && GetObjectW(colour.get(), sizeof(shape), &shape) == sizeof(shape) &&
      shape.bmBitsPixel == 32 && shape.bmWidth > 0 && shape.bmHeight > 0) {
    const int width = shape.bmWidth, height = shape.bmHeight;
    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    request.bmiHeader.biWidth = width;
    // A negative height asks for rows top-down, the order a Scan0 bitmap expects.
    request.bmiHeader.biHeight = -height;
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    pixels.resize(static_cast<size_t>(width) * height);
    const WindowDc screen(nullptr);
    const int rows =
        GetDIBits(screen.get(), colour.get(), 0, height, pixels.data(), &request, DIB_RGB_COLORS);
    // When every alpha byte is zero, the icon relies on its mask, which the GDI+ conversion below
    // handles.
    const bool hasAlpha =
        rows == height && std::any_of(pixels.begin(), pixels.end(),
                                      [](std::uint32_t pixel) { return (pixel >> 24) != 0; });
    GpBitmap* wrapped = nullptr;
    // Icon pixels carry straight (not premultiplied) alpha.
    if (hasAlpha &&
        GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppARGB,
                                  reinterpret_cast<BYTE*>(pixels.data()), &wrapped) == Ok)
      intermediate.reset(wrapped);
  }
  if (!intermediate) {
    GpBitmap* converted = nullptr;
    if (GdipCreateBitmapFromHICON(icon, &converted) != Ok) return nullptr;
    intermediate.reset(converted);
  }
  GdiplusBitmap result =
      PremultipliedCopy(intermediate.get(), InterpolationModeHighQualityBilinear);
  intermediate.reset();  // before the pixels it may read from
  return result;
}

int FrameCount(GpImage* image) {
  if (!image) return 0;
  const GUID dimension = TimeDimension();
  UINT count = 0;
  if (GdipImageGetFrameCount(image, &dimension, &count) != Ok) return 0;
  return static_cast<int>(count);
}

bool FrameDelays(GpImage* image, std::vector<int>& delays) {
  delays.clear();
  UINT size = 0;
  if (!image || GdipGetPropertyItemSize(image, kFrameDelayTag, &size) != Ok ||
      size < sizeof(PropertyItem))
    return false;
  std::vector<std::uint8_t> buffer(size);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(image, kFrameDelayTag, size, item) != Ok) return false;
  // The delays are `length` bytes of 32-bit values, just after the header in the same buffer, and
  // the length check keeps the copy inside it. For example, three frames give length 12 and three
  // delays.
  const bool longValues = item->type == PropertyTagTypeLong || item->type == PropertyTagTypeSLONG;
  if (!longValues || item->length == 0 || !item->value ||
      item->length > buffer.size() - sizeof(PropertyItem))
    return false;
  const size_t count = item->length / 4;
  delays.resize(count);
  std::memcpy(delays.data(), item->value, count * 4);
  return true;
}

bool SelectFrame(GpImage* image, int index) {
  // A negative index is refused before the UINT cast would turn it into a huge one.
  if (!image || index < 0) return false;
  const GUID dimension = TimeDimension();
  return GdipImageSelectActiveFrame(image, &dimension, static_cast<UINT>(index)) == Ok;
}
