/*
 * Checks the attribute commands of TJGdata that write text lines, the S_ methods. Each normalises
 * its value and compares it with the one last written, then appends a line only if the value
 * changed or a must-write flag is set. S_Init has to run first: it sets the remembered values and
 * raises the flags, so the first use of each command is written. Some commands affect others, as a
 * group change forces the layer out again, and the solid colour occupies line colour 10. Results
 * are read back with Lines, or with LinesFrom for the lines after a given position.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "WriterTestSupport.h"
#include "transfer/JwwGaibu.h"
#include "transfer/TJGdataTestAccess.h"

namespace {

using writer_test::Lines;
using writer_test::LinesFrom;
using A = TJGdataTestAccess;
using L = std::vector<std::string>;

// Eleven commands leave seven lines. The repeated lc1 and lg0 are skipped, but ly0 appears again
// after lg2 because the group changed. The solid colour moves the line colour to 10, so the final
// S_Col(1, 0) is a real change and is written.
TEST(WriterAttributes, ExampleSequence) {
  TJGdata g;
  g.WidF = true;
  g.S_Init();
  g.S_LGrp(0);
  g.S_Lay(0);
  g.S_Col(1, 0);
  g.S_Col(1, 0);
  g.S_LGrp(0);
  g.S_LGrp(2);
  g.S_Lay(0);
  g.S_SCol(255);
  g.S_Col(1, 0);
  EXPECT_EQ(Lines(g), (L{"lg0", "ly0", "lc1", "lg2", "ly0", "lc10 255", "lc1"}));
}

struct Row {
  const char* name;
  std::function<void(TJGdata&)> act;  // runs after S_Init, on a fresh object
  L lines;
};

void RunRows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    TJGdata g;
    // These are the values the fallback rows expect, such as lc5, lt6, lw35 and cn3. A row may
    // replace them after S_Init, because the commands read them at the moment of the call.
    g.CurCol = 5;
    g.CurLtp = 6;
    g.CurWid = 35;
    g.CurMjs = 3;
    g.CurFont = u"MS";
    g.WidF = true;
    g.S_Init();
    r.act(g);
    EXPECT_EQ(Lines(g), r.lines) << r.name;
  }
}

TEST(WriterAttributes, ValuesAndNormalisations) {
  // Groups and layers are written in upper-case hexadecimal, and negative numbers as unsigned
  // 32-bit values, so -1 becomes FFFFFFFF. Colour indexes from 10 on are shifted by 91: 265
  // becomes 356, and INT_MAX + 91 wraps to -2147483558. Line-type indexes 10 to 18 are shifted by
  // 1 and those from 19 on by 12. A colour part outside 0..255 counts as 0, so (-1, 2, 3) is 512 +
  // 196608 = 197120. In S_Attr, z5 suppresses z4, and the integer form treats any nonzero value as
  // set.
  RunRows({
      {"lgrp 0", [](TJGdata& g) { g.S_LGrp(0); }, {"lg0"}},
      {"lgrp 10", [](TJGdata& g) { g.S_LGrp(10); }, {"lgA"}},
      {"lgrp 15", [](TJGdata& g) { g.S_LGrp(15); }, {"lgF"}},
      {"lgrp 16", [](TJGdata& g) { g.S_LGrp(16); }, {"lg10"}},
      {"lgrp -1", [](TJGdata& g) { g.S_LGrp(-1); }, {"lgFFFFFFFF"}},
      {"lgrp min", [](TJGdata& g) { g.S_LGrp(INT_MIN); }, {"lg80000000"}},
      {"lay 15", [](TJGdata& g) { g.S_Lay(15); }, {"lyF"}},
      {"lay -2", [](TJGdata& g) { g.S_Lay(-2); }, {"lyFFFFFFFE"}},
      {"col code", [](TJGdata& g) { g.S_Col(103, 0); }, {"lc103"}},
      {"col mode 2 is a code", [](TJGdata& g) { g.S_Col(10, 2); }, {"lc10"}},
      {"col index 0", [](TJGdata& g) { g.S_Col(0, 1); }, {"lc5"}},
      {"col index -1", [](TJGdata& g) { g.S_Col(-1, 1); }, {"lc5"}},
      {"col index 9", [](TJGdata& g) { g.S_Col(9, 1); }, {"lc9"}},
      {"col index 10", [](TJGdata& g) { g.S_Col(10, 1); }, {"lc101"}},
      {"col index 265", [](TJGdata& g) { g.S_Col(265, 1); }, {"lc356"}},
      {"col negative code", [](TJGdata& g) { g.S_Col(-4, 0); }, {"lc-4"}},
      // The host's Integer wraps: the top list index gives a negative code.
      {"col index max wraps", [](TJGdata& g) { g.S_Col(INT_MAX, 1); }, {"lc-2147483558"}},
      {"ltp index 0", [](TJGdata& g) { g.S_Ltp(0, 1); }, {"lt6"}},
      {"ltp index 9", [](TJGdata& g) { g.S_Ltp(9, 1); }, {"lt9"}},
      {"ltp index 10", [](TJGdata& g) { g.S_Ltp(10, 1); }, {"lt11"}},
      {"ltp index 18", [](TJGdata& g) { g.S_Ltp(18, 1); }, {"lt19"}},
      {"ltp index 19", [](TJGdata& g) { g.S_Ltp(19, 1); }, {"lt31"}},
      {"ltp index 50", [](TJGdata& g) { g.S_Ltp(50, 1); }, {"lt62"}},
      {"ltp code", [](TJGdata& g) { g.S_Ltp(50, 0); }, {"lt50"}},
      {"ltp index max wraps", [](TJGdata& g) { g.S_Ltp(INT_MAX, 1); }, {"lt-2147483637"}},
      {"wid -1 is current", [](TJGdata& g) { g.S_Wid(-1); }, {"lw35"}},
      {"wid 30000", [](TJGdata& g) { g.S_Wid(30000); }, {"lw30000"}},
      {"wid 30001", [](TJGdata& g) { g.S_Wid(30001); }, {"lw0"}},
      {"wid -2", [](TJGdata& g) { g.S_Wid(-2); }, {"lw0"}},
      {"wid without widths in the file",
       [](TJGdata& g) {
         // With WidF off, S_Wid writes nothing even though the flag from S_Init is still raised.
         g.WidF = false;
         g.S_Wid(50);
       },
       {}},
      {"mjs 3", [](TJGdata& g) { g.S_Mjs(3, 9, 9, 9, 9, 0); }, {"cn3"}},
      {"mjs 10", [](TJGdata& g) { g.S_Mjs(10, 0, 0, 0, 0, 0); }, {"cn10"}},
      {"mjs 0", [](TJGdata& g) { g.S_Mjs(0, 3, 3, 0, 2, 0); }, {"cn0 3 3 0 2"}},
      {"mjs 0 fractions",
       [](TJGdata& g) { g.S_Mjs(0, 2.5, 1.0 / 3, -0.5, 7, 0); },
       {"cn0 2.5 0.333333333333333 -0.5 7"}},
      {"mjs 0 colour index", [](TJGdata& g) { g.S_Mjs(0, 3, 3, 0, 10, 1); }, {"cn0 3 3 0 101"}},
      {"mjs 0 colour index 0", [](TJGdata& g) { g.S_Mjs(0, 3, 3, 0, 0, 1); }, {"cn0 3 3 0 5"}},
      {"mjs 11 falls back", [](TJGdata& g) { g.S_Mjs(11, 1, 1, 1, 1, 0); }, {"cn3"}},
      {"mjs -1 falls back to free style",
       [](TJGdata& g) {
         // The fallback style is 0, so the free values are taken from the CurMjs fields and the
         // four ones in the call are ignored.
         g.CurMjs = 0;
         g.CurMjsW = 4;
         g.CurMjsH = 5;
         g.CurMjsD = 0.25;
         g.CurMjsC = 6;
         g.S_Mjs(-1, 1, 1, 1, 1, 0);
       },
       {"cn0 4 5 0.25 6"}},
      {"mjs fallback not range checked",
       [](TJGdata& g) {
         // The range check applies to the argument only. Once 11 has been rejected, CurMjs is
         // written as it stands.
         g.CurMjs = 42;
         g.S_Mjs(11, 1, 1, 1, 1, 0);
       },
       {"cn42"}},
      {"mbs 8", [](TJGdata& g) { g.S_Mbs(8); }, {"cc8"}},
      {"mbs 9", [](TJGdata& g) { g.S_Mbs(9); }, {"cc0"}},
      {"mbs -1", [](TJGdata& g) { g.S_Mbs(-1); }, {"cc0"}},
      {"font", [](TJGdata& g) { g.S_Font(u"Arial Narrow"); }, {"cn\"$Arial Narrow"}},
      {"font empty", [](TJGdata& g) { g.S_Font(u""); }, {"cn\"$MS"}},
      {"font <>", [](TJGdata& g) { g.S_Font(u"<>"); }, {"cn\"$MS"}},
      {"font none at all",
       [](TJGdata& g) {
         g.CurFont.clear();
         g.S_Font(u"<>");
       },
       {"cn\"$"}},
      {"font with a line break", [](TJGdata& g) { g.S_Font(u"A\nB"); }, {"cn\"$A B"}},
      {"pcol code", [](TJGdata& g) { g.S_PCol(7, 0); }, {"pn7"}},
      {"pcol index 10", [](TJGdata& g) { g.S_PCol(10, 1); }, {"pn101"}},
      {"pcol index max wraps", [](TJGdata& g) { g.S_PCol(INT_MAX, 1); }, {"pn-2147483558"}},
      {"pcol index 0", [](TJGdata& g) { g.S_PCol(0, 1); }, {"pn5"}},
      {"scol 255", [](TJGdata& g) { g.S_SCol(255); }, {"lc10 255"}},
      {"scol max", [](TJGdata& g) { g.S_SCol(16777215); }, {"lc10 16777215"}},
      {"scol above max", [](TJGdata& g) { g.S_SCol(16777216); }, {"lc10 0"}},
      {"scol -5", [](TJGdata& g) { g.S_SCol(-5); }, {"lc10 0"}},
      {"rgb green 1", [](TJGdata& g) { g.S_SColRGB(0, 1, 0); }, {"lc10 256"}},
      {"rgb red", [](TJGdata& g) { g.S_SColRGB(255, 0, 0); }, {"lc10 255"}},
      {"rgb blue", [](TJGdata& g) { g.S_SColRGB(0, 0, 255); }, {"lc10 16711680"}},
      {"rgb blue 256", [](TJGdata& g) { g.S_SColRGB(0, 0, 256); }, {"lc10 0"}},
      {"rgb red -1", [](TJGdata& g) { g.S_SColRGB(-1, 2, 3); }, {"lc10 197120"}},
      {"attr 0", [](TJGdata& g) { g.S_Attr(0); }, {}},
      {"attr 32", [](TJGdata& g) { g.S_Attr(32); }, {}},
      {"attr 15", [](TJGdata& g) { g.S_Attr(15); }, {"z1", "z2", "z3", "z4"}},
      {"attr 24", [](TJGdata& g) { g.S_Attr(24); }, {"z5"}},
      {"attr 31", [](TJGdata& g) { g.S_Attr(31); }, {"z1", "z2", "z3", "z5"}},
      {"attr 36", [](TJGdata& g) { g.S_Attr(36); }, {"z3"}},
      {"attr bools", [](TJGdata& g) { g.S_Attr(false, true, false, true, false); }, {"z2", "z4"}},
      {"attr bools z5", [](TJGdata& g) { g.S_Attr(true, false, false, true, true); }, {"z1", "z5"}},
      {"attr ints", [](TJGdata& g) { g.S_Attr(0, 7, -1, 2, 0); }, {"z2", "z3", "z4"}},
      {"attr ints z5", [](TJGdata& g) { g.S_Attr(0, 0, 0, 1, 9); }, {"z5"}},
      {"attr repeats",
       [](TJGdata& g) {
         // S_Attr remembers nothing, so equal calls write equal lines.
         g.S_Attr(4);
         g.S_Attr(4);
       },
       {"z3", "z3"}},
  });
}

// Every stateful command: the same value again writes nothing, a new value
// writes, the old one writes again, and S_Init forces the next line.
TEST(WriterAttributes, WrittenOnlyOnChange) {
  // The call receives 1 or 2 and must turn them into two different values of its attribute. For
  // the font these are "a" and "A", which differ only in case.
  struct Cmd {
    const char* name;
    std::function<void(TJGdata&, int)> call;
  };
  const std::vector<Cmd> cmds = {
      {"lgrp", [](TJGdata& g, int v) { g.S_LGrp(v); }},
      {"lay", [](TJGdata& g, int v) { g.S_Lay(v); }},
      {"col", [](TJGdata& g, int v) { g.S_Col(v, 0); }},
      {"ltp", [](TJGdata& g, int v) { g.S_Ltp(v, 0); }},
      {"wid", [](TJGdata& g, int v) { g.S_Wid(v); }},
      {"mjs", [](TJGdata& g, int v) { g.S_Mjs(v, 1, 1, 1, 1, 0); }},
      {"mbs", [](TJGdata& g, int v) { g.S_Mbs(v); }},
      {"font", [](TJGdata& g, int v) { g.S_Font(v == 1 ? u"a" : u"A"); }},
      {"pcol", [](TJGdata& g, int v) { g.S_PCol(v, 0); }},
      {"scol", [](TJGdata& g, int v) { g.S_SCol(v); }},
  };
  for (const Cmd& c : cmds) {
    TJGdata g;
    g.WidF = true;
    g.S_Init();
    int n = g.t_MemN;
    // Reports whether the call appended anything by comparing t_MemN with the count from the
    // previous call. It updates n each time, so the order of the checks below matters.
    auto wrote = [&](int v) {
      c.call(g, v);
      const bool w = g.t_MemN != n;
      n = g.t_MemN;
      return w;
    };
    EXPECT_TRUE(wrote(1)) << c.name << ": first after init";
    EXPECT_FALSE(wrote(1)) << c.name << ": same value";
    EXPECT_TRUE(wrote(2)) << c.name << ": new value";
    // Returning to the first value must write again, which shows that the comparison is with the
    // last value and not with every value seen so far.
    EXPECT_TRUE(wrote(1)) << c.name << ": back to the old value";
    g.S_Init();
    EXPECT_TRUE(wrote(1)) << c.name << ": after a second init";
  }
}

TEST(WriterAttributes, InitialValuesNeedTheFlagToBeWritten) {
  // The last-written values after S_Init equal the common first values, so
  // only the must-write flag makes these lines appear.
  TJGdata g;
  // Without this S_Wid(0) would stay silent and lw0 would be missing from the list.
  g.WidF = true;
  g.S_Init();
  g.S_LGrp(0);
  g.S_Lay(0);
  g.S_Col(1, 0);
  g.S_Ltp(1, 0);
  g.S_Wid(0);
  g.S_Mjs(1, 0, 0, 0, 0, 0);
  g.S_Mbs(0);
  g.S_Font(u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>");
  g.S_PCol(1, 0);
  g.S_SCol(0);
  EXPECT_EQ(Lines(g), (L{"lg0", "ly0", "lc1", "lt1", "lw0", "cn1", "cc0",
                         "cn\"$<\\uFF2D\\uFF33 \\u30B4\\u30B7\\u30C3\\u30AF>", "pn1", "lc10 0"}));
}

// A layer number belongs to its group, so after a move to group 2 the layer line has to be
// repeated even though the number is still 3.
TEST(WriterAttributes, GroupChangeForcesTheLayerAgain) {
  TJGdata g;
  g.S_Init();
  g.S_LGrp(1);
  g.S_Lay(3);
  g.S_Lay(3);
  g.S_LGrp(1);  // unchanged group: layer stays settled
  g.S_Lay(3);
  g.S_LGrp(2);
  g.S_Lay(3);
  EXPECT_EQ(Lines(g), (L{"lg1", "ly3", "lg2", "ly3"}));
}

TEST(WriterAttributes, WidthOffLeavesStateUntouched) {
  TJGdata g;
  g.S_Init();
  // Clearing the flag and setting a remembered width of 7 creates a state that S_Init would not
  // leave, so any change made by the two silent calls can be seen.
  A::FlgWid(g) = false;
  A::Wid(g) = 7;
  g.S_Wid(50);
  g.S_Wid(-1);
  EXPECT_EQ(g.t_MemN, 0);
  EXPECT_EQ(A::Wid(g), 7);
  EXPECT_FALSE(A::FlgWid(g));
  g.WidF = true;
  // The 50 passed while widths were off was not remembered, so the comparison is still with 7.
  g.S_Wid(30001);  // becomes 0, which differs from 7
  g.S_Wid(-2);     // 0 again: already written
  EXPECT_EQ(Lines(g), L{"lw0"});
}

// Each call after the second changes one free value only: spacing, colour, width, then height. If
// one of them were left out of the comparison, its line would be missing.
TEST(WriterAttributes, FreeTextStyleComparesAllFourValues) {
  TJGdata g;
  g.S_Init();
  g.S_Mjs(0, 3, 3, 0, 2, 0);
  g.S_Mjs(0, 3, 3, 0, 2, 0);
  g.S_Mjs(0, 3, 3, 0.5, 2, 0);
  g.S_Mjs(0, 3, 3, 0.5, 3, 0);
  g.S_Mjs(0, 4, 3, 0.5, 3, 0);
  g.S_Mjs(0, 4, 3.5, 0.5, 3, 0);
  EXPECT_EQ(Lines(g), (L{"cn0 3 3 0 2", "cn0 3 3 0.5 2", "cn0 3 3 0.5 3", "cn0 4 3 0.5 3",
                         "cn0 4 3.5 0.5 3"}));
  EXPECT_EQ(A::MjsW(g), 4.0);
  EXPECT_EQ(A::MjsH(g), 3.5);
  EXPECT_EQ(A::MjsD(g), 0.5);
  EXPECT_EQ(A::MjsC(g), 3);
  // A numbered style leaves the free values alone; its free arguments do
  // not count.
  const int n = g.t_MemN;
  // The line count n marks where the numbered style starts. The second call differs only in its
  // free arguments, which do not count for style 3, so cn3 appears once.
  g.S_Mjs(3, 9, 9, 9, 9, 0);
  g.S_Mjs(3, 1, 1, 1, 1, 0);
  EXPECT_EQ(LinesFrom(g, n), L{"cn3"});
  EXPECT_EQ(A::MjsW(g), 4.0);
  EXPECT_EQ(A::MjsC(g), 3);
  // Back to style 0 with the values last written: the style number changed.
  g.S_Mjs(0, 4, 3.5, 0.5, 3, 0);
  // The free values match those last written, yet the line is needed because style 3 is in force.
  // This works only because style 3 left the remembered free values alone.
  EXPECT_EQ(LinesFrom(g, n), (L{"cn3", "cn0 4 3.5 0.5 3"}));
}

// The fallback is resolved before the comparison, so an empty name equals the "Gothic" already
// written and adds nothing, while "gothic" counts as a different font.
TEST(WriterAttributes, FontComparesCaseSensitively) {
  TJGdata g;
  g.CurFont = u"Gothic";
  g.S_Init();
  g.S_Font(u"Gothic");
  g.S_Font(u"");  // the same name through the fallback
  g.S_Font(u"gothic");
  g.S_Font(u"<>");
  EXPECT_EQ(Lines(g), (L{"cn\"$Gothic", "cn\"$gothic", "cn\"$Gothic"}));
}

TEST(WriterAttributes, SolidColourAndLineColourShareColourTen) {
  TJGdata g;
  g.S_Init();
  g.S_SCol(255);
  // Writing a solid colour also records line colour 10 as written and clears its flag, which is
  // why the S_Col(10, 0) that follows is silent.
  EXPECT_EQ(A::Col(g), 10);
  EXPECT_FALSE(A::FlgCol(g));
  g.S_Col(10, 0);  // colour 10 already in force
  g.S_SCol(255);
  g.S_Col(3, 0);
  g.S_SCol(255);  // line colour moved away: the solid colour line is needed again
  g.S_Col(3, 0);
  g.S_Col(10, 0);  // bare "lc10" keeps the solid colour last written
  EXPECT_EQ(A::SlCol(g), 255);
  EXPECT_FALSE(A::FlgSCol(g));
  g.S_SCol(255);
  // Green 1 packs to 256, so the next call with 256 finds its value already in force.
  g.S_SColRGB(0, 1, 0);
  g.S_SCol(256);
  // A solid colour line is needed when either the colour value changed or the line colour is no
  // longer 10. That is why "lc10 255" appears twice, with lc3 between.
  EXPECT_EQ(Lines(g), (L{"lc10 255", "lc3", "lc10 255", "lc3", "lc10", "lc10 256"}));
}

TEST(WriterAttributes, IndexMaps) {
  TJGdata g;
  g.CurCol = 8;
  g.CurLtp = 4;
  struct M {
    int index, col, ltp;
  };
  // Index 0 and below give the current colour 8 and line type 4. Adding 91 to INT_MAX - 91 just
  // reaches INT_MAX, and one index higher wraps to INT_MIN. For line types the same edge lies at
  // INT_MAX - 12, since the shift there is 12. Signed overflow is undefined in C++, so the wrap
  // has to be computed by other means, such as unsigned arithmetic.
  for (const M& m :
       {M{-1, 8, 4}, M{0, 8, 4}, M{1, 1, 1}, M{9, 9, 9}, M{10, 101, 11}, M{14, 105, 15},
        M{15, 106, 16}, M{18, 109, 19}, M{19, 110, 31}, M{50, 141, 62}, M{265, 356, 277},
        // Both sides of the wrap of the host's 32-bit Integer, and the bottom.
        M{INT_MAX - 91, INT_MAX, INT_MAX - 79}, M{INT_MAX - 90, INT_MIN, INT_MAX - 78},
        M{INT_MAX - 12, -2147483570, INT_MAX}, M{INT_MAX - 11, -2147483569, INT_MIN},
        M{INT_MAX, -2147483558, -2147483637}, M{INT_MIN, 8, 4}}) {
    EXPECT_EQ(A::ColIndexToCode(g, m.index), m.col) << "colour index " << m.index;
    EXPECT_EQ(A::LtpIndexToCode(g, m.index), m.ltp) << "line-type index " << m.index;
  }
}

}  // namespace
