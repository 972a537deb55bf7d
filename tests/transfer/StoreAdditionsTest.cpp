/*
 * Checks the adding half of TJGdata: the A_ setters fill a running state, and the A_ adders test
 * their geometry and, if it passes, append a record stamped with that state. A stored record shows
 * up in the array and count of its kind, in the total EntN, and as an EntNo entry that pairs the
 * kind code with the index inside that kind's array. Most tests are tables of lambdas run against
 * a new TJGdata per row, so no state leaks between rows. Private fields are reached through
 * TJGdataTestAccess. The later tests cover the forms that take an explicit attribute record and
 * the case where an argument lies inside an array being enlarged.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"
#include "transfer/TJGdataTestAccess.h"
#include "util/MyFunc.h"

namespace {

using A = TJGdataTestAccess;

// Every per-kind count, indexed by kind code (0 unused).
std::array<int, 16> Counts(const TJGdata& g) {
  // The position in this list is the kind code that EntNo[].yn carries, for example 1 for lines, 7
  // for dimensions and 10 for three-cornered solids. Moving an entry would make the acceptance
  // test compare the wrong kinds.
  return {0,          g.EntLineN, g.EntCircN, g.EntArcN,  g.EntTextN, g.EntPntN,
          g.EntMarkN, g.EntDimN,  g.EntBlkN,  g.EntSld2N, g.EntSld3N, g.EntSld4N,
          g.EntSldCN, g.EntSldEN, g.EntSldON, g.EntSldGN};
}

// Compares all seven attribute fields, so a test fails if even one of them was not stamped. A
// field added to TJwwEntAttr goes unchecked until it is added here as well.
bool SameAttr(const TJwwEntAttr& a, const TJwwEntAttr& b) {
  return a.IPNo == b.IPNo && a.LGrp == b.LGrp && a.Lay == b.Lay && a.Col == b.Col &&
         a.Ltp == b.Ltp && a.Wid == b.Wid && a.Attr == b.Attr;
}

// --- attribute setters ---------------------------------------------------------

TEST(StoreSetters, NormaliseTheirValues) {
  // One setter call, a reader for the field it should change, and the expected value. The reader
  // is either a TJGdataTestAccess function or a lambda for a public field such as aSCol.
  struct Row {
    const char* name;
    std::function<void(TJGdata&)> act;
    std::function<int(TJGdata&)> got;
    int want;
  };
  // Expected values follow from a few rules. Attr 24 is 16 + 8, and bit 8 is dropped when bit 16
  // is set, leaving 16; in the same way 31 becomes 23. A colour part outside 0..255 counts as 0,
  // so (300, 128, 1) gives 128 * 256 + 1 * 65536 = 98304. With mode 1 a colour index of 10 is
  // shifted by 91 to 101, and line-type index 19 is shifted by 12 to 31.
  const std::vector<Row> rows = {
      {"wid -1 takes CurWid", [](TJGdata& g) { g.A_Wid(-1); }, A::Wid, 35},
      {"wid 30000 kept", [](TJGdata& g) { g.A_Wid(30000); }, A::Wid, 30000},
      {"wid 30001 is 0", [](TJGdata& g) { g.A_Wid(30001); }, A::Wid, 0},
      {"wid -2 is 0", [](TJGdata& g) { g.A_Wid(-2); }, A::Wid, 0},
      {"mbs 8 kept", [](TJGdata& g) { g.A_Mbs(8); }, A::Mbs, 8},
      {"mbs 9 is 0", [](TJGdata& g) { g.A_Mbs(9); }, A::Mbs, 0},
      {"mbs -1 is 0", [](TJGdata& g) { g.A_Mbs(-1); }, A::Mbs, 0},
      {"attr 24 drops bit 3", [](TJGdata& g) { g.A_Attr(24); }, A::Attr, 16},
      {"attr 8", [](TJGdata& g) { g.A_Attr(8); }, A::Attr, 8},
      {"attr 32 ignored", [](TJGdata& g) { g.A_Attr(32); }, A::Attr, 0},
      {"attr 31", [](TJGdata& g) { g.A_Attr(31); }, A::Attr, 23},
      {"attr 15", [](TJGdata& g) { g.A_Attr(15); }, A::Attr, 15},
      {"scol -5 is 0", [](TJGdata& g) { g.A_SCol(-5); }, A::SlCol, 0},
      {"scol FFFFFF kept", [](TJGdata& g) { g.A_SCol(0xFFFFFF); }, A::SlCol, 0xFFFFFF},
      {"scol 1000000h is 0", [](TJGdata& g) { g.A_SCol(0x1000000); }, A::SlCol, 0},
      {"scol sets aSCol", [](TJGdata& g) { g.A_SCol(4660); }, [](TJGdata& g) { return g.aSCol; },
       4660},
      {"rgb out of range parts", [](TJGdata& g) { g.A_SColRGB(300, 128, 1); }, A::SlCol, 98304},
      {"rgb sets aSCol", [](TJGdata& g) { g.A_SColRGB(300, 128, 1); },
       [](TJGdata& g) { return g.aSCol; }, 98304},
      {"lgrp unchecked", [](TJGdata& g) { g.A_LGrp(20); }, A::LGrp, 20},
      {"lay unchecked", [](TJGdata& g) { g.A_Lay(-3); }, A::Lay, -3},
      {"col code", [](TJGdata& g) { g.A_Col(5, 0); }, A::Col, 5},
      {"col index 10 is 101", [](TJGdata& g) { g.A_Col(10, 1); }, A::Col, 101},
      {"col index 0 is CurCol", [](TJGdata& g) { g.A_Col(0, 1); }, A::Col, 7},
      {"col aCol", [](TJGdata& g) { g.A_Col(110, 0); }, [](TJGdata& g) { return g.aCol; },
       192 + 256 * 128 + 65536 * 64},
      {"ltp index 19 is 31", [](TJGdata& g) { g.A_Ltp(19, 1); }, A::Ltp, 31},
      {"ltp code", [](TJGdata& g) { g.A_Ltp(19, 0); }, A::Ltp, 19},
      {"pcol index 2", [](TJGdata& g) { g.A_PCol(2, 1); }, A::PtCol, 2},
      {"pcol aCol", [](TJGdata& g) { g.A_PCol(6, 0); }, [](TJGdata& g) { return g.aCol; },
       255 * 65536},
  };
  for (const Row& r : rows) {
    // Each row needs its own object: "attr 32 ignored" expects the starting value 0, which an
    // earlier row would have changed.
    TJGdata g;
    // These two feed the fallback rows: width -1 must yield 35 and colour index 0 must yield 7.
    // Neither number is an argument in those rows, so a match can only come from the current
    // settings.
    g.CurWid = 35;
    g.CurCol = 7;
    r.act(g);
    EXPECT_EQ(r.got(g), r.want) << r.name;
  }
}

// Both an empty name and the bare pair "<>" select CurFont, while a name between brackets is a
// real name. The fallback is applied when the setter is called, so w_Font holds the resolved name.
TEST(StoreSetters, FontFallsBackToCurrentFont) {
  TJGdata g;
  g.CurFont = u"Host";
  g.A_Font(u"<>");
  EXPECT_EQ(A::Font(g), u"Host");
  g.A_Font(u"Mine");
  EXPECT_EQ(A::Font(g), u"Mine");
  g.A_Font(u"");
  EXPECT_EQ(A::Font(g), u"Host");
  g.A_Font(u"<Mine>");  // brackets stay as given
  EXPECT_EQ(A::Font(g), u"<Mine>");
  // A::Font returns a reference to w_Font, so source and destination share the same characters
  // here. The setter must not clear or overwrite the field before it has finished reading its
  // argument.
  g.A_Font(A::Font(g));  // a view of the field itself
  EXPECT_EQ(A::Font(g), u"<Mine>");
}

// Style numbers outside 0..10 are replaced by CurMjs. What happens to the free width, height,
// spacing and colour then depends on whether that replacement is style 0 or a numbered one.
TEST(StoreSetters, MjsFallsBackToTheHeaderStyle) {
  TJGdata g;
  g.CurMjs = 0;
  g.CurMjsW = 7;
  g.CurMjsH = 8;
  g.CurMjsD = 0.5;
  g.CurMjsC = 10;  // untranslated even in mode 1
  // Style 11 is out of range and CurMjs is 0, so all four free values come from the CurMjs fields
  // and the arguments 5, 5, 1 and 3 are discarded. The last argument asks for index translation,
  // yet CurMjsC stays 10 instead of turning into 101.
  g.A_Mjs(11, 5, 5, 1, 3, 1);
  EXPECT_EQ(A::Mjs(g), 0);
  EXPECT_EQ(A::MjsW(g), 7);
  EXPECT_EQ(A::MjsH(g), 8);
  EXPECT_EQ(A::MjsD(g), 0.5);
  EXPECT_EQ(A::MjsC(g), 10);

  g.CurMjs = 4;  // a style: the given free values are stored
  // The replacement is now style 4, so width 5, height 6 and colour 3 are taken from the call. The
  // display colour in aCol follows that given colour too.
  g.A_Mjs(-1, 5, 6, 1, 3, 0);
  EXPECT_EQ(A::Mjs(g), 4);
  EXPECT_EQ(A::MjsW(g), 5);
  EXPECT_EQ(A::MjsH(g), 6);
  EXPECT_EQ(A::MjsC(g), 3);
  EXPECT_EQ(g.aCol, TJGdata::GetColorDisp(3));

  g.A_Mjs(0, 1, 1, 0, 12, 1);  // index 12 is SXF colour 103
  EXPECT_EQ(A::MjsC(g), 103);
  // Green sits in the second byte of a display colour, so full green is 255 * 256 = 65280.
  EXPECT_EQ(g.aCol, 255 * 256);
}

// The must-write flags belong to the S_ writers, which use them to decide whether a line has to be
// written. An adder-side setter that touched one would suppress or force a line in later output.
TEST(StoreSetters, LeaveTheMustWriteFlagsAlone) {
  // Both starting values are needed: a setter that sets a flag is caught only from false, and one
  // that clears it only from true.
  for (bool flag : {true, false}) {
    TJGdata g;
    // The pointers refer to fields inside g, so they stay valid for just this loop pass and are
    // collected anew for each object.
    std::vector<bool*> flags = {&A::FlgLGrp(g), &A::FlgLay(g), &A::FlgCol(g), &A::FlgLtp(g),
                                &A::FlgWid(g),  &A::FlgMjs(g), &A::FlgMbs(g), &A::FlgFont(g),
                                &A::FlgPCol(g), &A::FlgSCol(g)};
    for (bool* f : flags) *f = flag;
    g.A_LGrp(3);
    g.A_Lay(4);
    g.A_Col(5, 0);
    g.A_Ltp(6, 0);
    g.A_Wid(7);
    g.A_Mjs(0, 1, 2, 3, 4, 0);
    g.A_Mbs(5);
    g.A_Font(u"F");
    g.A_PCol(6, 0);
    g.A_SCol(255);
    g.A_SColRGB(1, 2, 3);
    g.A_Attr(1);
    for (size_t i = 0; i < flags.size(); ++i) EXPECT_EQ(*flags[i], flag) << "flag " << i;
  }
}

TEST(StoreSetters, DisplayColourTable) {
  // Colours are packed as red + 256 * green + 65536 * blue, so code 110 is 192 + 32768 + 4194304 =
  // 4227264. The rows 0, 10, 100, 117 and -1 lie just outside the two ranges 1..9 and 101..116 and
  // give 0. Codes 2, 101 and 108 also give 0, so a result of 0 does not prove that a code is
  // unknown.
  const std::vector<std::pair<int, int>> rows = {{1, MakeRGB(0, 192, 192)},
                                                 {2, 0},
                                                 {5, MakeRGB(192, 0, 192)},
                                                 {9, MakeRGB(255, 128, 255)},
                                                 {101, 0},
                                                 {102, 255},
                                                 {108, 0},
                                                 {110, 192 + 256 * 128 + 65536 * 64},
                                                 {116, MakeRGB(128, 128, 128)},
                                                 {117, 0},
                                                 {0, 0},
                                                 {10, 0},
                                                 {100, 0},
                                                 {-1, 0}};
  for (const auto& [col, rgb] : rows) EXPECT_EQ(TJGdata::GetColorDisp(col), rgb) << col;
}

// --- acceptance of the adders ---------------------------------------------------------

TEST(StoreAdders, StoreOnlyWhatPassesTheirTest) {
  // The kind doubles as the index into Counts and as the expected EntNo[].yn, with 0 standing for
  // a refused call.
  struct Row {
    const char* name;
    std::function<void(TJGdata&)> add;
    int kind;  // 0: nothing stored
  };
  // Lengths and radii must exceed 1e-10, and exactly 1e-10 is refused. For a line it is enough
  // that one of the two coordinate differences passes. A four-cornered solid with two neighbouring
  // corners equal is stored as a triangle. It is refused when opposite corners coincide (3=1 or
  // 4=2), or when two separate neighbouring pairs do, since no triangle with three distinct
  // corners is left. The last argument differs by kind: A_SolidC takes -1, 0, 5 and 100 but not 1,
  // A_SolidD takes 0 and 100 but not 5 or -1, and A_SolidO needs an inner radius above 0 and below
  // the outer one.
  const std::vector<Row> rows = {
      {"line 5e-11", [](TJGdata& g) { g.A_Line(0, 0, 0, 5e-11); }, 0},
      {"line 2e-10", [](TJGdata& g) { g.A_Line(0, 0, 0, 2e-10); }, kKindLine},
      {"line x only", [](TJGdata& g) { g.A_Line(0, 0, 2e-10, 5e-11); }, kKindLine},
      {"point", [](TJGdata& g) { g.A_Ten(0, 0); }, kKindPoint},
      {"mark", [](TJGdata& g) { g.A_Mark(0, 0, 0, 0, 99); }, kKindMark},
      {"circle 5e-11", [](TJGdata& g) { g.A_Circle(0, 0, 5e-11); }, 0},
      {"circle 1e-10", [](TJGdata& g) { g.A_Circle(0, 0, 1e-10); }, 0},
      {"circle -5", [](TJGdata& g) { g.A_Circle(0, 0, -5); }, 0},
      {"circle 2e-10", [](TJGdata& g) { g.A_Circle(0, 0, 2e-10); }, kKindCircle},
      {"arc radius 0", [](TJGdata& g) { g.A_Arc(0, 0, 0, 0, 90, 1, 0); }, 0},
      {"arc flat 0 kept", [](TJGdata& g) { g.A_Arc(0, 0, 5, 0, 90, 0, 0); }, kKindArc},
      {"text", [](TJGdata& g) { g.A_Text(0, 0, 0, 1, 0, u"A"); }, kKindText},
      {"text zero pair", [](TJGdata& g) { g.A_Text(0, 0, 0, 5e-11, -5e-11, u"A"); }, 0},
      {"text pair 0,1e-9", [](TJGdata& g) { g.A_Text(0, 0, 0, 0, 1e-9, u"A"); }, kKindText},
      {"text blanks", [](TJGdata& g) { g.A_Text(0, 0, 0, 1, 0, u" \u3000\t "); }, 0},
      {"text empty", [](TJGdata& g) { g.A_Text(0, 0, 0, 1, 0, u""); }, 0},
      {"dim", [](TJGdata& g) { g.A_Dim(0, 0, 3, 4, 0, 0, 1, 0, u""); }, kKindDim},
      {"dim short line", [](TJGdata& g) { g.A_Dim(0, 0, 5e-11, 0, 0, 0, 1, 0, u"x"); }, 0},
      {"dim zero pair", [](TJGdata& g) { g.A_Dim(0, 0, 3, 4, 0, 0, 0, 1e-10, u"x"); }, 0},
      {"solid2", [](TJGdata& g) { g.A_Solid2(0, 0, 1, 1); }, kKindSolid2},
      {"solid2 same", [](TJGdata& g) { g.A_Solid2(0, 0, 5e-11, 5e-11); }, 0},
      {"solid3", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 0, 0, 1); }, kKindSolid3},
      {"solid3 1=2", [](TJGdata& g) { g.A_Solid3(0, 0, 0, 0, 0, 1); }, 0},
      {"solid3 2=3", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 0, 1, 0); }, 0},
      {"solid3 3=1", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 0, 0, 0); }, 0},
      {"solid4", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1); }, kKindSolid4},
      {"solid4 2=1", [](TJGdata& g) { g.A_Solid4(0, 0, 0, 0, 1, 1, 0, 1); }, kKindSolid3},
      {"solid4 3=1", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, 0},
      {"solid4 4=1", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 0); }, kKindSolid3},
      {"solid4 3=2", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 0, 0, 1); }, kKindSolid3},
      {"solid4 4=2", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, 0},
      {"solid4 4=3", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 1, 1); }, kKindSolid3},
      {"solid4 2=1 4=3", [](TJGdata& g) { g.A_Solid4(0, 0, 0, 0, 1, 1, 1, 1); }, 0},
      {"sc 0", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 1, 0); }, kKindSolidC},
      {"sc 5", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 1, 5); }, kKindSolidC},
      {"sc 100", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 1, 100); }, kKindSolidC},
      {"sc -1", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 1, -1); }, kKindSolidC},
      {"sc 1", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 1, 1); }, 0},
      {"sc flat 0", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 0, 0, 0, 1, 0); }, 0},
      {"sc radius 0", [](TJGdata& g) { g.A_SolidC(0, 0, 0, 1, 0, 0, 1, 0); }, 0},
      {"se 0", [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 0, 0, 1, 0); }, kKindSolidE},
      {"se 100", [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 0, 0, 1, 100); }, kKindSolidE},
      {"se 5", [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 0, 0, 1, 5); }, 0},
      {"se -1", [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 0, 0, 1, -1); }, 0},
      {"so", [](TJGdata& g) { g.A_SolidO(0, 0, 10, 1, 0, 0, 1, 9.9); }, kKindSolidO},
      {"so ri = r", [](TJGdata& g) { g.A_SolidO(0, 0, 10, 1, 0, 0, 1, 10); }, 0},
      {"so ri 0", [](TJGdata& g) { g.A_SolidO(0, 0, 10, 1, 0, 0, 1, 0); }, 0},
      {"so flat 0", [](TJGdata& g) { g.A_SolidO(0, 0, 10, 0, 0, 0, 1, 5); }, 0},
      {"sg", [](TJGdata& g) { g.A_SolidG(0, 0, 10, -1, 0, 0, 1, 5); }, kKindSolidG},
      {"sg ri = r", [](TJGdata& g) { g.A_SolidG(0, 0, 10, 1, 0, 0, 1, 10); }, 0},
  };
  for (const Row& r : rows) {
    TJGdata g;
    // With a circle present, an accepted circle must get index 1 while a first line gets index 0.
    // An adder that wrote the overall position or a constant 0 into EntNo[].no would therefore be
    // noticed.
    g.A_Circle(0, 0, 1);  // something already stored, so indexes are not all 0
    const std::array<int, 16> before = Counts(g);
    r.add(g);
    const std::array<int, 16> after = Counts(g);
    // Checking all fifteen kinds, not just the expected one, also catches a record counted under a
    // second kind, such as a reduced solid counted as both three- and four-cornered.
    for (int k = 1; k <= 15; ++k) {
      EXPECT_EQ(after[k] - before[k], k == r.kind ? 1 : 0) << r.name << ", kind " << k;
    }
    EXPECT_EQ(g.EntN, r.kind ? 2 : 1) << r.name;
    if (r.kind) {
      EXPECT_EQ(g.EntNo[1].yn, r.kind) << r.name;
      // Indexes start at 0, so the count before the call is the index of the new record within its
      // kind.
      EXPECT_EQ(g.EntNo[1].no, before[r.kind]) << r.name;
    }
  }
}

// EntNo is the sole record of the order in which different kinds were added, because each kind
// lives in its own array. A refused call must leave no gap or placeholder in it.
TEST(StoreAdders, IndexReproducesTheOrderOfSuccessfulCalls) {
  TJGdata g;
  g.A_Line(0, 0, 1, 0);
  g.A_Circle(0, 0, 0);  // refused
  g.A_Circle(0, 0, 1);
  g.A_Line(0, 0, 2, 0);
  // The fourth corner equals the first, so this is filed as kind 10 with index 0, and the real
  // A_Solid3 call further down gets index 1.
  g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 0);  // a triangle
  g.A_Ten(1, 1);
  g.A_Line(0, 0, 0, 0);  // refused
  g.A_Solid3(0, 0, 1, 0, 0, 1);
  g.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"d");
  // Nine calls with two refusals leave seven entries. The second line keeps index 1 although a
  // circle was added in between, since indexes count within a kind.
  const std::vector<std::pair<int, int>> want = {{1, 0}, {2, 0},  {1, 1}, {10, 0},
                                                 {5, 0}, {10, 1}, {7, 0}};
  // Asserted, not just expected, because the loop reads EntNo up to want.size() and could
  // otherwise run past the stored entries.
  ASSERT_EQ(g.EntN, static_cast<int>(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(g.EntNo[i].yn, want[i].first) << i;
    EXPECT_EQ(g.EntNo[i].no, want[i].second) << i;
  }
  int sum = 0;
  for (int c : Counts(g)) sum += c;
  EXPECT_EQ(sum, g.EntN);
}

// The vector size is the allocated room, not the number of records; EntLineN and EntN hold the
// latter. Code that walks these arrays must stop at the counts, or it will read the zeroed spare
// slots.
TEST(StoreAdders, ArraysGrowInStepsOfAThousand) {
  TJGdata g;
  for (int i = 0; i < 1000; ++i) g.A_Line(0, 0, i + 1, 0);
  // The 1000th record exactly fills the first block. Growth happens only when the next one finds
  // no room, which takes both arrays from 1000 to 2000.
  EXPECT_EQ(g.EntLine.size(), 1000u);
  EXPECT_EQ(g.EntNo.size(), 1000u);
  g.A_Line(0, 0, 1, 1);
  EXPECT_EQ(g.EntLine.size(), 2000u);
  EXPECT_EQ(g.EntNo.size(), 2000u);
  EXPECT_EQ(g.EntLine[999].x2, 1000.0);  // earlier records survive the move
  // The 1001st line sits at index 1000, so 1001 is the first spare slot.
  EXPECT_EQ(g.EntLine[1001].x2, 0.0);    // spare slots are zero
}

// --- what the adders fill in --------------------------------------------------------

TEST(StoreAdders, TakeTheRunningAttributes) {
  TJGdata g;
  // Set through the access struct because no A_ setter in these tests covers this field. All seven
  // values differ, so two swapped fields would show.
  A::IPNo(g) = 9;
  g.A_LGrp(20);
  g.A_Lay(4);
  g.A_Col(5, 0);
  g.A_Ltp(6, 0);
  g.A_Wid(7);
  g.A_Attr(16);
  g.A_Line(0, 0, 1, 2);
  const TJwwEntLine& l = g.EntLine[0];
  EXPECT_TRUE(SameAttr(l.att, TJwwEntAttr{9, 20, 4, 5, 6, 7, 16}));
  EXPECT_EQ(l.CrvNo, 0);
  EXPECT_EQ(l.x2, 1.0);
  EXPECT_EQ(l.y2, 2.0);
}

TEST(StoreAdders, MarkAndArcReplacements) {
  struct Row {
    double bai;
    int cod;
    double wantBai;
    int wantCod;
  };
  // A scale within 1e-10 of zero on either side becomes 1, so -1e-10 is replaced, while 2e-10 and
  // -2 are kept with their sign. Codes from -7 to 11 are kept and others become -3, which is why
  // 12 and -8 both end as -3. The two replacements work independently: the second row changes the
  // scale and keeps the code.
  const std::vector<Row> rows = {{0, 12, 1.0, -3},
                                 {1e-10, -7, 1.0, -7},
                                 {-1e-10, -8, 1.0, -3},
                                 {2e-10, 11, 2e-10, 11},
                                 {-2, 0, -2, 0}};
  for (const Row& r : rows) {
    TJGdata g;
    g.A_Mark(1, 2, r.bai, 45, r.cod);
    EXPECT_EQ(g.EntMark[0].bai, r.wantBai) << r.bai << " " << r.cod;
    EXPECT_EQ(g.EntMark[0].cod, r.wantCod) << r.bai << " " << r.cod;
    EXPECT_EQ(g.EntMark[0].ang, 45.0);
  }
  TJGdata g;
  g.A_Arc(1, 2, 3, 10, 20, 0, 0.5);
  g.A_Arc(1, 2, 3, 10, 20, -0.25, 0.5);
  // A flatness of 0 would squash the arc to nothing, so it is stored as 1, a true circle. Negative
  // values pass through unchanged, and the angles are stored exactly as given.
  EXPECT_EQ(g.EntArc[0].he, 1.0);
  EXPECT_EQ(g.EntArc[1].he, -0.25);
  EXPECT_EQ(g.EntArc[1].sa, 10.0);
  EXPECT_EQ(g.EntArc[1].ea, 20.0);
  EXPECT_EQ(g.EntArc[1].ka, 0.5);
}

// Without an explicit record, points and marks take w_PtCol in place of the line colour: 7 here,
// not 3. With one, its own Col is used and the point colour plays no part.
TEST(StoreAdders, PointsAndMarksTakeThePointColour) {
  TJGdata g;
  g.A_PCol(7, 0);
  g.A_Col(3, 0);
  g.A_Ten(1, 1);
  g.A_Mark(1, 1, 1, 0, 1);
  TJwwEntAttr at{0, 1, 2, 4, 5, 6, 0};
  g.A_Ten(at, 2, 2);
  g.A_Mark(at, 2, 2, 1, 0, 1);
  EXPECT_EQ(g.EntPnt[0].att.Col, 7);
  EXPECT_EQ(g.EntMark[0].att.Col, 7);
  EXPECT_EQ(g.EntPnt[1].att.Col, 4);
  EXPECT_EQ(g.EntMark[1].att.Col, 4);
}

// Solids carry two colours: Color comes from A_SCol, while att.Col still holds the running line
// colour 3.
TEST(StoreAdders, SolidsTakeTheSolidColour) {
  TJGdata g;
  g.A_SCol(0x123456);
  g.A_Col(3, 0);
  g.A_Solid2(0, 0, 1, 1);
  // The fourth corner repeats the third, so the record lands in EntSld3 and must still receive the
  // solid colour on that path.
  g.A_Solid4(0, 0, 1, 0, 1, 1, 1, 1);  // reduces to (P1, P2, P3)
  g.A_SolidD(0, 0, 5, 1, 2, 3, 4, 100);
  g.A_SolidG(0, 0, 5, 1, 2, 3, 4, 2);
  EXPECT_EQ(g.EntSld2[0].Color, 0x123456);
  EXPECT_EQ(g.EntSld2[0].att.Col, 3);
  const TJwwEntSld3& t = g.EntSld3[0];
  EXPECT_EQ(t.Color, 0x123456);
  EXPECT_EQ(std::vector<double>({t.x1, t.y1, t.x2, t.y2, t.x3, t.y3}),
            std::vector<double>({0, 0, 1, 0, 1, 1}));
  // EntSldE shares its record type with EntSldC. The arguments 5, 1, 2, 3 and 4 are all different,
  // so a mix-up between radius, flatness, tilt and the two arc angles would change this list.
  const TJwwEntSldC& e = g.EntSldE[0];
  EXPECT_EQ(std::vector<double>({e.cr, e.he, e.ka, e.sa, e.da}),
            std::vector<double>({5, 1, 2, 3, 4}));
  EXPECT_EQ(e.fl, 100);
  EXPECT_EQ(g.EntSldG[0].ri, 2.0);
  EXPECT_EQ(g.EntSldG[0].Color, 0x123456);
}

TEST(StoreAdders, Solid4ReductionKeepsTheRightCorners) {
  // The input holds the corners as x, y pairs from P1 to P4, and tri holds the three corners that
  // should remain, in order.
  struct Row {
    const char* name;
    std::array<double, 8> in;
    std::array<double, 6> tri;
  };
  // The corner that repeats an earlier one is dropped and the others keep their order. With P2 =
  // P1 the triangle is P1, P3, P4; with P3 = P2 it is P1, P2, P4; with P4 equal to P1 or P3 it is
  // P1, P2, P3. The row with (5, 6) makes sure that P4 itself survives and not a copy of another
  // corner.
  const std::vector<Row> rows = {
      {"2=1", {0, 0, 0, 0, 1, 0, 1, 1}, {0, 0, 1, 0, 1, 1}},
      {"4=1", {0, 0, 1, 0, 1, 1, 0, 0}, {0, 0, 1, 0, 1, 1}},
      {"3=2", {0, 0, 1, 0, 1, 0, 1, 1}, {0, 0, 1, 0, 1, 1}},
      {"3=2 keeps P4", {0, 0, 1, 0, 1, 0, 5, 6}, {0, 0, 1, 0, 5, 6}},
      {"4=3", {0, 0, 1, 0, 1, 1, 1, 1}, {0, 0, 1, 0, 1, 1}},
  };
  for (const Row& r : rows) {
    TJGdata g;
    const auto& p = r.in;
    g.A_Solid4(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    // Stops the test if nothing was stored, because EntSld3 could then be empty and the access to
    // its first element invalid.
    ASSERT_EQ(g.EntSld3N, 1) << r.name;
    const TJwwEntSld3& t = g.EntSld3[0];
    EXPECT_EQ((std::array<double, 6>{t.x1, t.y1, t.x2, t.y2, t.x3, t.y3}), r.tri) << r.name;
  }
}

TEST(StoreAdders, TextFill) {
  TJGdata g;
  // The entry lists width, height, spacing and colour of style 3. A numbered style takes all four
  // from this table when the text is added.
  g.Mojisyu[3] = {4.5, 5.5, 0.25, 6};
  A::Mjs(g) = 3;
  g.A_Mbs(2);
  g.A_Font(u"Font");
  g.A_Col(9, 0);
  // The first argument, 12, is outside the accepted range and is stored as 0, as is -1 further
  // down, whereas 9 is kept. The blanks around the letter count only for the test whether the text
  // is empty and are not trimmed off.
  g.A_Text(12, 1, 2, 3, 0, u" a ");
  const TJwwEntText& t = g.EntText[0];
  EXPECT_EQ(t.no, 0);
  EXPECT_EQ(t.st, u" a ");  // stored with its blanks
  EXPECT_EQ(t.cn, 3);
  EXPECT_EQ(t.cc, 2);
  EXPECT_EQ(t.mw, 4.5);
  EXPECT_EQ(t.mh, 5.5);
  EXPECT_EQ(t.md, 0.25);
  EXPECT_EQ(t.att.Col, 6);  // the style's colour, not the line colour
  EXPECT_EQ(t.fo, u"Font");
  EXPECT_EQ(t.x1, 1.0);
  EXPECT_EQ(t.x2, 3.0);

  // With style 0 the size and colour come from the free values given here, not from the Mojisyu
  // table, so att.Col becomes 4.
  g.A_Mjs(0, 1.5, 2.5, 0.5, 4, 0);
  g.A_Text(9, 0, 0, 1, 0, u"b");
  g.A_Text(-1, 0, 0, 1, 0, u"c");
  const TJwwEntText& f = g.EntText[1];
  EXPECT_EQ(f.no, 9);
  EXPECT_EQ(f.cn, 0);
  EXPECT_EQ(f.mw, 1.5);
  EXPECT_EQ(f.mh, 2.5);
  EXPECT_EQ(f.md, 0.5);
  EXPECT_EQ(f.att.Col, 4);
  EXPECT_EQ(g.EntText[2].no, 0);
}

// When the text is empty or only blanks, A_Dim writes the measured length of the dimension line.
// Any other text is stored as given, including its outer blanks.
TEST(StoreAdders, DimensionLengthText) {
  struct Row {
    const char* name;
    double x2, y2;
    std::u16string m;
    std::u16string want;
  };
  // The length is rounded to steps of 1e-10: 1.5e-10 is 1.5 steps and rounds to 2, while 1.4e-10
  // rounds to 1. Both pass the minimum length test, so the difference comes from rounding alone.
  // The row with 5e9 would need 5e19 steps, more than a signed 64-bit count can hold (about
  // 9.2e18).
  const std::vector<Row> rows = {
      {"3-4-5, empty", 3, 4, u"", u"5"},
      {"3-4-5, blanks", 3, 4, u" \u3000 ", u"5"},
      {"given text", 3, 4, u" 12 ", u" 12 "},
      // Above 0.2 a 32-bit, above 9.2e8 a 64-bit step count would overflow.
      {"5e9", 3e9, 4e9, u"", u"5000000000"},
      {"1e100", 1e100, 0, u"", FloatToText(1e100)},
      {"round half up", 0.00000000015, 0, u"", u"2E-10"},
      {"round down", 0.00000000014, 0, u"", u"1E-10"},
  };
  for (const Row& r : rows) {
    TJGdata g;
    g.A_Dim(0, 0, r.x2, r.y2, 7, 8, 1, 0, r.m);
    ASSERT_EQ(g.EntDimN, 1) << r.name;
    EXPECT_EQ(g.EntDim[0].txt.st, r.want)
        << r.name << ": " << testing_support::Narrow(g.EntDim[0].txt.st);
  }
}

TEST(StoreAdders, DimensionLengthInExtendedPrecision) {
  TJGdata g;
  // The expected text has 15 significant digits, ten of them after the point, so an error of a
  // single 1e-10 step in the length changes it.
  g.A_Dim(-4489.616772995383, -1032.0287325148456, 7300.238228747465, -9000.155722926651, 0, 0, 1,
          0, u"");
  // Squaring 1e200 gives 1e400, above the double limit of about 1.8e308. A plain square root of
  // summed squares in double would return infinity.
  g.A_Dim(0, 0, 0, 1e200, 0, 0, 1, 0, u"");  // its square overflows a double
  ASSERT_EQ(g.EntDimN, 2);
  EXPECT_EQ(g.EntDim[0].txt.st, u"14229.9588438424") << testing_support::Narrow(g.EntDim[0].txt.st);
  EXPECT_EQ(g.EntDim[1].txt.st, u"1E200") << testing_support::Narrow(g.EntDim[1].txt.st);
}

// A dimension is one record holding a line and a text, each with attributes of its own. The eight
// distinct coordinates show that the first four go to the line and the last four to the text.
TEST(StoreAdders, DimensionParts) {
  TJGdata g;
  g.Mojisyu[2] = {1, 2, 3, 8};
  A::Mjs(g) = 2;
  g.A_Col(5, 0);
  g.A_Attr(4);
  g.A_Dim(1, 2, 3, 4, 5, 6, 7, 8, u"t");
  const TJwwEntDim& d = g.EntDim[0];
  EXPECT_EQ(d.att.Col, 5);
  EXPECT_EQ(d.att.Attr, 4);
  EXPECT_EQ(d.lin.att.Col, 5);
  EXPECT_EQ(d.lin.att.Attr, 4);
  EXPECT_EQ(d.lin.CrvNo, 0);
  EXPECT_EQ((std::array<double, 4>{d.lin.x1, d.lin.y1, d.lin.x2, d.lin.y2}),
            (std::array<double, 4>{1, 2, 3, 4}));
  // Here the text number takes the style number, whereas in A_Text it comes from the caller. The
  // text colour also follows the style (8), while the line keeps the running colour 5.
  EXPECT_EQ(d.txt.no, 2);
  EXPECT_EQ(d.txt.att.Col, 8);
  EXPECT_EQ((std::array<double, 4>{d.txt.x1, d.txt.y1, d.txt.x2, d.txt.y2}),
            (std::array<double, 4>{5, 6, 7, 8}));
  EXPECT_EQ(g.EntLineN, 0);  // the dimension line is no line of its own
}

// --- explicit-attribute forms ------------------------------------------------------

TEST(StoreAdders, ExplicitAttributesAreStampedOnEveryKind) {
  // The lambdas below capture this record by reference, so it has to stay alive for as long as the
  // rows are used.
  const TJwwEntAttr at{9, 3, 4, 5, 6, 7, 16};
  struct Row {
    const char* name;
    std::function<void(TJGdata&)> add;
    std::function<const TJwwEntAttr&(TJGdata&)> att;
  };
  // The readers look at index 1 because every row adds twice. The dimension appears twice to cover
  // its inner line, and the four-cornered solid appears twice because the reduced form is stamped
  // in a different array.
  const std::vector<Row> rows = {
      {"line", [&](TJGdata& g) { g.A_Line(at, 0, 0, 1, 0); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntLine[1].att; }},
      {"point", [&](TJGdata& g) { g.A_Ten(at, 0, 0); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntPnt[1].att; }},
      {"mark", [&](TJGdata& g) { g.A_Mark(at, 0, 0, 1, 0, 1); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntMark[1].att; }},
      {"circle", [&](TJGdata& g) { g.A_Circle(at, 0, 0, 1); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntCirc[1].att; }},
      {"arc", [&](TJGdata& g) { g.A_Arc(at, 0, 0, 1, 0, 90, 1, 0); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntArc[1].att; }},
      {"text keeps at.Col", [&](TJGdata& g) { g.A_Text(at, 0, 0, 0, 1, 0, u"x"); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntText[1].att; }},
      {"dim", [&](TJGdata& g) { g.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"x"); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntDim[1].att; }},
      {"dim line", [&](TJGdata& g) { g.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"x"); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntDim[1].lin.att; }},
      {"solid2", [&](TJGdata& g) { g.A_Solid2(at, 0, 0, 1, 0); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntSld2[1].att; }},
      {"solid3", [&](TJGdata& g) { g.A_Solid3(at, 0, 0, 1, 0, 0, 1); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntSld3[1].att; }},
      {"solid4", [&](TJGdata& g) { g.A_Solid4(at, 0, 0, 1, 0, 1, 1, 0, 1); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntSld4[1].att; }},
      {"solid4 reduced", [&](TJGdata& g) { g.A_Solid4(at, 0, 0, 1, 0, 1, 1, 0, 0); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntSld3[1].att; }},
      {"sc", [&](TJGdata& g) { g.A_SolidC(at, 0, 0, 1, 1, 0, 0, 1, 0); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntSldC[1].att; }},
      {"se", [&](TJGdata& g) { g.A_SolidD(at, 0, 0, 1, 1, 0, 0, 1, 0); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntSldE[1].att; }},
      {"so", [&](TJGdata& g) { g.A_SolidO(at, 0, 0, 2, 1, 0, 0, 1, 1); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntSldO[1].att; }},
      {"sg", [&](TJGdata& g) { g.A_SolidG(at, 0, 0, 2, 1, 0, 0, 1, 1); },
       [](TJGdata& g) -> const TJwwEntAttr& { return g.EntSldG[1].att; }},
  };
  for (const Row& r : rows) {
    TJGdata g;
    A::Mjs(g) = 0;  // free style, so the text colour is not re-applied
    r.add(g);       // one record with the running attributes first
    // Adding again shows that the stamp goes to the newest record and not to a fixed slot 0.
    r.add(g);
    EXPECT_TRUE(SameAttr(r.att(g), at)) << r.name;
  }
}

// The attributes must be applied only after an accepted add. Stamping "the last record" regardless
// would overwrite the earlier line, which is still the newest one after a refusal.
TEST(StoreAdders, RefusedExplicitAddStampsNothing) {
  TJGdata g;
  g.A_Line(0, 0, 1, 0);
  const TJwwEntAttr before = g.EntLine[0].att;
  g.A_Line(TJwwEntAttr{1, 2, 3, 4, 5, 6, 7}, 0, 0, 0, 0);
  // The third corner equals the first, so the solid is refused as a whole and no triangle is made
  // from it.
  g.A_Solid4(TJwwEntAttr{1, 2, 3, 4, 5, 6, 7}, 0, 0, 1, 0, 0, 0, 0, 1);
  EXPECT_EQ(g.EntN, 1);
  EXPECT_TRUE(SameAttr(g.EntLine[0].att, before));
}

// The explicit forms differ in how they treat text colour. A_Dim takes every other text attribute
// from the record but sets the colour back to that of style 4, here 8, while A_Text keeps the
// record's colour 3.
TEST(StoreAdders, ExplicitDimensionReappliesTheStyleColour) {
  TJGdata g;
  g.Mojisyu[4].MjsC = 8;
  A::Mjs(g) = 4;
  g.A_SCol(77);
  const TJwwEntAttr at{0, 1, 2, 3, 4, 5, 0};
  g.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"x");
  g.A_Text(at, 0, 0, 0, 1, 0, u"x");
  g.A_Solid2(at, 0, 0, 1, 0);
  EXPECT_EQ(g.EntDim[0].txt.att.Col, 8);
  EXPECT_EQ(g.EntDim[0].txt.att.LGrp, 1);
  EXPECT_EQ(g.EntText[0].att.Col, 3);
  EXPECT_EQ(g.EntSld2[0].Color, 77);  // only att is overridden
}

// The attribute record and the text may live in the very array that grows.
TEST(StoreAdders, ArgumentsFromTheGrowingArray) {
  TJGdata g;
  // Exactly 1000 texts and lines fill their arrays, so the next add of each kind has to enlarge
  // one while its argument still refers to an element inside it.
  for (int i = 0; i < 1000; ++i) {
    g.A_Col(i % 9 + 1, 0);
    // Common string libraries keep five characters inside the string object itself. Moving the
    // array therefore moves the characters too, and a view taken before the move would no longer
    // point at them.
    g.A_Text(0, 0, 0, 1, 0, i == 999 ? u"short" : u"x");
    g.A_Line(0, 0, 1, 0);
  }
  // Taken as a copy, since a reference into EntLine would dangle once the array has grown.
  const TJwwEntAttr want = g.EntLine[999].att;
  g.A_Col(1, 0);
  g.A_Line(g.EntLine[999].att, 0, 0, 2, 0);
  EXPECT_TRUE(SameAttr(g.EntLine[1000].att, want));
  g.A_Text(0, 0, 0, 1, 0, g.EntText[999].st);
  EXPECT_EQ(g.EntText[1000].st, u"short");
  g.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, g.EntText[999].st);
  EXPECT_EQ(g.EntDim[0].txt.st, u"short");
}

}  // namespace
