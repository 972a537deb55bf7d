#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "util/MyFunc.h"
#include "util/SoftExtended.h"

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

// x1, y1, x2, y2 and the distance as the x87 gives it in the extended format,
// rounded once to a double.
struct DistCase {
  const char* name;
  double x1, y1, x2, y2;
  double want;
};

constexpr double kTiny = 0x1p-1074;  // the smallest subnormal
constexpr double kInf = std::numeric_limits<double>::infinity();

const DistCase kDistCases[] = {
    // Plain doubles give ...451 here, which a dimension text shows as
    // 14229.9588438425 instead of 14229.9588438424.
    {"LastDigitOfADimension", -4489.616772995383, -1032.0287325148456, 7300.238228747465,
     -9000.155722926651, 0x1.bcafabb6520a5p+13},
    // Squares beyond the largest double: plain doubles give infinity.
    {"SquareOverflowsADouble", 0, 0, 0, 1e200, 1e200},
    {"DiagonalNearTheTop", 0, 0, 1e308, 1e308, 0x1.92c80954c51f5p+1023},
    {"DifferenceOverflowsADouble", -8e307, 0, 8e307, 0, 1.6e308},
    {"LargestFiniteDistance", 0, 0, DBL_MAX, 1e300, DBL_MAX},
    {"JustBeyondTheLargestDouble", 0, 0, DBL_MAX, DBL_MAX, kInf},
    {"DifferenceBeyondTheLargestDouble", -DBL_MAX, 0, DBL_MAX, 0, kInf},
    // Squares below the smallest double: plain doubles give 0.
    {"SquareUnderflowsADouble", 0, 0, 1e-200, 1e-200, 0x1.151f68876f41p-664},
    {"SubnormalThreeFourFive", 0, 0, 3 * kTiny, 4 * kTiny, 5 * kTiny},
    {"SubnormalDiagonalRoundsToTheSmallest", 0, 0, kTiny, kTiny, kTiny},
    {"NearTheSmallestNormal", 1e-300, 0, -1e-300, 3e-300, 0x1.351201ac3c8e3p-995},
    {"InfiniteEnd", kInf, 0, 0, 0, kInf},
};

void PrintTo(const DistCase& c, std::ostream* os) { *os << c.name; }

class PointDistCase : public testing::TestWithParam<DistCase> {};

TEST_P(PointDistCase, ExtendedPrecision) {
  const DistCase& c = GetParam();
  EXPECT_EQ(PointDist(c.x1, c.y1, c.x2, c.y2), c.want);
  EXPECT_EQ(SoftExtendedDist(c.x1, c.y1, c.x2, c.y2), c.want);
}

INSTANTIATE_TEST_SUITE_P(Rows, PointDistCase, testing::ValuesIn(kDistCases),
                         [](const testing::TestParamInfo<DistCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PointDist, InfinityMinusInfinityIsNotANumber) {
  EXPECT_TRUE(std::isnan(PointDist(kInf, 0, kInf, 0)));
  EXPECT_TRUE(std::isnan(SoftExtendedDist(kInf, 0, kInf, 0)));
  EXPECT_TRUE(std::isnan(SoftExtendedDist(0, std::nan(""), 0, 0)));
}

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__i386__) || defined(__x86_64__)) && \
    LDBL_MANT_DIG == 64
// The reference: the x87 computation itself, out of line so that the
// compiler cannot fold it at another precision.
[[gnu::noinline]] double X87Dist(double x1, double y1, double x2, double y2) {
  const long double dx = static_cast<long double>(x2) - static_cast<long double>(x1);
  const long double dy = static_cast<long double>(y2) - static_cast<long double>(y1);
  return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

unsigned short X87Control() {
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control) : : "memory");
  return control;
}

void SetX87Control(unsigned short control) {
  __asm__ volatile("fldcw %0" : : "m"(control) : "memory");
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Pairs of doubles that reach every rounding path: any bit patterns, values
// close together (cancellation), exponents 0 to 80 places apart (ties and
// sticky bits in the difference), and both ends of the range.
double RandomCoordinate(std::mt19937_64& rng, double near) {
  const double sign = (rng() & 1) ? 1.0 : -1.0;
  switch (rng() % 5) {
    case 0: {
      const std::uint64_t bits = rng();
      double x = 0;
      std::memcpy(&x, &bits, sizeof x);
      return std::isfinite(x) ? x : near;
    }
    case 1: {  // a few places from near
      double x = near;
      for (std::uint64_t k = rng() % 4; k > 0; --k) x = std::nextafter(x, sign * kInf);
      return std::isfinite(x) ? x : near;
    }
    case 2: {  // 0 to 80 places below near
      const int top = near == 0 ? 0 : std::ilogb(near);
      return sign *
             std::ldexp(static_cast<double>(rng() >> 11), top - static_cast<int>(rng() % 81) - 52);
    }
    case 3:  // anywhere from below the subnormals to the top of the range
      return sign * std::ldexp(static_cast<double>((rng() >> 11) | 1),
                               static_cast<int>(rng() % 2098) - 1127);
    default:  // short numbers, as drawings hold them
      return sign *
             std::ldexp(static_cast<double>(rng() % 1000000), static_cast<int>(rng() % 41) - 20);
  }
}

TEST(PointDist, MatchesTheX87OnRandomPairs) {
  ASSERT_EQ(X87Control() & 0x300, 0x300) << "the reference needs the 64-bit precision control";
  std::mt19937_64 rng(20261216);
  int failures = 0;
  for (int i = 0; i < 300000 && failures < 10; ++i) {
    const double x1 = RandomCoordinate(rng, 1.0);
    const double y1 = RandomCoordinate(rng, x1);
    const double x2 = RandomCoordinate(rng, x1);
    const double y2 = RandomCoordinate(rng, y1);
    const double want = X87Dist(x1, y1, x2, y2);
    const double soft = SoftExtendedDist(x1, y1, x2, y2);
    const double got = PointDist(x1, y1, x2, y2);
    if (!SameBits(soft, want) || !SameBits(got, want)) {
      ++failures;
      ADD_FAILURE() << std::hexfloat << x1 << " " << y1 << " " << x2 << " " << y2 << ": x87 "
                    << want << ", integers " << soft << ", PointDist " << got;
    }
  }
}

TEST(PointDist, SameBitsWhenTheX87RunsAt53Bits) {
  const unsigned short saved = X87Control();
  volatile double x1 = -4489.616772995383;  // kept from being folded at compile time
  const DistCase& c = kDistCases[0];
  SetX87Control(static_cast<unsigned short>((saved & ~0x300u) | 0x200u));
  const double at53 = X87Dist(x1, c.y1, c.x2, c.y2);
  const double got = PointDist(x1, c.y1, c.x2, c.y2);
  const double tiny = PointDist(0, 0, 1e-200, 1e-200);
  SetX87Control(saved);
  EXPECT_NE(at53, c.want);  // so the plain long double would be wrong here
  EXPECT_EQ(got, c.want);
  EXPECT_EQ(tiny, 0x1.151f68876f41p-664);
}
#endif

}  // namespace
