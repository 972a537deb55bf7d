// Generated segment sets for the crossing scan: shared by the differential
// tests and the benchmarks. Everything is drawn from a fixed-seed splitmix64
// with our own conversion to double, so a seed gives the same set on every
// compiler and standard library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "transfer/JwwGaibu.h"

namespace crossscan_sets {

class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // [0, 1)
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  // [0, n)
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  bool Chance(double p) { return Unit() < p; }

 private:
  uint64_t s_;
};

inline TJwwEntLine Seg(double x1, double y1, double x2, double y2, int crvNo = 0, int attr = 0) {
  TJwwEntLine s;
  s.att.Attr = attr;
  s.CrvNo = crvNo;
  s.x1 = x1;
  s.y1 = y1;
  s.x2 = x2;
  s.y2 = y2;
  return s;
}

// Same-set variants: the order of the segments and of each one's ends is part
// of the result, so these make different inputs from one drawing.
inline void Shuffle(std::vector<TJwwEntLine>& v, uint64_t seed) {
  Rng r(seed);
  for (size_t k = v.size(); k > 1; --k) {
    std::swap(v[k - 1], v[static_cast<size_t>(r.Next() % k)]);
  }
}

inline void FlipSomeEnds(std::vector<TJwwEntLine>& v, uint64_t seed) {
  Rng r(seed);
  for (TJwwEntLine& s : v) {
    if (r.Chance(0.5)) {
      std::swap(s.x1, s.x2);
      std::swap(s.y1, s.y2);
    }
  }
}

inline void Transform(std::vector<TJwwEntLine>& v, double scale, double dx, double dy) {
  for (TJwwEntLine& s : v) {
    s.x1 = s.x1 * scale + dx;
    s.y1 = s.y1 * scale + dy;
    s.x2 = s.x2 * scale + dx;
    s.y2 = s.y2 * scale + dy;
  }
}

// Segments of random direction and length up to maxLen in a square.
inline std::vector<TJwwEntLine> RandomSegments(size_t n, uint64_t seed, double extent,
                                               double maxLen) {
  Rng r(seed);
  std::vector<TJwwEntLine> v;
  v.reserve(n);
  for (size_t k = 0; k < n; ++k) {
    const double x = r.Uniform(0, extent);
    const double y = r.Uniform(0, extent);
    const double a = r.Uniform(0, 6.283185307179586);
    const double len = r.Uniform(0, maxLen);
    v.push_back(Seg(x, y, x + len * std::cos(a), y + len * std::sin(a)));
  }
  return v;
}

// h horizontal and v vertical lines, each across the whole grid: h * v
// distinct crossings.
inline std::vector<TJwwEntLine> LineGrid(int h, int v, double pitch) {
  std::vector<TJwwEntLine> s;
  s.reserve(static_cast<size_t>(h + v));
  const double w = (v + 1) * pitch;
  const double t = (h + 1) * pitch;
  for (int k = 0; k < h; ++k) s.push_back(Seg(0, (k + 1) * pitch, w, (k + 1) * pitch));
  for (int k = 0; k < v; ++k) s.push_back(Seg((k + 1) * pitch, 0, (k + 1) * pitch, t));
  return s;
}

// The same grid drawn as pieces between crossings: up to four pieces meet at
// every node, end to end.
inline std::vector<TJwwEntLine> PieceGrid(int h, int v, double pitch) {
  std::vector<TJwwEntLine> s;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c + 1 < v; ++c) {
      s.push_back(Seg(c * pitch, r * pitch, (c + 1) * pitch, r * pitch));
    }
  }
  for (int c = 0; c < v; ++c) {
    for (int r = 0; r + 1 < h; ++r) {
      s.push_back(Seg(c * pitch, r * pitch, c * pitch, (r + 1) * pitch));
    }
  }
  return s;
}

// A floor plan in millimetres, room after room as a CAD user draws them: wall
// centre lines meeting end to end, each room's inner wall faces as one closed
// polyline (its own CrvNo), door jambs across the wall (T-junctions on the wall
// faces, crossings on the centre line), door leaves, furniture outlines with
// cross-hatching, and now and then a dimension-attribute line. About n segments.
inline std::vector<TJwwEntLine> BuildingPlan(size_t n, uint64_t seed) {
  Rng r(seed);
  std::vector<TJwwEntLine> s;
  s.reserve(n + 64);
  constexpr double kModule = 910.0;
  constexpr double kHalfWall = 60.0;
  const auto side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n) / 21.0)));
  // Column and row positions on the module, some on half modules.
  std::vector<double> xs(static_cast<size_t>(side) + 1);
  std::vector<double> ys(static_cast<size_t>(side) + 1);
  for (size_t k = 1; k < xs.size(); ++k) xs[k] = xs[k - 1] + kModule * (3 + r.Below(4)) / 1.0;
  for (size_t k = 1; k < ys.size(); ++k) {
    ys[k] = ys[k - 1] + kModule * (3 + r.Below(4)) + (r.Chance(0.3) ? kModule / 2 : 0);
  }
  int crv = 0;
  for (int row = 0; row < side && s.size() < n; ++row) {
    for (int col = 0; col < side && s.size() < n; ++col) {
      const double x0 = xs[static_cast<size_t>(col)];
      const double x1 = xs[static_cast<size_t>(col) + 1];
      const double y0 = ys[static_cast<size_t>(row)];
      const double y1 = ys[static_cast<size_t>(row) + 1];
      // Centre lines: bottom and left of the room, closing the last row and column.
      s.push_back(Seg(x0, y0, x1, y0));
      s.push_back(Seg(x0, y0, x0, y1));
      if (row == side - 1) s.push_back(Seg(x0, y1, x1, y1));
      if (col == side - 1) s.push_back(Seg(x1, y0, x1, y1));
      // Inner wall faces as one closed polyline.
      ++crv;
      const double ix0 = x0 + kHalfWall, ix1 = x1 - kHalfWall;
      const double iy0 = y0 + kHalfWall, iy1 = y1 - kHalfWall;
      s.push_back(Seg(ix0, iy0, ix1, iy0, crv));
      s.push_back(Seg(ix1, iy0, ix1, iy1, crv));
      s.push_back(Seg(ix1, iy1, ix0, iy1, crv));
      s.push_back(Seg(ix0, iy1, ix0, iy0, crv));
      // A door in the bottom wall: jambs across the wall, a leaf at an angle.
      const double d = x0 + 300 + r.Below(static_cast<int>((x1 - x0 - 1500) / 10)) * 10.0;
      const double dw = 780;
      s.push_back(Seg(d, y0 - kHalfWall, d, y0 + kHalfWall));
      s.push_back(Seg(d + dw, y0 - kHalfWall, d + dw, y0 + kHalfWall));
      const double a = r.Uniform(0.3, 1.5);
      s.push_back(Seg(d, y0 + kHalfWall, d + dw * std::cos(a), y0 + kHalfWall + dw * std::sin(a)));
      // Furniture: a rectangle.
      const double fw = 600 + r.Below(10) * 90.0, fh = 450 + r.Below(8) * 75.0;
      const double fx = ix0 + 100 + r.Uniform(0, std::max(1.0, ix1 - ix0 - fw - 200));
      const double fy = iy0 + 900 + r.Uniform(0, std::max(1.0, iy1 - iy0 - fh - 1000));
      const int fc = r.Chance(0.5) ? ++crv : 0;
      s.push_back(Seg(fx, fy, fx + fw, fy, fc));
      s.push_back(Seg(fx + fw, fy, fx + fw, fy + fh, fc));
      s.push_back(Seg(fx + fw, fy + fh, fx, fy + fh, fc));
      s.push_back(Seg(fx, fy + fh, fx, fy, fc));
      // Cross-hatching, each line over the outline by a little.
      for (int k = 1; k <= 3; ++k) {
        s.push_back(Seg(fx - 50, fy + fh * (0.25 * k - 0.2), fx + fw + 50, fy + fh * 0.25 * k));
        s.push_back(Seg(fx + fw * (0.25 * k - 0.1), fy - 40, fx + fw * 0.25 * k, fy + fh + 40));
      }
      if (r.Chance(0.1)) s.push_back(Seg(x0, y0 - 500, x1, y0 - 500, 0, 4));
    }
  }
  return s;
}

// n segments through `points` common points on a lattice, about n / points
// through each, at random angles; each is shifted sideways by 0, 1e-10 or
// 2e-10 so that near-twin crossings appear. Long enough to also cross the
// segments of neighbouring points.
inline std::vector<TJwwEntLine> CommonPoints(size_t n, size_t points, uint64_t seed,
                                             double reach = 1.2) {
  Rng r(seed);
  const auto side = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(points))));
  constexpr double kPitch = 100.0;
  std::vector<TJwwEntLine> s;
  s.reserve(n);
  for (size_t k = 0; k < n; ++k) {
    const size_t p = k % points;
    const double cx = static_cast<double>(p % side) * kPitch + 0.5;
    const double cy = static_cast<double>(p / side) * kPitch + 0.25;
    const double a = r.Uniform(0, 3.141592653589793);
    const double ux = std::cos(a), uy = std::sin(a);
    const double shift = r.Below(3) * 1e-10;
    const double len = r.Uniform(0.2, reach) * kPitch;
    const double t = r.Uniform(0.1, 0.9);
    const double ox = cx - uy * shift, oy = cy + ux * shift;
    s.push_back(Seg(ox - ux * len * t, oy - uy * len * t, ox + ux * len * (1 - t),
                    oy + uy * len * (1 - t)));
  }
  return s;
}

// Steep and near-vertical segments (x extents from 0 to 1e-6, below and above
// the vertical band) among ordinary and horizontal ones.
inline std::vector<TJwwEntLine> Steep(size_t n, uint64_t seed) {
  Rng r(seed);
  static constexpr double kDx[] = {0, 1e-9, -1e-9, 4.9e-9, -1.49e-8, 1e-8, -1e-8, 2e-8, 1e-7, 1e-6};
  std::vector<TJwwEntLine> s;
  for (size_t k = 0; k < n; ++k) {
    const double x = r.Uniform(0, 100), y = r.Uniform(0, 100);
    switch (r.Below(3)) {
      case 0: {
        const double dx = kDx[r.Below(static_cast<int>(std::size(kDx)))];
        s.push_back(Seg(x, y, x + dx, y + r.Uniform(-300, 300)));
        break;
      }
      case 1:
        s.push_back(Seg(x - 50, y, x + 50, y));
        break;
      default:
        s.push_back(Seg(x, y, r.Uniform(0, 100), r.Uniform(0, 100)));
        break;
    }
  }
  return s;
}

// Ends placed at the very limits of the bounds test: for a segment with box
// [lo, hi], another one is put through lo - 1e-8 and hi + 1e-8 as computed,
// and one and two ulps either side, on both axes, as T-junctions and as
// crossings of vertical and horizontal segments.
inline std::vector<TJwwEntLine> SlackEdges(size_t n, uint64_t seed) {
  Rng r(seed);
  std::vector<TJwwEntLine> s;
  const auto nudge = [&](double v) {
    const int k = r.Below(5) - 2;
    for (int q = 0; q < k; ++q) v = std::nextafter(v, std::numeric_limits<double>::infinity());
    for (int q = 0; q > k; --q) v = std::nextafter(v, -std::numeric_limits<double>::infinity());
    return v;
  };
  while (s.size() < n) {
    const double scale = r.Chance(0.5) ? 1.0 : 1000.0;
    const double x1 = r.Uniform(-10, 10) * scale, x2 = r.Uniform(-10, 10) * scale;
    const double y = r.Uniform(-10, 10) * scale;
    const double lo = x1 < x2 ? x1 : x2, hi = x1 < x2 ? x2 : x1;
    const double xl = nudge(lo - 1e-8), xh = nudge(hi + 1e-8);
    const double mid = (lo + hi) / 2;
    const double yl = nudge(y - 1e-8), yh = nudge(y + 1e-8);
    s.push_back(Seg(x1, y, x2, y));
    // Vertical segments at the x limits.
    s.push_back(Seg(xl, y - 1, xl, y + 1));
    s.push_back(Seg(xh, y + 1, xh, y - 1));
    // A T-junction from above and below whose end sits at the y limits.
    s.push_back(Seg(mid, yh + 1e-8, mid, y + 5));
    s.push_back(Seg(mid + 1, y - 5, mid + 1, nudge(y - 2e-8)));
    // An end just at the x limit on a slanted segment.
    s.push_back(Seg(xh, yl, xh + 3, y + 4));
    // Corner to corner: a 45-degree segment starting about 2e-8 beyond the
    // end and 1e-8 above, whose line meets this one at the slack limit of
    // both segments on both axes at once.
    const double q = nudge(xh + 1e-8), d = nudge(1e-8);
    s.push_back(Seg(q, y + d, q + 4, y + d + 4));
    const double p = nudge(xl - 1e-8);
    s.push_back(Seg(p, y - d, p - 4, y - d - 4));
  }
  return s;
}

// Dimension-attribute segments, polylines and CrvNo groups mixed in at random.
inline void Decorate(std::vector<TJwwEntLine>& v, uint64_t seed, double dimShare,
                     double groupShare) {
  Rng r(seed);
  int crv = 0;
  for (size_t k = 0; k < v.size(); ++k) {
    if (r.Chance(dimShare)) v[k].att.Attr |= 4;
    if (r.Chance(0.1)) v[k].att.Attr |= 1 << r.Below(5);
    if (r.Chance(groupShare)) {
      // A short chain of consecutive segments made into one polyline.
      ++crv;
      const size_t len = 2 + static_cast<size_t>(r.Below(4));
      for (size_t q = k; q < std::min(v.size(), k + len); ++q) {
        v[q].CrvNo = crv;
        if (q > k) {
          // Moved, not stretched, so that it starts where the last one ended.
          const double dx = v[q - 1].x2 - v[q].x1, dy = v[q - 1].y2 - v[q].y1;
          v[q].x1 += dx;
          v[q].y1 += dy;
          v[q].x2 += dx;
          v[q].y2 += dy;
        }
      }
      k += len - 1;
    }
  }
}

// A hatched area: n parallel lines at 45 degrees, each crossing `across` long
// horizontal lines, which are drawn at index `at` (0: before the hatch, as
// its outline usually is). The boxes of neighbouring hatch lines overlap, and
// every long line crosses all n: n * across distinct crossings.
inline std::vector<TJwwEntLine> Hatch(size_t n, int across, size_t at = 0) {
  constexpr double kPitch = 1.0, kHeight = 10.0;
  std::vector<TJwwEntLine> s;
  s.reserve(n + static_cast<size_t>(across));
  for (size_t k = 0; k < n; ++k) {
    const double x = static_cast<double>(k) * kPitch;
    s.push_back(Seg(x, 0, x + kHeight, kHeight));
  }
  const double right = static_cast<double>(n) * kPitch + kHeight + 1;
  std::vector<TJwwEntLine> lines;
  for (int c = 0; c < across; ++c) {
    const double y = kHeight * (c + 1) / (across + 1) + 0.125;
    lines.push_back(Seg(-1, y, right, y));
  }
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(at, n)), lines.begin(), lines.end());
  return s;
}

// Hubs: n segments in groups of n / hubs, each group's segments radiating
// from one point, so that every pair of a group meets at it, and reaching
// into the neighbouring hubs' segments.
inline std::vector<TJwwEntLine> Hubs(size_t n, size_t hubs, uint64_t seed) {
  Rng r(seed);
  const auto side = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(hubs))));
  constexpr double kPitch = 100.0;
  std::vector<TJwwEntLine> s;
  s.reserve(n);
  for (size_t k = 0; k < n; ++k) {
    const size_t p = k / ((n + hubs - 1) / hubs);
    const double cx = static_cast<double>(p % side) * kPitch + 0.5;
    const double cy = static_cast<double>(p / side) * kPitch + 0.25;
    const double a = r.Uniform(0, 6.283185307179586);
    const double len = r.Uniform(0.2, 0.8) * kPitch;
    s.push_back(Seg(cx, cy, cx + len * std::cos(a), cy + len * std::sin(a)));
  }
  return s;
}

}  // namespace crossscan_sets
