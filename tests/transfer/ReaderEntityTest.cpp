/*
 * Feeds entity records to the reader and checks what it stores. Records such as "lc" or "cn" only
 * change running state, and an entity copies that state when it is made, so the order of the lines
 * in each Feed call matters. Two constructs span several records: "pl" groups the lines that
 * follow it, and "msg" holds a line back until "cs" completes a dimension. The later tests cover
 * solids, whose coinciding corners are dropped, and fields that are not numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"
#include "transfer/ReaderTestSupport.h"
#include "transfer/TJGdataTestAccess.h"

namespace {

using A = TJGdataTestAccess;
using reader_test::Feed;
using testing_support::Narrow;

void ExpectAttr(const TJwwEntAttr& a, int ipNo, int lGrp, int lay, int col, int ltp, int wid,
                int attr) {
  EXPECT_EQ(a.IPNo, ipNo);
  EXPECT_EQ(a.LGrp, lGrp);
  EXPECT_EQ(a.Lay, lay);
  EXPECT_EQ(a.Col, col);
  EXPECT_EQ(a.Ltp, ltp);
  EXPECT_EQ(a.Wid, wid);
  EXPECT_EQ(a.Attr, attr);
}

TEST(ReaderEntity, LineTakesTheRunningAttributes) {
  TJGdata g;
  // Each state record sets one attribute of the line. The layer digit is hexadecimal, so "lyb"
  // gives 11, and "z3" is stored as Attr 4. The blank before the coordinates does not count as a
  // field.
  Feed(g, {u"lg2", u"lyb", u"lc6", u"lt3", u"lw4", u"hhp5", u"z3", u" 0 0 10 0"});
  ASSERT_EQ(g.EntLineN, 1);
  const TJwwEntLine& l = g.EntLine[0];
  ExpectAttr(l.att, 5, 2, 11, 6, 3, 4, 4);
  EXPECT_EQ(l.CrvNo, 0);
  EXPECT_EQ(l.x1, 0.0);
  EXPECT_EQ(l.y1, 0.0);
  EXPECT_EQ(l.x2, 10.0);
  EXPECT_EQ(l.y2, 0.0);
  EXPECT_EQ(g.EntNo[0].yn, kKindLine);
  EXPECT_EQ(g.EntNo[0].no, 0);
}

TEST(ReaderEntity, NonLineEntityEndsThePolylineGroup) {
  TJGdata g;
  // The first two lines share curve number 1. The circle closes the group, so the third line gets
  // 0 although no record ended the group explicitly.
  Feed(g, {u"pl", u"0 0 1 0", u"1 0 1 1", u"ci 0 0 1", u"1 1 0 1"});
  ASSERT_EQ(g.EntLineN, 3);
  EXPECT_EQ(g.EntLine[0].CrvNo, 1);
  EXPECT_EQ(g.EntLine[1].CrvNo, 1);
  EXPECT_EQ(g.EntLine[2].CrvNo, 0);
  EXPECT_EQ(g.EntCircN, 1);
}

TEST(ReaderEntity, CircleArcPointMarkBlock) {
  TJGdata g;
  // The number of fields decides between kinds under one keyword: "ci" with three values is a
  // circle and with seven an arc, "pt" with two is a point and with five a mark. Points and marks
  // take the colour from "pn", the others the one from "lc". A block name ends at the blank, so
  // "extra" is not part of it.
  Feed(g, {u"pn4", u"lc2", u"ci 1 2 3", u"ci 1 2 3 4 5 6 7", u"pt 8 9", u"pt 1 2 1.5 90 3",
           u"BL 5 6 \u90E8\u54C1 extra"});
  ASSERT_EQ(g.EntCircN, 1);
  EXPECT_EQ(g.EntCirc[0].cx, 1.0);
  EXPECT_EQ(g.EntCirc[0].cy, 2.0);
  EXPECT_EQ(g.EntCirc[0].cr, 3.0);
  EXPECT_EQ(g.EntCirc[0].att.Col, 2);
  ASSERT_EQ(g.EntArcN, 1);
  const TJwwEntArc& a = g.EntArc[0];
  EXPECT_EQ(a.cx, 1.0);
  EXPECT_EQ(a.cy, 2.0);
  EXPECT_EQ(a.cr, 3.0);
  EXPECT_EQ(a.sa, 4.0);
  EXPECT_EQ(a.ea, 5.0);
  EXPECT_EQ(a.he, 6.0);
  EXPECT_EQ(a.ka, 7.0);
  ASSERT_EQ(g.EntPntN, 1);
  EXPECT_EQ(g.EntPnt[0].px, 8.0);
  EXPECT_EQ(g.EntPnt[0].py, 9.0);
  EXPECT_EQ(g.EntPnt[0].att.Col, 4);  // the point colour, not the line colour
  ASSERT_EQ(g.EntMarkN, 1);
  const TJwwEntMark& m = g.EntMark[0];
  EXPECT_EQ(m.px, 1.0);
  EXPECT_EQ(m.py, 2.0);
  EXPECT_EQ(m.bai, 1.5);
  EXPECT_EQ(m.ang, 90.0);
  EXPECT_EQ(m.cod, 3);
  EXPECT_EQ(m.att.Col, 4);
  ASSERT_EQ(g.EntBlkN, 1);
  EXPECT_EQ(g.EntBlk[0].px, 5.0);
  EXPECT_EQ(g.EntBlk[0].py, 6.0);
  EXPECT_EQ(g.EntBlk[0].nam, u"\u90E8\u54C1");
  EXPECT_EQ(g.EntBlk[0].att.Col, 2);
}

TEST(ReaderEntity, TextTakesItsStyleFontAndWholeString) {
  TJGdata g;
  // "cn3" picks style 3, whose width and colour are the third numbers of "hcw" and "hcc"; height
  // and spacing keep their defaults of 3 and 0. "cn0" gives width, height, spacing and colour in
  // the record itself. A string opened by a double quote runs to the end of the line with its
  // blanks and quotes, while one without it stops at the first blank.
  Feed(g,
       {u"hcw 1 2 3 4 5 6 7 8 9 10", u"hcc 1 2 3 4 5 6 7 8 9 10", u"cc7", u"cn$\u660E\u671D",
        u"lc1", u"cn3", u"ct 1 2 3 4 \"a \"b\" = c", u"cn0 4 5 0.5 6", u"c2 1 2 3 4 plain more"});
  ASSERT_EQ(g.EntTextN, 2);
  const TJwwEntText& t = g.EntText[0];
  EXPECT_EQ(t.no, 6);
  EXPECT_EQ(t.cc, 7);
  EXPECT_EQ(t.cn, 3);
  EXPECT_EQ(t.mw, 3.0);
  EXPECT_EQ(t.mh, 3.0);
  EXPECT_EQ(t.md, 0.0);
  EXPECT_EQ(t.att.Col, 3);  // the style's colour
  EXPECT_EQ(t.x1, 1.0);
  EXPECT_EQ(t.y1, 2.0);
  EXPECT_EQ(t.x2, 3.0);
  EXPECT_EQ(t.y2, 4.0);
  EXPECT_EQ(t.fo, u"\u660E\u671D");
  EXPECT_EQ(t.st, u"a \"b\" = c") << Narrow(t.st);

  const TJwwEntText& f = g.EntText[1];
  EXPECT_EQ(f.no, 9);
  EXPECT_EQ(f.cn, 0);
  EXPECT_EQ(f.mw, 4.0);
  EXPECT_EQ(f.mh, 5.0);
  EXPECT_EQ(f.md, 0.5);
  EXPECT_EQ(f.att.Col, 6);
  EXPECT_EQ(f.st, u"plain");
}

TEST(ReaderEntity, TextKindsFollowTheKeyword) {
  // The position in this list is the number stored in the text's no field, so the order must not
  // change: "ch" is 0 and "c2" is 9.
  const char16_t* keywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                u"cp", u"ct", u"ck", u"cz", u"c2"};
  TJGdata g;
  for (const char16_t* k : keywords) Feed(g, {std::u16string(k) + u" 0 0 1 0 s"});
  ASSERT_EQ(g.EntTextN, 10);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(g.EntText[k].no, k) << Narrow(keywords[k]);
}

TEST(ReaderEntity, DimensionFromMsgLineAndCs) {
  TJGdata g;
  // The colour changes between the records show when each part takes its attributes: the line
  // keeps 5 from its own record, the dimension takes 7 when "cs" arrives, and the 3 in force at
  // "msg" is not used.
  Feed(g, {u"lc3", u"msg", u"lc5", u"z3", u"0 0 100 0", u"lc7", u"cs 40 2 60 2 \"100"});
  EXPECT_EQ(g.EntLineN, 0);
  EXPECT_EQ(g.EntTextN, 0);
  ASSERT_EQ(g.EntDimN, 1);
  ASSERT_EQ(g.EntN, 1);
  EXPECT_EQ(g.EntNo[0].yn, kKindDim);
  const TJwwEntDim& d = g.EntDim[0];
  EXPECT_EQ(d.att.Col, 7);
  EXPECT_EQ(d.lin.att.Col, 5);  // the attributes of the line record
  EXPECT_EQ(d.lin.att.Attr, 4);
  EXPECT_EQ(d.lin.CrvNo, 0);
  EXPECT_EQ(d.lin.x2, 100.0);
  EXPECT_EQ(d.txt.no, 2);
  EXPECT_EQ(d.txt.x1, 40.0);
  EXPECT_EQ(d.txt.st, u"100");
  EXPECT_EQ(d.txt.att.Col, g.Mojisyu[1].MjsC);
  // The flag has to be down again, or the next line would be held back as a dimension line too.
  EXPECT_FALSE(A::DimFl(g));
}

TEST(ReaderEntity, LaterLineReplacesThePendingDimensionLine) {
  TJGdata g;
  // Only one line can be pending, so the second overwrites the first and neither becomes a
  // segment.
  Feed(g, {u"msg", u"0 0 1 0", u"0 0 2 0", u"cs 0 0 1 0 x"});
  ASSERT_EQ(g.EntDimN, 1);
  EXPECT_EQ(g.EntDim[0].lin.x2, 2.0);
}

TEST(ReaderEntity, OtherTextEndsAPendingDimension) {
  TJGdata g;
  // The "ch" text cancels the dimension but not the held line: it stays in EntSunLine and is not
  // stored as a segment, so it is missing from the entities.
  Feed(g, {u"msg", u"3 3 4 4", u"ch 0 0 1 0 x", u"cs 0 0 1 0 y"});
  EXPECT_EQ(g.EntDimN, 0);
  ASSERT_EQ(g.EntTextN, 2);
  EXPECT_EQ(g.EntText[0].no, 0);
  EXPECT_EQ(g.EntText[1].no, 2);  // no "msg" before it: a plain text
  EXPECT_EQ(g.EntSunLine.x1, 3.0);
  EXPECT_EQ(g.EntLineN, 0);
}

TEST(ReaderEntity, DimensionWithoutALineUsesTheLastPendingOne) {
  TJGdata g;
  // With no line after "msg", the dimension takes whatever EntSunLine holds, here still its
  // default from (0, 0) to (1, 0).
  Feed(g, {u"msg", u"cs 0 0 1 0 x"});
  ASSERT_EQ(g.EntDimN, 1);
  EXPECT_EQ(g.EntDim[0].lin.x1, 0.0);
  EXPECT_EQ(g.EntDim[0].lin.x2, 1.0);
  EXPECT_EQ(g.EntDim[0].lin.att.Col, 1);
  // Making a dimension does not reset EntSunLine, so the third one repeats the line from (5, 5) of
  // the second.
  Feed(g, {u"msg", u"5 5 6 6", u"cs 0 0 1 0 x", u"msg", u"cs 0 0 1 0 y"});
  ASSERT_EQ(g.EntDimN, 3);
  EXPECT_EQ(g.EntDim[2].lin.x1, 5.0);
}

struct SolidCase {
  const char* name;
  const char16_t* line;
  int kind;
  double pts[8];  // corners of the stored solid, in order
};

// Corners coincide when they are at most 1e-12 apart in both axes. The later one of a pair is
// dropped and the rest keep their order, so 0 0, 5 0, 0 0, 5 5 becomes a triangle of 0 0, 5 0, 5
// 5. Fewer corners also mean another kind, down to the two-point solid.
TEST(ReaderEntity, SolidsDropCoincidingCorners) {
  const SolidCase cases[] = {
      {"two points", u"sl 0 0 5 5", kKindSolid2, {0, 0, 5, 5}},
      {"three: first two coincide", u"sl 0 0 0 0 5 5", kKindSolid2, {0, 0, 5, 5}},
      {"three: last two coincide", u"sl 0 0 5 5 5 5", kKindSolid2, {0, 0, 5, 5}},
      {"three distinct", u"sl 0 0 5 0 5 5", kKindSolid3, {0, 0, 5, 0, 5, 5}},
      {"four: 1=2=3", u"sl 1 1 1 1 1 1 4 4", kKindSolid2, {1, 1, 4, 4}},
      {"four: 2=3=4", u"sl 1 1 4 4 4 4 4 4", kKindSolid2, {1, 1, 4, 4}},
      {"four: 1=2 and 3=4", u"sl 1 1 1 1 4 4 4 4", kKindSolid2, {1, 1, 4, 4}},
      {"four: 4=1", u"sl 0 0 5 0 5 5 0 0", kKindSolid3, {0, 0, 5, 0, 5, 5}},
      {"four: 4=2", u"sl 0 0 5 0 5 5 5 0", kKindSolid3, {0, 0, 5, 0, 5, 5}},
      {"four: 4=3", u"sl 0 0 5 0 5 5 5 5", kKindSolid3, {0, 0, 5, 0, 5, 5}},
      {"four: 3=1", u"sl 0 0 5 0 0 0 5 5", kKindSolid3, {0, 0, 5, 0, 5, 5}},
      {"four: 3=2", u"sl 0 0 5 0 5 0 5 5", kKindSolid3, {0, 0, 5, 0, 5, 5}},
      {"four: 2=1", u"sl 0 0 0 0 5 0 5 5", kKindSolid3, {0, 0, 5, 0, 5, 5}},
      {"four distinct", u"sl 0 0 5 0 5 5 0 5 ignored", kKindSolid4, {0, 0, 5, 0, 5, 5, 0, 5}},
      {"1e-13 apart coincide", u"sl 0 0 1e-13 1e-13 5 5", kKindSolid2, {0, 0, 5, 5}},
      {"1e-12 apart coincide", u"sl 0 0 0 1e-12 5 5", kKindSolid2, {0, 0, 5, 5}},
      {"1e-11 apart in one axis do not",
       u"sl 0 0 0 1e-11 5 5",
       kKindSolid3,
       {0, 0, 0, 1e-11, 5, 5}},
  };
  for (const SolidCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    // "lc10" sets the solid's own Color, which is kept apart from the line colour in att.Col that
    // "lc4" sets.
    Feed(g, {u"lc10 77", u"lc4", c.line});
    // Both asserts guard the branches below, which read element 0 of the array for the expected
    // kind.
    ASSERT_EQ(g.EntN, 1);
    ASSERT_EQ(g.EntNo[0].yn, c.kind);
    // Unused places stay 0, as in the pts of the shorter cases, so all eight values can be
    // compared whatever the kind.
    double got[8] = {};
    int color = 0, col = 0;
    if (c.kind == kKindSolid2) {
      const TJwwEntSld2& s = g.EntSld2[0];
      const double v[] = {s.x1, s.y1, s.x2, s.y2};
      std::copy(v, v + 4, got);
      color = s.Color;
      col = s.att.Col;
    } else if (c.kind == kKindSolid3) {
      const TJwwEntSld3& s = g.EntSld3[0];
      const double v[] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
      std::copy(v, v + 6, got);
      color = s.Color;
      col = s.att.Col;
    } else {
      const TJwwEntSld4& s = g.EntSld4[0];
      const double v[] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
      std::copy(v, v + 8, got);
      color = s.Color;
      col = s.att.Col;
    }
    for (int k = 0; k < 8; ++k) EXPECT_EQ(got[k], c.pts[k]) << k;
    EXPECT_EQ(color, 77);
    EXPECT_EQ(col, 4);
  }
}

TEST(ReaderEntity, CurvedSolids) {
  TJGdata g;
  // The last field is an integer for "sc" and "se" and a decimal for "so" and "sg". A dollar sign
  // marks hexadecimal, so "$10" reads as 16.
  Feed(g, {u"lc10 9", u"sc 1 2 3 4 5 6 7 8", u"se 1 2 3 4 5 6 7 $10", u"so 1 2 3 4 5 6 7 8.5",
           u"sg 1 2 3 4 5 6 7 0.25"});
  ASSERT_EQ(g.EntSldCN, 1);
  ASSERT_EQ(g.EntSldEN, 1);
  ASSERT_EQ(g.EntSldON, 1);
  ASSERT_EQ(g.EntSldGN, 1);
  const TJwwEntSldC& c = g.EntSldC[0];
  EXPECT_EQ(c.Color, 9);
  const double want[] = {1, 2, 3, 4, 5, 6, 7};
  // This is the order of the fields in the record. It differs from an arc's, where the angles sa
  // and ea come before he and ka.
  const double got[] = {c.cx, c.cy, c.cr, c.he, c.ka, c.sa, c.da};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(got[k], want[k]) << k;
  EXPECT_EQ(c.fl, 8);
  EXPECT_EQ(g.EntSldE[0].fl, 16);
  EXPECT_EQ(g.EntSldO[0].ri, 8.5);
  EXPECT_EQ(g.EntSldO[0].da, 7.0);
  EXPECT_EQ(g.EntSldG[0].ri, 0.25);
  EXPECT_EQ(g.EntSldG[0].Color, 9);
  const int kinds[] = {kKindSolidC, kKindSolidE, kKindSolidO, kKindSolidG};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(g.EntNo[k].yn, kinds[k]);
}

TEST(ReaderEntity, ValuesThatAreNotNumbersReadAsZero) {
  TJGdata g;
  // The number of fields alone makes these a line and a circle. A bad field becomes 0 without
  // spoiling its neighbours, so "a b 3 c" still has x2 = 3.
  Feed(g, {u"a b 3 c", u"ci x 2 y"});
  ASSERT_EQ(g.EntLineN, 1);
  EXPECT_EQ(g.EntLine[0].y1, 0.0);
  EXPECT_EQ(g.EntLine[0].x2, 3.0);
  ASSERT_EQ(g.EntCircN, 1);
  EXPECT_EQ(g.EntCirc[0].cx, 0.0);
  EXPECT_EQ(g.EntCirc[0].cy, 2.0);
}

}  // namespace
