/*
 * Builds the table as UTF-16 text and encodes it in pieces. WriteEntityTable walks g.EntNo in
 * order; for each entity Fill picks the array its kind lives in and stores the values by column
 * name in a fresh Row, and AppendRow joins the cells onto a shared text buffer. After every 4096
 * rows, and once more at the end, that buffer is encoded, emptied and passed to the sink, so the
 * header and any byte-order mark travel with the first piece. EntityTable is the same walk with a
 * sink that gathers the pieces into one string.
 */
#include "tools/jwc/inspect/Table.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/TextCodec.h"
#include "tools/jwc/inspect/Entities.h"
#include "util/MyFunc.h"

namespace jwc {

namespace {

// The order here is the order of the cells in a row, and the header is written from the same list.
// The empty last entry stands for the spare cell behind the real columns, so a new column goes
// before it and the 41 grows with it.
constexpr std::array<std::u16string_view, 41> kColumns = {u"no",
                                                          u"kind",
                                                          u"layerGroup",
                                                          u"layer",
                                                          u"colour",
                                                          u"lineType",
                                                          u"width",
                                                          u"flags",
                                                          u"indexedPoint",
                                                          u"curve",
                                                          u"solidColour",
                                                          u"x1",
                                                          u"y1",
                                                          u"x2",
                                                          u"y2",
                                                          u"x3",
                                                          u"y3",
                                                          u"x4",
                                                          u"y4",
                                                          u"x",
                                                          u"y",
                                                          u"r",
                                                          u"start",
                                                          u"end",
                                                          u"sweep",
                                                          u"flatness",
                                                          u"tilt",
                                                          u"innerRadius",
                                                          u"code",
                                                          u"scale",
                                                          u"angle",
                                                          u"record",
                                                          u"style",
                                                          u"cc",
                                                          u"textWidth",
                                                          u"textHeight",
                                                          u"textSpacing",
                                                          u"font",
                                                          u"text",
                                                          u"name",
                                                          u""};
// 40: the spare entry is left out, so loops that stop at kCount do not write it.
constexpr std::size_t kCount = kColumns.size() - 1;

// The record keyword of a text kind, as the library's S_Text chooses it.
std::u16string_view TextRecord(int no) {
  constexpr std::u16string_view records[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                             u"cp", u"ct", u"ck", u"cz", u"c2"};
  // The number is checked before it serves as an index: 3 gives cr, while 12 or -1 falls back to
  // ch.
  return no >= 0 && no <= 9 ? records[no] : records[0];
}

// Searches by name from the front: colour gives 4. An unknown name gives kCount, still a valid
// index into a Row's cells but not a column that gets written.
constexpr std::size_t Column(std::u16string_view name) {
  for (std::size_t i = 0; i < kCount; ++i)
    if (kColumns[i] == name) return i;
  return kCount;
}

// One row's cells, addressed by column name. They start empty and stay so until set, which is how
// a kind without some member leaves its cell blank. Nothing clears them again, so each entity
// needs a new Row.
class Row {
 public:
  // A misspelt column raises no error: its text lands in the spare cell and does not reach the
  // output. A second Set on the same column replaces the first.
  void Set(std::u16string_view column, std::u16string text) { cells_[Column(column)] = text; }
  void Int(std::u16string_view column, int n) { Set(column, IntToText(n)); }
  void Real(std::u16string_view column, double x) { Set(column, FloatToText(x)); }
  void Point(std::u16string_view x, std::u16string_view y, double px, double py) {
    Real(x, px);
    Real(y, py);
  }
  void Attr(const TJwwEntAttr& a) {
    Int(u"layerGroup", a.LGrp);
    Int(u"layer", a.Lay);
    Int(u"colour", a.Col);
    Int(u"lineType", a.Ltp);
    Int(u"width", a.Wid);
    Int(u"flags", a.Attr);
    Int(u"indexedPoint", a.IPNo);
  }
  // A dimension's own line already fills x1 to y2, so its text has to move to x3 to y4 or it would
  // overwrite them. The other text cells are the same in both cases.
  void Text(const TJwwEntText& t, bool inDimension) {
    if (inDimension) {
      Point(u"x3", u"y3", t.x1, t.y1);
      Point(u"x4", u"y4", t.x2, t.y2);
    } else {
      Point(u"x1", u"y1", t.x1, t.y1);
      Point(u"x2", u"y2", t.x2, t.y2);
    }
    Set(u"record", std::u16string(TextRecord(t.no)));
    Int(u"style", t.cn);
    Int(u"cc", t.cc);
    Real(u"textWidth", t.mw);
    Real(u"textHeight", t.mh);
    Real(u"textSpacing", t.md);
    Set(u"font", t.fo);
    Set(u"text", t.st);
  }
  // Shared by the four curved solids, which name these members alike. They give a sweep where an
  // arc gives an end, so their end cell stays empty. The member that differs, a code or an inner
  // radius, is left to Fill.
  template <class Curved>
  void Curve(const Curved& s) {
    Int(u"solidColour", s.Color);
    Point(u"x", u"y", s.cx, s.cy);
    Real(u"r", s.cr);
    Real(u"flatness", s.he);
    Real(u"tilt", s.ka);
    Real(u"start", s.sa);
    Real(u"sweep", s.da);
  }
  std::array<std::u16string, kCount + 1>& Cells() { return cells_; }

 private:
  std::array<std::u16string, kCount + 1> cells_;  // the last: a name no column has
};

// e.yn tells which array of g holds the entity and e.no is the index within that array, so the two
// must be read together. A kind the switch does not list still gets its attributes, with the other
// cells left empty.
void Fill(Row& r, const TJGdata& g, TJwwEntNo e) {
  const auto i = static_cast<std::size_t>(e.no);
  r.Attr(AttrOf(g, e));
  switch (e.yn) {
    case kKindLine: {
      const auto& l = g.EntLine[i];
      r.Int(u"curve", l.CrvNo);
      r.Point(u"x1", u"y1", l.x1, l.y1);
      r.Point(u"x2", u"y2", l.x2, l.y2);
      break;
    }
    case kKindCircle: {
      const auto& c = g.EntCirc[i];
      r.Point(u"x", u"y", c.cx, c.cy);
      r.Real(u"r", c.cr);
      break;
    }
    case kKindArc: {
      const auto& a = g.EntArc[i];
      r.Point(u"x", u"y", a.cx, a.cy);
      r.Real(u"r", a.cr);
      r.Real(u"start", a.sa);
      r.Real(u"end", a.ea);
      r.Real(u"flatness", a.he);
      r.Real(u"tilt", a.ka);
      break;
    }
    case kKindText:
      r.Text(g.EntText[i], false);
      break;
    case kKindPoint:
      r.Point(u"x", u"y", g.EntPnt[i].px, g.EntPnt[i].py);
      break;
    case kKindMark: {
      const auto& m = g.EntMark[i];
      r.Point(u"x", u"y", m.px, m.py);
      r.Real(u"scale", m.bai);
      r.Real(u"angle", m.ang);
      r.Int(u"code", m.cod);
      break;
    }
    case kKindDim: {
      const auto& d = g.EntDim[i];
      r.Point(u"x1", u"y1", d.lin.x1, d.lin.y1);
      r.Point(u"x2", u"y2", d.lin.x2, d.lin.y2);
      r.Text(d.txt, true);
      break;
    }
    case kKindBlock:
      r.Point(u"x", u"y", g.EntBlk[i].px, g.EntBlk[i].py);
      r.Set(u"name", g.EntBlk[i].nam);
      break;
    case kKindSolid2:
    case kKindSolid3:
    case kKindSolid4: {
      // Corners are stored as x, y pairs and n counts them, so the loop below reads just the 2 * n
      // numbers its branch has set. With n = 3, p[0] to p[5] are filled and the cells x4 and y4
      // stay empty.
      double p[8];
      int n = 2, color;
      if (e.yn == kKindSolid2) {
        const auto& s = g.EntSld2[i];
        color = s.Color;
        p[0] = s.x1, p[1] = s.y1, p[2] = s.x2, p[3] = s.y2;
      } else if (e.yn == kKindSolid3) {
        const auto& s = g.EntSld3[i];
        color = s.Color, n = 3;
        p[0] = s.x1, p[1] = s.y1, p[2] = s.x2, p[3] = s.y2, p[4] = s.x3, p[5] = s.y3;
      } else {
        const auto& s = g.EntSld4[i];
        color = s.Color, n = 4;
        p[0] = s.x1, p[1] = s.y1, p[2] = s.x2, p[3] = s.y2, p[4] = s.x3, p[5] = s.y3;
        p[6] = s.x4, p[7] = s.y4;
      }
      r.Int(u"solidColour", color);
      constexpr std::u16string_view xs[] = {u"x1", u"x2", u"x3", u"x4"};
      constexpr std::u16string_view ys[] = {u"y1", u"y2", u"y3", u"y4"};
      for (int k = 0; k < n; ++k) r.Point(xs[k], ys[k], p[2 * k], p[2 * k + 1]);
      break;
    }
    case kKindSolidC:
    case kKindSolidE: {
      const auto& s = e.yn == kKindSolidC ? g.EntSldC[i] : g.EntSldE[i];
      r.Curve(s);
      r.Int(u"code", s.fl);
      break;
    }
    case kKindSolidO:
    case kKindSolidG: {
      const auto& s = e.yn == kKindSolidO ? g.EntSldO[i] : g.EntSldG[i];
      r.Curve(s);
      r.Real(u"innerRadius", s.ri);
      break;
    }
    default:
      break;
  }
}

bool NeedsQuotes(std::u16string_view cell) {
  // This test must come first, since front and back need at least one character. It also means an
  // empty cell is written as nothing, not as a pair of quotes.
  if (cell.empty()) return false;
  if (cell.front() == u' ' || cell.back() == u' ') return true;
  return cell.find_first_of(u",\"") != std::u16string_view::npos;
}

void AppendRow(std::u16string& out, const std::array<std::u16string, kCount + 1>& cells,
               bool tabs) {
  for (std::size_t c = 0; c < kCount; ++c) {
    // The separator goes before each cell but the first, so a row has 39 of them however many
    // cells are empty, and the columns stay aligned.
    if (c) out += tabs ? u'\t' : u',';
    const std::u16string& cell = cells[c];
    if (tabs || !NeedsQuotes(cell)) {
      out += cell;
      continue;
    }
    out += u'"';
    for (const char16_t ch : cell) {
      // A quote inside a quoted cell is doubled: a"b comes out as "a""b".
      if (ch == u'"') out += u'"';
      out += ch;
    }
    out += u'"';
  }
  out += u"\r\n";
}

}  // namespace

bool WriteEntityTable(const TJGdata& g, const TableOptions& options,
                      const std::function<bool(std::string_view)>& sink) {
  constexpr int kRowsAPiece = 4096;
  std::u16string text;
  // The mark may stand only at the very start of the output, hence the flag; CP932 output gets
  // none. The bytes live just for the call, so a sink that needs them later must copy them.
  auto hand = [&](bool first) {
    std::string bytes = options.cp932 ? platform::EncodeAnsi(text) : platform::EncodeUtf8(text);
    if (first && !options.cp932) bytes.insert(0, "\xEF\xBB\xBF");
    text.clear();
    return sink(bytes);
  };
  std::array<std::u16string, kCount + 1> header;
  for (std::size_t c = 0; c < kCount; ++c) header[c] = kColumns[c];
  AppendRow(text, header, options.tabs);
  bool first = true;
  for (int k = 0; k < g.EntN; ++k) {
    const TJwwEntNo e = g.EntNo[static_cast<std::size_t>(k)];
    Row r;
    r.Int(u"no", k + 1);
    const std::string_view kind = KindName(e.yn);
    // Widens the name one char at a time, which is right for ASCII names only.
    r.Set(u"kind", std::u16string(kind.begin(), kind.end()));
    Fill(r, g, e);
    AppendRow(text, r.Cells(), options.tabs);
    // Counts entities, not the header: with 5000 entities the first piece holds the header and
    // rows 1 to 4096, the second the other 904.
    if ((k + 1) % kRowsAPiece == 0) {
      if (!hand(first)) return false;
      first = false;
    }
  }
  // Runs even when no rows are waiting: an empty drawing still gets its header, and with exactly
  // 4096 entities the sink receives an empty last piece.
  return hand(first);
}

std::string EntityTable(const TJGdata& g, const TableOptions& options) {
  std::string out;
  // This sink never refuses a piece, so the result needs no check.
  WriteEntityTable(g, options, [&out](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

}  // namespace jwc
