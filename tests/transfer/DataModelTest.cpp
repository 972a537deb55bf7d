/*
 * Drives a TJGdata with short transfer records through Feed and checks the state they leave.
 * Stored entities sit in one array per kind, while EntNo is an index across the kinds, so most
 * tests compare the counts, the array sizes and the index with one another. TJGdataTestAccess
 * reaches the attribute state that SetEntAttr copies from, and ExpectDefaults supplies the check
 * for an object that is as new. The last tests pin what remains after DataFree.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "transfer/FreshData.h"
#include "transfer/JwwGaibu.h"
#include "transfer/ReaderTestSupport.h"
#include "transfer/TJGdataTestAccess.h"

namespace {

using A = TJGdataTestAccess;
using data_test::ExpectDefaults;
using data_test::KindCountSum;
using reader_test::Feed;

TEST(DataModel, FreshObjectHasEveryDefault) {
  TJGdata g;
  ExpectDefaults(g);
}

TEST(DataModel, DataInitRestoresEveryDefaultOnAUsedObject) {
  TJGdata g;
  // The values fed differ from the defaults, such as 30 for hk against 0 and 420 by 297 for hzs
  // against 1189 by 841; a value equal to its default could not show that DataInit resets it.
  Feed(g, {u"hk 30",
           u"hzs 420 297",
           u"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2",
           u"hcw 1 1 1 1 1 1 1 1 1 1",
           u"hcc 5 5 5 5 5 5 5 5 5 5",
           u"hrgb 1 2 3 4 5 6 7 8",
           u"bz",
           u"hn 1 2 3 4",
           u"file=C:\\a.jww",
           u"lg3 1",
           u"ly4 2",
           u"lgnG",
           u"lynL",
           u"lc5",
           u"lt2",
           u"lw7",
           u"cn$Font",
           u"cn0 1 2 3 4",
           u"cc4",
           u"pn6",
           u"hp5 1 2",
           u"lc10 9",
           u"pl",
           u"z3",
           u"hhp9",
           u"0 0 1 1",
           u"ci 0 0 1",
           u"ch 0 0 1 0 \"t\"",
           u"sl 0 0 1 1",
           u"msg",
           u"5 5 6 6",
           u"z1"});
  g.MojiCode = true;
  g.SendMem(u"hq");
  g.t_PLine.assign(1, TJwwPLine{});
  g.t_PLineN = 1;
  g.aCol = 255;
  g.aSCol = 255;
  // Stops the test if the records stored nothing, since the reset below would then prove little.
  ASSERT_GT(g.EntN, 0);
  g.DataInit();
  ExpectDefaults(g);
}

TEST(DataModel, ArraysGrowInStepsOfAThousand) {
  TJGdata g;
  Feed(g, {u"0 0 1 0"});
  EXPECT_EQ(g.EntLine.size(), 1000u);
  EXPECT_EQ(g.EntNo.size(), 1000u);
  EXPECT_EQ(g.EntLine[1].x2, 0.0);  // spare elements are zero
  for (int k = 1; k < 1000; ++k) Feed(g, {u"0 0 1 0"});
  EXPECT_EQ(g.EntLineN, 1000);
  EXPECT_EQ(g.EntLine.size(), 1000u);
  // The index is full at 1000 while no circle is stored yet, so EntNo grows to 2000, EntCirc gets
  // its first 1000 and EntLine stays as it is.
  Feed(g, {u"ci 0 0 1"});  // the 1001st index entry, the first circle
  EXPECT_EQ(g.EntN, 1001);
  EXPECT_EQ(g.EntNo.size(), 2000u);
  EXPECT_EQ(g.EntLine.size(), 1000u);
  EXPECT_EQ(g.EntCirc.size(), 1000u);
  Feed(g, {u"0 0 1 0"});
  EXPECT_EQ(g.EntLine.size(), 2000u);
  EXPECT_EQ(g.EntLine[1000].x2, 1.0);
}

TEST(DataModel, IndexKeepsArrivalOrderAcrossKinds) {
  TJGdata g;
  Feed(g, {u"ci 0 0 1", u"0 0 1 0", u"0 0 2 0", u"ci 0 0 2"});
  ASSERT_EQ(g.EntN, 4);
  // Each pair is the kind (1 segment, 2 circle) and the position within that kind's own array; the
  // third record is the second segment, hence {1, 1}.
  const int want[4][2] = {{2, 0}, {1, 0}, {1, 1}, {2, 1}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(g.EntNo[k].yn, want[k][0]) << k;
    EXPECT_EQ(g.EntNo[k].no, want[k][1]) << k;
  }
}

TEST(DataModel, IndexHoldsOneEntryPerStoredEntityOfEveryKind) {
  TJGdata g;
  // Seventeen records give fifteen entities: "msg", the segment after it and "cs" make a single
  // dimension, kind 7. Each kind occurs once, so every position is 0.
  Feed(g, {u"0 0 1 0", u"ci 0 0 1", u"ci 0 0 1 0 1 1 0", u"ch 0 0 1 0 a", u"pt 1 1",
           u"pt 1 1 1 0 2", u"msg", u"0 0 1 0", u"cs 0 0 1 0 1", u"BL 0 0 b", u"sl 0 0 1 1",
           u"sl 0 0 1 0 1 1", u"sl 0 0 1 0 1 1 0 1", u"sc 0 0 1 1 0 0 1 0", u"se 0 0 1 1 0 0 1 0",
           u"so 0 0 1 1 0 0 1 0", u"sg 0 0 1 1 0 0 1 0"});
  ASSERT_EQ(g.EntN, 15);
  EXPECT_EQ(KindCountSum(g), g.EntN);
  for (int k = 0; k < 15; ++k) {
    EXPECT_EQ(g.EntNo[k].yn, k + 1) << k;
    EXPECT_EQ(g.EntNo[k].no, 0) << k;
  }
}

TEST(DataModel, SetEntAttrTakesTheStateAtTheMomentOfTheCall) {
  TJGdata g;
  A::IPNo(g) = 7;
  A::LGrp(g) = 2;
  A::Lay(g) = 3;
  A::Col(g) = 4;
  A::Ltp(g) = 5;
  A::Wid(g) = 6;
  A::Attr(g) = 4;
  TJwwEntAttr at;
  g.SetEntAttr(at);
  // Changing the state after the call shows that the filled record keeps its own values.
  A::Attr(g) = 0;
  A::IPNo(g) = 0;
  EXPECT_EQ(at.IPNo, 7);
  EXPECT_EQ(at.LGrp, 2);
  EXPECT_EQ(at.Lay, 3);
  EXPECT_EQ(at.Col, 4);
  EXPECT_EQ(at.Ltp, 5);
  EXPECT_EQ(at.Wid, 6);
  EXPECT_EQ(at.Attr, 4);

  TJwwEntAttr copy;
  TJGdata::CopyEntAttr(copy, at);
  EXPECT_EQ(copy.IPNo, 7);
  EXPECT_EQ(copy.Attr, 4);
  EXPECT_EQ(copy.Wid, 6);
}

TEST(DataModel, DataFreeReleasesArraysButKeepsCounts) {
  TJGdata g;
  Feed(g, {u"0 0 1 0", u"ci 0 0 1", u"hk 5"});
  g.DataFree();
  EXPECT_TRUE(g.EntLine.empty());
  EXPECT_TRUE(g.EntNo.empty());
  EXPECT_TRUE(g.LayName.empty());
  EXPECT_TRUE(g.IPoints.empty());
  // The counts outlive the arrays, so after DataFree a count is no bound for indexing.
  EXPECT_EQ(g.EntLineN, 1);
  EXPECT_EQ(g.EntN, 2);
  EXPECT_EQ(g.Jikukaku, 5.0);
}

TEST(DataModel, LayerRecordsAfterDataFreeDoNotWriteIntoReleasedTables) {
  TJGdata g;
  g.DataFree();
  Feed(g, {u"lg3 1", u"ly4 2", u"lgnName", u"lynName", u"hp5 1 2"});
  EXPECT_TRUE(g.LGrpStat.empty());
  EXPECT_TRUE(g.LayName.empty());
  // The "hp5" record must not raise the count either, as there is no element left to hold the
  // point.
  EXPECT_EQ(g.IPointN, 0);
}

}  // namespace
