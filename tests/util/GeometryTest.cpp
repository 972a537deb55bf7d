#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "util/MyFunc.h"

namespace {

struct CrossCase {
  const char* name;
  double x1, y1, x2, y2, x3, y3, x4, y4;
  int result;
  double px, py;  // checked only when result != 0
};

void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }

class CrossSegmentsCase : public testing::TestWithParam<CrossCase> {};

constexpr double kUntouchedX = 123.25;
constexpr double kUntouchedY = -456.5;

TEST_P(CrossSegmentsCase, ResultAndPoint) {
  const CrossCase& c = GetParam();
  double px = kUntouchedX;
  double py = kUntouchedY;
  const int r = CrossSegments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, px, py);
  ASSERT_EQ(r, c.result);
  if (c.result == 0) {
    // Parallel: the caller's variables keep whatever they held.
    EXPECT_EQ(px, kUntouchedX);
    EXPECT_EQ(py, kUntouchedY);
  } else {
    EXPECT_DOUBLE_EQ(px, c.px);
    EXPECT_DOUBLE_EQ(py, c.py);
  }
}

// Every coordinate near a tolerance is chosen so that the subtraction in
// question is exact; the outcome then depends only on the band rules.
const CrossCase kCrossCases[] = {
    {"DiagonalsCrossInTheMiddle", 0, 0, 10, 10, 0, 10, 10, 0, 1, 5, 5},
    {"VerticalSecondCrossesHorizontal", 0, 0, 10, 0, 5, -5, 5, 5, 1, 5, 0},
    {"VerticalFirstCrossesHorizontal", 5, -5, 5, 5, 0, 0, 10, 0, 1, 5, 0},
    {"CarrierLinesCrossOffFirstSegment", 0, 0, 1, 1, 0, 10, 10, 0, 2, 5, 5},
    {"TwoHorizontalAreParallel", 0, 0, 10, 0, 0, 1, 10, 1, 0, 0, 0},
    {"EqualSlopesAreParallel", 0, 0, 10, 5, 0, 3, 4, 5, 0, 0, 0},
    {"CollinearOverlappingAreParallel", 0, 0, 10, 10, 5, 5, 15, 15, 0, 0, 0},
    {"TwoVerticalAreParallel", 3, 0, 3, 10, 7, 0, 7, 10, 0, 0, 0},
    {"OverlappingVerticalAreParallel", 3, 0, 3, 10, 3, 5, 3, 20, 0, 0, 0},
    {"TJunctionIsOnBoth", 0, 0, 10, 0, 5, 0, 5, 7, 1, 5, 0},
    {"SharedEndpointIsOnBoth", 0, 0, 10, 10, 10, 10, 20, 0, 1, 10, 10},
    // The crossing lies just beyond A's right end (A ends at x = 0).
    {"BeyondHighEndBy0.9e-8IsOn", -10, 0, 0, 0, 0.9e-8, -5, 0.9e-8, 5, 1, 0.9e-8, 0},
    {"BeyondHighEndBy1.1e-8IsOff", -10, 0, 0, 0, 1.1e-8, -5, 1.1e-8, 5, 2, 1.1e-8, 0},
    {"BeyondLowEndBy0.9e-8IsOn", 0, 0, 10, 0, -0.9e-8, -5, -0.9e-8, 5, 1, -0.9e-8, 0},
    {"BeyondLowEndBy1.1e-8IsOff", 0, 0, 10, 0, -1.1e-8, -5, -1.1e-8, 5, 2, -1.1e-8, 0},
    // The same in y: vertical A ends at y = 0, horizontal B lies just above.
    {"BeyondEndInYBy0.9e-8IsOn", 0, -10, 0, 0, -5, 0.9e-8, 5, 0.9e-8, 1, 0, 0.9e-8},
    {"BeyondEndInYBy1.1e-8IsOff", 0, -10, 0, 0, -5, 1.1e-8, 5, 1.1e-8, 2, 0, 1.1e-8},
    {"ExactlyAtSlackLimitIsOn", -10, 0, 0, 0, 1e-8, -5, 1e-8, 5, 1, 1e-8, 0},
    // x1 - x2 = -1e-8 lies inside the zero band: A is vertical and px = x1.
    {"DxMinus1e-8IsVertical", 0, 0, 1e-8, 10, -5, 5, 5, 5, 1, 0, 5},
    // x1 - x2 = +1e-8 does not: slope -1e9, crossing halfway along A.
    {"DxPlus1e-8IsSloped", 1e-8, 0, 0, 10, -5, 5, 5, 5, 1, 0.5e-8, 5},
    // The band is -1.5e-8 < v < 0.5e-8 because truncation runs toward zero.
    {"DxMinus1.4e-8IsVertical", -1.4e-8, 0, 0, 10, -5, 5, 5, 5, 1, -1.4e-8, 5},
    {"DxMinus1.6e-8IsSloped", -1.6e-8, 0, 0, 10, -5, 5, 5, 5, 1, -0.8e-8, 5},
    {"DxPlus0.4e-8IsVertical", 0.4e-8, 0, 0, 10, -5, 5, 5, 5, 1, 0.4e-8, 5},
    {"DxPlus0.6e-8IsSloped", 0.6e-8, 0, 0, 10, -5, 5, 5, 5, 1, 0.3e-8, 5},
    {"SecondDxMinus1e-8IsVertical", -5, 5, 5, 5, 0, 0, 1e-8, 10, 1, 0, 5},
    {"VerticalUsesFirstEndpointX", 0, 0, 0.3e-8, 10, -5, 5, 5, 5, 1, 0, 5},
    // mA - mB = -1e-8 is parallel; +1e-8 crosses at x = 2, off A.
    {"SlopeDiffMinus1e-8IsParallel", 0, 0, 1, 0, 2, 0, 3, 1e-8, 0, 0, 0},
    {"SlopeDiffPlus1e-8Crosses", 0, 0, 1, 0, 2, 0, 3, -1e-8, 2, 2, 0},
    {"ZeroLengthOnOtherLine", 3, 3, 3, 3, 0, 0, 10, 10, 1, 3, 3},
    {"ZeroLengthOffOtherLine", 3, 4, 3, 4, 0, 0, 10, 10, 2, 3, 3},
    {"ZeroLengthAndVertical", 3, 4, 3, 4, 3, 0, 3, 10, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, CrossSegmentsCase, testing::ValuesIn(kCrossCases),
                         [](const testing::TestParamInfo<CrossCase>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n) {
                             if (ch == '.' || ch == '-') ch = '_';
                           }
                           return n;
                         });

TEST(CrossSegments, CrossingPointIsBitExactForAnOrdinaryPair) {
  // A crossing computed through the stored slope and intercept, as the scan
  // depends on for its duplicate test.
  double px = 0;
  double py = 0;
  ASSERT_EQ(CrossSegments(0, 0, 3, 1, 0, 2, 3, 0, px, py), 1);
  const double mA = 1.0 / 3.0;
  const double mB = -2.0 / 3.0;
  const double cB = 2.0;
  const double dm = mA - mB;
  const double expectX = cB / dm;
  const double prod = mA * expectX;
  EXPECT_EQ(px, expectX);
  EXPECT_EQ(py, prod);
}

struct SameCase {
  const char* name;
  double x1, y1, x2, y2;
  bool same;
};

TEST(SamePoint, SquareToleranceInclusive) {
  const SameCase cases[] = {
      {"identical", 1, 2, 1, 2, true},
      {"halfToleranceBothAxes", 0, 0, 0.5e-10, -0.5e-10, true},
      {"cornerOfSquare", 0, 0, 1e-10, 1e-10, true},
      {"twiceToleranceInX", 0, 0, 2e-10, 0, false},
      {"twiceToleranceInY", 0, 0, 0, 2e-10, false},
      {"negativeSide", 0, 0, -2e-10, 0, false},
  };
  for (const SameCase& c : cases) {
    EXPECT_EQ(SamePoint(c.x1, c.y1, c.x2, c.y2), c.same) << c.name;
  }
}

TEST(PointDist, Distances) {
  EXPECT_EQ(PointDist(0, 0, 3, 4), 5.0);
  EXPECT_EQ(PointDist(1, 1, 1, 1), 0.0);
  EXPECT_EQ(PointDist(-1, -2, 2, 2), 5.0);
  EXPECT_EQ(PointDist(0, 0, 1, 1), std::sqrt(2.0));
}

}  // namespace
