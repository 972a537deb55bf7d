// What the crossing scan decides about single segments and about pairs: the
// same rules for the literal scan, the fast one and the benchmarks' peer.
#pragma once

#include <cmath>

#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

// Dimension segments (attribute bit 4) take no part in the scan.
inline bool IsDimension(const TJwwEntLine& s) { return (s.att.Attr & 4) != 0; }

// A NaN end makes every bounds comparison of the segment false, so it can
// never be accepted.
inline bool HasNaN(const TJwwEntLine& s) {
  return std::isnan(s.x1) || std::isnan(s.y1) || std::isnan(s.x2) || std::isnan(s.y2);
}

// (px, py) is one of the four ends of segments a and b (anything with x1, y1,
// x2 and y2).
template <class A, class B>
bool AtAnEnd(const A& a, const B& b, double px, double py) {
  return SamePoint(px, py, a.x1, a.y1) || SamePoint(px, py, a.x2, a.y2) ||
         SamePoint(px, py, b.x1, b.y1) || SamePoint(px, py, b.x2, b.y2);
}

// Where two segments of one polyline meet at a segment end, no circle is drawn.
inline bool IsPolylineVertex(const TJwwEntLine& a, const TJwwEntLine& b, double px, double py) {
  if (a.CrvNo != b.CrvNo || a.CrvNo < 1) return false;
  return AtAnEnd(a, b, px, py);
}
