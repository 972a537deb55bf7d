/*
 * Checks what single header and attribute records do to a TJGdata, passing lines through Feed
 * straight to the line interpreter with no file or encoding involved. Effects show in two places:
 * public members hold header values, tables and the first value seen of a kind, while the running
 * state, reached through TJGdataTestAccess, is what entity records take on and partly use up. Feed
 * resets nothing between calls, so several calls on one object act like one longer file. Tests
 * that look for a reset first put the running state into a known condition.
 */
#include <gtest/gtest.h>

#include <climits>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"
#include "transfer/ReaderTestSupport.h"
#include "transfer/TJGdataTestAccess.h"

namespace {

using A = TJGdataTestAccess;
using reader_test::Feed;
using testing_support::Narrow;

TEST(ReaderHeader, HeaderValues) {
  TJGdata g;
  Feed(g,
       {u"file=C:\\jw data\\plan 1.jww", u"hk 12.5", u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
        u"hzs 420 297", u"hcw 1 2 3 4 5 6 7 8 9 10", u"hch 11 12 13 14 15 16 17 18 19 20",
        u"hcd 0 0 0.5 0 0 0 0 0 0 1", u"hcc 1 2 3 4 5 6 7 8 9 $A", u"hn -1 -2 3 4", u"bz extra"});
  EXPECT_EQ(g.ZumenFile, u"C:\\jw data\\plan 1.jww") << Narrow(g.ZumenFile);
  EXPECT_EQ(g.Jikukaku, 12.5);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(g.LGrpScale[k], k + 1.0) << k;
  EXPECT_EQ(g.ZumenXsize, 420.0);
  EXPECT_EQ(g.ZumenYsize, 297.0);
  // The nth value of a record goes to Mojisyu[n]. Heights start at 11, hence k + 10, and the last
  // colour is written $A, hexadecimal for 10, so it equals k like the others.
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(g.Mojisyu[k].MjsW, k) << k;
    EXPECT_EQ(g.Mojisyu[k].MjsH, k + 10.0) << k;
    EXPECT_EQ(g.Mojisyu[k].MjsC, k) << k;
  }
  EXPECT_EQ(g.Mojisyu[3].MjsD, 0.5);
  EXPECT_EQ(g.Mojisyu[10].MjsD, 1.0);
  EXPECT_EQ(g.AreaX1, -1.0);
  EXPECT_EQ(g.AreaY1, -2.0);
  EXPECT_EQ(g.AreaX2, 3.0);
  EXPECT_EQ(g.AreaY2, 4.0);
  EXPECT_TRUE(g.Zusun);
  EXPECT_EQ(g.EntN, 0);
}

TEST(ReaderHeader, TooShortHeaderRecordsChangeNothing) {
  TJGdata g;
  // These records stop short, such as hs with 15 of 16 values or hzs with one of two. A short
  // record is dropped whole: the values it does give are not stored either.
  Feed(g, {u"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2", u"hcw 1 2 3 4 5 6 7 8 9", u"hzs 5", u"hk",
           u"hn 1 2 3", u"hrgb 1 2 3 4 5 6 7"});
  for (double s : g.LGrpScale) EXPECT_EQ(s, 1.0);
  EXPECT_EQ(g.Mojisyu[1].MjsW, 3.0);
  EXPECT_EQ(g.ZumenXsize, 1189.0);
  EXPECT_EQ(g.AreaX1, 0.0);
  EXPECT_EQ(g.RGB[1], 0);
}

TEST(ReaderHeader, ColourValuesSetOnlyAsManyEntriesAsGiven) {
  TJGdata g;
  // Eight values are enough for the record to count, where seven in the test above were not.
  Feed(g, {u"hrgb 1 2 3 4 5 6 7 8"});
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(g.RGB[k], k);
  EXPECT_EQ(g.RGB[9], 0);
}

struct HexCase {
  const char16_t* record;
  int value;
};

TEST(ReaderHeader, LayerGroupAndLayerAreOneHexDigit) {
  // Only the first character after the two letters counts, in either case: "lg12" gives 1, and a
  // missing or non-hexadecimal one gives 0.
  const HexCase cases[] = {{u"lgA", 10}, {u"lgf", 15}, {u"lg12", 1}, {u"lgZ", 0},
                           {u"lg", 0},   {u"lg-", 0},  {u"lg9x", 9}};
  for (const HexCase& c : cases) {
    SCOPED_TRACE(Narrow(c.record));
    TJGdata g;
    std::u16string ly = c.record;
    // Turning the g into y reuses the same case for the layer record, so "lgA" also runs as "lyA".
    ly[1] = u'y';
    Feed(g, {c.record, ly});
    EXPECT_EQ(A::LGrp(g), c.value);
    EXPECT_EQ(A::Lay(g), c.value);
    EXPECT_EQ(g.CurLGrp, c.value);
    EXPECT_EQ(g.CurLay, c.value);
  }
}

TEST(ReaderHeader, LayerStatesAndNames) {
  TJGdata g;
  // Names go to the group and layer set last: lgn to group 2, the first lyn to 2 * 16 + 3 = 35 and
  // the second, after ly4, to 36. A run of blanks inside a name comes back as a single one.
  Feed(g, {u"lg2 7", u"ly3 5", u"lgnWalls", u"lynAB   CD", u"ly4", u"lyn\u58C1"});
  EXPECT_EQ(g.LGrpStat[2], 7);
  EXPECT_EQ(g.LayStat[2 * 16 + 3], 5);
  EXPECT_EQ(g.LGrpName[2], u"Walls");
  EXPECT_EQ(g.LayName[2 * 16 + 3], u"AB CD") << Narrow(g.LayName[35]);
  EXPECT_EQ(g.LayName[2 * 16 + 4], u"\u58C1");
  EXPECT_EQ(g.LayStat[2 * 16 + 4], 0);  // no state field given
}

TEST(ReaderHeader, LayerTableIndexWrapsLikeTheHostsIntegers) {
  // A group set from outside before loading: its index lgrp * 16 + lay is
  // taken modulo 2^32, and one outside the table stores nothing.
  struct Case {
    int lgrp;
    int index;  // -1: nothing stored
  };
  // 0x10000001 * 16 is 0x100000010, which wraps to 16, and layer 3 makes 19. INT_MIN * 16 wraps to
  // 0, giving 3. INT_MAX and -1 both wrap to -16, giving -13, which lies outside the table.
  for (const Case c :
       {Case{0x10000001, 16 + 3}, Case{INT_MAX, -1}, Case{INT_MIN, 3}, Case{-1, -1}}) {
    TJGdata g;
    g.A_LGrp(c.lgrp);
    Feed(g, {u"ly3 5", u"lynName"});
    // Scanning the whole table also catches a value stored at a wrong index.
    for (int k = 0; k < 256; ++k) {
      const bool here = k == c.index;
      EXPECT_EQ(g.LayStat[static_cast<size_t>(k)], here ? 5 : 0) << c.lgrp << " at " << k;
      EXPECT_EQ(g.LayName[static_cast<size_t>(k)], here ? u"Name" : u"") << c.lgrp << " at " << k;
    }
  }
}

TEST(ReaderHeader, OnlyTheFirstRecordOfAKindSetsTheCurrentValue) {
  TJGdata g;
  Feed(g, {u"lg1", u"ly2", u"lc3", u"lt4", u"lw5", u"cn6", u"lg7", u"ly8", u"lc9", u"lt10", u"lw11",
           u"cn7", u"lc12"});
  EXPECT_EQ(g.CurLGrp, 1);
  EXPECT_EQ(g.CurLay, 2);
  EXPECT_EQ(g.CurCol, 3);
  EXPECT_EQ(g.CurLtp, 4);
  EXPECT_EQ(g.CurWid, 5);
  EXPECT_EQ(g.CurMjs, 6);
  EXPECT_EQ(A::LGrp(g), 7);
  EXPECT_EQ(A::Lay(g), 8);
  EXPECT_EQ(A::Col(g), 12);
  EXPECT_EQ(A::Ltp(g), 10);
  EXPECT_EQ(A::Wid(g), 11);
  EXPECT_EQ(A::Mjs(g), 7);
  EXPECT_TRUE(g.WidF);
  // The entity takes the running colour 12, not the current colour 3.
  Feed(g, {u"0 0 1 0"});
  EXPECT_EQ(g.EntLine[0].att.Col, 12);
}

TEST(ReaderHeader, ColourTenCarriesTheSolidColour) {
  TJGdata g;
  Feed(g, {u"lc10 $FF00"});
  EXPECT_EQ(A::Col(g), 10);
  EXPECT_EQ(A::SlCol(g), 0xFF00);
  // Only colour 10 takes up a second field. Without one the earlier solid colour stays, and the 77
  // after lc5 is ignored.
  Feed(g, {u"lc10"});
  EXPECT_EQ(A::SlCol(g), 0xFF00);
  Feed(g, {u"lc5 77"});
  EXPECT_EQ(A::Col(g), 5);
  EXPECT_EQ(A::SlCol(g), 0xFF00);
}

TEST(ReaderHeader, TextStyleWithFreeValues) {
  TJGdata g;
  // As the first cn record this fills the Cur members as well as the running state, in the order
  // MjsW, MjsH, MjsD, MjsC.
  Feed(g, {u"cn0 4 5 0.5 3"});
  EXPECT_EQ(g.CurMjs, 0);
  EXPECT_EQ(g.CurMjsW, 4.0);
  EXPECT_EQ(g.CurMjsH, 5.0);
  EXPECT_EQ(g.CurMjsD, 0.5);
  EXPECT_EQ(g.CurMjsC, 3);
  EXPECT_EQ(A::MjsW(g), 4.0);
  EXPECT_EQ(A::MjsC(g), 3);

  Feed(g, {u"cn2", u"cn0"});  // no values: the previous free values stay
  EXPECT_EQ(A::Mjs(g), 0);
  EXPECT_EQ(A::MjsW(g), 4.0);
  EXPECT_EQ(A::MjsD(g), 0.5);

  Feed(g, {u"cn0 7 8 9 6"});  // not the first: the current values stay
  EXPECT_EQ(A::MjsH(g), 8.0);
  EXPECT_EQ(g.CurMjsH, 5.0);
}

TEST(ReaderHeader, TextStyleWithoutValuesKeepsCurrentDefaults) {
  TJGdata g;
  Feed(g, {u"cn0 4 5 6"});  // three values are not enough
  EXPECT_EQ(g.CurMjs, 0);
  EXPECT_EQ(g.CurMjsW, 2.0);
  EXPECT_EQ(A::MjsW(g), 2.0);
}

TEST(ReaderHeader, FontIsCutAtTheFirstBlankAndTheFirstNonEmptyIsCurrent) {
  TJGdata g;
  // The empty cn$ does not use up the first place, so the next font still becomes the current one,
  // while the running font follows the last record.
  Feed(g, {u"cn$", u"cn$MS Mincho", u"cn$Other"});
  EXPECT_EQ(g.CurFont, u"MS");
  EXPECT_EQ(A::Font(g), u"Other");
}

TEST(ReaderHeader, CcValueIsOneDigitZeroToEight) {
  const HexCase cases[] = {{u"cc5", 5}, {u"cc9", 0}, {u"cc8", 8}, {u"cc", 0},
                           {u"ccA", 0}, {u"cc-", 0}, {u"cc34", 3}};
  for (const HexCase& c : cases) {
    SCOPED_TRACE(Narrow(c.record));
    TJGdata g;
    // Starting from 6 makes an expected 0 meaningful: the record has to write it, not just leave a
    // default alone.
    A::Mbs(g) = 6;
    Feed(g, {c.record});
    EXPECT_EQ(A::Mbs(g), c.value);
  }
}

TEST(ReaderHeader, AttributeBitsApplyToTheNextEntityOnly) {
  TJGdata g;
  // Record zN sets bit N - 1. z1, z3, z3 gives 1 | 4 = 5, so repeating a record adds nothing, and
  // z5, z2, z4 gives 16 + 2 + 8 = 26.
  Feed(g, {u"z3", u"0 0 1 0", u"0 0 2 0", u"z1", u"z3", u"z3", u"ci 0 0 1", u"z5", u"z2", u"z4",
           u"pt 1 1"});
  EXPECT_EQ(g.EntLine[0].att.Attr, 4);
  EXPECT_EQ(g.EntLine[1].att.Attr, 0);
  EXPECT_EQ(g.EntCirc[0].att.Attr, 5);
  EXPECT_EQ(g.EntPnt[0].att.Attr, 26);
  EXPECT_EQ(A::Attr(g), 0);
}

TEST(ReaderHeader, PointColour) {
  TJGdata g;
  // Points have a colour of their own: lc3 changes the running line colour but not that of the
  // second point.
  Feed(g, {u"pn5", u"pt 1 2", u"lc3", u"pt 1 2"});
  EXPECT_EQ(A::PtCol(g), 5);
  EXPECT_EQ(g.EntPnt[0].att.Col, 5);
  EXPECT_EQ(g.EntPnt[1].att.Col, 5);
}

struct IndexedPointCase {
  const char16_t* line;
  int no;  // point that must be set; 0 for none
  int sta;
};

TEST(ReaderHeader, IndexedPoints) {
  // The suffix after the number selects sta: none 0, "-" 1, "ln" 2, "ci" 3, "ch" 4. Number 99 is
  // still stored, while 0, 100, a missing coordinate or a missing number stores nothing.
  const IndexedPointCase cases[] = {
      {u"hp3 1.5 2.5", 3, 0},   {u"hp3ln 1.5 2.5", 3, 2}, {u"hp12- 1.5 2.5", 12, 1},
      {u"hp4ci 1.5 2.5", 4, 3}, {u"hp5ch 1.5 2.5", 5, 4}, {u"hp99 1.5 2.5", 99, 0},
      {u"hp0 1.5 2.5", 0, 0},   {u"hp100 1.5 2.5", 0, 0}, {u"hp3 1.5", 0, 0},
      {u"hpx 1.5 2.5", 0, 0},
  };
  for (const IndexedPointCase& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata g;
    A::CrvFl(g) = true;
    A::Attr(g) = 4;
    Feed(g, {c.line});
    int set = 0;
    for (int k = 0; k < 100; ++k) set += g.IPoints[k].flg ? 1 : 0;
    // Counter and set flags agree here because one line is fed at most; a repeated number makes
    // them differ, as the next test shows.
    EXPECT_EQ(g.IPointN, set);
    EXPECT_TRUE(A::CrvFl(g));  // the running state is untouched
    EXPECT_EQ(A::Attr(g), 4);
    if (c.no == 0) {
      EXPECT_EQ(set, 0);
      continue;
    }
    ASSERT_EQ(set, 1);
    const TJwwIndPoint& p = g.IPoints[c.no];
    EXPECT_TRUE(p.flg);
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, 2.5);
    EXPECT_EQ(p.sta, c.sta);
  }
}

TEST(ReaderHeader, RepeatedIndexedPointCountsAgain) {
  // IPointN counts accepted records, not occupied slots: both go to slot 3, where the later
  // coordinates replace the earlier.
  TJGdata g;
  Feed(g, {u"hp3 1 2", u"hp3 4 5"});
  EXPECT_EQ(g.IPointN, 2);
  EXPECT_EQ(g.IPoints[3].x, 4.0);
}

TEST(ReaderHeader, IndexedPointNumberForTheNextEntity) {
  const HexCase cases[] = {{u"hhp7", 7},   {u"hhp7ci", 7}, {u"hhp12ln", 12},
                           {u"hhp8ch", 8}, {u"hhp", 0},    {u"hhpx", 0}};
  for (const HexCase& c : cases) {
    SCOPED_TRACE(Narrow(c.record));
    TJGdata g;
    Feed(g, {c.record});
    EXPECT_EQ(A::IPNo(g), c.value);
    // The first circle uses the number up, so the second gets 0.
    Feed(g, {u"ci 0 0 1", u"ci 0 0 2"});
    EXPECT_EQ(g.EntCirc[0].att.IPNo, c.value);
    EXPECT_EQ(g.EntCirc[1].att.IPNo, 0);
  }
}

// What each kind of record does to the state the entity records consume.
struct StateCase {
  const char16_t* line;
  bool crvFl, dimFl;
  int attr, ipNo;
};

// Attribute records from lg to pn end the polyline group but keep a pending dimension, while pl
// does the reverse. A plain line leaves both standing, whereas ci, ch and sl clear both. All four
// entity rows use up attr and the point number, and an unknown record changes nothing.
TEST(ReaderHeader, RunningStateTable) {
  // Before each record: polyline group on, dimension pending, attr 2, number 9.
  const StateCase cases[] = {
      {u"hk 1", true, true, 2, 9},
      {u"hzs 1 2", true, true, 2, 9},
      {u"bz", true, true, 2, 9},
      {u"file=x", true, true, 2, 9},
      {u"lgnN", true, true, 2, 9},
      {u"lynN", true, true, 2, 9},
      {u"lg1", false, true, 2, 9},
      {u"ly1", false, true, 2, 9},
      {u"lc1", false, true, 2, 9},
      {u"lt1", false, true, 2, 9},
      {u"lw1", false, true, 2, 9},
      {u"cn$F", false, true, 2, 9},
      {u"cn1", false, true, 2, 9},
      {u"cc1", false, true, 2, 9},
      {u"pn1", false, true, 2, 9},
      {u"z1", true, true, 3, 9},
      {u"z2", true, true, 2, 9},
      {u"pl", true, false, 2, 9},
      {u"msg", false, true, 2, 9},
      {u"#", false, false, 2, 9},
      {u"hp1 1 2", true, true, 2, 9},
      {u"hhp4", true, true, 2, 4},
      {u"0 0 1 0", true, true, 0, 0},
      {u"ci 0 0 1", false, false, 0, 0},
      {u"ch 0 0 1 0 t", false, false, 0, 0},
      {u"sl 0 0 1 1", false, false, 0, 0},
      {u"unknown", true, true, 2, 9},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata g;
    A::CrvFl(g) = true;
    A::DimFl(g) = true;
    A::Attr(g) = 2;
    A::IPNo(g) = 9;
    Feed(g, {c.line});
    EXPECT_EQ(A::CrvFl(g), c.crvFl);
    EXPECT_EQ(A::DimFl(g), c.dimFl);
    EXPECT_EQ(A::Attr(g), c.attr);
    EXPECT_EQ(A::IPNo(g), c.ipNo);
  }
}

TEST(ReaderHeader, PolylineGroupsNumberTheirLines) {
  TJGdata g;
  Feed(g, {u"pl", u"0 0 1 0", u"1 0 1 1", u"1 1 0 1", u"#", u"0 0 5 5", u"pl", u"0 0 1 0", u"lc3",
           u"1 0 1 1"});
  ASSERT_EQ(g.EntLineN, 6);
  const int want[] = {1, 1, 1, 0, 2, 0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(g.EntLine[k].CrvNo, want[k]) << k;
}

}  // namespace
