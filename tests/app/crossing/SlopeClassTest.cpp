// What the scan rests on when it skips leaves of segments parallel to the one
// it searches for: two segments of one slope class never cross.
#include <gtest/gtest.h>

#include <limits>

#include "app/crossing/BoxTree.h"
#include "util/MyFunc.h"

namespace {

using crossing_detail::kMixedClass;
using crossing_detail::kVerticalClass;
using crossing_detail::SlopeClassOf;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Segment {
  double x1, y1, x2, y2;
};

struct PairCase {
  const char* name;
  Segment a, b;
};

// Pairs of one class that meet, touch or overlap, whatever their slopes.
const PairCase kSameClass[] = {
    {"collinear, overlapping", {0, 0, 10, 5}, {3, 1.5, 13, 6.5}},
    {"crossing ends", {0, 0, 4, 2}, {4, 2, 8, 4}},
    {"vertical, overlapping", {2, 0, 2, 9}, {2, 3, 2, 12}},
    {"vertical within the zero test", {2, 0, 2 + 1e-9, 9}, {2, 3, 2 - 1e-9, 12}},
    {"zero length at one point", {1, 1, 1, 1}, {1, 1, 1, 1}},
    {"steep, overlapping", {0, 0, 1e-7, 1e3}, {0, 0, 2e-7, 2e3}},
    {"slope beyond the largest double", {0, -1e308, 1e-7, 1e308}, {0, -1e308, 1e-7, 1e308}},
    {"rise beyond the largest double",
     {-1e308, -1e308, 1e308, 1e308},
     {-1e308, -1e308, 1e308, 1e308}},
    {"tiny", {1e-300, 0, 3e-300, 1e-300}, {1e-300, 0, 5e-300, 2e-300}},
    {"horizontal, far apart in y but one slope", {0, 0, 10, 0}, {0, 1e-9, 10, 1e-9}},
};

TEST(SlopeClass, SegmentsOfOneClassNeverCross) {
  for (const PairCase& c : kSameClass) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SlopeClassOf(c.a.x1, c.a.y1, c.a.x2, c.a.y2),
              SlopeClassOf(c.b.x1, c.b.y1, c.b.x2, c.b.y2));
    double px = 0, py = 0;
    EXPECT_NE(CrossSegments(c.a.x1, c.a.y1, c.a.x2, c.a.y2, c.b.x1, c.b.y1, c.b.x2, c.b.y2, px, py),
              1);
    EXPECT_NE(CrossSegments(c.b.x1, c.b.y1, c.b.x2, c.b.y2, c.a.x1, c.a.y1, c.a.x2, c.a.y2, px, py),
              1);
  }
}

// Slopes apart by a bit, or by less than the zero test, are other classes:
// such pairs may cross.
TEST(SlopeClass, TellsApartWhatMayCross) {
  double px = 0, py = 0;
  // The second slope is 1e-8 above the first: it crosses as the first of the pair.
  ASSERT_EQ(CrossSegments(-10, -1e-7, 10, 1e-7, -10, 0, 10, 0, px, py), 1);
  EXPECT_NE(SlopeClassOf(-10, 0, 10, 0), SlopeClassOf(-10, -1e-7, 10, 1e-7));
  EXPECT_NE(SlopeClassOf(0, 0, 1, 0), SlopeClassOf(0, 0, 1, -0.0));
  EXPECT_EQ(SlopeClassOf(5, 0, 5, 1), kVerticalClass);
  EXPECT_NE(SlopeClassOf(5, 0, 5 + 2e-8, 1), kVerticalClass);
  // The patterns kept aside come out of no segment.
  for (const Segment& s : {Segment{0, 0, 0, 0}, Segment{0, 0, kInf, 1}, Segment{0, kInf, 1, kInf},
                           Segment{0, -kInf, 1e-7, kInf}}) {
    EXPECT_NE(SlopeClassOf(s.x1, s.y1, s.x2, s.y2), kMixedClass);
  }
}

}  // namespace
