#pragma once
// The areas of one window waiting to be composed in the current frame, in
// whole pixels. Areas whose union costs no more than the two apart are
// merged as they come, so each pixel is composed
// once however many requests named it. The window's compositor takes them
// at the end of the frame.
#include <vector>

#include "ui/framework/gdiplus_handles.h"
#include "ui/framework/messages.h"

class Ex_PaintQueue {
 public:
  void Clear() { areas_.clear(); }
  // Notes `rect` (outside pixels of a partly covered edge included); an
  // empty rectangle notes nothing. The kind no longer orders anything: every
  // noted area is composed at the end of the frame.
  void Enqueue(const RectF& rect, int kind = kRedrawAppend);
  void Enqueue(const RECT& pixels);
  // The noted areas, merged; the queue is empty afterwards.
  std::vector<RECT> Take();
  bool IsIdle() const { return areas_.empty(); }
  size_t Pending() const { return areas_.size(); }
  const std::vector<RECT>& Areas() const { return areas_; }

 private:
  std::vector<RECT> areas_;
};

// The whole pixels `rect` touches.
RECT PixelsOf(const RectF& rect);
// Adds `area` to `areas`, merging it with every area it should join.
void MergeArea(std::vector<RECT>& areas, RECT area);
