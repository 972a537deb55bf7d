#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"
#include "transfer/ReaderTestSupport.h"
#include "transfer/TJGdataTestAccess.h"
#include "transfer/TempLineReader.h"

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

namespace {

using testing_support::Narrow;

// A segment's line read the short way (PlainSegment) and the general way
// (Tokenize, HeaderRecord, EntityRecord) leaves the same data behind: lines
// of numbers with every perturbation the short way must turn away (a tab, a
// trailing blank, three or five fields, a field starting with 'e', a letter,
// a quote), inside and outside polyline groups and pending dimensions.
TEST(ReaderDispatch, SegmentLinesReadTheShortWayAsTheGeneralWay) {
  const char16_t* const numbers[] = {u"0",     u"-12.5", u"+3",  u"1e5",   u"1E-3",  u".5",
                                     u"5.",    u"-",     u"1e",  u"--1",   u"1.2.3", u"007",
                                     u"1e400", u"-0",    u"+.e", u"12e+3", u"e5",    u"E1"};
  const char16_t* const records[] = {u"pl", u"#", u"msg", u"z3", u"lc5", u"lt2"};
  const char16_t seps[] = {u' ', u' ', u' ', u' ', u'\t', u'x', u'"', u'='};
  std::mt19937 rng(4);
  TJGdata shortWay;
  TJGdata general;
  TempFields t;
  for (int i = 0; i < 20000; ++i) {
    std::u16string line;
    if (rng() % 8 == 0) {
      line = records[rng() % std::size(records)];
    } else {
      if (rng() % 4 == 0) line += u"  ";
      const unsigned fields = rng() % 8 == 0 ? 3 + rng() % 3 : 4;
      for (unsigned k = 0; k < fields; ++k) {
        if (k > 0) line += rng() % 16 == 0 ? seps[rng() % std::size(seps)] : u' ';
        if (k > 0 && rng() % 16 == 0) line += u' ';
        line += numbers[rng() % std::size(numbers)];
      }
      if (rng() % 16 == 0) line += u' ';
    }
    A::ReadLine(shortWay, line);
    if (TempLineReader::Tokenize(line, t) && !TempLineReader::HeaderRecord(general, t))
      TempLineReader::EntityRecord(general, t);
    SCOPED_TRACE(Narrow(line));
    ASSERT_EQ(shortWay.EntLineN, general.EntLineN);
    ASSERT_EQ(shortWay.EntN, general.EntN);
    ASSERT_EQ(A::Attr(shortWay), A::Attr(general));
    ASSERT_EQ(A::DimFl(shortWay), A::DimFl(general));
    ASSERT_EQ(A::CrvFl(shortWay), A::CrvFl(general));
  }
  ASSERT_GT(general.EntLineN, 5000);
  for (int k = 0; k < general.EntLineN; ++k) {
    const TJwwEntLine& a = shortWay.EntLine[static_cast<size_t>(k)];
    const TJwwEntLine& b = general.EntLine[static_cast<size_t>(k)];
    ASSERT_EQ(std::bit_cast<uint64_t>(a.x1), std::bit_cast<uint64_t>(b.x1)) << k;
    ASSERT_EQ(std::bit_cast<uint64_t>(a.y1), std::bit_cast<uint64_t>(b.y1)) << k;
    ASSERT_EQ(std::bit_cast<uint64_t>(a.x2), std::bit_cast<uint64_t>(b.x2)) << k;
    ASSERT_EQ(std::bit_cast<uint64_t>(a.y2), std::bit_cast<uint64_t>(b.y2)) << k;
    ASSERT_EQ(a.CrvNo, b.CrvNo) << k;
    ASSERT_EQ(a.att.Attr, b.att.Attr) << k;
    ASSERT_EQ(a.att.Col, b.att.Col) << k;
    ASSERT_EQ(a.att.Ltp, b.att.Ltp) << k;
  }
  EXPECT_EQ(std::bit_cast<uint64_t>(shortWay.EntSunLine.x2),
            std::bit_cast<uint64_t>(general.EntSunLine.x2));
}

}  // namespace
