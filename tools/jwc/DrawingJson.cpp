/*
 * Turns a loaded drawing into one JSON document, streamed through JsonOut member by member.
 * WriteDrawingJson writes the format mark, then the header, then the entities by walking g.EntNo,
 * whose entries give a kind code and an index into that kind's own array. The encoding check runs
 * before any entity is written, because its result is a header member. Member names and their
 * order are fixed here, so a change alters the format that readers see.
 */
#include "tools/jwc/DrawingJson.h"

#include "platform/TextCodec.h"

namespace {

// Indexed by kind code, so the order matters: 4 gives "text", 15 gives "sg". Slot 0 is empty
// because codes start at 1.
constexpr std::string_view kKindNames[16] = {
    "",      "line",   "circle", "arc",    "text", "point", "mark", "dimension",
    "block", "solid2", "solid3", "solid4", "sc",   "se",    "so",   "sg"};

void Attributes(JsonOut& j, const TJwwEntAttr& a) {
  j.Member("layerGroup", a.LGrp);
  j.Member("layer", a.Lay);
  j.Member("colour", a.Col);
  j.Member("lineType", a.Ltp);
  j.Member("width", a.Wid);
  j.Member("flags", a.Attr);
  j.Member("indexedPoint", a.IPNo);
}

// Takes v as a double, so a whole-number argument is also written through the double form of
// Member.
template <std::size_t N>
void Num(JsonOut& j, const char (&name)[N], double v) {
  j.Member(name, v);
}

void LineMembers(JsonOut& j, const TJwwEntLine& l) {
  j.Member("curve", l.CrvNo);
  // The comma operator runs its parts from left to right, which fixes the order of the members;
  // function arguments would give no such promise.
  Num(j, "x1", l.x1), Num(j, "y1", l.y1), Num(j, "x2", l.x2), Num(j, "y2", l.y2);
}

// Shared by text entities and the text inside a dimension. The caller has opened the object and
// written the attributes.
void TextMembers(JsonOut& j, const TJwwEntText& t) {
  j.Name("record");
  // The range check guards the index into the ten keywords: 0 gives "ch" and 9 gives "c2".
  if (t.no >= 0 && t.no <= 9) {
    const std::string_view r = kTextRecords[t.no];
    j.Ascii(r);
  } else {
    j.Int(t.no);  // never from a file; the schema refuses it
  }
  j.Name("cc"), j.Int(t.cc);
  j.Name("style"), j.Int(t.cn);
  Num(j, "textWidth", t.mw), Num(j, "textHeight", t.mh), Num(j, "textSpacing", t.md);
  Num(j, "x1", t.x1), Num(j, "y1", t.y1), Num(j, "x2", t.x2), Num(j, "y2", t.y2);
  j.Name("font"), j.String(t.fo);
  j.Name("text"), j.String(t.st);
}

// The members common to the four curved solids. They carry a start and a sweep, where an arc
// entity carries a start and an end.
void Curved(JsonOut& j, int colour, double cx, double cy, double cr, double he, double ka,
            double sa, double da) {
  j.Name("solidColour"), j.Int(colour);
  Num(j, "x", cx), Num(j, "y", cy), Num(j, "r", cr), Num(j, "flatness", he), Num(j, "tilt", ka);
  Num(j, "start", sa), Num(j, "sweep", da);
}

// The index must lie within the array: operator[] does not check it, and the cast would turn a
// negative number into a huge one.
template <class T>
const T& At(const std::vector<T>& array, int no) {
  return array[static_cast<std::size_t>(no)];
}

// Writes one entity as an object: kind first, then the shared attributes, then the members of that
// kind. e.yn chooses the array and e.no the element in it.
void Entity(JsonOut& j, const TJGdata& g, const TJwwEntNo& e) {
  const std::string_view kind = KindName(e.yn);
  // Leaves before the bracket is opened, so a code without a name adds no half-written object to
  // the list.
  if (kind.empty()) return;
  j.Begin('{');
  j.Name("kind"), j.Ascii(kind);
  switch (e.yn) {
    case kKindLine: {
      const auto& l = At(g.EntLine, e.no);
      Attributes(j, l.att), LineMembers(j, l);
      break;
    }
    case kKindCircle: {
      const auto& c = At(g.EntCirc, e.no);
      Attributes(j, c.att), Num(j, "x", c.cx), Num(j, "y", c.cy), Num(j, "r", c.cr);
      break;
    }
    case kKindArc: {
      const auto& a = At(g.EntArc, e.no);
      Attributes(j, a.att), Num(j, "x", a.cx), Num(j, "y", a.cy), Num(j, "r", a.cr);
      Num(j, "start", a.sa), Num(j, "end", a.ea), Num(j, "flatness", a.he), Num(j, "tilt", a.ka);
      break;
    }
    case kKindText: {
      const auto& t = At(g.EntText, e.no);
      Attributes(j, t.att), TextMembers(j, t);
      break;
    }
    case kKindPoint: {
      const auto& p = At(g.EntPnt, e.no);
      Attributes(j, p.att), Num(j, "x", p.px), Num(j, "y", p.py);
      break;
    }
    case kKindMark: {
      const auto& m = At(g.EntMark, e.no);
      Attributes(j, m.att), Num(j, "x", m.px), Num(j, "y", m.py);
      Num(j, "scale", m.bai), Num(j, "angle", m.ang), j.Name("code"), j.Int(m.cod);
      break;
    }
    case kKindDim: {
      const auto& d = At(g.EntDim, e.no);
      Attributes(j, d.att);
      // A dimension owns a whole line and a whole text, each with attributes of its own, so both
      // are nested objects; flat, their x1 and y1 would collide.
      j.Name("line"), j.Begin('{'), Attributes(j, d.lin.att), LineMembers(j, d.lin), j.End('}');
      j.Name("text"), j.Begin('{'), Attributes(j, d.txt.att), TextMembers(j, d.txt), j.End('}');
      break;
    }
    case kKindBlock: {
      const auto& b = At(g.EntBlk, e.no);
      Attributes(j, b.att), Num(j, "x", b.px), Num(j, "y", b.py), j.Name("name"), j.String(b.nam);
      break;
    }
    case kKindSolid2: {
      const auto& s = At(g.EntSld2, e.no);
      Attributes(j, s.att), j.Name("solidColour"), j.Int(s.Color);
      Num(j, "x1", s.x1), Num(j, "y1", s.y1), Num(j, "x2", s.x2), Num(j, "y2", s.y2);
      break;
    }
    case kKindSolid3: {
      const auto& s = At(g.EntSld3, e.no);
      Attributes(j, s.att), j.Name("solidColour"), j.Int(s.Color);
      Num(j, "x1", s.x1), Num(j, "y1", s.y1), Num(j, "x2", s.x2), Num(j, "y2", s.y2);
      Num(j, "x3", s.x3), Num(j, "y3", s.y3);
      break;
    }
    case kKindSolid4: {
      const auto& s = At(g.EntSld4, e.no);
      Attributes(j, s.att), j.Name("solidColour"), j.Int(s.Color);
      Num(j, "x1", s.x1), Num(j, "y1", s.y1), Num(j, "x2", s.x2), Num(j, "y2", s.y2);
      Num(j, "x3", s.x3), Num(j, "y3", s.y3), Num(j, "x4", s.x4), Num(j, "y4", s.y4);
      break;
    }
    case kKindSolidC:
    case kKindSolidE: {
      // Both kinds have the same members and differ only in the array they live in. Choosing the
      // wrong array would read another entity's data.
      const auto& s = At(e.yn == kKindSolidC ? g.EntSldC : g.EntSldE, e.no);
      Attributes(j, s.att), Curved(j, s.Color, s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da);
      j.Name("code"), j.Int(s.fl);
      break;
    }
    default: {  // so, sg
      // Codes without a name have already returned, so what is left here is so or sg. Unlike the
      // pair above, these end with an inner radius instead of a code.
      const auto& s = At(e.yn == kKindSolidO ? g.EntSldO : g.EntSldG, e.no);
      Attributes(j, s.att), Curved(j, s.Color, s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da);
      Num(j, "innerRadius", s.ri);
      break;
    }
  }
  j.End('}');
}

void Header(JsonOut& j, const TJGdata& g) {
  j.Name("header"), j.Begin('{'), j.Newline();
  j.Name("encoding"), j.String(g.MojiCode ? u"utf-8" : u"ansi"), j.Newline();
  // This scans the drawing's texts before the first one is written, since the answer must stand in
  // the header.
  j.Name("replaceUnencodable"), j.Bool(HasUnencodableText(g)), j.Newline();
  j.Name("paperCoordinates"), j.Bool(g.Zusun), j.Newline();
  j.Name("widths"), j.Bool(g.WidF), j.Newline();
  Num(j, "axisAngle", g.Jikukaku), j.Newline();
  j.Name("drawingFile"), j.String(g.ZumenFile), j.Newline();
  j.Name("paper"), j.Begin('{'), Num(j, "width", g.ZumenXsize), Num(j, "height", g.ZumenYsize);
  j.End('}'), j.Newline();
  j.Name("area"), j.Begin('{'), Num(j, "x1", g.AreaX1), Num(j, "y1", g.AreaY1);
  Num(j, "x2", g.AreaX2), Num(j, "y2", g.AreaY2), j.End('}'), j.Newline();
  j.Name("current"), j.Begin('{');
  j.Name("layerGroup"), j.Int(g.CurLGrp), j.Name("layer"), j.Int(g.CurLay);
  j.Name("colour"), j.Int(g.CurCol), j.Name("lineType"), j.Int(g.CurLtp);
  j.Name("width"), j.Int(g.CurWid), j.Name("textStyle"), j.Int(g.CurMjs);
  Num(j, "textWidth", g.CurMjsW), Num(j, "textHeight", g.CurMjsH);
  Num(j, "textSpacing", g.CurMjsD), j.Name("textColour"), j.Int(g.CurMjsC);
  j.Name("font"), j.String(g.CurFont), j.End('}'), j.Newline();
  j.Name("textStyles"), j.Begin('[');
  // The styles count from 1, so the first array item is Mojisyu[1]; slot 0 is not written.
  for (int i = 1; i <= 10; ++i) {
    const TJwwMojisyu& m = g.Mojisyu[static_cast<std::size_t>(i)];
    j.Begin('{'), Num(j, "width", m.MjsW), Num(j, "height", m.MjsH), Num(j, "spacing", m.MjsD);
    j.Name("colour"), j.Int(m.MjsC), j.End('}');
  }
  j.End(']'), j.Newline();
  j.Name("layerGroups"), j.Begin('['), j.Newline();
  for (std::size_t lg = 0; lg < 16; ++lg) {
    j.Begin('{'), Num(j, "scale", g.LGrpScale[lg]), j.Name("state"), j.Int(g.LGrpStat[lg]);
    j.Name("name"), j.String(g.LGrpName[lg]), j.Name("layers"), j.Begin('[');
    for (std::size_t l = 0; l < 16; ++l) {
      // The layers of all groups lie in one flat array, 16 to a group: group 2, layer 3 is at 2 *
      // 16 + 3 = 35.
      j.Begin('{'), j.Name("state"), j.Int(g.LayStat[lg * 16 + l]);
      j.Name("name"), j.String(g.LayName[lg * 16 + l]), j.End('}');
    }
    j.End(']'), j.End('}'), j.Newline();
  }
  j.End(']'), j.Newline();
  j.Name("rgb"), j.Begin('[');
  // Counts from 1 as well: item 0 of the JSON array is RGB[1], and the array has 356 items.
  for (std::size_t i = 1; i <= 356; ++i) j.Int(g.RGB[i]);
  j.End(']'), j.Newline();
  static constexpr std::u16string_view kSuffix[5] = {u"", u"-", u"ln", u"ci", u"ch"};
  j.Name("indexedPoints"), j.Begin('[');
  for (std::size_t n = 1; n < g.IPoints.size() && n <= 99; ++n) {
    const TJwwIndPoint& p = g.IPoints[n];
    // Unset points are left out, so an item's place says nothing about which point it is; that is
    // why each carries its number.
    if (!p.flg) continue;
    j.Begin('{'), j.Name("number"), j.Int(static_cast<int>(n)), Num(j, "x", p.x), Num(j, "y", p.y);
    // A state outside 0 to 4 gets the empty suffix, the same as state 0; state 2 gives "ln".
    j.Name("suffix"), j.String(p.sta >= 0 && p.sta <= 4 ? kSuffix[p.sta] : u""), j.End('}');
  }
  j.End(']'), j.Newline();
  j.Name("indexedPointRecords"), j.Int(g.IPointN), j.Newline();
  j.End('}');
}

}  // namespace

std::string_view KindName(int code) {
  return code >= 1 && code <= 15 ? kKindNames[code] : std::string_view();
}

// Encodes the text, decodes it again and compares. With "AB" followed by a lone surrogate in
// UTF-8, the scan passes A and B, the third unit comes back as U+FFFD, and the result is 2.
std::optional<std::size_t> FirstUnencodable(std::u16string_view text, bool utf8) {
  std::size_t i = 0;
  while (i < text.size() && text[i] < 0x80) ++i;  // ASCII: every encoding holds it
  if (i == text.size()) return std::nullopt;
  const std::u16string back = utf8 ? platform::DecodeUtf8(platform::EncodeUtf8(text))
                                   : platform::DecodeAnsi(platform::EncodeAnsi(text));
  // Every unit the encoding lacks comes back as one '?' (U+FFFD for UTF-8),
  // so the first difference is the first unit it lacks.
  for (; i < text.size(); ++i) {
    // The length test comes first, so a decoded text shorter than the original counts as a
    // difference and is not read past its end.
    if (i >= back.size() || back[i] != text[i]) return i;
  }
  return std::nullopt;
}

bool HasUnencodableText(const TJGdata& g) {
  const bool utf8 = g.MojiCode;
  // The optional itself is tested, not the index in it, so a bad character at index 0 counts too.
  if (FirstUnencodable(g.CurFont, utf8)) return true;
  for (int i = 0; i < g.EntTextN; ++i) {
    const TJwwEntText& t = g.EntText[static_cast<std::size_t>(i)];
    if (FirstUnencodable(t.st, utf8) || FirstUnencodable(t.fo, utf8)) return true;
  }
  // Dimension texts are stored inside their dimensions and not in EntText, so they need a loop of
  // their own.
  for (int i = 0; i < g.EntDimN; ++i) {
    const TJwwEntText& t = g.EntDim[static_cast<std::size_t>(i)].txt;
    if (FirstUnencodable(t.st, utf8) || FirstUnencodable(t.fo, utf8)) return true;
  }
  return false;
}

bool WriteDrawingJson(const TJGdata& g, JsonOut& j) {
  j.Begin('{');
  j.Name("format"), j.String(u"jwc"), j.Name("version"), j.Int(1), j.Newline();
  Header(j, g);
  j.Newline();
  j.Name("entities"), j.Begin('['), j.Newline();
  // EntNo keeps the order across all kinds; looping over the arrays by kind would lose it.
  for (int i = 0; i < g.EntN; ++i) {
    const TJwwEntNo& e = g.EntNo[static_cast<std::size_t>(i)];
    Entity(j, g, e);
    j.Newline();
  }
  j.End(']'), j.End('}'), j.Newline();
  // A sink that refuses midway does not stop the loop: JsonOut remembers the failure, sends it
  // nothing more, and Flush reports it here.
  return j.Flush();
}
