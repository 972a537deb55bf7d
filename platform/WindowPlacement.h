// Where a window may sit so that the user can still reach it: the one rule
// the Win32 backend and the headless one share.
#pragma once

#include <span>

namespace tk {

// A screen rectangle, right and bottom exclusive, in virtual-screen pixels
// (monitors left of or above the primary one have negative coordinates).
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct ScreenPoint {
  int x = 0, y = 0;
};

// The size of a window and of the band at its top that the user drags it by:
// the caption with the frame above it, in pixels.
struct WindowExtent {
  int width = 0, height = 0;
  int captionHeight = 0;
};

// Where a window asked to sit at (left, top) is placed. The position is kept
// when a usable strip of its title bar, the caption's full height and at
// least a third of the window's width, lies inside one of the work areas;
// otherwise the window moves onto the work area nearest to it, as close to
// the wanted position as fits. Without any work area the position is kept.
// Any int is a valid position: the arithmetic runs in 64 bits.
ScreenPoint ReachablePosition(int left, int top, WindowExtent extent,
                              std::span<const ScreenRect> workAreas);

}  // namespace tk
