#pragma once
// The faces a caption control has painted, kept as pixels: going back to a
// look it has shown before (hover, leave, press, focus) copies them instead
// of drawing face, icon and caption again through GDI+, which under Wine
// costs many times the composition of the control's area.
//
// A face is kept under the look it was painted for. The look holds what the
// window and the moment decide (visual state, focus, bitmap size, theme,
// caption colour); the owner forgets every face when one of its own
// properties changes.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "ui/framework/drawing.h"
#include "ui/framework/gdiplus_handles.h"

struct FaceLook {
  int state = 0;
  bool focused = false;
  int width = 0;
  int height = 0;
  COLORREF theme = 0;
  Argb captionColour = 0;
  bool operator==(const FaceLook&) const = default;
};

class FaceCache {
 public:
  // Faces are meant for buttons and check boxes: a larger bitmap is painted
  // each time rather than held several times over.
  static constexpr int kLargestFace = 32768;  // pixels
  // One per visual state, with and without the focus.
  static constexpr size_t kMostFaces = 10;

  // Keeps the pixels of `bitmap` as the face of `look`, replacing the one
  // kept for it before; the oldest face goes when there are already
  // kMostFaces.
  void Keep(const FaceLook& look, Gdiplus::GpBitmap* bitmap);
  // Copies the face of `look` over the whole of `bitmap`; false (and the
  // bitmap untouched) when none is kept or the pixels cannot be reached.
  bool Show(const FaceLook& look, Gdiplus::GpBitmap* bitmap) const;
  void Forget() { faces_.clear(); }
  size_t Count() const { return faces_.size(); }

 private:
  struct Face {
    FaceLook look;
    std::vector<std::uint32_t> pixels;
  };
  std::vector<Face> faces_;
};
