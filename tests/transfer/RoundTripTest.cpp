// Everything the writer can say, read back by the reader: every entity kind
// under changing attributes, through the file in both encodings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"

namespace {

using testing_support::Narrow;
using testing_support::TempDir;

const std::u16string kFont = u"\uFF2D\uFF33 \u660E\u671D";             // ＭＳ 明朝
// The leading blank, the quote and the equals sign all mean something to the tokenizer, so this
// text comes back whole only if the writer puts it behind an opening quote.
const std::u16string kText = u" \u65E5\u672C \u8A9E\"x=\u3000\uFF71";  // 日本 語"x=　ｱ

// The order of calls is part of the test data. A layer, colour or style holds for the entities
// after it until changed, and the expected attributes and arrival order below follow this
// sequence, so moving a call means updating them.
void WriteEverything(TJGdata& w) {
  w.WidF = true;
  w.S_Init();
  w.S_Comment(u"round trip");
  w.S_LGrp(2);
  w.S_Lay(5);
  w.S_Col(3, 0);
  w.S_Ltp(4, 0);
  w.S_Wid(25);
  w.S_Line(0, 0, 100, 0.125);
  w.S_Attr(4);
  w.S_Line(-12.5, 1e-5, 1234.5678901234, 4e-7);
  w.S_PLineSet(0, 0, 10, 0);
  w.S_PLineSet(10, 0, 10, 10);
  w.S_PLine();
  w.S_Lay(6);
  w.S_Circle(10, 20, 5);
  // The first and fifth flags stand for bits 1 and 16, which is the 17 expected on the arc.
  w.S_Attr(true, false, false, false, true);
  w.S_Arc(1, 2, 3, 0.5, 1.5, 0.75, 30);
  w.S_PCol(6, 0);
  w.S_Ten(7, 8);
  w.S_Mark(1, 2, 0, 45, 12);
  w.S_Mjs(0, 3.5, 4, 0.25, 7, 0);
  w.S_Mbs(5);
  w.S_Font(kFont);
  w.S_Text(3, 10, 20, 5, 0, kText);
  // The zeros passed with style 4 do not reach the text: it comes back with mw 3 and colour 2.
  w.S_Mjs(4, 0, 0, 0, 0, 0);
  w.S_Text(9, 1, 2, 0, 1e-9, u"B");
  w.S_Dim(0, 0, 3, 4, 10, 10, 1, 0, u"");
  w.S_LGrp(15);
  w.S_Lay(15);
  w.S_SCol(255);
  w.S_Solid2(0, 0, 5, 5);
  w.S_Solid3(0, 0, 5, 0, 5, 5);
  w.S_Solid4(0, 0, 5, 0, 5, 5, 0, 5);
  w.S_SColRGB(1, 2, 3);
  w.S_SolidC(1, 2, 3, 4, 5, 6, 7, 5);
  w.S_SolidD(1, 2, 3, 4, 5, 6, 7, 100);
  w.S_SolidO(1, 2, 10, 4, 5, 6, 7, 9.5);
  w.S_SolidG(1, 2, 10, -4, 5, 6, 7, 2);
  // A second circle after all the other kinds shows that EntNo keeps the order of arrival, since
  // grouping by kind would put it next to the first.
  w.S_Col(7, 0);
  w.S_Circle(-1, -2, 0.5);
  // S_Area takes no arguments, so the corners have to be in these members before it is called.
  w.AreaX1 = -100;
  w.AreaY1 = 0.5;
  w.AreaX2 = 841;
  w.AreaY2 = 594.25;
  w.S_Area();
}

struct Att {
  int lgrp, lay, col, ltp, wid, attr;
};

void ExpectAtt(const TJwwEntAttr& a, const Att& e, const char* what) {
  SCOPED_TRACE(what);
  // The writer calls above set no indexed point number, so 0 is expected on each entity.
  EXPECT_EQ(a.IPNo, 0);
  EXPECT_EQ(a.LGrp, e.lgrp);
  EXPECT_EQ(a.Lay, e.lay);
  EXPECT_EQ(a.Col, e.col);
  EXPECT_EQ(a.Ltp, e.ltp);
  EXPECT_EQ(a.Wid, e.wid);
  EXPECT_EQ(a.Attr, e.attr);
}

TEST(RoundTrip, EveryEntityKindAndAttributeSurvivesTheFile) {
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "utf8" : "ansi");
    TempDir dir;
    const std::u16string fn = dir.File(u"JWC_TEMP.TXT");
    TJGdata w;
    // Set before anything is written, this chooses the encoding. The reader is not told and has to
    // recover it from the file, which for UTF-8 means that the writer must put the byte order mark
    // first.
    w.MojiCode = utf8;
    WriteEverything(w);
    ASSERT_TRUE(w.SaveTempFile(fn));

    TJGdata r;
    r.OpenTempFile(fn);
    EXPECT_EQ(r.MojiCode, utf8);

    // Arrival order across kinds.
    const std::vector<std::pair<int, int>> order = {
        {1, 0}, {1, 1}, {1, 2},  {1, 3},  {2, 0},  {3, 0},  {5, 0},  {6, 0},  {4, 0}, {4, 1},
        {7, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {2, 1}};
    ASSERT_EQ(r.EntN, static_cast<int>(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(r.EntNo[i].yn, order[i].first) << "entity " << i;
      EXPECT_EQ(r.EntNo[i].no, order[i].second) << "entity " << i;
    }

    const Att base{2, 5, 3, 4, 25, 0};
    ASSERT_EQ(r.EntLineN, 4);
    ExpectAtt(r.EntLine[0].att, base, "line 0");
    EXPECT_EQ(r.EntLine[0].CrvNo, 0);
    EXPECT_EQ(r.EntLine[0].y2, 0.125);
    ExpectAtt(r.EntLine[1].att, {2, 5, 3, 4, 25, 4}, "line 1");
    EXPECT_EQ(r.EntLine[1].x1, -12.5);
    // Compared without tolerance: small and long values must be written with enough digits to give
    // back the same double.
    EXPECT_EQ(r.EntLine[1].y1, 1e-5);
    EXPECT_EQ(r.EntLine[1].x2, 1234.5678901234);
    EXPECT_EQ(r.EntLine[1].y2, 4e-7);
    EXPECT_EQ(r.EntLine[2].CrvNo, 1);
    EXPECT_EQ(r.EntLine[3].CrvNo, 1);
    EXPECT_EQ(r.EntLine[3].x1, 10.0);
    EXPECT_EQ(r.EntLine[3].y2, 10.0);
    ExpectAtt(r.EntLine[3].att, base, "line 3");

    // Only the layer changed since the base attributes; the rest carries over.
    const Att lay6{2, 6, 3, 4, 25, 0};
    ASSERT_EQ(r.EntCircN, 2);
    ExpectAtt(r.EntCirc[0].att, lay6, "circle 0");
    EXPECT_EQ(r.EntCirc[0].cx, 10.0);
    EXPECT_EQ(r.EntCirc[0].cy, 20.0);
    EXPECT_EQ(r.EntCirc[0].cr, 5.0);
    ExpectAtt(r.EntCirc[1].att, {15, 15, 7, 4, 25, 0}, "circle 1");
    EXPECT_EQ(r.EntCirc[1].cr, 0.5);

    ASSERT_EQ(r.EntArcN, 1);
    const TJwwEntArc& arc = r.EntArc[0];
    ExpectAtt(arc.att, {2, 6, 3, 4, 25, 17}, "arc");
    EXPECT_EQ(arc.cx, 1.0);
    EXPECT_EQ(arc.cr, 3.0);
    EXPECT_EQ(arc.sa, 0.5);
    EXPECT_EQ(arc.ea, 1.5);
    EXPECT_EQ(arc.he, 0.75);
    EXPECT_EQ(arc.ka, 30.0);

    ASSERT_EQ(r.EntPntN, 1);
    // Point and mark take colour 6 from S_PCol, while the running colour stays 3.
    ExpectAtt(r.EntPnt[0].att, {2, 6, 6, 4, 25, 0}, "point");
    EXPECT_EQ(r.EntPnt[0].px, 7.0);
    EXPECT_EQ(r.EntPnt[0].py, 8.0);
    ASSERT_EQ(r.EntMarkN, 1);
    ExpectAtt(r.EntMark[0].att, {2, 6, 6, 4, 25, 0}, "mark");
    // A mark does not come back as passed: the 0 given for the scale is read as 1, and the code 12
    // as -3.
    EXPECT_EQ(r.EntMark[0].bai, 1.0);
    EXPECT_EQ(r.EntMark[0].ang, 45.0);
    EXPECT_EQ(r.EntMark[0].cod, -3);

    ASSERT_EQ(r.EntTextN, 2);
    const TJwwEntText& t0 = r.EntText[0];
    // Colour 7 comes from the style's own values, not from S_Col.
    ExpectAtt(t0.att, {2, 6, 7, 4, 25, 0}, "text 0");
    EXPECT_EQ(t0.no, 3);
    EXPECT_EQ(t0.cc, 5);
    EXPECT_EQ(t0.cn, 0);
    EXPECT_EQ(t0.mw, 3.5);
    EXPECT_EQ(t0.mh, 4.0);
    EXPECT_EQ(t0.md, 0.25);
    EXPECT_EQ(t0.x1, 10.0);
    EXPECT_EQ(t0.x2, 5.0);
    EXPECT_EQ(Narrow(t0.fo), Narrow(kFont));
    EXPECT_EQ(Narrow(t0.st), Narrow(kText));
    const TJwwEntText& t1 = r.EntText[1];
    ExpectAtt(t1.att, {2, 6, 2, 4, 25, 0}, "text 1");  // colour of style 4
    EXPECT_EQ(t1.no, 9);
    EXPECT_EQ(t1.cn, 4);
    EXPECT_EQ(t1.mw, 3.0);
    EXPECT_EQ(t1.y2, 1e-9);
    EXPECT_EQ(Narrow(t1.st), "B");

    ASSERT_EQ(r.EntDimN, 1);
    const TJwwEntDim& dim = r.EntDim[0];
    ExpectAtt(dim.lin.att, lay6, "dimension line");
    EXPECT_EQ(dim.lin.x2, 3.0);
    EXPECT_EQ(dim.lin.y2, 4.0);
    ExpectAtt(dim.txt.att, {2, 6, 2, 4, 25, 0}, "dimension text");
    EXPECT_EQ(dim.txt.no, 2);
    EXPECT_EQ(dim.txt.x1, 10.0);
    EXPECT_EQ(dim.txt.x2, 1.0);
    // The line from (0, 0) to (3, 4) has length 5, and that is the text read back.
    EXPECT_EQ(Narrow(dim.txt.st), "5");

    // Solids report colour 10, and the actual colour is in Color. Line type and width still carry
    // over from the first calls.
    const Att solid{15, 15, 10, 4, 25, 0};
    ASSERT_EQ(r.EntSld2N, 1);
    ExpectAtt(r.EntSld2[0].att, solid, "solid 2");
    EXPECT_EQ(r.EntSld2[0].Color, 255);
    EXPECT_EQ(r.EntSld2[0].y2, 5.0);
    ASSERT_EQ(r.EntSld3N, 1);
    EXPECT_EQ(r.EntSld3[0].Color, 255);
    EXPECT_EQ(r.EntSld3[0].x2, 5.0);
    EXPECT_EQ(r.EntSld3[0].y3, 5.0);
    ASSERT_EQ(r.EntSld4N, 1);
    EXPECT_EQ(r.EntSld4[0].x4, 0.0);
    EXPECT_EQ(r.EntSld4[0].y4, 5.0);
    // The first component sits in the lowest byte: 1 + 512 + 196608 = 197121.
    const int rgb = 1 + 2 * 256 + 3 * 65536;
    ASSERT_EQ(r.EntSldCN, 1);
    ExpectAtt(r.EntSldC[0].att, solid, "solid C");
    EXPECT_EQ(r.EntSldC[0].Color, rgb);
    EXPECT_EQ(r.EntSldC[0].he, 4.0);
    EXPECT_EQ(r.EntSldC[0].da, 7.0);
    EXPECT_EQ(r.EntSldC[0].fl, 5);
    ASSERT_EQ(r.EntSldEN, 1);
    // What S_SolidD writes is read back into EntSldE.
    EXPECT_EQ(r.EntSldE[0].fl, 100);
    ASSERT_EQ(r.EntSldON, 1);
    EXPECT_EQ(r.EntSldO[0].Color, rgb);
    EXPECT_EQ(r.EntSldO[0].ri, 9.5);
    ASSERT_EQ(r.EntSldGN, 1);
    EXPECT_EQ(r.EntSldG[0].he, -4.0);
    EXPECT_EQ(r.EntSldG[0].ri, 2.0);

    // The first attribute records are the host's current ones.
    EXPECT_EQ(r.CurLGrp, 2);
    // The later moves to layers 6 and 15 do not show here, nor does style 4 in CurMjs.
    EXPECT_EQ(r.CurLay, 5);
    EXPECT_EQ(r.CurCol, 3);
    EXPECT_EQ(r.CurLtp, 4);
    EXPECT_EQ(r.CurWid, 25);
    EXPECT_TRUE(r.WidF);
    EXPECT_EQ(r.CurMjs, 0);
    EXPECT_EQ(r.CurMjsW, 3.5);
    EXPECT_EQ(r.CurMjsC, 7);
    EXPECT_EQ(Narrow(r.CurFont), Narrow(kFont));
    EXPECT_EQ(r.AreaX1, -100.0);
    EXPECT_EQ(r.AreaY1, 0.5);
    EXPECT_EQ(r.AreaX2, 841.0);
    EXPECT_EQ(r.AreaY2, 594.25);
  }
}

}  // namespace
