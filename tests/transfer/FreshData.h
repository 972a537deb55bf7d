// What a new TJGdata holds, for the tests that expect an object to be as new.
#pragma once

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"
#include "transfer/TJGdataTestAccess.h"

namespace data_test {

// Adds up the stored entities of all fifteen kinds. EntN should equal this sum, because the index
// has one entry per entity; the working counts t_MemN and t_PLineN are left out.
inline int KindCountSum(const TJGdata& g) {
  return g.EntLineN + g.EntCircN + g.EntArcN + g.EntTextN + g.EntPntN + g.EntMarkN + g.EntDimN +
         g.EntBlkN + g.EntSld2N + g.EntSld3N + g.EntSld4N + g.EntSldCN + g.EntSldEN + g.EntSldON +
         g.EntSldGN;
}

// The writer's state as S_Init leaves it (and a fresh object has it): every
// attribute to be written anew, the host's defaults as the last written.
inline void ExpectWriterDefaults(TJGdata& g) {
  using A = TJGdataTestAccess;
  using testing_support::Narrow;
  // The accessors return references, which an initializer list cannot hold, so the loop goes over
  // their addresses.
  for (bool* f : {&A::FlgLGrp(g), &A::FlgLay(g), &A::FlgCol(g), &A::FlgLtp(g), &A::FlgWid(g),
                  &A::FlgMjs(g), &A::FlgMbs(g), &A::FlgFont(g), &A::FlgPCol(g), &A::FlgSCol(g)})
    EXPECT_TRUE(*f);
  EXPECT_EQ(A::LGrp(g), 0);
  EXPECT_EQ(A::Lay(g), 0);
  EXPECT_EQ(A::Col(g), 1);
  EXPECT_EQ(A::Ltp(g), 1);
  EXPECT_EQ(A::Wid(g), 0);
  EXPECT_EQ(A::Mjs(g), 1);
  EXPECT_EQ(A::MjsW(g), 2.0);
  EXPECT_EQ(A::MjsH(g), 2.0);
  EXPECT_EQ(A::MjsD(g), 0.0);
  EXPECT_EQ(A::MjsC(g), 1);
  EXPECT_EQ(A::Mbs(g), 0);
  EXPECT_EQ(A::Font(g), u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>") << Narrow(A::Font(g));
  // Nine UTF-16 units: two angle brackets, two full-width letters, one space and four katakana.
  EXPECT_EQ(A::Font(g).size(), 9u);
  EXPECT_EQ(A::PtCol(g), 1);
  EXPECT_EQ(A::SlCol(g), 0);
}

// Every default a fresh object and DataInit promise.
inline void ExpectDefaults(TJGdata& g) {
  using A = TJGdataTestAccess;
  using testing_support::Narrow;
  EXPECT_FALSE(g.MojiCode);
  EXPECT_EQ(g.Jikukaku, 0.0);
  EXPECT_TRUE(g.ZumenFile.empty());
  for (double s : g.LGrpScale) EXPECT_EQ(s, 1.0);
  EXPECT_EQ(g.ZumenXsize, 1189.0);
  EXPECT_EQ(g.ZumenYsize, 841.0);
  // The entries are numbered from 1 to 10, so element 0 is not checked. Their size of 3.0 and
  // colour of 2 differ from the current text settings below, which start at 2.0 and 1.
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(g.Mojisyu[k].MjsW, 3.0) << k;
    EXPECT_EQ(g.Mojisyu[k].MjsH, 3.0) << k;
    EXPECT_EQ(g.Mojisyu[k].MjsD, 0.0) << k;
    EXPECT_EQ(g.Mojisyu[k].MjsC, 2) << k;
  }
  for (int v : g.RGB) EXPECT_EQ(v, 0);
  EXPECT_FALSE(g.Zusun);
  EXPECT_EQ(g.AreaX1, 0.0);
  EXPECT_EQ(g.AreaY1, 0.0);
  EXPECT_EQ(g.AreaX2, 0.0);
  EXPECT_EQ(g.AreaY2, 0.0);
  EXPECT_EQ(g.CurLGrp, 0);
  EXPECT_EQ(g.CurLay, 0);
  EXPECT_EQ(g.CurCol, 1);
  EXPECT_EQ(g.CurLtp, 1);
  EXPECT_EQ(g.CurWid, 0);
  EXPECT_EQ(g.CurMjs, 1);
  EXPECT_EQ(g.CurMjsW, 2.0);
  EXPECT_EQ(g.CurMjsH, 2.0);
  EXPECT_EQ(g.CurMjsD, 0.0);
  EXPECT_EQ(g.CurMjsC, 1);
  // Empty here, although the writer's own font state starts with a name.
  EXPECT_TRUE(g.CurFont.empty());

  // The tables have their full size from the start: 16 groups, and 16 layers for each, which makes
  // 256. A failed ASSERT leaves only this helper, so the calling test goes on without the
  // remaining checks.
  ASSERT_EQ(g.LGrpStat.size(), 16u);
  ASSERT_EQ(g.LGrpName.size(), 16u);
  ASSERT_EQ(g.LayStat.size(), 256u);
  ASSERT_EQ(g.LayName.size(), 256u);
  for (int v : g.LGrpStat) EXPECT_EQ(v, 0);
  for (const auto& s : g.LGrpName) EXPECT_TRUE(s.empty());
  for (int v : g.LayStat) EXPECT_EQ(v, 0);
  for (const auto& s : g.LayName) EXPECT_TRUE(s.empty());
  ASSERT_EQ(g.IPoints.size(), 100u);
  for (const auto& p : g.IPoints) {
    EXPECT_FALSE(p.flg);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.sta, 0);
  }
  // The count is 0 although the table already has 100 elements, so the table's size says nothing
  // about how many points are set.
  EXPECT_EQ(g.IPointN, 0);
  EXPECT_FALSE(g.WidF);

  ExpectWriterDefaults(g);
  EXPECT_EQ(A::IPNo(g), 0);
  EXPECT_EQ(A::Attr(g), 0);
  EXPECT_EQ(A::CrvNo(g), 0);
  EXPECT_FALSE(A::CrvFl(g));
  EXPECT_FALSE(A::DimFl(g));

  // This segment is not all zero: it runs from (0, 0) to (1, 0) with colour and line type 1.
  const TJwwEntLine& s = g.EntSunLine;
  EXPECT_EQ(s.att.IPNo, 0);
  EXPECT_EQ(s.att.LGrp, 0);
  EXPECT_EQ(s.att.Lay, 0);
  EXPECT_EQ(s.att.Col, 1);
  EXPECT_EQ(s.att.Ltp, 1);
  EXPECT_EQ(s.att.Wid, 0);
  EXPECT_EQ(s.att.Attr, 0);
  EXPECT_EQ(s.CrvNo, 0);
  EXPECT_EQ(s.x1, 0.0);
  EXPECT_EQ(s.y1, 0.0);
  EXPECT_EQ(s.x2, 1.0);
  EXPECT_EQ(s.y2, 0.0);

  EXPECT_EQ(g.EntN, 0);
  EXPECT_TRUE(g.EntNo.empty());
  EXPECT_EQ(KindCountSum(g), 0);
  // Entity arrays must be empty, not merely counted as 0. An array that has held one entity has
  // 1000 elements, so a reset that only cleared the counts would fail here.
  for (size_t len :
       {g.EntLine.size(), g.EntCirc.size(), g.EntArc.size(), g.EntText.size(), g.EntPnt.size(),
        g.EntMark.size(), g.EntDim.size(), g.EntBlk.size(), g.EntSld2.size(), g.EntSld3.size(),
        g.EntSld4.size(), g.EntSldC.size(), g.EntSldE.size(), g.EntSldO.size(), g.EntSldG.size()})
    EXPECT_EQ(len, 0u);
  EXPECT_EQ(g.t_MemN, 0);
  EXPECT_TRUE(g.t_Mem.empty());
  EXPECT_EQ(g.t_PLineN, 0);
  EXPECT_TRUE(g.t_PLine.empty());
  EXPECT_EQ(g.aCol, 0);
  EXPECT_EQ(g.aSCol, 0);
  EXPECT_EQ(A::LineNo(g), 0u);
}

}  // namespace data_test
