/*
 * Holds the two-stage test of a segment pair, EarlierOf followed by CrossesOnBoth, to the answers
 * of CrossSegments, which serves as the reference. ExpectAsCrossSegments runs both ways on one
 * pair, and the table rows and random streams all pass through it. The ZeroStepBand tests come
 * first because the later ones draw on the same band: they show that two comparisons against its
 * ends answer as IsZeroStep does. Random inputs come from fixed seeds and crowd around the band
 * ends and the 1e-8 slack, where a single rounding can turn the verdict.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "app/crossing/CrossPair.h"
#include "util/MyFunc.h"

namespace {

using crossing_detail::Bounds;
using crossing_detail::CrossesOnBoth;
using crossing_detail::EarlierOf;
using crossing_detail::TheZeroStepBand;

double Next(double v) { return std::nextafter(v, std::numeric_limits<double>::infinity()); }
double Prior(double v) { return std::nextafter(v, -std::numeric_limits<double>::infinity()); }

// Unlike ==, this tells 0.0 from -0.0 and lets a NaN equal a NaN of the same bits.
bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Within's bounds of a segment, formed as the bounds test forms them.
Bounds BoundsOf(double x1, double y1, double x2, double y2) {
  // Ends may come in either order: x from 10 to 0 gives the bounds -1e-8 and 10 + 1e-8. At 1e300
  // the slack is lost in rounding and the bounds are the ends themselves.
  const double loX = x1 < x2 ? x1 : x2;
  const double hiX = x1 < x2 ? x2 : x1;
  const double loY = y1 < y2 ? y1 : y2;
  const double hiY = y1 < y2 ? y2 : y1;
  return {loX - 1e-8, hiX + 1e-8, loY - 1e-8, hiY + 1e-8};
}

// The pair decided both ways: the same verdict, and where both accept, the
// same point to the last bit.
void ExpectAsCrossSegments(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4) {
  double px = 0, py = 0;
  // Only a result of 1 counts as a crossing; the other results all have to come out as false
  // below.
  const int expected = CrossSegments(x1, y1, x2, y2, x3, y3, x4, y4, px, py);
  const auto a = EarlierOf(x1, y1, x2, y2, BoundsOf(x1, y1, x2, y2));
  // Start values other than those of px and py, so that a point accepted but left unwritten does
  // not pass as a crossing at the origin.
  double qx = -7.0, qy = -7.0;
  // The order of the subtraction matters, as the band is lopsided: x3 - x4 = -1e-8 is a zero step,
  // +1e-8 is not.
  const bool got =
      CrossesOnBoth(a, x3, y3, x4, y4, IsZeroStep(x3 - x4), BoundsOf(x3, y3, x4, y4), qx, qy);
  // A failed ASSERT leaves only this helper, so a calling loop goes on to its next pair.
  ASSERT_EQ(got, expected == 1) << x1 << ' ' << y1 << ' ' << x2 << ' ' << y2 << " / " << x3 << ' '
                                << y3 << ' ' << x4 << ' ' << y4;
  if (got) {
    EXPECT_TRUE(SameBits(qx, px) && SameBits(qy, py)) << qx << ' ' << px << ' ' << qy << ' ' << py;
  }
}

TEST(ZeroStepBand, EndsAreTheLastDoublesThatPass) {
  const auto& band = TheZeroStepBand();
  EXPECT_TRUE(IsZeroStep(band.lo));
  EXPECT_FALSE(IsZeroStep(Prior(band.lo)));
  EXPECT_TRUE(IsZeroStep(band.hi));
  EXPECT_FALSE(IsZeroStep(Next(band.hi)));
  // The band is asymmetric, as truncation runs toward zero.
  EXPECT_GT(band.lo, -1.5e-8 * (1 + 1e-12));
  // The margin of 1e-12 is relative, about 1.5e-20 here: room for a few thousand neighbouring
  // doubles, yet it fixes the end to about twelve digits.
  EXPECT_LT(band.lo, -1.5e-8 * (1 - 1e-12));
  EXPECT_GT(band.hi, 0.5e-8 * (1 - 1e-12));
  EXPECT_LT(band.hi, 0.5e-8 * (1 + 1e-12));
}

TEST(ZeroStepBand, AgreesWithIsZeroStepEverywhere) {
  const auto& band = TheZeroStepBand();
  // Both ends belong to the band. NaN fails both comparisons and so lies outside, which IsZeroStep
  // has to match.
  const auto inBand = [&](double v) { return band.lo <= v && v <= band.hi; };
  const double inf = std::numeric_limits<double>::infinity();
  const double special[] = {0.0,     -0.0,  inf,    -inf,   std::nan(""), 1e-8, -1e-8, 0.5e-8,
                            -1.5e-8, 1e300, -1e300, 5e-324, -5e-324,      1.0,  -1.0};
  for (const double v : special) EXPECT_EQ(inBand(v), IsZeroStep(v)) << v;
  // Around each end, and at random within and beyond the band.
  for (const double end : {band.lo, band.hi}) {
    double v = end;
    // 64 steps down, then 128 checks going up, cover the doubles from 64 below the end to 63 above
    // it.
    for (int k = 0; k < 64; ++k) v = Prior(v);
    for (int k = 0; k < 128; ++k, v = Next(v)) EXPECT_EQ(inBand(v), IsZeroStep(v)) << v;
  }
  std::mt19937_64 rng(17);
  // The band is about 2e-8 wide in a range of 8e-8, so roughly a quarter of the draws fall inside.
  std::uniform_real_distribution<double> wide(-4e-8, 4e-8);
  for (int k = 0; k < 20000; ++k) {
    const double v = wide(rng);
    ASSERT_EQ(inBand(v), IsZeroStep(v)) << v;
  }
}

// Two segments, 1-2 and 3-4. The name also becomes part of the test's name, so it must stay unique
// once its dots and dashes are replaced.
struct PairCase {
  const char* name;
  double x1, y1, x2, y2, x3, y3, x4, y4;
};

// The rows of CrossSegments' own table, each in both orders: every band and
// branch of the test.
const PairCase kPairCases[] = {
    {"DiagonalsCross", 0, 0, 10, 10, 0, 10, 10, 0},
    {"VerticalSecond", 0, 0, 10, 0, 5, -5, 5, 5},
    {"VerticalFirst", 5, -5, 5, 5, 0, 0, 10, 0},
    {"OffFirstSegment", 0, 0, 1, 1, 0, 10, 10, 0},
    {"TwoHorizontal", 0, 0, 10, 0, 0, 1, 10, 1},
    {"EqualSlopes", 0, 0, 10, 5, 0, 3, 4, 5},
    {"Collinear", 0, 0, 10, 10, 5, 5, 15, 15},
    {"TwoVertical", 3, 0, 3, 10, 7, 0, 7, 10},
    {"TJunction", 0, 0, 10, 0, 5, 0, 5, 7},
    {"SharedEndpoint", 0, 0, 10, 10, 10, 10, 20, 0},
    {"BeyondHighEndBy0.9e-8", -10, 0, 0, 0, 0.9e-8, -5, 0.9e-8, 5},
    {"BeyondHighEndBy1.1e-8", -10, 0, 0, 0, 1.1e-8, -5, 1.1e-8, 5},
    {"BeyondLowEndBy0.9e-8", 0, 0, 10, 0, -0.9e-8, -5, -0.9e-8, 5},
    {"BeyondLowEndBy1.1e-8", 0, 0, 10, 0, -1.1e-8, -5, -1.1e-8, 5},
    {"BeyondEndInYBy0.9e-8", 0, -10, 0, 0, -5, 0.9e-8, 5, 0.9e-8},
    {"BeyondEndInYBy1.1e-8", 0, -10, 0, 0, -5, 1.1e-8, 5, 1.1e-8},
    {"AtSlackLimit", -10, 0, 0, 0, 1e-8, -5, 1e-8, 5},
    {"DxMinus1e-8", 0, 0, 1e-8, 10, -5, 5, 5, 5},
    {"DxPlus1e-8", 1e-8, 0, 0, 10, -5, 5, 5, 5},
    {"DxMinus1.4e-8", -1.4e-8, 0, 0, 10, -5, 5, 5, 5},
    {"DxMinus1.6e-8", -1.6e-8, 0, 0, 10, -5, 5, 5, 5},
    {"DxPlus0.4e-8", 0.4e-8, 0, 0, 10, -5, 5, 5, 5},
    {"DxPlus0.6e-8", 0.6e-8, 0, 0, 10, -5, 5, 5, 5},
    {"NearlyVerticalFirstEndX", 0, 0, 0.3e-8, 10, -5, 5, 5, 5},
    {"SlopeDiffMinus1e-8", 0, 0, 1, 0, 2, 0, 3, 1e-8},
    {"SlopeDiffPlus1e-8", 0, 0, 1, 0, 2, 0, 3, -1e-8},
    {"ZeroLengthOnLine", 3, 3, 3, 3, 0, 0, 10, 10},
    {"ZeroLengthOffLine", 3, 4, 3, 4, 0, 0, 10, 10},
    {"ZeroLengthVertical", 3, 4, 3, 4, 3, 0, 3, 10},
    {"NegativeZeroEnds", -0.0, -0.0, 10, 10, 0.0, 10, 10, -0.0},
    {"FarOut", 1e300, 1e300, 1e300 + 1e290, 1e300, -1e300, 1e300, 1e300, 1e300},
    {"SpanningThePlane", -1e300, 12345.5, 1e300, 12345.5, 23456.25, -1e9, 23456.25, 1e9},
    {"InfiniteEnd", 23456.25, -std::numeric_limits<double>::infinity(), 23456.25,
     std::numeric_limits<double>::infinity(), -5, 5, 5, 5},
    {"InfiniteSlope", 0, -std::numeric_limits<double>::infinity(), 1,
     std::numeric_limits<double>::infinity(), -5, 5, 5, 5},
};

class CrossPairCase : public testing::TestWithParam<PairCase> {};

TEST_P(CrossPairCase, DecidesAsCrossSegmentsInBothOrders) {
  const PairCase& c = GetParam();
  ExpectAsCrossSegments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4);
  // Swapping the segments sends each one through EarlierOf once and through the second-segment
  // arguments once.
  ExpectAsCrossSegments(c.x3, c.y3, c.x4, c.y4, c.x1, c.y1, c.x2, c.y2);
  // Each segment with its ends the other way round.
  ExpectAsCrossSegments(c.x2, c.y2, c.x1, c.y1, c.x4, c.y4, c.x3, c.y3);
}

INSTANTIATE_TEST_SUITE_P(Rows, CrossPairCase, testing::ValuesIn(kPairCases),
                         [](const testing::TestParamInfo<PairCase>& info) {
                           std::string n = info.param.name;
                           // Test names may hold only letters, digits and underscores:
                           // "DxMinus1.4e-8" becomes "DxMinus1_4e_8".
                           for (char& ch : n) {
                             if (ch == '.' || ch == '-') ch = '_';
                           }
                           return n;
                         });

TEST(CrossPair, NearlyParallelPairsAtTheBandOfTheSlopes) {
  // Slopes differing by about the band's ends, where one bit of the
  // difference decides between parallel and crossing.
  const auto& band = TheZeroStepBand();
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> coord(-50.0, 50.0);
  std::uniform_real_distribution<double> jitter(-3e-8, 3e-8);
  int parallel = 0;
  int crossing = 0;
  for (int k = 0; k < 20000; ++k) {
    const double x1 = coord(rng), y1 = coord(rng);
    const double x2 = x1 + 1.0, y2 = y1 + coord(rng) * 0.01;
    // Taken from the rounded ends, so that d is set off from the slope these ends really have.
    const double m = (y2 - y1) / (x2 - x1);
    // A third of the pairs aim at each end of the band, the rest anywhere within 3e-8 of zero.
    const double d = (k % 3 == 0) ? band.lo : (k % 3 == 1) ? band.hi : jitter(rng);
    // B starts a quarter along A and slightly off it. The lines meet at offset / d from x3: 1e-8
    // off with d = 2e-8 gives 0.5, which is on both segments.
    const double x3 = x1 + 0.25, y3 = y1 + 0.25 * m + jitter(rng);
    // Coordinates near 50 are rounded to steps of about 7e-15, which scatters the slope difference
    // to either side of the band's end.
    const double x4 = x3 + 1.0, y4 = y3 + (m - d);
    ExpectAsCrossSegments(x1, y1, x2, y2, x3, y3, x4, y4);
    double px = 0, py = 0;
    const int r = CrossSegments(x1, y1, x2, y2, x3, y3, x4, y4, px, py);
    parallel += r == 0 ? 1 : 0;
    crossing += r == 1 ? 1 : 0;
  }
  // Both sides of the band were reached.
  EXPECT_GT(parallel, 1000);
  // A lower count than for the parallel pairs, since these must also meet within both segments.
  EXPECT_GT(crossing, 100);
}

TEST(CrossPair, RandomPairsNearVerticalAndAtTheSlack) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> coord(-10.0, 10.0);
  std::uniform_real_distribution<double> tiny(-3e-8, 3e-8);
  for (int k = 0; k < 40000; ++k) {
    double x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
    double x3 = coord(rng), y3 = coord(rng), x4 = coord(rng), y4 = coord(rng);
    // Every fourth pair stays as drawn; the others make A nearly vertical, make B nearly vertical,
    // or bring B's start to A's midpoint.
    if (k % 4 == 1) x2 = x1 + tiny(rng);
    if (k % 4 == 2) x4 = x3 + tiny(rng);
    if (k % 4 == 3) {
      // B ends on A, give or take the slack.
      x3 = x1 + (x2 - x1) * 0.5 + tiny(rng);
      // The shifts reach 3e-8 on each axis but the slack only 1e-8, so B may stop short of A by
      // more or by less than is allowed.
      y3 = y1 + (y2 - y1) * 0.5 + tiny(rng);
    }
    ExpectAsCrossSegments(x1, y1, x2, y2, x3, y3, x4, y4);
  }
}

}  // namespace
