#include <gtest/gtest.h>

#include <string>

#include "transfer/JwwGaibu.h"
#include "transfer/ReaderTestSupport.h"
#include "transfer/TJGdataTestAccess.h"

namespace {

using A = TJGdataTestAccess;
using reader_test::Feed;

struct DispatchCase {
  const char* line;
  int kind;  // entity kind stored; 0 for none
};

// Which entity (if any) one line makes. A keyword whose own field count does
// not fit falls through and, with exactly four fields, is a line segment.
const DispatchCase kCases[] = {
    {"0 0 10 0", kKindLine},
    {"0 0 10 0 ", 0},  // five fields, the last empty
    {"1 2 3 4 5", 0},
    {"1 2 3", 0},
    {"ci 1 2 3", kKindCircle},
    {"ci 1 2 3 4", 0},
    {"ci 1 2 3 4 5 6", 0},
    {"ci 1 2 3 4 5 6 7", kKindArc},
    {"ci 1 2 3 4 5 6 7 8", kKindArc},
    {"ch 1 2 3 4 s", kKindText},
    {"ch 1 2 3 4", 0},
    {"ch 1 2 3", kKindLine},
    {"c2 1 2 3 4 s", kKindText},
    {"c3 1 2 3 4 s", 0},
    {"pt 1 2", kKindPoint},
    {"pt 1 2 3", kKindLine},
    {"pt 1 2 3 4", 0},
    {"pt 1 2 3 4 5", kKindMark},
    {"BL 1 2", 0},
    {"BL 1 2 b", kKindBlock},
    {"bl 1 2 b", kKindLine},  // keywords are case-sensitive
    {"CI 1 2 3", kKindLine},
    {"sl 1 2 3", kKindLine},
    {"sl 1 2 3 4", kKindSolid2},
    {"sl 1 2 3 4 5", 0},
    {"sl 1 2 3 4 5 6", kKindSolid3},
    {"sl 1 2 3 4 5 6 7", 0},
    {"sl 1 2 3 4 5 6 7 8", kKindSolid4},
    {"sc 1 2 3 4 5 6 7 8", kKindSolidC},
    {"se 1 2 3 4 5 6 7 8", kKindSolidE},
    {"so 1 2 3 4 5 6 7 8", kKindSolidO},
    {"sg 1 2 3 4 5 6 7 8", kKindSolidG},
    {"sg 1 2 3 4 5 6 7", 0},
    {"sc 1 2 3", kKindLine},
    {"hs 1 2 3", kKindLine},
    {"hk 1 2 3", 0},  // "hk" takes any count from two
    {"hzs 1 2 3", 0},
    {"hn 1 2 3", kKindLine},
    {"hrgb 1 2 3", kKindLine},
    {"hcw 1 2 3", kKindLine},
    {"bz 1 2 3", 0},
    {"lg1 1 2 3", 0},  // prefix records take any count
    {"lc5 1 2 3", 0},
    {"cn$x 1 2 3", 0},
    {"z3 1 2 3", 0},
    {"z6 1 2 3", kKindLine},
    {"pl 1 2 3", 0},
    {"msg 1 2 3", 0},
    {"# 1 2 3", 0},
    {"hp5 1 2 3", 0},  // an indexed point, not a line
    {"hp5 1", 0},
    {"hhp5 1 2 3", 0},
    {"ab 1 2 3", kKindLine},
    {"\"", 0},
};

TEST(ReaderDispatch, EachLineMakesTheRightEntityOrNone) {
  for (const DispatchCase& c : kCases) {
    SCOPED_TRACE(c.line);
    TJGdata g;
    std::u16string line;
    for (const char* p = c.line; *p; ++p) line += static_cast<char16_t>(*p);
    Feed(g, {line});
    if (c.kind == 0) {
      EXPECT_EQ(g.EntN, 0);
      continue;
    }
    ASSERT_EQ(g.EntN, 1);
    EXPECT_EQ(g.EntNo[0].yn, c.kind);
    EXPECT_EQ(g.EntNo[0].no, 0);
  }
}

TEST(ReaderDispatch, FallenThroughKeywordReadsAsZero) {
  TJGdata g;
  Feed(g, {u"pt 5 6 7"});
  ASSERT_EQ(g.EntLineN, 1);
  const TJwwEntLine& l = g.EntLine[0];
  EXPECT_EQ(l.x1, 0.0);
  EXPECT_EQ(l.y1, 5.0);
  EXPECT_EQ(l.x2, 6.0);
  EXPECT_EQ(l.y2, 7.0);
}

TEST(ReaderDispatch, LongerKeywordsWinOverTheirPrefixes) {
  TJGdata g;
  Feed(g, {u"lgnGroup", u"lynLayer", u"cn$Font"});
  EXPECT_EQ(g.LGrpName[0], u"Group");
  EXPECT_EQ(g.LayName[0], u"Layer");
  EXPECT_EQ(g.CurFont, u"Font");
  // None of them was taken as a layer group, layer or text style record.
  EXPECT_TRUE(A::FlgLGrp(g));
  EXPECT_TRUE(A::FlgLay(g));
  EXPECT_TRUE(A::FlgMjs(g));
}

TEST(ReaderDispatch, FileNameWinsOverEveryKeyword) {
  TJGdata g;
  Feed(g, {u"lgfile=X"});
  EXPECT_FALSE(g.ZumenFile.empty());
  EXPECT_TRUE(A::FlgLGrp(g));
}

}  // namespace
