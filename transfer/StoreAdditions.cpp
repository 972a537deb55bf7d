// The A_ operations: attribute setters for the running state and entity
// adders that append to the store without writing any command.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

// One tolerance serves the whole store: the largest gap at which two coordinates count as equal,
// the size at or below which a radius counts as zero, and the rounding unit of generated dimension
// texts. Changing it therefore changes both which entities are accepted and how many decimals a
// measured length keeps.
constexpr double kTol = 1e-10;

// Compares each axis on its own rather than the distance, and both must be close. Points 5e-11
// apart in x and level in y coincide; a gap of 2e-10 on either axis alone keeps them distinct.
bool Coincide(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) < kTol && std::fabs(y1 - y2) < kTol;
}

// Meant for pairs that are a direction rather than a position: a text whose second pair is zero
// has no direction to run in.
bool ZeroPair(double x, double y) { return std::fabs(x) <= kTol && std::fabs(y) <= kTol; }

bool Blank(std::u16string_view s) { return StripBlanks(s).empty(); }

// Length rounded half up to a multiple of 1e-10. Kept in double with floor:
// a length above about 0.2 would overflow a 32-bit integer part, and one above
// 9e8 a 64-bit one.
double RoundedLength(double x1, double y1, double x2, double y2) {
  const double d = PointDist(x1, y1, x2, y2);
  // The length counted in units of 1e-10, so that rounding to that decimal place becomes rounding
  // to a whole number.
  const double steps = d / kTol;
  // Beyond about 1.8e298 the step count is infinite; such a length has no
  // digits at the 1e-10 place to round anyway.
  if (!std::isfinite(steps)) return d;
  // Adding a half before floor rounds to the nearest step. A length of 0.12345678906 is
  // 1234567890.6 steps, becomes 1234567891.1, floors to 1234567891 and returns as 0.1234567891.
  return std::floor(steps + 0.5) * kTol;
}

}  // namespace

// The one append path of every adder, so that growth, the index entry and the
// attribute stamp cannot drift apart between kinds.
class StoreAppender {
 public:
  // The caller decides acceptance and passes it in, so a rejected entity leaves the index, the
  // count and the array alike untouched. The fill callback runs last and at most once, which lets
  // it override stamped attributes and move captured strings into the record.
  template <class T, class Fill>
  static void Add(TJGdata& g, bool accepted, int kind, std::vector<T>& array, int& count,
                  Fill fill) {
    if (!accepted) return;
    // Must precede the append: the count before the increment is the 0-based position the new
    // record will take. With 7 records stored, the index entry gets 7 and AppendGrowing then
    // returns element 7.
    g.SetEntNo(kind, count);
    // The reference holds only until the next append to the same array, since growth can move the
    // elements.
    T& rec = AppendGrowing(array, count);
    g.SetEntAttr(rec.att);
    fill(rec);
  }

  // The explicit-attribute forms. `at` is copied before anything is appended
  // because it may live in the very array that the append reallocates.
  template <class T, class Plain, class Stamp>
  static void WithAttr(const TJwwEntAttr& at, std::vector<T>& array, const int& count, Plain plain,
                       Stamp stamp) {
    // The plain adder runs first with the running attributes, then the new record is stamped over.
    // The running state itself is left alone, so later plain additions are unaffected.
    const TJwwEntAttr copy = at;
    const int before = count;
    plain();
    // The count is a reference to the live member, so it shows whether the plain adder accepted
    // the entity. Without this test a rejected one would restamp the previous record, or index
    // below zero in an empty store.
    if (count > before) stamp(array[static_cast<size_t>(count) - 1], copy);
  }

  // Chosen when no stamp is passed: suits kinds whose record has a single attribute block.
  // Dimensions have three and pass their own.
  template <class T, class Plain>
  static void WithAttr(const TJwwEntAttr& at, std::vector<T>& array, const int& count,
                       Plain plain) {
    WithAttr(at, array, count, plain,
             [](T& rec, const TJwwEntAttr& a) { TJGdata::CopyEntAttr(rec.att, a); });
  }

  // Text fields shared by texts and dimension texts; att is already filled.
  static void FillText(const TJGdata& g, TJwwEntText& t, int no, double x1, double y1, double x2,
                       double y2, std::u16string st) {
    t.no = no;
    // Has to follow the attribute stamp, because the text style supplies a colour of its own and a
    // later stamp would put the running line colour back.
    g.FillTextStyle(t);
    t.x1 = x1;
    t.y1 = y1;
    t.x2 = x2;
    t.y2 = y2;
    t.fo = g.w_Font;
    t.st = std::move(st);
  }

  static void SetMjs(TJGdata& g, int mjs, double mw, double mh, double md, int col, int mode) {
    // Converted before the fallback below, since CurMjsC is taken over as a code already and must
    // not pass through the index conversion.
    if (mode == 1) col = g.ColIndexToCode(col);
    // A style outside 0 to 10 selects the drawing's current style. If that is style 0, its free
    // size, spacing and colour replace the arguments too; for styles 1 to 10 the size and colour
    // of new texts come from Mojisyu, so the arguments need no replacing.
    if (mjs < 0 || mjs > 10) {
      mjs = g.CurMjs;
      if (g.CurMjs == 0) {
        mw = g.CurMjsW;
        mh = g.CurMjsH;
        md = g.CurMjsD;
        col = g.CurMjsC;
      }
    }
    g.w_MjsW = mw;
    g.w_MjsH = mh;
    g.w_MjsD = md;
    g.w_MjsC = col;
    g.w_Mjs = mjs;
    g.aCol = TJGdata::GetColorDisp(col);
  }
};

// --- attribute setters -------------------------------------------------------
// They change the values new entities take, never the must-write flags: the
// writer keeps its own idea of what still has to be written.

void TJGdata::A_LGrp(int lgrp) { w_LGrp = lgrp; }

void TJGdata::A_Lay(int lay) { w_Lay = lay; }

// With mode 1 the argument is an index to be converted, otherwise it is the colour code itself.
// aCol is shared with the point colour and text style setters, so it reflects whichever of them
// ran last.
void TJGdata::A_Col(int col, int mode) {
  if (mode == 1) col = ColIndexToCode(col);
  w_Col = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int ltp, int mode) {
  if (mode == 1) ltp = LtpIndexToCode(ltp);
  w_Ltp = ltp;
}

void TJGdata::A_Wid(int wid) {
  // Replaced before the range check, so the current width is checked as well. With CurWid 25, -1
  // gives 25, while -5 and 40000 both give 0.
  if (wid == -1) wid = CurWid;
  if (wid < 0 || wid > 30000) wid = 0;
  w_Wid = wid;
}

void TJGdata::A_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
  StoreAppender::SetMjs(*this, mjs, mw, mh, md, col, mode);
}

void TJGdata::A_Mbs(int mbs) { w_Mbs = (mbs >= 0 && mbs <= 8) ? mbs : 0; }

void TJGdata::A_Font(std::u16string_view fnt) {
  // Copied first: fnt may view w_Font or CurFont themselves.
  std::u16string name(fnt);
  // An empty name or "<>" selects the drawing's current font.
  if (name.empty() || name == u"<>") name = CurFont;
  w_Font = std::move(name);
}

// Kept apart from the line colour: points and marks take w_PtCol, the other kinds do not.
void TJGdata::A_PCol(int col, int mode) {
  if (mode == 1) col = ColIndexToCode(col);
  w_PtCol = col;
  aCol = GetColorDisp(col);
}

// Takes a packed colour value, not a line colour code, so it goes to aSCol without the
// GetColorDisp lookup. Values outside 24 bits become 0.
void TJGdata::A_SCol(int col) {
  if (col < 0 || col > 0xFFFFFF) col = 0;
  w_SlCol = col;
  aSCol = col;
}

void TJGdata::A_SColRGB(int r, int g, int b) {
  // Each component is judged alone: (300, 10, 20) becomes (0, 10, 20), rather than being clamped
  // to 255 or rejected whole.
  auto byte = [](int v) { return (v >= 0 && v <= 255) ? v : 0; };
  w_SlCol = MakeRGB(byte(r), byte(g), byte(b));
  aSCol = w_SlCol;
}

void TJGdata::A_Attr(int att) {
  // Bits 8 and 16 exclude each other and 16 wins; bits above 16 are dropped. So 31 is stored as
  // 23, 24 as 16, and 9 stays 9.
  int bits = att & (1 | 2 | 4 | 16);
  if ((att & 8) != 0 && (att & 16) == 0) bits |= 8;
  w_Attr = bits;
}

// --- entity adders -----------------------------------------------------------

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
  // A line whose ends coincide is dropped silently; callers can tell only by EntLineN staying the
  // same.
  StoreAppender::Add(*this, !Coincide(ax1, ay1, ax2, ay2), kKindLine, EntLine, EntLineN,
                     [&](TJwwEntLine& r) {
                       r.x1 = ax1;
                       r.y1 = ay1;
                       r.x2 = ax2;
                       r.y2 = ay2;
                     });
}

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  StoreAppender::WithAttr(at, EntLine, EntLineN, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(double ax, double ay) {
  StoreAppender::Add(*this, true, kKindPoint, EntPnt, EntPntN, [&](TJwwEntPnt& r) {
    r.px = ax;
    r.py = ay;
    // The common stamp carries the line colour, so the point colour is put in afterwards. In the
    // explicit-attribute form the caller's attributes are stamped later still.
    r.att.Col = w_PtCol;
  });
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
  StoreAppender::WithAttr(at, EntPnt, EntPntN, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int acod) {
  StoreAppender::Add(*this, true, kKindMark, EntMark, EntMarkN, [&](TJwwEntMark& r) {
    r.px = ax;
    r.py = ay;
    // Unusable values are replaced instead of rejecting the mark: a factor of practically zero
    // becomes 1, and a code outside -7 to 11 becomes -3.
    r.bai = std::fabs(abai) <= kTol ? 1.0 : abai;
    r.ang = aang;
    r.cod = (acod < -7 || acod > 11) ? -3 : acod;
    r.att.Col = w_PtCol;
  });
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int acod) {
  StoreAppender::WithAttr(at, EntMark, EntMarkN, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  // The comparison drops negative radii as well as zero ones.
  StoreAppender::Add(*this, ar > kTol, kKindCircle, EntCirc, EntCircN, [&](TJwwEntCircle& r) {
    r.cx = ax;
    r.cy = ay;
    r.cr = ar;
  });
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
  StoreAppender::WithAttr(at, EntCirc, EntCircN, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
  StoreAppender::Add(*this, ar > kTol, kKindArc, EntArc, EntArcN, [&](TJwwEntArc& r) {
    r.cx = ax;
    r.cy = ay;
    r.cr = ar;
    r.sa = asa;
    r.ea = aea;
    // A zero here is read as 1 and the arc is kept, whereas the curved solids reject a zero in the
    // same place.
    r.he = std::fabs(ah) <= kTol ? 1.0 : ah;
    r.ka = aka;
  });
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  StoreAppender::WithAttr(at, EntArc, EntArcN, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(int ano, double ax1, double ay1, double ax2, double ay2,
                     std::u16string_view am) {
  // Owned copy: am may view a text in EntText, which the append can move.
  std::u16string text(am);
  // Only the second pair is tested, and against zero rather than against the first pair. This must
  // be settled before the fill callback moves the text away.
  const bool ok = !ZeroPair(ax2, ay2) && !Blank(text);
  const int no = (ano < 0 || ano > 9) ? 0 : ano;
  StoreAppender::Add(*this, ok, kKindText, EntText, EntTextN, [&](TJwwEntText& r) {
    StoreAppender::FillText(*this, r, no, ax1, ay1, ax2, ay2, std::move(text));
  });
}

void TJGdata::A_Text(const TJwwEntAttr& at, int ano, double ax1, double ay1, double ax2, double ay2,
                     std::u16string_view am) {
  // The view may safely point into EntText, because the plain form copies it before appending.
  // Unlike A_Dim, no style colour is restored after the stamp.
  StoreAppender::WithAttr(at, EntText, EntTextN, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
  const bool ok = !Coincide(lx1, ly1, lx2, ly2) && !ZeroPair(tx2, ty2);
  if (!ok) return;
  std::u16string text(m);
  // A blank text is replaced by the measured length of the dimension line: from (0, 0) to (3, 4)
  // the text is made from 5.
  if (Blank(text)) text = FloatToText(RoundedLength(lx1, ly1, lx2, ly2));
  StoreAppender::Add(*this, true, kKindDim, EntDim, EntDimN, [&](TJwwEntDim& r) {
    // The common append stamps only the dimension's own attributes; its line and its text are full
    // records with attribute blocks of their own.
    SetEntAttr(r.lin.att);
    r.lin.CrvNo = 0;
    r.lin.x1 = lx1;
    r.lin.y1 = ly1;
    r.lin.x2 = lx2;
    r.lin.y2 = ly2;
    SetEntAttr(r.txt.att);
    StoreAppender::FillText(*this, r.txt, 2, tx1, ty1, tx2, ty2, std::move(text));
  });
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, std::u16string_view m) {
  StoreAppender::WithAttr(
      at, EntDim, EntDimN, [&] { A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m); },
      [this](TJwwEntDim& r, const TJwwEntAttr& a) {
        CopyEntAttr(r.att, a);
        CopyEntAttr(r.lin.att, a);
        CopyEntAttr(r.txt.att, a);
        // The copy above also reaches the text's colour, so for the numbered styles it is taken
        // from the style table again. Style 0 has no table entry and keeps the caller's colour.
        if (r.txt.cn >= 1 && r.txt.cn <= 10) {
          r.txt.att.Col = Mojisyu[static_cast<size_t>(r.txt.cn)].MjsC;
        }
      });
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  StoreAppender::Add(*this, !Coincide(ax1, ay1, ax2, ay2), kKindSolid2, EntSld2, EntSld2N,
                     [&](TJwwEntSld2& r) {
                       r.Color = w_SlCol;
                       r.x1 = ax1;
                       r.y1 = ay1;
                       r.x2 = ax2;
                       r.y2 = ay2;
                     });
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  StoreAppender::WithAttr(at, EntSld2, EntSld2N, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  // Every pair of corners must be distinct. Three separate corners on one straight line pass this
  // test and are stored.
  const bool ok = !Coincide(ax1, ay1, ax2, ay2) && !Coincide(ax2, ay2, ax3, ay3) &&
                  !Coincide(ax3, ay3, ax1, ay1);
  StoreAppender::Add(*this, ok, kKindSolid3, EntSld3, EntSld3N, [&](TJwwEntSld3& r) {
    r.Color = w_SlCol;
    r.x1 = ax1;
    r.y1 = ay1;
    r.x2 = ax2;
    r.y2 = ay2;
    r.x3 = ax3;
    r.y3 = ay3;
  });
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
  StoreAppender::WithAttr(at, EntSld3, EntSld3N, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
  // Neighbouring corners that coincide leave a triangle of the other three, in their original
  // order: (0,0), (0,0), (4,0), (4,3) becomes (0,0), (4,0), (4,3). Coinciding opposite corners, 1
  // with 3 or 2 with 4, enclose no area and add nothing. A_Solid3 checks its corners again, so two
  // coinciding pairs also add nothing.
  if (Coincide(ax2, ay2, ax1, ay1)) return A_Solid3(ax1, ay1, ax3, ay3, ax4, ay4);
  if (Coincide(ax3, ay3, ax1, ay1)) return;
  if (Coincide(ax4, ay4, ax1, ay1)) return A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
  if (Coincide(ax3, ay3, ax2, ay2)) return A_Solid3(ax1, ay1, ax2, ay2, ax4, ay4);
  if (Coincide(ax4, ay4, ax2, ay2)) return;
  if (Coincide(ax4, ay4, ax3, ay3)) return A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
  StoreAppender::Add(*this, true, kKindSolid4, EntSld4, EntSld4N, [&](TJwwEntSld4& r) {
    r.Color = w_SlCol;
    r.x1 = ax1;
    r.y1 = ay1;
    r.x2 = ax2;
    r.y2 = ay2;
    r.x3 = ax3;
    r.y3 = ay3;
    r.x4 = ax4;
    r.y4 = ay4;
  });
}

void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
  // A quadrilateral that reduces to a triangle gets the caller's attributes
  // too: the caller asked for them whatever shape the corners make.
  const TJwwEntAttr copy = at;
  // The reduced shape lands in EntSld3, where the stamp for EntSld4 cannot see it, so that count
  // is watched separately. At most one of the two counts rises per call.
  const int before3 = EntSld3N;
  StoreAppender::WithAttr(copy, EntSld4, EntSld4N,
                          [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
  if (EntSld3N > before3) CopyEntAttr(EntSld3[static_cast<size_t>(EntSld3N) - 1].att, copy);
}

namespace {

// The fields the four curved solid kinds share; the last one (fl or ri) differs.
template <class Solid>
void FillCurvedSolid(Solid& r, int color, double ax, double ay, double ar, double ah, double aka,
                     double asa, double ada) {
  r.Color = color;
  r.cx = ax;
  r.cy = ay;
  r.cr = ar;
  r.he = ah;
  r.ka = aka;
  r.sa = asa;
  r.da = ada;
}

}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
  // Only these four codes are accepted; any other drops the solid instead of falling back to a
  // default as marks do.
  const bool ok =
      ar > kTol && std::fabs(ah) > kTol && (acod == 0 || acod == 5 || acod == 100 || acod == -1);
  StoreAppender::Add(*this, ok, kKindSolidC, EntSldC, EntSldCN, [&](TJwwEntSldC& r) {
    FillCurvedSolid(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.fl = acod;
  });
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int acod) {
  StoreAppender::WithAttr(at, EntSldC, EntSldCN,
                          [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
  // Shares the record type with A_SolidC but goes to EntSldE under kKindSolidE, and accepts only
  // codes 0 and 100.
  const bool ok = ar > kTol && std::fabs(ah) > kTol && (acod == 0 || acod == 100);
  StoreAppender::Add(*this, ok, kKindSolidE, EntSldE, EntSldEN, [&](TJwwEntSldC& r) {
    FillCurvedSolid(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.fl = acod;
  });
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int acod) {
  StoreAppender::WithAttr(at, EntSldE, EntSldEN,
                          [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

namespace {

// The inner radius must be clearly above zero and clearly below the outer one. With an outer
// radius of 10, an inner 4 is accepted, while 0 and 10 are both refused.
bool RingAccepted(double ar, double ah, double ari) {
  return ar > kTol && ari > kTol && ari < ar - kTol && std::fabs(ah) > kTol;
}

}  // namespace

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  StoreAppender::Add(*this, RingAccepted(ar, ah, ari), kKindSolidO, EntSldO, EntSldON,
                     [&](TJwwEntSldD& r) {
                       FillCurvedSolid(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
                       r.ri = ari;
                     });
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  StoreAppender::WithAttr(at, EntSldO, EntSldON,
                          [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  // Same test and fields as A_SolidO; only the array and the kind code tell the two apart, and
  // bulk re-emission has a separate writer for each.
  StoreAppender::Add(*this, RingAccepted(ar, ah, ari), kKindSolidG, EntSldG, EntSldGN,
                     [&](TJwwEntSldD& r) {
                       FillCurvedSolid(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
                       r.ri = ari;
                     });
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  StoreAppender::WithAttr(at, EntSldG, EntSldGN,
                          [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}

// --- display colours -----------------------------------------------------------

int TJGdata::GetColorDisp(int col) {
  struct Rgb {
    int r, g, b;
  };
  // Host line colours 1..9.
  static constexpr Rgb kLine[9] = {{0, 192, 192}, {0, 0, 0},     {0, 192, 0},
                                   {192, 192, 0}, {192, 0, 192}, {0, 0, 255},
                                   {0, 128, 128}, {255, 0, 128}, {255, 128, 255}};
  // SXF standard colours 1..16 (numbers 101..116).
  static constexpr Rgb kSxf[16] = {{0, 0, 0},     {255, 0, 0},    {0, 255, 0},     {0, 0, 255},
                                   {255, 255, 0}, {255, 0, 255},  {0, 255, 255},   {0, 0, 0},
                                   {192, 0, 128}, {192, 128, 64}, {255, 128, 0},   {128, 192, 128},
                                   {0, 128, 255}, {128, 64, 255}, {192, 192, 192}, {128, 128, 128}};
  const Rgb* c = nullptr;
  // The two number ranges do not overlap, so at most one table is chosen. Code 8 gives (255, 0,
  // 128) and code 102 gives (255, 0, 0); a code in neither range returns 0.
  if (col >= 1 && col <= 9) c = &kLine[col - 1];
  if (col >= 101 && col <= 116) c = &kSxf[col - 101];
  return c ? MakeRGB(c->r, c->g, c->b) : 0;
}
