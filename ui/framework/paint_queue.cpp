#include "ui/framework/paint_queue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Coordinates of controls are held within a million pixels; areas are held
// again for any other caller, so that whole pixels stay in range.
constexpr float kLargestPixel = 2e6f;

std::int64_t AreaOf(const RECT& r) {
  return static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
}

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// Two areas are composed as one when that composes no more pixels than the
// two apart: one inside the other, overlapping much, or side by side.
bool ShouldMerge(const RECT& a, const RECT& b) {
  return AreaOf(Union(a, b)) <= AreaOf(a) + AreaOf(b);
}

}  // namespace

RECT PixelsOf(const RectF& rect) {
  auto held = [](float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, -kLargestPixel, kLargestPixel);
  };
  const float left = held(rect.X), top = held(rect.Y);
  const float right = held(rect.X + rect.Width), bottom = held(rect.Y + rect.Height);
  return RECT{static_cast<LONG>(std::floor(left)), static_cast<LONG>(std::floor(top)),
              static_cast<LONG>(std::ceil(right)), static_cast<LONG>(std::ceil(bottom))};
}

void MergeArea(std::vector<RECT>& areas, RECT area) {
  if (Empty(area)) return;
  // A merged area may now join others it did not touch before.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = areas.begin(); it != areas.end(); ++it) {
      if (!ShouldMerge(*it, area)) continue;
      area = Union(*it, area);
      areas.erase(it);
      merged = true;
      break;
    }
  }
  areas.push_back(area);
}

void Ex_PaintQueue::Enqueue(const RECT& pixels) {
  MergeArea(areas_, pixels);
}

std::vector<RECT> Ex_PaintQueue::Take() {
  std::vector<RECT> taken;
  taken.swap(areas_);
  return taken;
}
