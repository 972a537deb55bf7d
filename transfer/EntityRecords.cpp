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

namespace {

// A record's field count from fewest to most (kAnyCount: no upper bound).
constexpr int kAnyCount = TempFields::kMax + 1;

Pt PointAt(const TempFields& t, int k) { return Pt{TextToFloat(t[k]), TextToFloat(t[k + 1])}; }

}  // namespace

void TempLineReader::EntityRecord(TJGdata& g, const TempFields& t) {
  // The kind a solid of two, three or four points is stored as.
  static constexpr auto solid2 = [](TJGdata& g, Pt a, Pt b) {
    TJwwEntSld2& s = StoreEntity(g, g.EntSld2, g.EntSld2N, kKindSolid2);
    s.Color = g.w_SlCol;
    s.x1 = a.x, s.y1 = a.y, s.x2 = b.x, s.y2 = b.y;
  };
  static constexpr auto solid3 = [](TJGdata& g, Pt a, Pt b, Pt c) {
    TJwwEntSld3& s = StoreEntity(g, g.EntSld3, g.EntSld3N, kKindSolid3);
    s.Color = g.w_SlCol;
    s.x1 = a.x, s.y1 = a.y, s.x2 = b.x, s.y2 = b.y, s.x3 = c.x, s.y3 = c.y;
  };
  // A text takes its size and colour from its text style, not the line colour.
  static constexpr auto fillText = [](TJGdata& g, const TempFields& t, TJwwEntText& txt, int kind) {
    txt.no = kind;
    g.FillTextStyle(txt);
    txt.x1 = TextToFloat(t[1]);
    txt.y1 = TextToFloat(t[2]);
    txt.x2 = TextToFloat(t[3]);
    txt.y2 = TextToFloat(t[4]);
    txt.fo = g.w_Font;
    txt.st = t[5];
  };
  // The seven values every curved solid starts with.
  static constexpr auto fillCurved = [](TJGdata& g, const TempFields& t, auto& s) {
    s.Color = g.w_SlCol;
    s.cx = TextToFloat(t[1]);
    s.cy = TextToFloat(t[2]);
    s.cr = TextToFloat(t[3]);
    s.he = TextToFloat(t[4]);
    s.ka = TextToFloat(t[5]);
    s.sa = TextToFloat(t[6]);
    s.da = TextToFloat(t[7]);
  };
  static constexpr auto text = [](TJGdata& g, const TempFields& t, int kind) {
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
      fillText(g, t, d.txt, kDimTextKind);
    } else {
      TJwwEntText& x = StoreEntity(g, g.EntText, g.EntTextN, kKindText);
      fillText(g, t, x, kind);
    }
  };

  // One row per record: its keyword, its field counts, and what it stores;
  // `variant` tells records of one handler apart. The rows are tried in
  // this order and the first that fits takes the line.
  struct Row {
    std::u16string_view keyword;
    int fewest;
    int most;
    int variant;
    void (*take)(TJGdata& g, const TempFields& t, int variant);
  };
  static constexpr Row kRows[] = {
      {u"ci", 4, 4, 0,
       [](TJGdata& g, const TempFields& t, int) {
         TJwwEntCircle& c = StoreEntity(g, g.EntCirc, g.EntCircN, kKindCircle);
         c.cx = TextToFloat(t[1]);
         c.cy = TextToFloat(t[2]);
         c.cr = TextToFloat(t[3]);
       }},
      {u"ci", 8, kAnyCount, 0,
       [](TJGdata& g, const TempFields& t, int) {
         TJwwEntArc& a = StoreEntity(g, g.EntArc, g.EntArcN, kKindArc);
         a.cx = TextToFloat(t[1]);
         a.cy = TextToFloat(t[2]);
         a.cr = TextToFloat(t[3]);
         a.sa = TextToFloat(t[4]);
         a.ea = TextToFloat(t[5]);
         a.he = TextToFloat(t[6]);
         a.ka = TextToFloat(t[7]);
       }},
      {kTextKeywords[0], 6, kAnyCount, 0, text},
      {kTextKeywords[1], 6, kAnyCount, 1, text},
      {kTextKeywords[2], 6, kAnyCount, 2, text},
      {kTextKeywords[3], 6, kAnyCount, 3, text},
      {kTextKeywords[4], 6, kAnyCount, 4, text},
      {kTextKeywords[5], 6, kAnyCount, 5, text},
      {kTextKeywords[6], 6, kAnyCount, 6, text},
      {kTextKeywords[7], 6, kAnyCount, 7, text},
      {kTextKeywords[8], 6, kAnyCount, 8, text},
      {kTextKeywords[9], 6, kAnyCount, 9, text},
      {u"pt", 3, 3, 0,
       [](TJGdata& g, const TempFields& t, int) {
         TJwwEntPnt& p = StoreEntity(g, g.EntPnt, g.EntPntN, kKindPoint);
         p.att.Col = g.w_PtCol;
         p.px = TextToFloat(t[1]);
         p.py = TextToFloat(t[2]);
       }},
      {u"pt", 6, kAnyCount, 0,
       [](TJGdata& g, const TempFields& t, int) {
         TJwwEntMark& m = StoreEntity(g, g.EntMark, g.EntMarkN, kKindMark);
         m.att.Col = g.w_PtCol;
         m.px = TextToFloat(t[1]);
         m.py = TextToFloat(t[2]);
         m.bai = TextToFloat(t[3]);
         m.ang = TextToFloat(t[4]);
         m.cod = TextToInt(t[5]);
       }},
      {u"BL", 4, kAnyCount, 0,
       [](TJGdata& g, const TempFields& t, int) {
         TJwwEntBlk& b = StoreEntity(g, g.EntBlk, g.EntBlkN, kKindBlock);
         b.px = TextToFloat(t[1]);
         b.py = TextToFloat(t[2]);
         b.nam = t[3];
       }},
      {u"sl", 5, 5, 0,
       [](TJGdata& g, const TempFields& t, int) { solid2(g, PointAt(t, 1), PointAt(t, 3)); }},
      {u"sl", 7, 7, 0,
       [](TJGdata& g, const TempFields& t, int) {
         const Pt p1 = PointAt(t, 1), p2 = PointAt(t, 3), p3 = PointAt(t, 5);
         if (Coincide(p1, p2))
           solid2(g, p1, p3);
         else if (Coincide(p2, p3))
           solid2(g, p1, p2);
         else
           solid3(g, p1, p2, p3);
       }},
      {u"sl", 9, kAnyCount, 0,
       [](TJGdata& g, const TempFields& t, int) {
         const Pt p1 = PointAt(t, 1), p2 = PointAt(t, 3);
         const Pt p3 = PointAt(t, 5), p4 = PointAt(t, 7);
         if (Coincide(p1, p2) && Coincide(p1, p3)) {
           solid2(g, p1, p4);
         } else if (Coincide(p2, p3) && Coincide(p2, p4)) {
           solid2(g, p1, p2);
         } else if (Coincide(p1, p2) && Coincide(p3, p4)) {
           solid2(g, p1, p3);
         } else if (Coincide(p4, p1) || Coincide(p4, p2) || Coincide(p4, p3)) {
           solid3(g, p1, p2, p3);
         } else if (Coincide(p3, p1) || Coincide(p3, p2)) {
           solid3(g, p1, p2, p4);
         } else if (Coincide(p2, p1)) {
           solid3(g, p1, p3, p4);
         } else {
           TJwwEntSld4& s = StoreEntity(g, g.EntSld4, g.EntSld4N, kKindSolid4);
           s.Color = g.w_SlCol;
           s.x1 = p1.x, s.y1 = p1.y, s.x2 = p2.x, s.y2 = p2.y;
           s.x3 = p3.x, s.y3 = p3.y, s.x4 = p4.x, s.y4 = p4.y;
         }
       }},
      {u"sc", 9, kAnyCount, 0,
       [](TJGdata& g, const TempFields& t, int) {
         TJwwEntSldC& s = StoreEntity(g, g.EntSldC, g.EntSldCN, kKindSolidC);
         fillCurved(g, t, s);
         s.fl = TextToInt(t[8]);
       }},
      {u"se", 9, kAnyCount, 0,
       [](TJGdata& g, const TempFields& t, int) {
         TJwwEntSldC& s = StoreEntity(g, g.EntSldE, g.EntSldEN, kKindSolidE);
         fillCurved(g, t, s);
         s.fl = TextToInt(t[8]);
       }},
      {u"so", 9, kAnyCount, 0,
       [](TJGdata& g, const TempFields& t, int) {
         TJwwEntSldD& s = StoreEntity(g, g.EntSldO, g.EntSldON, kKindSolidO);
         fillCurved(g, t, s);
         s.ri = TextToFloat(t[8]);
       }},
      {u"sg", 9, kAnyCount, 0,
       [](TJGdata& g, const TempFields& t, int) {
         TJwwEntSldD& s = StoreEntity(g, g.EntSldG, g.EntSldGN, kKindSolidG);
         fillCurved(g, t, s);
         s.ri = TextToFloat(t[8]);
       }},
  };

  const std::u16string& f0 = t[0];
  const int n = t.n;
  for (const Row& row : kRows) {
    if (n >= row.fewest && n <= row.most && f0 == row.keyword) {
      row.take(g, t, row.variant);
      EndRecord(g, false);
      return;
    }
  }
  // Any other line of four fields is a segment, its keyword reading as 0.
  if (n == 4) {
    SegmentRecord(g, TextToFloat(t[0]), TextToFloat(t[1]), TextToFloat(t[2]), TextToFloat(t[3]));
  }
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
