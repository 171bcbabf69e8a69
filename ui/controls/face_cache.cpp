/*
 * Keeps painted faces as copied pixel rows and writes them back. Keep locks a bitmap that matches
 * its look's size and saves its rows under that look. Show finds the face by look and copies the
 * rows into a bitmap of the same size. Both reach the pixels row by row through LockedPixels.
 */
#include "ui/controls/face_cache.h"

#include <algorithm>

#include "ui/controls/locked_pixels.h"

using namespace Gdiplus;

void FaceCache::Keep(const FaceLook& look, GpBitmap* bitmap) {
  const Rect whole = BitmapArea(bitmap);
  // Refuses a bitmap whose size is not the look's, is empty, or is above kLargestFace pixels: 200
  // × 200 = 40000 is not kept.
  if (whole.Width != look.width || whole.Height != look.height || whole.Width <= 0 ||
      whole.Height <= 0 || whole.Width * whole.Height > kLargestFace)
    return;
  const LockedPixels pixels(bitmap, whole);
  if (pixels.Empty()) return;
  // Removing an earlier face of the same look first means a look is never held twice.
  std::erase_if(faces_, [&look](const Face& face) { return face.look == look; });
  // Faces are appended, so the front is the oldest.
  if (faces_.size() >= kMostFaces) faces_.erase(faces_.begin());
  Face face{look, std::vector<std::uint32_t>(static_cast<size_t>(whole.Width) * whole.Height)};
  for (int y = 0; y < whole.Height; ++y)
    std::copy_n(pixels.Row(y), whole.Width,
                face.pixels.data() + static_cast<size_t>(y) * whole.Width);
  faces_.push_back(std::move(face));
}

bool FaceCache::Show(const FaceLook& look, GpBitmap* bitmap) const {
  const auto found = std::find_if(faces_.begin(), faces_.end(),
                                  [&look](const Face& face) { return face.look == look; });
  if (found == faces_.end()) return false;
  const Rect whole = BitmapArea(bitmap);
  // Checked again because the stored rows are sized for the look; a bitmap of another size would
  // not match them.
  if (whole.Width != look.width || whole.Height != look.height) return false;
  const LockedPixels pixels(bitmap, whole);
  if (pixels.Empty()) return false;
  for (int y = 0; y < whole.Height; ++y)
    std::copy_n(found->pixels.data() + static_cast<size_t>(y) * whole.Width, whole.Width,
                pixels.Row(y));
  return true;
}
