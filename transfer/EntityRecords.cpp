// Entity records of the transfer file: each stores one entity with the running
// attributes and then consumes the one-shot state set before it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/JwwGaibu.h"
#include "transfer/TempLineReader.h"
#include "util/MyFunc.h"

namespace {

// Corners closer than this in both axes are one corner; the host writes
// repeated corners for solids with fewer than four.
constexpr double kCornerTolerance = 1e-12;

struct Pt {
  double x, y;
};

bool Coincide(Pt a, Pt b) {
  return std::fabs(a.x - b.x) <= kCornerTolerance && std::fabs(a.y - b.y) <= kCornerTolerance;
}

constexpr std::u16string_view kTextKeywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                 u"cp", u"ct", u"ck", u"cz", u"c2"};
constexpr int kDimTextKind = 2;

// Index of a text keyword in kTextKeywords, which is its text kind; -1 else.
int TextKind(const std::u16string& f0) {
  if (f0.size() != 2 || f0[0] != u'c') return -1;
  for (int k = 0; k < 10; ++k)
    if (f0 == kTextKeywords[k]) return k;
  return -1;
}

// A vector that outgrows its storage copies every element onto fresh memory;
// for a large file those copies and their page faults cost about as much as
// the reading itself. So when an array of the reader outgrows its storage it
// takes at once the length it is likely to reach: its count extrapolated over
// the whole file with an eighth to spare, but no more than the lines still to
// come can add, and never less than double (what the vector would take). Only
// the storage is reserved: the length still follows AppendGrowing's steps.
// Storage foreseen but never filled (a file whose kinds change midway) is
// address space only; giving it back afterwards would cost a copy of the
// array, in time and in peak memory.
template <class T>
void ReserveAhead(std::vector<T>& array, int count, std::size_t lineNo, std::size_t lines) {
  constexpr std::size_t kStep = 1000;  // AppendGrowing's step
  const std::size_t n = static_cast<std::size_t>(count);
  if (n % kStep != 0 || n + kStep <= array.capacity()) return;
  std::size_t length = std::max(n + kStep, 2 * array.capacity());
  if (lineNo > 0 && lineNo <= lines) {
    const std::uint64_t foreseen = std::uint64_t{n} * lines / lineNo * 9 / 8;
    const std::uint64_t most = n + 1 + (lines - lineNo);
    length = std::max(length, static_cast<std::size_t>(std::min(foreseen, most)));
  }
  array.reserve((length + kStep - 1) / kStep * kStep);
}

}  // namespace

template <class T>
T& TempLineReader::StoreEntity(TJGdata& g, std::vector<T>& array, int& count, int kind) {
  ReserveAhead(g.EntNo, g.EntN, g.r_LineNo, g.r_Lines);
  ReserveAhead(array, count, g.r_LineNo, g.r_Lines);
  g.SetEntNo(kind, count);
  T& e = AppendGrowing(array, count);
  g.SetEntAttr(e.att);
  return e;
}

void TempLineReader::EntityRecord(TJGdata& g, const TempFields& t) {
  const std::u16string& f0 = t[0];
  const int n = t.n;
  auto real = [&t](int k) { return TextToFloat(t[k]); };
  auto point = [&t](int k) { return Pt{TextToFloat(t[k]), TextToFloat(t[k + 1])}; };
  // A text takes its size and colour from its text style, not the line colour.
  auto fillText = [&g, &t](TJwwEntText& txt, int kind) {
    txt.no = kind;
    g.FillTextStyle(txt);
    txt.x1 = TextToFloat(t[1]);
    txt.y1 = TextToFloat(t[2]);
    txt.x2 = TextToFloat(t[3]);
    txt.y2 = TextToFloat(t[4]);
    txt.fo = g.w_Font;
    txt.st = t[5];
  };
  auto solid2 = [&](Pt a, Pt b) {
    TJwwEntSld2& s = StoreEntity(g, g.EntSld2, g.EntSld2N, kKindSolid2);
    s.Color = g.w_SlCol;
    s.x1 = a.x, s.y1 = a.y, s.x2 = b.x, s.y2 = b.y;
  };
  auto solid3 = [&](Pt a, Pt b, Pt c) {
    TJwwEntSld3& s = StoreEntity(g, g.EntSld3, g.EntSld3N, kKindSolid3);
    s.Color = g.w_SlCol;
    s.x1 = a.x, s.y1 = a.y, s.x2 = b.x, s.y2 = b.y, s.x3 = c.x, s.y3 = c.y;
  };

  if (f0 == u"ci" && n == 4) {
    TJwwEntCircle& c = StoreEntity(g, g.EntCirc, g.EntCircN, kKindCircle);
    c.cx = real(1);
    c.cy = real(2);
    c.cr = real(3);
    EndRecord(g, false);
    return;
  }
  if (f0 == u"ci" && n >= 8) {
    TJwwEntArc& a = StoreEntity(g, g.EntArc, g.EntArcN, kKindArc);
    a.cx = real(1);
    a.cy = real(2);
    a.cr = real(3);
    a.sa = real(4);
    a.ea = real(5);
    a.he = real(6);
    a.ka = real(7);
    EndRecord(g, false);
    return;
  }
  if (const int kind = TextKind(f0); kind >= 0 && n >= 6) {
    if (g.w_DimFl && kind == kDimTextKind) {
      TJwwEntDim& d = StoreEntity(g, g.EntDim, g.EntDimN, kKindDim);
      const TJwwEntLine& sun = g.EntSunLine;
      TJGdata::CopyEntAttr(d.lin.att, sun.att);
      d.lin.CrvNo = 0;
      d.lin.x1 = sun.x1;
      d.lin.y1 = sun.y1;
      d.lin.x2 = sun.x2;
      d.lin.y2 = sun.y2;
      g.SetEntAttr(d.txt.att);
      fillText(d.txt, kDimTextKind);
    } else {
      TJwwEntText& x = StoreEntity(g, g.EntText, g.EntTextN, kKindText);
      fillText(x, kind);
    }
    EndRecord(g, false);
    return;
  }
  if (f0 == u"pt" && (n == 3 || n >= 6)) {
    if (n == 3) {
      TJwwEntPnt& p = StoreEntity(g, g.EntPnt, g.EntPntN, kKindPoint);
      p.att.Col = g.w_PtCol;
      p.px = real(1);
      p.py = real(2);
    } else {
      TJwwEntMark& m = StoreEntity(g, g.EntMark, g.EntMarkN, kKindMark);
      m.att.Col = g.w_PtCol;
      m.px = real(1);
      m.py = real(2);
      m.bai = real(3);
      m.ang = real(4);
      m.cod = TextToInt(t[5]);
    }
    EndRecord(g, false);
    return;
  }
  if (f0 == u"BL" && n >= 4) {
    TJwwEntBlk& b = StoreEntity(g, g.EntBlk, g.EntBlkN, kKindBlock);
    b.px = real(1);
    b.py = real(2);
    b.nam = t[3];
    EndRecord(g, false);
    return;
  }
  if (f0 == u"sl" && (n == 5 || n == 7 || n >= 9)) {
    const Pt p1 = point(1), p2 = point(3);
    if (n == 5) {
      solid2(p1, p2);
    } else if (n == 7) {
      const Pt p3 = point(5);
      if (Coincide(p1, p2))
        solid2(p1, p3);
      else if (Coincide(p2, p3))
        solid2(p1, p2);
      else
        solid3(p1, p2, p3);
    } else {
      const Pt p3 = point(5), p4 = point(7);
      if (Coincide(p1, p2) && Coincide(p1, p3)) {
        solid2(p1, p4);
      } else if (Coincide(p2, p3) && Coincide(p2, p4)) {
        solid2(p1, p2);
      } else if (Coincide(p1, p2) && Coincide(p3, p4)) {
        solid2(p1, p3);
      } else if (Coincide(p4, p1) || Coincide(p4, p2) || Coincide(p4, p3)) {
        solid3(p1, p2, p3);
      } else if (Coincide(p3, p1) || Coincide(p3, p2)) {
        solid3(p1, p2, p4);
      } else if (Coincide(p2, p1)) {
        solid3(p1, p3, p4);
      } else {
        TJwwEntSld4& s = StoreEntity(g, g.EntSld4, g.EntSld4N, kKindSolid4);
        s.Color = g.w_SlCol;
        s.x1 = p1.x, s.y1 = p1.y, s.x2 = p2.x, s.y2 = p2.y;
        s.x3 = p3.x, s.y3 = p3.y, s.x4 = p4.x, s.y4 = p4.y;
      }
    }
    EndRecord(g, false);
    return;
  }
  if (n >= 9) {
    auto fillCurved = [&](auto& s) {
      s.Color = g.w_SlCol;
      s.cx = real(1);
      s.cy = real(2);
      s.cr = real(3);
      s.he = real(4);
      s.ka = real(5);
      s.sa = real(6);
      s.da = real(7);
    };
    if (f0 == u"sc" || f0 == u"se") {
      TJwwEntSldC& s = f0 == u"sc" ? StoreEntity(g, g.EntSldC, g.EntSldCN, kKindSolidC)
                                   : StoreEntity(g, g.EntSldE, g.EntSldEN, kKindSolidE);
      fillCurved(s);
      s.fl = TextToInt(t[8]);
      EndRecord(g, false);
      return;
    }
    if (f0 == u"so" || f0 == u"sg") {
      TJwwEntSldD& s = f0 == u"so" ? StoreEntity(g, g.EntSldO, g.EntSldON, kKindSolidO)
                                   : StoreEntity(g, g.EntSldG, g.EntSldGN, kKindSolidG);
      fillCurved(s);
      s.ri = real(8);
      EndRecord(g, false);
      return;
    }
  }
  if (n == 4) SegmentRecord(g, real(0), real(1), real(2), real(3));
}

void TempLineReader::SegmentRecord(TJGdata& g, double x1, double y1, double x2, double y2) {
  if (g.w_DimFl) {
    // The pending dimension line: kept until the "cs" that completes it.
    TJwwEntLine& sun = g.EntSunLine;
    g.SetEntAttr(sun.att);
    sun.CrvNo = 0;
    sun.x1 = x1, sun.y1 = y1, sun.x2 = x2, sun.y2 = y2;
  } else {
    TJwwEntLine& l = StoreEntity(g, g.EntLine, g.EntLineN, kKindLine);
    l.CrvNo = g.w_CrvFl ? g.w_CrvNo : 0;
    l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
  }
  EndRecord(g, true);
}

void TempLineReader::EndRecord(TJGdata& g, bool segment) {
  g.w_Attr = 0;
  g.w_IPNo = 0;
  // Every entity but a line segment also ends a polyline group or a pending
  // dimension.
  if (!segment) {
    g.w_CrvFl = false;
    g.w_DimFl = false;
  }
}
