// The entities of a loaded transfer file one by one, in arrival order,
// whatever their kind: what info counts and measures and table lists.
#pragma once

#include <string_view>

#include "transfer/JwwGaibu.h"

namespace jwc {

// The name of an entity kind (JwwKind code) as jwc writes it: "line",
// "circle", ... "sg"; "?" for a code that is none.
std::string_view KindName(int kind);

// The attributes of entity e (an entry of EntNo); a dimension's are its own,
// not those of its line.
const TJwwEntAttr& AttrOf(const TJGdata& g, TJwwEntNo e);

// Calls fn(x, y) for the points that bound entity e: the ends and corners it
// is given by, circles and arcs (solid ones too) as their whole circle's
// box, texts, points, marks and blocks at the point they stand on.
template <class Fn>
void ForEachBoundingPoint(const TJGdata& g, TJwwEntNo e, Fn&& fn) {
  const auto i = static_cast<std::size_t>(e.no);
  auto circle = [&fn](double cx, double cy, double r) {
    fn(cx - r, cy - r);
    fn(cx + r, cy + r);
  };
  switch (e.yn) {
    case kKindLine: {
      const auto& l = g.EntLine[i];
      fn(l.x1, l.y1);
      fn(l.x2, l.y2);
      break;
    }
    case kKindCircle:
      circle(g.EntCirc[i].cx, g.EntCirc[i].cy, g.EntCirc[i].cr);
      break;
    case kKindArc:
      circle(g.EntArc[i].cx, g.EntArc[i].cy, g.EntArc[i].cr);
      break;
    case kKindText:
      fn(g.EntText[i].x1, g.EntText[i].y1);
      break;
    case kKindPoint:
      fn(g.EntPnt[i].px, g.EntPnt[i].py);
      break;
    case kKindMark:
      fn(g.EntMark[i].px, g.EntMark[i].py);
      break;
    case kKindDim: {
      const auto& d = g.EntDim[i];
      fn(d.lin.x1, d.lin.y1);
      fn(d.lin.x2, d.lin.y2);
      fn(d.txt.x1, d.txt.y1);
      break;
    }
    case kKindBlock:
      fn(g.EntBlk[i].px, g.EntBlk[i].py);
      break;
    case kKindSolid2:
      fn(g.EntSld2[i].x1, g.EntSld2[i].y1);
      fn(g.EntSld2[i].x2, g.EntSld2[i].y2);
      break;
    case kKindSolid3: {
      const auto& s = g.EntSld3[i];
      fn(s.x1, s.y1);
      fn(s.x2, s.y2);
      fn(s.x3, s.y3);
      break;
    }
    case kKindSolid4: {
      const auto& s = g.EntSld4[i];
      fn(s.x1, s.y1);
      fn(s.x2, s.y2);
      fn(s.x3, s.y3);
      fn(s.x4, s.y4);
      break;
    }
    case kKindSolidC:
      circle(g.EntSldC[i].cx, g.EntSldC[i].cy, g.EntSldC[i].cr);
      break;
    case kKindSolidE:
      circle(g.EntSldE[i].cx, g.EntSldE[i].cy, g.EntSldE[i].cr);
      break;
    case kKindSolidO:
      circle(g.EntSldO[i].cx, g.EntSldO[i].cy, g.EntSldO[i].cr);
      break;
    case kKindSolidG:
      circle(g.EntSldG[i].cx, g.EntSldG[i].cy, g.EntSldG[i].cr);
      break;
    default:
      break;
  }
}

}  // namespace jwc
