#pragma once
// Direct access to the premultiplied pixels of a GDI+ bitmap, for work that
// GDI+ does slowly pixel by pixel (Wine's GDI+ most of all): filling, moving
// and stacking whole areas of the list view's cached layers.
#include <cstdint>

#include "ui/framework/gdiplus_handles.h"

class LockedPixels {
 public:
  // Locks `area` of `bitmap` (clipped to the bitmap) as 32-bit premultiplied
  // ARGB for reading and writing; empty when there is nothing to lock.
  LockedPixels(Gdiplus::GpBitmap* bitmap, const Gdiplus::Rect& area);
  ~LockedPixels();
  LockedPixels(const LockedPixels&) = delete;
  LockedPixels& operator=(const LockedPixels&) = delete;

  bool Empty() const { return !locked_; }
  // The locked area in bitmap coordinates.
  const Gdiplus::Rect& Area() const { return area_; }
  // Row `y` (bitmap coordinates) from the area's left edge.
  std::uint32_t* Row(int y) const;

 private:
  Gdiplus::GpBitmap* bitmap_ = nullptr;
  Gdiplus::BitmapData data_{};
  Gdiplus::Rect area_;
  bool locked_ = false;
};

// The size of a bitmap; 0 × 0 for none.
Gdiplus::Rect BitmapArea(Gdiplus::GpBitmap* bitmap);
// `colour` (straight ARGB) premultiplied.
std::uint32_t Premultiplied(std::uint32_t colour);
// `source` over `destination`, both premultiplied.
std::uint32_t Over(std::uint32_t source, std::uint32_t destination);
// Sets every pixel of `area` to a premultiplied value.
void FillPixels(Gdiplus::GpBitmap* bitmap, const Gdiplus::Rect& area, std::uint32_t premultiplied);
// Moves the whole picture `dy` rows down (up when negative); the rows left
// behind become transparent.
void ShiftRows(Gdiplus::GpBitmap* bitmap, int dy);
