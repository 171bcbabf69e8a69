#pragma once
// The areas of one window waiting to be composed in the current frame, in
// whole pixels. Areas whose union costs no more than the two apart are
// merged as they come, so each pixel is composed once however many requests
// named it. The window's compositor takes them at the end of the frame.
#include <vector>

#include "ui/framework/gdiplus_handles.h"

class Ex_PaintQueue {
 public:
  void Clear() { areas_.clear(); }
  // Notes `pixels`; an empty rectangle notes nothing.
  void Enqueue(const RECT& pixels);
  // The noted areas, merged; the queue is empty afterwards.
  std::vector<RECT> Take();
  bool IsIdle() const { return areas_.empty(); }

 private:
  std::vector<RECT> areas_;
};

// The whole pixels `rect` touches.
RECT PixelsOf(const RectF& rect);
// Adds `area` to `areas`, merging it with every area it should join.
void MergeArea(std::vector<RECT>& areas, RECT area);
