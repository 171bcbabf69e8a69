#include "app/icons/picture_decoding.h"

#include <objidl.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstring>

#include "app/icons/picture_size.h"

namespace {

// A stream over a copy of the bytes in a movable global block; the stream
// frees the block when it is released.
ComPtr<IStream> StreamOver(std::span<const std::uint8_t> bytes) {
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
  if (!block) return nullptr;
  void* target = GlobalLock(block.get());
  if (!target) return nullptr;
  std::memcpy(target, bytes.data(), bytes.size());
  GlobalUnlock(block.get());
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(block.get(), TRUE, &stream))) return nullptr;
  block.release();
  return ComPtr<IStream>(stream);
}

}  // namespace

DecodedPicture DecodePicture(std::span<const std::uint8_t> bytes, int mostSide) {
  DecodedPicture decoded;
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX) || !IsPictureWithin(bytes, mostSide)) {
    return decoded;
  }
  const ComPtr<IStream> stream = StreamOver(bytes);
  if (!stream) return decoded;
  IPicture* loaded = nullptr;
  if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                            reinterpret_cast<void**>(&loaded))) ||
      !loaded) {
    return decoded;
  }
  const ComPtr<IPicture> picture(loaded);
  SHORT type = PICTYPE_NONE;
  OLE_HANDLE handle = 0;
  if (FAILED(picture->get_Type(&type)) || FAILED(picture->get_Handle(&handle)) || handle == 0) {
    return decoded;
  }
  // The picture owns its handle and frees it when released: keep copies.
  const HANDLE owned = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(handle));
  if (type == PICTYPE_BITMAP) {
    decoded.bitmap.reset(
        static_cast<HBITMAP>(CopyImage(owned, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  } else if (type == PICTYPE_ICON) {
    decoded.icon.reset(CopyIcon(static_cast<HICON>(owned)));
  }
  return decoded;
}
