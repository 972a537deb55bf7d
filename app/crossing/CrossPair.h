// Internal to the crossing scan: CrossSegments for one earlier segment
// against many later ones. What depends on one segment alone (whether it is
// vertical, its slope and intercept, its bounds) is worked out once, for the
// earlier segment when its search starts and for the later ones when the
// tree is built; what is left for a pair is CrossSegments' own arithmetic in
// its own order, so the verdict and the point are the same to the last bit.
// The zero-step test on the difference of slopes, a division and a
// truncation there, is a comparison with the two ends of its band here.
#pragma once

#include <cstdint>

#include "util/MyFunc.h"

namespace crossing_detail {

// IsZeroStep(v) holds exactly for lo <= v <= hi. v / 1e-8 and then + 0.5 are
// rounded, and rounding never reverses an order, so the doubles that pass
// make one unbroken run, 0 within it; NaN compares false, as it fails there.
struct ZeroStepBand {
  double lo, hi;
};

// Found once, by bisection on IsZeroStep itself.
const ZeroStepBand& TheZeroStepBand();

// Within's bounds for a segment: its box widened by the bounds test's slack.
struct Bounds {
  double lx, ux, ly, uy;
};

// The earlier segment of the pairs, its ends in their own order.
struct EarlierSegment {
  double x1, y1, x2, y2;
  double m, c;  // slope and intercept, when not vertical
  Bounds bounds;
  bool vertical;
  ZeroStepBand band;
};

// bounds must be the segment's widened box.
inline EarlierSegment EarlierOf(double x1, double y1, double x2, double y2, const Bounds& bounds) {
  EarlierSegment a{x1, y1, x2, y2, 0.0, 0.0, bounds, IsZeroStep(x1 - x2), TheZeroStepBand()};
  if (!a.vertical) {
    a.m = (y2 - y1) / (x2 - x1);
    const double mAx = a.m * x1;
    a.c = y1 - mAx;
  }
  return a;
}

inline bool InBounds(const Bounds& b, double x, double y) {
  return (int{b.lx <= x} & int{x <= b.ux} & int{b.ly <= y} & int{y <= b.uy}) != 0;
}

// CrossSegments(a, b) == 1, with the point it gives in px, py (which are
// written whatever the answer). b runs from (x3, y3) to (x4, y4); bVertical
// is IsZeroStep(x3 - x4) and bBounds its widened box. Once the point is
// formed nothing branches: about one pair in three is accepted, past any
// guessing, and the caller keeps the point by the answer, so the divisions
// of neighbouring pairs overlap rather than wait on a guess.
inline bool CrossesOnBoth(const EarlierSegment& a, double x3, double y3, double x4, double y4,
                          bool bVertical, const Bounds& bBounds, double& px, double& py) {
  double rx = 0.0;
  double ry = 0.0;
  int parallel = 0;
  if (a.vertical) {
    if (bVertical) return false;
    const double mB = (y4 - y3) / (x4 - x3);
    const double dx = a.x1 - x3;
    const double rise = dx * mB;
    rx = a.x1;
    ry = rise + y3;
  } else if (bVertical) {
    const double dx = x3 - a.x1;
    const double rise = dx * a.m;
    rx = x3;
    ry = rise + a.y1;
  } else {
    const double mB = (y4 - y3) / (x4 - x3);
    const double mBx = mB * x3;
    const double cB = y3 - mBx;
    const double dm = a.m - mB;
    parallel = int{a.band.lo <= dm} & int{dm <= a.band.hi};
    const double dc = cB - a.c;
    rx = dc / dm;
    const double mApx = a.m * rx;
    ry = mApx + a.c;
  }
  px = rx;
  py = ry;
  return (int{InBounds(a.bounds, rx, ry)} & int{InBounds(bBounds, rx, ry)} & (parallel ^ 1)) != 0;
}

}  // namespace crossing_detail
