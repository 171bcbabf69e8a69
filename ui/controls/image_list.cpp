#include "ui/controls/image_list.h"

#include <olectl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/framework/gdi_handles.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

bool Ex_ImageList::Destroy() {
  if (!handle_) return false;
  const bool destroyed = ImageList_Destroy(handle_) != FALSE;
  handle_ = nullptr;
  return destroyed;
}

bool Ex_ImageList::RemoveAll() {
  return handle_ && ImageList_Remove(handle_, -1) != FALSE;
}

bool Ex_ImageList::Create(int width, int height, UINT flags) {
  handle_ = ImageList_Create(width, height, flags, 0, 0);
  if (!handle_) return false;
  ImageList_SetBkColor(handle_, 0xFFFFFF);
  return true;
}

int Ex_ImageList::ImageWidth() const {
  return ImageListImageSize(handle_).cx;
}

int Ex_ImageList::ImageHeight() const {
  return ImageListImageSize(handle_).cy;
}

int Ex_ImageList::AddBitmap(HBITMAP bitmap) {
  if (!handle_ || !bitmap) return -1;
  const int count = ImageList_GetImageCount(handle_);
  const int index = ImageList_Add(handle_, bitmap, nullptr);
  // A bitmap narrower than one image adds none, yet the system still names
  // the index the image would have had.
  return ImageList_GetImageCount(handle_) > count ? index : -1;
}

int Ex_ImageList::AddIcon(HICON icon) {
  if (!handle_ || !icon) return -1;
  return ImageList_AddIcon(handle_, icon);
}

int Ex_ImageList::AddImage(std::span<const std::uint8_t> bytes) {
  if (!handle_ || bytes.empty()) return -1;
  // Declared in this order so that the picture goes first, then the stream
  // it reads from, then the memory under the stream.
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size()));
  if (!block) return -1;
  void* target = GlobalLock(block.get());
  if (!target) return -1;
  std::memcpy(target, bytes.data(), bytes.size());
  GlobalUnlock(block.get());
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(block.get(), FALSE, &stream) != S_OK) return -1;
  ComPtr<IStream> ownedStream(stream);
  // The block may be larger than asked for; the picture sees only the bytes.
  ULARGE_INTEGER size{};
  size.QuadPart = bytes.size();
  if (stream->SetSize(size) != S_OK) return -1;
  IPicture* picture = nullptr;
  if (OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                     reinterpret_cast<void**>(&picture)) != S_OK ||
      !picture)
    return -1;
  ComPtr<IPicture> ownedPicture(picture);
  SHORT type = PICTYPE_UNINITIALIZED;
  OLE_HANDLE handle = 0;
  if (picture->get_Type(&type) != S_OK || type != PICTYPE_BITMAP ||
      picture->get_Handle(&handle) != S_OK || !handle)
    return -1;
  // The image list copies the bitmap; the picture keeps its own.
  return AddBitmap(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
}

bool Ex_ImageList::HoldsImage(int index) const {
  return handle_ && index >= 0 && index < ImageList_GetImageCount(handle_);
}

bool Ex_ImageList::ReplaceIcon(HICON icon, int index) {
  // The system appends the icon for index −1.
  return icon && HoldsImage(index) && ImageList_ReplaceIcon(handle_, index, icon) == index;
}

bool Ex_ImageList::ReplaceBitmap(HBITMAP bitmap, int index) {
  // Some image lists accept any index below their capacity, beyond the images.
  return bitmap && HoldsImage(index) && ImageList_Replace(handle_, index, bitmap, nullptr) != FALSE;
}

bool Ex_ImageList::Remove(int index) {
  // The system removes every image for index −1: that is RemoveAll.
  return HoldsImage(index) && ImageList_Remove(handle_, index) != FALSE;
}

SIZE ImageListImageSize(HIMAGELIST list) {
  int width = 0, height = 0;
  if (!list || !ImageList_GetIconSize(list, &width, &height)) return SIZE{0, 0};
  return SIZE{width, height};
}

namespace {

// The pixels of `area` of a 32-bit DIB section, top row first; empty when
// the bitmap is not one.
std::vector<std::uint32_t> ReadDibSection(HBITMAP bitmap, const RECT& area) {
  DIBSECTION dib{};
  if (GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits ||
      dib.dsBm.bmBitsPixel != 32)
    return {};
  const int width = area.right - area.left, height = area.bottom - area.top;
  const int bitmapHeight = dib.dsBm.bmHeight;
  if (area.left < 0 || area.top < 0 || area.right > dib.dsBm.bmWidth || area.bottom > bitmapHeight)
    return {};
  GdiFlush();
  const auto* bits = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
  const bool bottomUp = dib.dsBmih.biHeight > 0;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const int row = bottomUp ? bitmapHeight - 1 - (area.top + y) : area.top + y;
    std::memcpy(&pixels[static_cast<size_t>(y) * width],
                bits + static_cast<size_t>(row) * dib.dsBm.bmWidthBytes + area.left * 4u,
                static_cast<size_t>(width) * 4);
  }
  return pixels;
}

// The same through GetDIBits, for an image list whose bitmap is not a DIB
// section (this reads the whole bitmap, top row first).
std::vector<std::uint32_t> ReadBitmap(HBITMAP bitmap, const RECT& area) {
  BITMAP shape{};
  if (GetObjectW(bitmap, sizeof(shape), &shape) != sizeof(shape) || shape.bmWidth <= 0 ||
      shape.bmHeight <= 0 || area.left < 0 || area.top < 0 || area.right > shape.bmWidth ||
      area.bottom > shape.bmHeight)
    return {};
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  request.bmiHeader.biWidth = shape.bmWidth;
  request.bmiHeader.biHeight = -shape.bmHeight;
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> whole(static_cast<size_t>(shape.bmWidth) * shape.bmHeight);
  const WindowDc screen(nullptr);
  if (GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(shape.bmHeight), whole.data(), &request,
                DIB_RGB_COLORS) != shape.bmHeight)
    return {};
  const int width = area.right - area.left, height = area.bottom - area.top;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::copy_n(&whole[static_cast<size_t>(area.top + y) * shape.bmWidth + area.left], width,
                &pixels[static_cast<size_t>(y) * width]);
  return pixels;
}

}  // namespace

GdiplusBitmap ImageListBitmap(HIMAGELIST list, int index) {
  IMAGEINFO info{};
  if (!list || index < 0 || !ImageList_GetImageInfo(list, index, &info) || !info.hbmImage)
    return nullptr;
  const RECT area = info.rcImage;
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return nullptr;
  std::vector<std::uint32_t> pixels = ReadDibSection(info.hbmImage, area);
  if (pixels.empty()) pixels = ReadBitmap(info.hbmImage, area);
  if (pixels.empty()) return nullptr;
  // A bitmap added without alpha leaves the channel zero: such an image is
  // opaque, as the system's own drawing shows it.
  if (std::none_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0; }))
    for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000u;
  GpBitmap* wrapped = nullptr;
  if (GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppARGB,
                                reinterpret_cast<BYTE*>(pixels.data()), &wrapped) != Ok)
    return nullptr;
  GdiplusBitmap source(wrapped);
  GpBitmap* copy = nullptr;
  if (GdipCloneBitmapAreaI(0, 0, width, height, PixelFormat32bppPARGB, source.get(), &copy) != Ok)
    return nullptr;
  return GdiplusBitmap(copy);
}
