/*
 * Checks the command lines that S_EntAll and S_EntAllp write from a store: which attributes
 * precede each entity, how overrides change them, and how polylines are gathered into pl blocks.
 * Tests fill a TJGdata, run one emission and compare its buffered lines with an expected list. A
 * counting Escape probe, kept in two globals, shows when the keyboard is polled and aborts a run
 * at a chosen poll. The last part replays the polyline emission as a slow direct walk and requires
 * the same lines and the same number of polls from both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "WriterTestSupport.h"
#include "platform/Keyboard.h"
#include "transfer/JwwGaibu.h"
#include "transfer/TJGdataTestAccess.h"
#include "util/MyFunc.h"

namespace {

using writer_test::Lines;
using A = TJGdataTestAccess;
using L = std::vector<std::string>;

// --- Escape probes -------------------------------------------------------------------

int g_polls = 0;
int g_pressAt = 0;  // the poll (1-based) from which Escape reads as held; 0: never

// Once the chosen poll is reached, the key stays down: with g_pressAt at 3, polls 1 and 2 say no,
// and 3 and later say yes.
bool CountingProbe() {
  ++g_polls;
  return g_pressAt > 0 && g_polls >= g_pressAt;
}

// Installs the counting probe for one test and restores the keyboard after.
class EscapeScope {
 public:
  // The count restarts here and is left alone by the destructor, so a test can still read g_polls
  // until the next scope is built. Scopes must not overlap, since they share the globals.
  explicit EscapeScope(int pressAt) {
    g_polls = 0;
    g_pressAt = pressAt;
    platform::SetEscapeProbe(&CountingProbe);
  }
  ~EscapeScope() { platform::SetEscapeProbe(nullptr); }
  // A copy would take the probe away when it was destroyed, while the first scope was still in
  // use.
  EscapeScope(const EscapeScope&) = delete;
  EscapeScope& operator=(const EscapeScope&) = delete;
};

// The arguments that override nothing: 16 for group and layer, -1 for the other six. Each entity
// is then written with the attributes it was stored with.
void KeepAll(TJGdata& g, bool polylines) {
  if (polylines) {
    g.S_EntAllp(16, 16, -1, -1, -1, -1, -1, -1);
  } else {
    g.S_EntAll(16, 16, -1, -1, -1, -1, -1, -1);
  }
}

// Running attributes that every command of a kind has to show: no value
// equals the writer's start state.
void DistinctAttributes(TJGdata& g) {
  g.A_LGrp(1);
  g.A_Lay(2);
  g.A_Col(3, 0);
  g.A_Ltp(4, 0);
  g.A_Wid(5);
  g.A_Attr(1);
  g.A_PCol(6, 0);
  g.A_Mjs(3, 0, 0, 0, 0, 0);
  g.A_Mbs(2);
  g.A_Font(u"Arial");
}

// --- per-kind writers ------------------------------------------------------------------

TEST(BulkEmission, EachKindWritesItsAttributesInOrder) {
  // add puts the entity into a store that already has the distinct attributes. lines then shows
  // which of them this kind writes and in which order.
  struct Row {
    const char* name;
    std::function<void(TJGdata&)> add;
    L lines;  // before the closing layer lines
  };
  // Kinds differ in what they carry: lines and circles have lc, lt and lw, points have pn and lw,
  // texts have their style, cc and font, and of the solids here just the two-point one and se have
  // lw. The z1 comes from A_Attr(1) and stands directly before the entity, or before msg for a
  // dimension.
  const std::vector<Row> rows = {
      {"line",
       [](TJGdata& g) { g.A_Line(0, 0, 10, 0); },
       {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "0 0 10 0"}},
      {"circle",
       [](TJGdata& g) { g.A_Circle(0, 0, 5); },
       {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "ci 0 0 5"}},
      {"arc",
       [](TJGdata& g) { g.A_Arc(0, 0, 5, 10, 20, 0.5, 30); },
       {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "ci 0 0 5 10 20 0.5 30"}},
      {"text",
       [](TJGdata& g) { g.A_Text(1, 0, 0, 1, 0, u" AB"); },
       {"lg1", "ly2", "cn3", "cc2", "cn\"$Arial", "z1", "cv 0 0 1 0 \" AB"}},
      {"point", [](TJGdata& g) { g.A_Ten(1, 2); }, {"lg1", "ly2", "pn6", "lw5", "z1", "pt 1 2"}},
      {"mark",
       [](TJGdata& g) { g.A_Mark(1, 2, 0, 0, 5); },
       {"lg1", "ly2", "pn6", "lw5", "z1", "pt 1 2 1 0 5"}},
      {"dimension",
       [](TJGdata& g) { g.A_Dim(0, 0, 3, 4, 10, 10, 1, 0, u""); },
       {"lg1", "ly2", "lc3", "lt4", "lw5", "cn3", "cc2", "cn\"$Arial", "z1", "msg", "0 0 3 4",
        "cs 10 10 1 0 \"5"}},
      {"solid2 has a width",
       [](TJGdata& g) { g.A_Solid2(0, 0, 5, 5); },
       {"lg1", "ly2", "lc3", "lw5", "z1", "sl 0 0 5 5"}},
      {"solid3",
       [](TJGdata& g) { g.A_Solid3(0, 0, 5, 0, 5, 5); },
       {"lg1", "ly2", "lc3", "z1", "sl 0 0 5 0 5 5"}},
      {"solid4",
       [](TJGdata& g) { g.A_Solid4(0, 0, 5, 0, 5, 5, 0, 5); },
       {"lg1", "ly2", "lc3", "z1", "sl 0 0 5 0 5 5 0 5"}},
      {"sc",
       [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 2, 3, 4, 5); },
       {"lg1", "ly2", "lc3", "z1", "sc 0 0 5 1 2 3 4 5"}},
      {"se has a width",
       [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 2, 3, 4, 100); },
       {"lg1", "ly2", "lc3", "lw5", "z1", "se 0 0 5 1 2 3 4 100"}},
      {"so",
       [](TJGdata& g) { g.A_SolidO(0, 0, 5, 1, 2, 3, 4, 2); },
       {"lg1", "ly2", "lc3", "z1", "so 0 0 5 1 2 3 4 2"}},
      {"sg",
       [](TJGdata& g) { g.A_SolidG(0, 0, 5, 1, 2, 3, 4, 2); },
       {"lg1", "ly2", "lc3", "z1", "sg 0 0 5 1 2 3 4 2"}},
      {"solid of colour 10 writes its RGB",
       [](TJGdata& g) {
         // For colour 10 the RGB value travels in the same command, giving lc10 255 instead of a
         // bare lc10.
         g.A_Col(10, 0);
         g.A_SCol(255);
         g.A_Solid3(0, 0, 5, 0, 5, 5);
       },
       {"lg1", "ly2", "lc10 255", "z1", "sl 0 0 5 0 5 5"}},
      {"text of free style",
       [](TJGdata& g) {
         // Style 0 has no fixed size, so the width, height, spacing and colour follow the number:
         // cn0 1.5 2 0.5 7.
         g.A_Mjs(0, 1.5, 2, 0.5, 7, 0);
         g.A_Text(0, 0, 0, 1, 0, u"A");
       },
       {"lg1", "ly2", "cn0 1.5 2 0.5 7", "cc2", "cn\"$Arial", "z1", "ch 0 0 1 0 \"A"}},
      {"blocks, unknown kinds and dangling entries are skipped",
       [](TJGdata& g) {
         g.SetEntNo(kKindBlock, 0);
         AppendGrowing(g.EntBlk, g.EntBlkN).nam = u"B";
         g.SetEntNo(0, 0);
         g.SetEntNo(16, 0);
         // The line array is empty, so position 5 points past its end, and the circle entry below
         // has a negative position. The writer has to test both bounds before it reads a record.
         g.SetEntNo(kKindLine, 5);
         g.SetEntNo(kKindCircle, -1);
       },
       {}},
  };
  for (bool polylines : {false, true}) {
    for (const Row& r : rows) {
      // A new object for each row, because the writer leaves out attributes it has already sent
      // and a reused one would give shorter lists.
      TJGdata g;
      g.WidF = true;
      DistinctAttributes(g);
      r.add(g);
      g.S_Init();
      KeepAll(g, polylines);
      L want = r.lines;
      if (!want.empty()) want.push_back("lg0");  // back to the current group
      want.push_back("ly0");
      // When nothing was emitted, only ly0 is in the list at this point and lg0 has to go before
      // it. Both closing lines are therefore expected in every row, as the writer has not sent a
      // group or layer before them.
      if (want.size() == 1) want.insert(want.begin(), "lg0");
      EXPECT_EQ(Lines(g), want) << r.name << (polylines ? " (polylines)" : "");
    }
  }
}

// --- the eight override arguments ------------------------------------------------

// line, point, text, solid of colour 10, solid of colour 3, and a block.
void MixedStore(TJGdata& g) {
  g.WidF = true;
  DistinctAttributes(g);
  // Clears the attribute bit set by the helper, so no z line appears in the expected lists.
  g.A_Attr(0);
  g.A_Line(0, 0, 10, 0);
  // Only the group changes here, yet the lists show ly2 again after lg7: a new group makes the
  // writer repeat the layer.
  g.A_LGrp(7);
  g.A_Ten(1, 1);
  g.A_Text(0, 0, 0, 5, 0, u"AB");
  g.A_Col(10, 0);
  g.A_SCol(0x0000FF);
  g.A_Solid2(0, 0, 5, 5);
  g.A_Col(3, 0);
  g.A_Solid3(0, 0, 5, 0, 5, 5);
  g.SetEntNo(kKindBlock, 0);
  AppendGrowing(g.EntBlk, g.EntBlkN);
  // These match the group and layer of the last entities, so keeping them needs no closing lines.
  // Only the row that forces group 0 and layer 15 ends with lg7 and ly2.
  g.CurLGrp = 7;
  g.CurLay = 2;
  g.S_Init();
}

TEST(BulkEmission, OverrideArguments) {
  struct Row {
    const char* name;
    // In order: layer group, layer, colour, line type, width, text colour, cc, and the RGB value
    // for solids when the colour is 10.
    std::array<int, 8> a;
    L lines;
  };
  // Layers are written as one hexadecimal digit, so 15 gives lyF. An override to colour 10 gives
  // lines a bare lc10 and points pn10, while solids get lc10 255, written once for both. With
  // plain colour 4 the RGB argument has no effect, and the solids need no lc because lc4 is still
  // in force. A text colour of 4 turns cn3 into cn0 3 3 0 4, since the free style is the one that
  // names a colour.
  const std::vector<Row> rows = {
      {"keep all",
       {16, 16, -1, -1, -1, -1, -1, -1},
       {"lg1", "ly2", "lc3", "lt4", "lw5", "0 0 10 0",  //
        "lg7", "ly2", "pn6", "pt 1 1",                  //
        "cn3", "cc2", "cn\"$Arial", "ch 0 0 5 0 \"AB",  //
        "lc10 255", "sl 0 0 5 5",                       //
        "lc3", "sl 0 0 5 0 5 5"}},
      {"-1 for the layer also keeps",
       {-1, -1, -1, -1, -1, -1, -1, -1},
       {"lg1", "ly2", "lc3", "lt4", "lw5", "0 0 10 0",  //
        "lg7", "ly2", "pn6", "pt 1 1",                  //
        "cn3", "cc2", "cn\"$Arial", "ch 0 0 5 0 \"AB",  //
        "lc10 255", "sl 0 0 5 5",                       //
        "lc3", "sl 0 0 5 0 5 5"}},
      {"one layer group and layer",
       {0, 15, -1, -1, -1, -1, -1, -1},
       {"lg0", "lyF", "lc3", "lt4", "lw5", "0 0 10 0",  //
        "pn6", "pt 1 1",                                //
        "cn3", "cc2", "cn\"$Arial", "ch 0 0 5 0 \"AB",  //
        "lc10 255", "sl 0 0 5 5",                       //
        "lc3", "sl 0 0 5 0 5 5",                        //
        "lg7", "ly2"}},
      {"colour 10 with RGB for solids",
       {16, 16, 10, -1, -1, -1, -1, 255},
       {"lg1", "ly2", "lc10", "lt4", "lw5", "0 0 10 0",  //
        "lg7", "ly2", "pn10", "pt 1 1",                  //
        "cn3", "cc2", "cn\"$Arial", "ch 0 0 5 0 \"AB",   //
        "lc10 255", "sl 0 0 5 5",                        //
        "sl 0 0 5 0 5 5"}},
      {"a plain colour for everything",
       {16, 16, 4, -1, -1, -1, -1, 255},
       {"lg1", "ly2", "lc4", "lt4", "lw5", "0 0 10 0",  //
        "lg7", "ly2", "pn4", "pt 1 1",                  //
        "cn3", "cc2", "cn\"$Arial", "ch 0 0 5 0 \"AB",  //
        "sl 0 0 5 5",                                   //
        "sl 0 0 5 0 5 5"}},
      {"line type and width",
       {16, 16, -1, 8, 9, -1, -1, -1},
       {"lg1", "ly2", "lc3", "lt8", "lw9", "0 0 10 0",  //
        "lg7", "ly2", "pn6", "pt 1 1",                  //
        "cn3", "cc2", "cn\"$Arial", "ch 0 0 5 0 \"AB",  //
        "lc10 255", "sl 0 0 5 5",                       //
        "lc3", "sl 0 0 5 0 5 5"}},
      {"text colour forces the free style, cc overridden",
       {16, 16, -1, -1, -1, 4, 5, -1},
       {"lg1", "ly2", "lc3", "lt4", "lw5", "0 0 10 0",          //
        "lg7", "ly2", "pn6", "pt 1 1",                          //
        "cn0 3 3 0 4", "cc5", "cn\"$Arial", "ch 0 0 5 0 \"AB",  //
        "lc10 255", "sl 0 0 5 5",                               //
        "lc3", "sl 0 0 5 0 5 5"}},
  };
  for (const Row& r : rows) {
    TJGdata g;
    MixedStore(g);
    const auto& a = r.a;
    g.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    EXPECT_EQ(Lines(g), r.lines) << r.name;
  }
}

TEST(BulkEmission, EmptyStoreWritesScaleMarkAndClosingLayers) {
  for (bool polylines : {false, true}) {
    TJGdata g;
    g.Zusun = true;
    g.CurLGrp = 2;
    g.CurLay = 11;
    // Nothing is stored, so the flag alone accounts for bz and the current group and layer for the
    // other two lines; layer 11 is written as B.
    g.S_Init();
    KeepAll(g, polylines);
    EXPECT_EQ(Lines(g), (L{"bz", "lg2", "lyB"})) << polylines;
  }
}

// --- polyline blocks -----------------------------------------------------------------

// Lines with the given curve numbers at (i, 0)-(i, 1), circles where the
// number is -1.
void CurveStore(TJGdata& g, const std::vector<int>& curves) {
  for (size_t i = 0; i < curves.size(); ++i) {
    const double x = static_cast<double>(i);
    if (curves[i] < 0) {
      g.A_Circle(x, 0, 1);
    } else {
      g.A_Line(x, 0, x, 1);
      // The line just added is the last in its array, so its number can be set there directly. Its
      // x equals its place in the list, which lets the expected lines show which entry they came
      // from.
      g.EntLine[static_cast<size_t>(g.EntLineN) - 1].CrvNo = curves[i];
    }
  }
  g.S_Init();
}

TEST(BulkEmission, PolylineBlocks) {
  struct Row {
    const char* name;
    std::vector<int> curves;
    L entAllp;  // after the first four attribute lines
    L entAll;
  };
  // Circles and unnumbered lines go out first in store order, then one block per curve in
  // ascending number. For 2, -1, 2, 0 that is the circle at 1, the line at 3, then a block with
  // the lines at 0 and 2. Curves 3 and 1 come out as 1 then 3, and the unused number 2 leaves no
  // empty block.
  const std::vector<Row> rows = {
      {"curve 2, circle, curve 2, plain line",
       {2, -1, 2, 0},
       {"ci 1 0 1", "3 0 3 1", "pl", "0 0 0 1", "2 0 2 1", "#"},
       {"0 0 0 1", "ci 1 0 1", "2 0 2 1", "3 0 3 1"}},
      {"single-line curve", {1}, {"pl", "0 0 0 1", "#"}, {"0 0 0 1"}},
      {"curves 3 and 1, none with 2",
       {3, 1, 3, 1},
       {"pl", "1 0 1 1", "3 0 3 1", "#", "pl", "0 0 0 1", "2 0 2 1", "#"},
       {"0 0 0 1", "1 0 1 1", "2 0 2 1", "3 0 3 1"}},
      {"adjacent curves stay apart",
       {1, 1, 2, 2},
       {"pl", "0 0 0 1", "1 0 1 1", "#", "pl", "2 0 2 1", "3 0 3 1", "#"},
       {"0 0 0 1", "1 0 1 1", "2 0 2 1", "3 0 3 1"}},
  };
  for (const Row& r : rows) {
    for (bool polylines : {false, true}) {
      TJGdata g;
      CurveStore(g, r.curves);
      KeepAll(g, polylines);
      // The closing group and layer add nothing, because lg0 and ly0 from the first entity are
      // still in force.
      L want = {"lg0", "ly0", "lc1", "lt1"};
      const L& body = polylines ? r.entAllp : r.entAll;
      want.insert(want.end(), body.begin(), body.end());
      EXPECT_EQ(Lines(g), want) << r.name << (polylines ? " (polylines)" : "");
    }
  }
}

TEST(BulkEmission, AttributeChangesInsideABlock) {
  TJGdata g;
  g.A_Line(0, 0, 1, 0);
  g.A_Col(5, 0);
  // Value 4 is written as z3. Attribute lines may stand between the segments of a block, so a
  // change does not split the polyline.
  g.A_Attr(4);
  g.A_Line(1, 0, 2, 0);
  g.EntLine[0].CrvNo = 1;
  g.EntLine[1].CrvNo = 1;
  g.S_Init();
  KeepAll(g, true);
  EXPECT_EQ(Lines(g),
            (L{"lg0", "ly0", "lc1", "lt1", "pl", "0 0 1 0", "lc5", "z3", "1 0 2 0", "#"}));
}

TEST(BulkEmission, EscapeIsPolledOncePerCurveNumber) {
  TJGdata g;
  // Number 2 is carried by no line but still costs a poll, as every number up to the highest is
  // counted.
  CurveStore(g, {1, 3, 0});
  EscapeScope esc(0);
  KeepAll(g, true);
  EXPECT_EQ(g_polls, 1 + 3);  // walk position 0, then curve numbers 1, 2 and 3
}

TEST(BulkEmission, EscapeIsPolledEveryHundredPositions) {
  for (bool polylines : {false, true}) {
    TJGdata g;
    // 201 lines is the smallest store that reaches position 200. None of them has a curve number,
    // so the polyline variant adds no polls of its own.
    for (int i = 0; i < 201; ++i) g.A_Line(0, 0, 1, 0);
    EscapeScope esc(0);
    KeepAll(g, polylines);
    EXPECT_EQ(g_polls, 3) << polylines;  // positions 0, 100 and 200
  }
}

// --- abort ------------------------------------------------------------------------------

TEST(BulkEmission, EscapeAbortEmptiesTheBuffer) {
  struct Row {
    const char* name;
    bool polylines;
    int pressAt;
    std::vector<int> curves;
  };
  // With 250 entries the walk polls at 0, 100 and 200. The two curves add poll 4 for number 1 and
  // poll 5 for number 2, so a press at 5 comes after curve 1 has been written.
  std::vector<int> many(250, 0);
  many[10] = 1;
  many[20] = 2;
  const std::vector<Row> rows = {
      {"held from the start", false, 1, many},
      {"held from the start (polylines)", true, 1, many},
      {"pressed at position 200", false, 3, many},
      {"pressed at position 200 (polylines)", true, 3, many},
      {"pressed at curve 2", true, 5, many},
  };
  for (const Row& r : rows) {
    TJGdata g;
    CurveStore(g, r.curves);
    g.CurLGrp = 3;
    g.CurLay = 4;
    // An abort drops the whole buffer, including lines sent before the emission began. The closing
    // group and layer are written after that and are all that remains.
    g.SendMem(u"written before");
    EscapeScope esc(r.pressAt);
    KeepAll(g, r.polylines);
    EXPECT_EQ(Lines(g), (L{"lg3", "ly4"})) << r.name;
    // Polling has to end with the poll that reported the key; one more would mean the walk went on
    // after the abort.
    EXPECT_EQ(g_polls, r.pressAt) << r.name;
  }
}

TEST(BulkEmission, EscapeNotReachedWritesEverything) {
  std::vector<int> many(250, 0);
  TJGdata g;
  CurveStore(g, many);
  EscapeScope esc(4);  // only three polls happen
  KeepAll(g, false);
  // Four attribute lines for the first entity, then one line per segment; the rest repeat the same
  // attributes and the closing layers are already in force.
  EXPECT_EQ(g.t_MemN, 4 + 250);
}

TEST(BulkEmission, AfterAnAbortEveryAttributeIsWrittenAgain) {
  TJGdata g;
  g.WidF = true;
  DistinctAttributes(g);
  // The second poll falls at position 100, so a hundred lines and their attributes are in the
  // buffer when it is emptied.
  for (int i = 0; i < 150; ++i) g.A_Line(0, 0, 1, 0);
  g.S_Init();
  {
    EscapeScope esc(2);  // after the first hundred lines went out
    KeepAll(g, false);
  }
  EXPECT_EQ(Lines(g), (L{"lg0", "ly0"}));
  // The discarded lines carried these; the host has not seen them.
  g.S_Col(3, 0);
  // A value equal to the last one sent is normally left out. The abort must forget those values
  // too, or later entities would be drawn with attributes that were never delivered.
  g.S_Ltp(4, 0);
  g.S_Wid(5);
  EXPECT_EQ(Lines(g), (L{"lg0", "ly0", "lc3", "lt4", "lw5"}));
}

TEST(BulkEmission, StopReleasesTheBuffer) {
  TJGdata g;
  // One more than the 1000 entries the buffer has after a first line, so it must have grown before
  // it is released.
  for (int i = 0; i < 1001; ++i) g.SendMem(u"x");
  g.StopJwwGaibu();
  EXPECT_EQ(g.t_MemN, 0);
  EXPECT_EQ(g.t_Mem.HeldBytes(), 0u);
  g.SendMem(u"y");
  // The buffer has room for 1000 entries again after one line; t_MemN, not this size, tells how
  // many are in use.
  EXPECT_EQ(g.t_Mem.size(), 1000u);
  EXPECT_EQ(Lines(g), (L{"y"}));
}

// --- the grouped polyline pass against the literal walk ---------------------------------

bool IsCurveLine(const TJGdata& g, int i, int j) {
  // The kind is tested first because no is a position in the line array only for line entries.
  const TJwwEntNo e = g.EntNo[static_cast<size_t>(i)];
  return e.yn == kKindLine && g.EntLine[static_cast<size_t>(e.no)].CrvNo == j;
}

// S_EntAllp as a direct walk, rescanning the index per curve number; for
// stores of lines and circles.
void LiteralEntAllp(TJGdata& g, int a1, int a2, int a3, int a4, int a5) {
  if (g.Zusun) g.SendMem(u"bz");
  int crv = 0;
  bool stopped = false;
  // Numbered lines are only noted in the first pass. The highest number found sets how many rounds
  // the second pass makes, including rounds for numbers without lines.
  int maxCrv = 0;
  for (int i = 0; i < g.EntN; ++i) {
    if (i % 100 == 0 && EscPressed()) {
      stopped = true;
      break;
    }
    const TJwwEntNo e = g.EntNo[static_cast<size_t>(i)];
    if (e.yn == kKindLine) {
      const int c = g.EntLine[static_cast<size_t>(e.no)].CrvNo;
      if (c > 0) {
        maxCrv = std::max(maxCrv, c);
      } else {
        A::EntLinep(g, e.no, i + 1, crv, a1, a2, a3, a4, a5);
      }
    } else if (e.yn == kKindCircle) {
      A::EntCirc(g, e.no, a1, a2, a3, a4, a5);
    }
  }
  // An abort in the first pass skips the curves entirely, so no further polls are made.
  if (!stopped && maxCrv > 0) {
    for (int j = 1; j <= maxCrv; ++j) {
      if (EscPressed()) {
        stopped = true;
        break;
      }
      crv = 0;
      for (int i = 0; i < g.EntN; ++i) {
        if (!IsCurveLine(g, i, j)) continue;
        // Finds the next line of the same curve; k ends at EntN when there is none. The writer is
        // given this position together with crv, which starts at 0 for each curve.
        int k = i + 1;
        while (k < g.EntN && !IsCurveLine(g, k, j)) ++k;
        A::EntLinep(g, g.EntNo[static_cast<size_t>(i)].no, k, crv, a1, a2, a3, a4, a5);
      }
    }
  }
  // The buffer is emptied before the group and layer are written, so these two lines survive an
  // abort.
  if (stopped) g.StopJwwGaibu();
  g.S_LGrp(g.CurLGrp);
  g.S_Lay(g.CurLay);
}

// Lines and circles with varied attributes; curve numbers 1..60 except the
// multiples of 7, so some numbers are carried by no line.
void GeneratedStore(TJGdata& g) {
  std::mt19937 rng(20240611u);  // the engine's sequence is fixed by the standard
  // Takes the remainder directly because the standard distributions may give different numbers on
  // different libraries. n must not be 0.
  auto pick = [&](std::uint32_t n) { return static_cast<int>(rng() % n); };
  g.Zusun = true;
  g.WidF = true;
  for (int i = 0; i < 2500; ++i) {
    g.A_LGrp(pick(3));
    g.A_Col(1 + pick(3), 0);
    g.A_Wid(pick(2));
    g.A_Attr(pick(5) == 0 ? 2 : 0);
    const double x = pick(1000), y = pick(1000);
    if (pick(5) == 0) {
      g.A_Circle(x, y, 1 + pick(9));
      continue;
    }
    g.A_Line(x, y, x + 1 + pick(50), y);
    int c = pick(10) < 3 ? 0 : 1 + pick(60);
    // The numbers 7, 14 and so on up to 56 become 0, leaving gaps that both passes must poll for
    // but write nothing.
    if (c % 7 == 0) c = 0;
    g.EntLine[static_cast<size_t>(g.EntLineN) - 1].CrvNo = c;
  }
  g.S_Init();
}

TEST(BulkEmission, GroupedPassMatchesTheLiteralWalk) {
  struct Row {
    std::array<int, 5> a;
    int pressAt;
  };
  // The walk over 2500 entries makes 25 polls. A press at 12 therefore stops it at position 1100,
  // a press at 26 stops before curve 1, and one at 40 before curve 15.
  const std::vector<Row> rows = {
      {{16, 16, -1, -1, -1}, 0},  {{0, 3, 7, 2, -1}, 0},      {{16, 16, -1, -1, -1}, 26},
      {{16, 16, -1, -1, -1}, 40}, {{16, 16, -1, -1, -1}, 12},
  };
  for (const Row& r : rows) {
    const auto& a = r.a;
    TJGdata literal;
    GeneratedStore(literal);
    int literalPolls = 0;
    {
      EscapeScope esc(r.pressAt);
      LiteralEntAllp(literal, a[0], a[1], a[2], a[3], a[4]);
      // Copied because the next scope sets the counter back to zero.
      literalPolls = g_polls;
    }
    TJGdata grouped;
    GeneratedStore(grouped);
    EscapeScope esc(r.pressAt);
    // The last three arguments concern texts and solids, which this store does not contain, so the
    // direct walk does without them.
    grouped.S_EntAllp(a[0], a[1], a[2], a[3], a[4], -1, -1, -1);
    EXPECT_EQ(g_polls, literalPolls) << "press at " << r.pressAt;
    ASSERT_EQ(Lines(grouped), Lines(literal)) << "press at " << r.pressAt;
    if (r.pressAt == 0) {
      // Guards against two empty results passing as equal. The poll count below is 25 for the walk
      // and 60 for the curve numbers, gaps included.
      EXPECT_GT(grouped.t_MemN, 2000);
      EXPECT_EQ(literalPolls, 25 + 60);
    }
  }
}

}  // namespace
