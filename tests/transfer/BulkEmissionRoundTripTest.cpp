// A transfer file read, written back out from the store and read again must
// describe the same drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteBytes;

// Every entity kind, attribute bits, a polyline of two groups, a dimension
// and a block, in UTF-8 with a byte-order mark.
constexpr char kEveryKind[] =
    "\xEF\xBB\xBF"
    "bz\r\n"
    "lg1\r\nly2\r\nlc3\r\nlt4\r\nlw5\r\n"
    "0 0 10 0\r\n"
    "z1\r\nz3\r\n"
    "5 5 15 5\r\n"
    "pl\r\n0 0 1 1\r\n1 1 2 0\r\n#\r\n"
    "pl\r\n7 7 8 8\r\n#\r\n"
    "lc6\r\n"
    "ci 0 0 5\r\n"
    "ci 1 2 3 10 20 0.5 30\r\n"
    "cn3\r\ncc2\r\ncn$Arial\r\n"
    "ch 0 0 1 0 \"\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88\r\n"
    "cn0 1.5 2 0.5 7\r\n"
    "cv 1 1 1 0 \" AB \"C\r\n"
    "pn7\r\n"
    "z2\r\n"
    "pt 1 2\r\n"
    "pt 1 2 1.5 45 5\r\n"
    "lg3\r\nlyA\r\n"
    "msg\r\n0 0 3 4\r\ncs 10 10 1 0 \"5\r\n"
    "BL 1 2 blockname\r\n"
    "lc10 255\r\n"
    "sl 0 0 5 5\r\n"
    "sl 0 0 5 0 5 5\r\n"
    "sl 0 0 5 0 5 5 0 5\r\n"
    "lc8\r\n"
    "sc 0 0 5 1 2 3 4 5\r\n"
    "lw0\r\n"
    "se 0 0 5 1 2 3 4 100\r\n"
    "so 0 0 5 1 2 3 4 2\r\n"
    "sg 0 0 5 1 2 3 4 2\r\n";

// One entity as comparable values: kind, integers, reals, texts.
struct Entity {
  // The numbers go in as a flat sequence, so each kind has to append its fields in one fixed
  // order; a missing or extra field changes the length and makes two entities unequal.
  int kind = 0;
  std::vector<int> ints;
  std::vector<double> reals;
  std::vector<std::u16string> texts;
  // Reals compare exactly, without tolerance. The fixture keeps to short values such as 0.5 and
  // 1.5, which survive being written as text and read again.
  bool operator==(const Entity&) const = default;
};

void PutAttr(Entity& d, const TJwwEntAttr& a) {
  d.ints.insert(d.ints.end(), {a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr});
}

// Shared by free texts and by the text inside a dimension, so both are held to the same fields:
// attributes, style numbers, sizes, both points, font and string.
void PutText(Entity& d, const TJwwEntText& t) {
  PutAttr(d, t.att);
  d.ints.insert(d.ints.end(), {t.no, t.cc, t.cn});
  d.reals.insert(d.reals.end(), {t.mw, t.mh, t.md, t.x1, t.y1, t.x2, t.y2});
  d.texts.insert(d.texts.end(), {t.fo, t.st});
}

// withCurve: whether a line's curve number takes part.
Entity Describe(const TJGdata& g, const TJwwEntNo& e, bool withCurve) {
  // The index entry gives the kind in yn and the position within that kind's own array in no. That
  // position is used unchecked, so the store must come from a completed read.
  Entity d;
  d.kind = e.yn;
  const auto i = static_cast<size_t>(e.no);
  switch (e.yn) {
    case kKindLine: {
      const TJwwEntLine& r = g.EntLine[i];
      PutAttr(d, r.att);
      // Left out for the plain emission, which writes polyline segments as ordinary lines and so
      // loses their number on the way.
      if (withCurve) d.ints.push_back(r.CrvNo);
      d.reals = {r.x1, r.y1, r.x2, r.y2};
      break;
    }
    case kKindCircle: {
      const TJwwEntCircle& r = g.EntCirc[i];
      PutAttr(d, r.att);
      d.reals = {r.cx, r.cy, r.cr};
      break;
    }
    case kKindArc: {
      const TJwwEntArc& r = g.EntArc[i];
      PutAttr(d, r.att);
      d.reals = {r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka};
      break;
    }
    case kKindText:
      PutText(d, g.EntText[i]);
      break;
    case kKindPoint: {
      const TJwwEntPnt& r = g.EntPnt[i];
      PutAttr(d, r.att);
      d.reals = {r.px, r.py};
      break;
    }
    case kKindMark: {
      const TJwwEntMark& r = g.EntMark[i];
      PutAttr(d, r.att);
      d.ints.push_back(r.cod);
      d.reals = {r.px, r.py, r.bai, r.ang};
      break;
    }
    case kKindDim: {
      const TJwwEntDim& r = g.EntDim[i];
      PutAttr(d, r.att);
      // A dimension holds a line and a text with attributes of their own. All three sets are
      // recorded, so a difference in just one of them still shows.
      PutAttr(d, r.lin.att);
      d.ints.push_back(r.lin.CrvNo);
      d.reals = {r.lin.x1, r.lin.y1, r.lin.x2, r.lin.y2};
      PutText(d, r.txt);
      break;
    }
    case kKindSolid2: {
      const TJwwEntSld2& r = g.EntSld2[i];
      PutAttr(d, r.att);
      d.ints.push_back(r.Color);
      d.reals = {r.x1, r.y1, r.x2, r.y2};
      break;
    }
    case kKindSolid3: {
      const TJwwEntSld3& r = g.EntSld3[i];
      PutAttr(d, r.att);
      d.ints.push_back(r.Color);
      d.reals = {r.x1, r.y1, r.x2, r.y2, r.x3, r.y3};
      break;
    }
    case kKindSolid4: {
      const TJwwEntSld4& r = g.EntSld4[i];
      PutAttr(d, r.att);
      d.ints.push_back(r.Color);
      d.reals = {r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4};
      break;
    }
    case kKindSolidC:
    case kKindSolidE: {
      // Both kinds use the same record type but separate arrays. The kind stored above keeps an sc
      // from matching an se with equal numbers.
      const TJwwEntSldC& r = e.yn == kKindSolidC ? g.EntSldC[i] : g.EntSldE[i];
      PutAttr(d, r.att);
      d.ints.insert(d.ints.end(), {r.Color, r.fl});
      d.reals = {r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da};
      break;
    }
    case kKindSolidO:
    case kKindSolidG: {
      const TJwwEntSldD& r = e.yn == kKindSolidO ? g.EntSldO[i] : g.EntSldG[i];
      PutAttr(d, r.att);
      d.ints.push_back(r.Color);
      d.reals = {r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri};
      break;
    }
    default:
      break;
  }
  return d;
}

// Walks the index rather than the arrays per kind, so the order in which entities of different
// kinds were read is part of the result. Block entries are passed over because the emission writes
// nothing for them.
std::vector<Entity> Entities(const TJGdata& g, bool withCurve) {
  std::vector<Entity> out;
  for (int i = 0; i < g.EntN; ++i) {
    const TJwwEntNo& e = g.EntNo[static_cast<size_t>(i)];
    if (e.yn != kKindBlock) out.push_back(Describe(g, e, withCurve));
  }
  return out;
}

// Coordinates of the lines of each curve, in store order.
std::map<int, std::vector<std::vector<double>>> Curves(const TJGdata& g) {
  // The curve number is the key, so two results are equal only if the numbers agree as well as the
  // segments. Lines numbered 0 belong to no polyline and stay out.
  std::map<int, std::vector<std::vector<double>>> out;
  for (int i = 0; i < g.EntLineN; ++i) {
    const TJwwEntLine& l = g.EntLine[static_cast<size_t>(i)];
    if (l.CrvNo > 0) out[l.CrvNo].push_back({l.x1, l.y1, l.x2, l.y2});
  }
  return out;
}

// Reads kEveryKind, re-emits it and reads the answer back into `back`.
void RoundTrip(TJGdata& first, TJGdata& back, bool polylines) {
  TempDir dir;
  // One path serves for input and output: the answer replaces the fixture, and the second store
  // reads what the first one wrote.
  const std::u16string path = dir.File(u"JWC_TEMP.TXT");
  WriteBytes(dir.Path() / "JWC_TEMP.TXT", kEveryKind);
  first.OpenTempFile(path);
  first.S_Init();
  if (polylines) {
    // With 16, 16 and -1 for the rest, every entity keeps its own attributes. This variant writes
    // the polylines as pl blocks, the other one writes their segments as plain lines.
    first.S_EntAllp(16, 16, -1, -1, -1, -1, -1, -1);
  } else {
    first.S_EntAll(16, 16, -1, -1, -1, -1, -1, -1);
  }
  first.SaveTempFile(path);
  back.OpenTempFile(path);
}

TEST(BulkEmissionRoundTrip, EveryKindComesBackWithItsAttributes) {
  TJGdata first, back;
  RoundTrip(first, back, false);
  // Five lines, two circle commands, two texts, a point, a mark, a dimension, a block, three sl
  // solids and four round ones make 20. One of them is the block, so 19 entities are compared
  // below.
  ASSERT_EQ(first.EntN, 20);  // the fixture was read whole
  ASSERT_EQ(first.EntBlkN, 1);
  EXPECT_EQ(back.EntBlkN, 0);
  EXPECT_TRUE(back.Zusun);
  EXPECT_TRUE(back.MojiCode);
  const std::vector<Entity> want = Entities(first, false);
  const std::vector<Entity> got = Entities(back, false);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(got[i] == want[i]) << "entity " << i;
  // Without pl and # around them, the three polyline segments read back as ordinary lines numbered
  // 0.
  for (int i = 0; i < back.EntLineN; ++i) EXPECT_EQ(back.EntLine[i].CrvNo, 0) << i;
}

TEST(BulkEmissionRoundTrip, PolylineGroupsAreRebuilt) {
  TJGdata first, back;
  RoundTrip(first, back, true);
  const auto curves = Curves(first);
  // The fixture has one polyline of two segments and one of a single segment, so a block holding
  // just one line is covered too.
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(Curves(back), curves);
  // Apart from their place in the order, everything else is unchanged too.
  std::vector<Entity> want = Entities(first, true);
  // Polyline segments are written after everything else, so they come back at the end of the
  // store.
  std::vector<Entity> got = Entities(back, true);
  // Orders by every compared field, so entities that tie are equal and sorting both lists turns
  // the comparison into one of contents with their repeats.
  auto byValue = [](const Entity& a, const Entity& b) {
    return std::tie(a.kind, a.ints, a.reals, a.texts) < std::tie(b.kind, b.ints, b.reals, b.texts);
  };
  std::sort(want.begin(), want.end(), byValue);
  std::sort(got.begin(), got.end(), byValue);
  EXPECT_TRUE(got == want);
}

}  // namespace
