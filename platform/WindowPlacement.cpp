#include "platform/WindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tk {
namespace {

// A rectangle in 64 bits: left + width cannot overflow for any int left and
// any non-negative int width.
struct Box {
  int64_t left, top, right, bottom;
};

Box ToBox(const ScreenRect& r) { return {r.left, r.top, r.right, r.bottom}; }

int64_t Overlap(int64_t lo1, int64_t hi1, int64_t lo2, int64_t hi2) {
  return std::max<int64_t>(0, std::min(hi1, hi2) - std::max(lo1, lo2));
}

// The gap between two ranges along one axis; 0 when they overlap or touch.
int64_t Gap(int64_t lo1, int64_t hi1, int64_t lo2, int64_t hi2) {
  if (hi1 < lo2) return lo2 - hi1;
  if (hi2 < lo1) return lo1 - hi2;
  return 0;
}

bool TitleBarReachable(const Box& window, int64_t captionHeight, const Box& work) {
  const int64_t bandBottom = window.top + captionHeight;
  if (window.top < work.top || bandBottom > work.bottom) return false;
  const int64_t width = window.right - window.left;
  // At least a third of the width, rounded up, and never less than a pixel.
  const int64_t needed = std::max<int64_t>(1, (width + 2) / 3);
  return Overlap(window.left, window.right, work.left, work.right) >= needed;
}

// Clamps the wanted coordinate so that the window's extent fits inside
// [lo, hi); a window larger than the area starts at lo.
int64_t Fit(int64_t wanted, int64_t extent, int64_t lo, int64_t hi) {
  return std::max(lo, std::min(wanted, hi - extent));
}

int ToInt(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

ScreenPoint ReachablePosition(int left, int top, WindowExtent extent,
                              std::span<const ScreenRect> workAreas) {
  const int64_t width = std::max(extent.width, 0);
  const int64_t height = std::max(extent.height, 0);
  const int64_t caption =
      std::clamp<int64_t>(extent.captionHeight, 1, std::max<int64_t>(height, 1));
  const Box window{left, top, left + width, top + height};

  const ScreenRect* nearest = nullptr;
  int64_t bestArea = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const ScreenRect& r : workAreas) {
    const Box work = ToBox(r);
    if (work.right <= work.left || work.bottom <= work.top) continue;  // no area at all
    if (TitleBarReachable(window, caption, work)) return {left, top};
    // Nearest as the system chooses a monitor for a rectangle: the largest
    // overlap, else the smallest distance.
    const int64_t area = Overlap(window.left, window.right, work.left, work.right) *
                         Overlap(window.top, window.bottom, work.top, work.bottom);
    // In double: the square of a gap of 2^32 pixels overflows 64 bits.
    const double dx = static_cast<double>(Gap(window.left, window.right, work.left, work.right));
    const double dy = static_cast<double>(Gap(window.top, window.bottom, work.top, work.bottom));
    const double distance = dx * dx + dy * dy;
    if (area > bestArea || (area == 0 && bestArea == 0 && distance < bestDistance)) {
      bestArea = area;
      bestDistance = distance;
      nearest = &r;
    }
  }
  if (!nearest) return {left, top};
  const Box work = ToBox(*nearest);
  return {ToInt(Fit(left, width, work.left, work.right)),
          ToInt(Fit(top, height, work.top, work.bottom))};
}

}  // namespace tk
