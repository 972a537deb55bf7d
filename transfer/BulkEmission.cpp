// Writing the whole entity store back out as commands, singly (S_EntAll) or
// with curve lines regrouped into polyline blocks (S_EntAllp).
#include <algorithm>
#include <vector>

#include "transfer/EntityKinds.h"
#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

// -1 keeps the stored value; anything else overrides it as given.
int Keep(int a, int stored) { return a == -1 ? stored : a; }

// Layers and groups do not use -1 as their keep value: any number outside 0 to 15 keeps the stored
// one, so an override of 16 changes nothing.
bool InLayerRange(int a) { return a >= 0 && a <= 15; }

}  // namespace

// Steps shared by the per-kind writers and the two walks. Attributes go through the S_ setters,
// which compare them with what was last written, so a run of entities with equal attributes sends
// them once.
class BulkEmitter {
 public:
  // The group must go first: when S_LGrp writes a line it also marks the layer as unwritten. Going
  // from group 0 layer 3 to group 1 layer 3 thus gives lg1 and then ly3, although the layer number
  // is the same.
  static void Layer(TJGdata& g, const TJwwEntAttr& att, int a1, int a2) {
    g.S_LGrp(InLayerRange(a1) ? a1 : att.LGrp);
    g.S_Lay(InLayerRange(a2) ? a2 : att.Lay);
  }

  // Mode 0 passes colour and line type as codes, not as list indexes. A width that is still -1
  // after Keep is replaced by CurWid inside S_Wid.
  static void LineAttrs(TJGdata& g, const TJwwEntAttr& att, int a3, int a4, int a5) {
    g.S_Col(Keep(a3, att.Col), 0);
    g.S_Ltp(Keep(a4, att.Ltp), 0);
    g.S_Wid(Keep(a5, att.Wid));
  }

  // Colour 10 means "the record's own RGB" when stored, "a8" when overriding.
  static void SolidColour(TJGdata& g, const TJwwEntAttr& att, int color, int a3, int a8) {
    // With a3 = 10 and a8 = 255 this writes "lc10 255"; with a3 = 3 it writes lc3 and the RGB
    // value plays no part. Here a8 has no keep value: S_SCol turns -1, like anything outside 0 to
    // 0xFFFFFF, into 0.
    if (a3 == -1) {
      if (att.Col == 10) {
        g.S_SCol(color);
      } else {
        g.S_Col(att.Col, 0);
      }
    } else if (a3 == 10) {
      g.S_SCol(a8);
    } else {
      g.S_Col(a3, 0);
    }
  }

  // Of the text type commands only cn0 carries sizes and a colour. A colour override therefore
  // turns a numbered type into type 0 with the record's own sizes, while a6 = -1 leaves the stored
  // type number in charge.
  static void TextAttrs(TJGdata& g, const TJwwEntText& t, int a6, int a7) {
    if (a6 == -1) {
      g.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    } else {
      g.S_Mjs(0, t.mw, t.mh, t.md, a6, 0);
    }
    g.S_Mbs(Keep(a7, t.cc));
    g.S_Font(t.fo);
  }

  // Writes the entity at walk position i; lines go through S_EntLinep so the
  // polyline variant shares this dispatch.
  static void Entity(TJGdata& g, int i, int a1, int a2, int a3, int a4, int a5, int a6, int a7,
                     int a8, bool viaLinep) {
    const TJwwEntNo e = g.EntNo[static_cast<size_t>(i)];
    if (!Stored(g, e)) return;
    switch (e.yn) {
      case kKindLine:
        if (viaLinep) {
          // S_EntAllp holds back every line with a curve number above 0, so the lines that arrive
          // here open no polyline and a fresh crv for each is enough.
          int crv = 0;
          g.S_EntLinep(e.no, i + 1, crv, a1, a2, a3, a4, a5);
        } else {
          g.S_EntLine(e.no, a1, a2, a3, a4, a5);
        }
        break;
      case kKindCircle:
        g.S_EntCirc(e.no, a1, a2, a3, a4, a5);
        break;
      case kKindArc:
        g.S_EntArc(e.no, a1, a2, a3, a4, a5);
        break;
      case kKindText:
        g.S_EntText(e.no, a1, a2, a6, a7);
        break;
      // Points and marks take no line type, so a4 is not passed on; likewise a5 goes only to those
      // solids whose writer sets a width.
      case kKindPoint:
        g.S_EntPnt(e.no, a1, a2, a3, a5);
        break;
      case kKindMark:
        g.S_EntMark(e.no, a1, a2, a3, a5);
        break;
      case kKindDim:
        g.S_EntDim(e.no, a1, a2, a3, a4, a5, a6, a7);
        break;
      case kKindSolid2:
        g.S_EntSld2(e.no, a1, a2, a3, a5, a8);
        break;
      case kKindSolid3:
        g.S_EntSld3(e.no, a1, a2, a3, a8);
        break;
      case kKindSolid4:
        g.S_EntSld4(e.no, a1, a2, a3, a8);
        break;
      case kKindSolidC:
        g.S_EntSldC(e.no, a1, a2, a3, a8);
        break;
      case kKindSolidE:
        g.S_EntSldE(e.no, a1, a2, a3, a5, a8);
        break;
      case kKindSolidO:
        g.S_EntSldO(e.no, a1, a2, a3, a8);
        break;
      case kKindSolidG:
        g.S_EntSldG(e.no, a1, a2, a3, a8);
        break;
      default:  // blocks have no writer; unknown codes are skipped
        break;
    }
  }

  // The index is public data; an entry naming no stored record is skipped
  // rather than read out of bounds.
  static bool Stored(const TJGdata& g, const TJwwEntNo& e) {
    return e.no >= 0 && e.no < EntityCount(g, e.yn);
  }

  // Curve number of the entity at walk position i, or 0 when it is no line.
  static int CurveAt(const TJGdata& g, int i) {
    const TJwwEntNo e = g.EntNo[static_cast<size_t>(i)];
    // The kind is tested before EntLine is read, because e.no counts within its own kind. A
    // negative CrvNo is returned as it stands; callers take only numbers above 0 as curves.
    if (e.yn != kKindLine || !Stored(g, e)) return 0;
    return g.EntLine[static_cast<size_t>(e.no)].CrvNo;
  }

  // Goes back to the current group and layer, so that commands sent after a walk do not land on
  // the layer of its last entity. Colour, line type, width and text settings stay as last written.
  static void Close(TJGdata& g) {
    g.S_LGrp(g.CurLGrp);
    g.S_Lay(g.CurLay);
  }
};

// --- per-kind writers ----------------------------------------------------------

void TJGdata::S_EntLine(int no, int a1, int a2, int a3, int a4, int a5) {
  // The index is not checked here: Entity does that for the walks, and a direct caller must pass
  // the number of a stored line.
  const TJwwEntLine& e = EntLine[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  BulkEmitter::LineAttrs(*this, e.att, a3, a4, a5);
  // S_Attr remembers nothing between calls, so its z lines are sent anew for each entity, directly
  // before it. A value of 5 gives z1 and z3.
  S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);
}

// Writes one line of a polyline that may span several calls. The caller owns crv, the number of
// the open curve or 0 for none, and passes the walk position of the line it will send next. The
// result is true while the polyline stays open.
bool TJGdata::S_EntLinep(int no, int next, int& crv, int a1, int a2, int a3, int a4, int a5) {
  const TJwwEntLine& e = EntLine[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  BulkEmitter::LineAttrs(*this, e.att, a3, a4, a5);
  // Layer and line attributes are sent before the polyline opens, since a colour command after the
  // start would end it.
  if (e.CrvNo > 0 && e.CrvNo != crv) {
    S_PLineStart();
    crv = e.CrvNo;
  }
  S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);
  // The range test must come before CurveAt, which reads EntNo unchecked. Passing EntN as next is
  // therefore a valid way to say that no line follows.
  const bool continues =
      next >= 0 && next <= EntN - 1 && crv > 0 && BulkEmitter::CurveAt(*this, next) == crv;
  if (!continues) {
    if (crv > 0) S_PLineEnd();
    crv = 0;
  }
  return continues;
}

void TJGdata::S_EntCirc(int no, int a1, int a2, int a3, int a4, int a5) {
  const TJwwEntCircle& e = EntCirc[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  BulkEmitter::LineAttrs(*this, e.att, a3, a4, a5);
  S_Attr(e.att.Attr);
  S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::S_EntArc(int no, int a1, int a2, int a3, int a4, int a5) {
  const TJwwEntArc& e = EntArc[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  BulkEmitter::LineAttrs(*this, e.att, a3, a4, a5);
  S_Attr(e.att.Attr);
  S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::S_EntText(int no, int a1, int a2, int a6, int a7) {
  const TJwwEntText& e = EntText[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  BulkEmitter::TextAttrs(*this, e, a6, a7);
  S_Attr(e.att.Attr);
  // e.no is a field of the text record and is handed on as such; it is not the list index no.
  S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void TJGdata::S_EntPnt(int no, int a1, int a2, int a3, int a5) {
  const TJwwEntPnt& e = EntPnt[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  // Point colour has its own command and its own remembered value, so writing a point leaves the
  // line colour state alone.
  S_PCol(Keep(a3, e.att.Col), 0);
  S_Wid(Keep(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Ten(e.px, e.py);
}

void TJGdata::S_EntMark(int no, int a1, int a2, int a3, int a5) {
  const TJwwEntMark& e = EntMark[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  S_PCol(Keep(a3, e.att.Col), 0);
  S_Wid(Keep(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

void TJGdata::S_EntDim(int no, int a1, int a2, int a3, int a4, int a5, int a6, int a7) {
  const TJwwEntDim& e = EntDim[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  // A dimension draws on three sets of attributes: its own for layer and z lines, those of its
  // line part for colour, type and width, and those of its text part for the lettering.
  BulkEmitter::LineAttrs(*this, e.lin.att, a3, a4, a5);
  BulkEmitter::TextAttrs(*this, e.txt, a6, a7);
  S_Attr(e.att.Attr);
  S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

void TJGdata::S_EntSld2(int no, int a1, int a2, int a3, int a5, int a8) {
  const TJwwEntSld2& e = EntSld2[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  BulkEmitter::SolidColour(*this, e.att, e.Color, a3, a8);
  S_Wid(Keep(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::S_EntSld3(int no, int a1, int a2, int a3, int a8) {
  const TJwwEntSld3& e = EntSld3[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  BulkEmitter::SolidColour(*this, e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::S_EntSld4(int no, int a1, int a2, int a3, int a8) {
  const TJwwEntSld4& e = EntSld4[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  BulkEmitter::SolidColour(*this, e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::S_EntSldC(int no, int a1, int a2, int a3, int a8) {
  const TJwwEntSldC& e = EntSldC[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  BulkEmitter::SolidColour(*this, e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSldE(int no, int a1, int a2, int a3, int a5, int a8) {
  // EntSldE shares the record type of EntSldC but goes out through S_SolidD and also sets a width.
  const TJwwEntSldC& e = EntSldE[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  BulkEmitter::SolidColour(*this, e.att, e.Color, a3, a8);
  S_Wid(Keep(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::S_EntSldO(int no, int a1, int a2, int a3, int a8) {
  const TJwwEntSldD& e = EntSldO[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  BulkEmitter::SolidColour(*this, e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::S_EntSldG(int no, int a1, int a2, int a3, int a8) {
  const TJwwEntSldD& e = EntSldG[static_cast<size_t>(no)];
  BulkEmitter::Layer(*this, e.att, a1, a2);
  BulkEmitter::SolidColour(*this, e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

// --- the walks ---------------------------------------------------------------------

void TJGdata::S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
  if (Zusun) SendMem(u"bz");
  const int n = EntN;
  for (int i = 0; i < n; ++i) {
    // Polled sparsely: the keyboard query costs more than writing an entity.
    if (i % 100 == 0 && EscPressed()) {
      // This drops the lines collected so far, the bz line included; Close then adds the group and
      // layer again.
      StopJwwGaibu();
      break;
    }
    BulkEmitter::Entity(*this, i, a1, a2, a3, a4, a5, a6, a7, a8, false);
  }
  BulkEmitter::Close(*this);
}

// Works in two passes: everything but curve lines in walk order, then the curves by ascending
// number. For a line of curve 2, a circle, a line of curve 1 and another of curve 2, the circle
// comes first, then curve 1, then both lines of curve 2 as one block. Output order can thus differ
// from S_EntAll.
void TJGdata::S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
  if (Zusun) SendMem(u"bz");
  struct CurveLine {
    int crv;
    int pos;
  };
  std::vector<CurveLine> curves;  // walk positions of curve lines, ascending
  bool stopped = false;
  int maxCrv = 0;
  for (int i = 0; i < EntN; ++i) {
    if (i % 100 == 0 && EscPressed()) {
      stopped = true;
      break;
    }
    const int c = BulkEmitter::CurveAt(*this, i);
    if (c > 0) {
      maxCrv = std::max(maxCrv, c);
      curves.push_back({c, i});
    } else {
      BulkEmitter::Entity(*this, i, a1, a2, a3, a4, a5, a6, a7, a8, true);
    }
  }

  if (!stopped && maxCrv > 0) {
    // Grouping by curve once keeps the pass linear; rescanning the whole
    // index per curve number is quadratic for drawings with many polylines.
    std::stable_sort(curves.begin(), curves.end(),
                     [](const CurveLine& a, const CurveLine& b) { return a.crv < b.crv; });
    // k runs once through the sorted list across all values of j. With curves 2 and 5 only, the
    // rounds for 1, 3 and 4 poll the keyboard and write nothing.
    size_t k = 0;
    for (int j = 1; j <= maxCrv; ++j) {
      // Once per curve number, carried or not, so abort latency stays the same.
      if (EscPressed()) {
        stopped = true;
        break;
      }
      int crv = 0;
      for (; k < curves.size() && curves[k].crv == j; ++k) {
        const bool last = k + 1 == curves.size() || curves[k + 1].crv != j;
        // For a curve at positions 2, 7 and 9 in a walk of 12, next is 7, 9 and then 12, which is
        // EntN and makes S_EntLinep close the polyline.
        const int next = last ? EntN : curves[k + 1].pos;
        const int no = EntNo[static_cast<size_t>(curves[k].pos)].no;
        S_EntLinep(no, next, crv, a1, a2, a3, a4, a5);
      }
    }
  }
  // The stop must precede Close, or the closing group and layer lines would be discarded with the
  // rest.
  if (stopped) StopJwwGaibu();
  BulkEmitter::Close(*this);
}

void TJGdata::StopJwwGaibu() {
  t_MemN = 0;
  t_Mem.clear();
  // The discarded lines may have carried attribute changes that the writer
  // state still records as written; force every attribute out again so that
  // whatever follows does not inherit attributes the host never sees.
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
}
