#pragma once
// A thin wrapper of a system image list, which supplies the icons a list
// view draws.
//
// The object only carries the handle: a copy names the same image list, and
// destroying the object leaves the image list alive; Destroy ends it. Like
// the list views that draw from it, it is used on the window thread only.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <span>

#include "ui/framework/gdiplus_handles.h"

class Ex_ImageList {
 public:
  // ImageList_Destroy; false when there is no image list.
  bool Destroy();
  // Removes every image.
  bool RemoveAll();
  // A new image list of width × height images with a white background
  // colour; true when the system made one.
  bool Create(int width, int height, UINT flags = ILC_COLOR32);
  HIMAGELIST Handle() const { return handle_; }
  int ImageWidth() const;
  int ImageHeight() const;
  // Each returns the new image's index, or −1 when nothing was added. A
  // bitmap wider than one image adds one image per image width (a strip).
  int AddBitmap(HBITMAP bitmap);
  int AddIcon(HICON icon);
  // Decodes a bitmap picture (BMP, JPEG, GIF) with the system's picture
  // loading and adds it. Bytes that do not decode, or decode to anything
  // but a bitmap, add nothing.
  int AddImage(std::span<const std::uint8_t> bytes);
  // Each changes image `index` only, and only when the list holds it.
  bool ReplaceIcon(HICON icon, int index);
  bool ReplaceBitmap(HBITMAP bitmap, int index);
  bool Remove(int index);

 private:
  bool HoldsImage(int index) const;

  HIMAGELIST handle_ = nullptr;
};

// Image `index` of `list` as a 32-bit premultiplied bitmap for GDI+; null
// when there is no such image. An image whose alpha channel is empty (added
// from a bitmap without one) is opaque.
GdiplusBitmap ImageListBitmap(HIMAGELIST list, int index);
// The image size of `list`; 0 × 0 without a list.
SIZE ImageListImageSize(HIMAGELIST list);
