// Entity commands: one output line per entity (three for a dimension).
// Degenerate shapes are dropped silently; the host would reject or misdraw
// them.
#include <cmath>
#include <string>

#include "transfer/CommandWriter.h"
#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

// Both the threshold for zero and coincidence and the rounding step of RoundDimLength, so changing
// it moves both.
constexpr double kTol = 1e-10;

// Both axes must agree, each compared on its own. A NaN coordinate makes this false, so such a
// shape is not dropped here.
bool Coincide(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) < kTol && std::fabs(y1 - y2) < kTol;
}

bool ZeroPair(double x, double y) { return std::fabs(x) <= kTol && std::fabs(y) <= kTol; }

// The inner radius must be smaller than the outer by more than the tolerance: r = 10 with ri = 10
// fails. A negative h passes, while NaN in any of the three fails.
bool RingOk(double r, double h, double ri) {
  return r > kTol && ri > kTol && ri < r - kTol && std::fabs(h) > kTol;
}

bool BlankText(std::u16string_view m) { return StripBlanks(m).empty(); }

// Numbers 1 to 9 pick their own keyword, 9 being "c2"; 0 and everything out of range fall back to
// "ch".
const char16_t* TextKeyword(int no) {
  static constexpr const char16_t* kKeys[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                              u"cp", u"ct", u"ck", u"cz", u"c2"};
  return (no >= 1 && no <= 9) ? kKeys[no] : kKeys[0];
}

// The dimension length rounded half up to a multiple of 1e-10. Beyond 2^52
// steps the quotient is already a whole number, and for a huge length it
// would overflow to infinity, so such lengths are kept as they are; the
// rounding stays in double so no integer type can overflow.
double RoundDimLength(double d) {
  // For d = 2.00000000004 the quotient is about 20000000000.4, which floors to 20000000000 and
  // gives 2. The limit below is reached at a length of about 450360.
  const double q = d / kTol;
  if (!(q < 4503599627370496.0)) return d;  // 2^52; also lets NaN through untouched
  return std::floor(q + 0.5) * kTol;
}

void SendCurvedSolid(TJGdata& g, const char16_t* key, double x, double y, double r, double h,
                     double ka, double sa, double da, double last) {
  g.SendMem(CommandLine(key).Num(x).Num(y).Num(r).Num(h).Num(ka).Num(sa).Num(da).Num(last).Take());
}

}  // namespace

void TJGdata::S_Area() {
  SendMem(CommandLine(u"hn").Num(AreaX1).Num(AreaY1).Num(AreaX2).Num(AreaY2).Take());
}

// With an empty keyword the line begins directly with x1, and EntityRecord takes such a line of
// four fields as a segment.
void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  if (Coincide(x1, y1, x2, y2)) return;
  SendMem(CommandLine(u"").Num(x1).Num(y1).Num(x2).Num(y2).Take());
}

void TJGdata::S_PLineStart() { SendMem(u"pl"); }

void TJGdata::S_PLineEnd() { SendMem(u"#"); }

// Sends the collected segments but keeps them, so a second call sends them again unless
// S_PLineReset comes between. S_Line still drops segments of no length inside the group.
void TJGdata::S_PLine() {
  if (t_PLineN <= 0) return;
  if (t_PLineN == 1) {
    // One segment is no polyline: a group of one would only add noise.
    const TJwwPLine& p = t_PLine[0];
    S_Line(p.x1, p.y1, p.x2, p.y2);
    return;
  }
  S_PLineStart();
  for (int i = 0; i < t_PLineN; ++i) {
    const TJwwPLine& p = t_PLine[static_cast<size_t>(i)];
    S_Line(p.x1, p.y1, p.x2, p.y2);
  }
  S_PLineEnd();
}

// The swap gives the memory back, which setting the count alone would not do.
void TJGdata::S_PLineReset() {
  t_PLineN = 0;
  std::vector<TJwwPLine>().swap(t_PLine);
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  ++t_PLineN;
  t_PLine.resize(static_cast<size_t>(t_PLineN));
  t_PLine.back() = TJwwPLine{px1, py1, px2, py2};
}

void TJGdata::S_Ten(double x, double y) { SendMem(CommandLine(u"pt").Num(x).Num(y).Take()); }

// An unknown code or a zero scale is replaced, not dropped, so a mark is written for every call.
// The reader tells it from S_Ten's point by its six fields against three.
void TJGdata::S_Mark(double x, double y, double bai, double ang, int cod) {
  if (cod < -7 || cod > 11) cod = -3;
  if (std::fabs(bai) <= kTol) bai = 1;
  SendMem(CommandLine(u"pt").Num(x).Num(y).Num(bai).Num(ang).Int(cod).Take());
}

void TJGdata::S_Circle(double x, double y, double r) {
  if (!CircleRadiusWritten(r)) return;
  SendMem(CommandLine(u"ci").Num(x).Num(y).Num(r).Take());
}

// Shares "ci" with the circle; eight fields instead of four mark it as an arc. The negated
// comparisons also drop a NaN radius or h.
void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  if (!(r > kTol) || !(std::fabs(h) > kTol)) return;
  SendMem(CommandLine(u"ci").Num(x).Num(y).Num(r).Num(sa).Num(ea).Num(h).Num(ka).Take());
}

// x2 and y2 are tested against zero, not against the first point, so they act as an offset: (5, 5)
// with (0, 0) is dropped, (5, 5) with (5, 5) is written.
void TJGdata::S_Text(int no, double x1, double y1, double x2, double y2, std::u16string_view m) {
  if (ZeroPair(x2, y2) || BlankText(m)) return;
  SendMem(CommandLine(TextKeyword(no)).Num(x1).Num(y1).Num(x2).Num(y2).Text(m).Take());
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
  // The same test as in S_Line, made before anything is sent; otherwise "msg" and "cs" could go
  // out without the line between them.
  if (Coincide(lx1, ly1, lx2, ly2) || ZeroPair(tx2, ty2)) return;
  std::u16string length;
  if (BlankText(m)) {
    length = FloatToText(RoundDimLength(PointDist(lx1, ly1, lx2, ly2)));
    // m now views length, which is declared outside this block so that it lives until the text is
    // sent.
    m = length;
  }
  SendMem(u"msg");
  S_Line(lx1, ly1, lx2, ly2);
  // The keyword is fixed because the reader completes a pending dimension only on "cs".
  SendMem(CommandLine(u"cs").Num(tx1).Num(ty1).Num(tx2).Num(ty2).Text(m).Take());
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  if (Coincide(x1, y1, x2, y2)) return;
  SendMem(CommandLine(u"sl").Num(x1).Num(y1).Num(x2).Num(y2).Take());
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (Coincide(x1, y1, x2, y2) || Coincide(x1, y1, x3, y3) || Coincide(x2, y2, x3, y3)) return;
  SendMem(CommandLine(u"sl").Num(x1).Num(y1).Num(x2).Num(y2).Num(x3).Num(y3).Take());
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
  // The first coinciding pair decides; the reduced solid checks itself again.
  if (Coincide(x2, y2, x1, y1)) return S_Solid3(x1, y1, x3, y3, x4, y4);
  // Equal opposite corners fold the outline onto itself, leaving no area: (0,0), (1,0), (0,0),
  // (0,1) is dropped. Equal neighbours, in contrast, leave a triangle.
  if (Coincide(x3, y3, x1, y1)) return;
  if (Coincide(x4, y4, x1, y1)) return S_Solid3(x1, y1, x2, y2, x3, y3);
  if (Coincide(x3, y3, x2, y2)) return S_Solid3(x1, y1, x2, y2, x4, y4);
  if (Coincide(x4, y4, x2, y2)) return;
  if (Coincide(x4, y4, x3, y3)) return S_Solid3(x1, y1, x2, y2, x3, y3);
  SendMem(
      CommandLine(u"sl").Num(x1).Num(y1).Num(x2).Num(y2).Num(x3).Num(y3).Num(x4).Num(y4).Take());
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int cod) {
  if (!(r > kTol) || !(std::fabs(h) > kTol)) return;
  // Any other code drops the whole command; no default takes its place as in S_Mark.
  if (cod != -1 && cod != 0 && cod != 5 && cod != 100) return;
  SendMem(CommandLine(u"sc").Num(x).Num(y).Num(r).Num(h).Num(ka).Num(sa).Num(da).Int(cod).Take());
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int cod) {
  if (!(r > kTol) || !(std::fabs(h) > kTol)) return;
  // Accepts fewer codes than S_SolidC: -1 and 5 are refused here.
  if (cod != 0 && cod != 100) return;
  SendMem(CommandLine(u"se").Num(x).Num(y).Num(r).Num(h).Num(ka).Num(sa).Num(da).Int(cod).Take());
}

// The last value is the inner radius, where S_SolidC and S_SolidD send a code; RingOk checks it
// against r first.
void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!RingOk(r, h, ri)) return;
  SendCurvedSolid(*this, u"so", x, y, r, h, ka, sa, da, ri);
}

// Same checks and value order as S_SolidO; only the keyword differs, and by it the reader chooses
// the array that stores the solid.
void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!RingOk(r, h, ri)) return;
  SendCurvedSolid(*this, u"sg", x, y, r, h, ka, sa, da, ri);
}
