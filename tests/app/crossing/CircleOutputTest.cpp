// TCircleWriter gives the buffer the circles that S_Circle, point by point
// and radius by radius, would give it, whatever the number of helpers; and
// each point gets the radii the dialog's rules allow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <random>
#include <vector>

#include "app/crossing/CircleOutput.h"
#include "app/crossing/CrossPointSet.h"
#include "app/crossing/CrossScan.h"
#include "app/crossing/CrossingCircles.h"
#include "platform/CrewFaults.h"
#include "transfer/JwwGaibu.h"

namespace {

// All of points through one writer.
void WriteCircles(TJGdata& g, const TCrossPointSet& points, const std::vector<double>& radii,
                  int helpers) {
  TCircleWriter writer(g, radii, helpers);
  writer.Add(points);
  writer.Finish();
}

TCrossPointSet RandomPoints(std::size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> coordinate(-20000, 20000);
  TCrossPointSet points;
  while (points.size() < n) points.AddIfNew(coordinate(rng), coordinate(rng));
  return points;
}

TEST(WriteCircles, EqualsTheCirclesWrittenOneByOne) {
  // Enough points for several rounds of slices, and a handful.
  for (const std::size_t n : {std::size_t{3}, std::size_t{150000}}) {
    const TCrossPointSet points = RandomPoints(n, static_cast<unsigned>(n));
    const std::vector<double> radii = {10, 2.5, 0.75};
    TJGdata want;
    want.SendMem(u"lc1");
    for (std::size_t k = 0; k < points.size(); ++k) {
      for (const double r : radii) want.S_Circle(points[k].x, points[k].y, r);
    }
    for (const int threads : {0, 1, 2}) {
      TJGdata got;
      got.SendMem(u"lc1");
      WriteCircles(got, points, radii, threads);
      ASSERT_EQ(got.t_MemN, want.t_MemN) << threads;
      ASSERT_EQ(got.t_Mem.size(), want.t_Mem.size()) << threads;
      for (std::size_t i = 0; i < want.t_Mem.size(); ++i) {
        ASSERT_EQ(got.t_Mem[i], want.t_Mem[i]) << "threads " << threads << ", slot " << i;
      }
    }
  }
}

// A helper that fails or cannot start: the buffer gets every circle, or
// the failure reaches the adding thread.
TEST(TCircleWriter, AHelpersFailureReachesTheAdderOrLosesNothing) {
  const TCrossPointSet points = RandomPoints(60000, 11);
  const std::vector<double> radii = {10, 2.5};
  TJGdata want;
  WriteCircles(want, points, radii, 0);
  for (const platform_test::CrewFault& c : platform_test::kEveryCrewFault) {
    for (const int at : {0, 1, 3}) {
      SCOPED_TRACE(testing::Message() << "site " << static_cast<int>(c.site) << " fails at " << at);
      const platform_test::CrewFaultAt inject(c.site, at, c.fault);
      TJGdata got;
      // A failure as a slice is handed over always reaches the adder; a
      // helper may format none of the slices (the adding thread does those
      // it would wait for), so one failing there may never be met.
      if (c.site == platform::CrewSite::HandOver) {
        EXPECT_THROW(WriteCircles(got, points, radii, 2), std::bad_alloc);
        continue;
      }
      try {
        WriteCircles(got, points, radii, 2);
      } catch (const std::bad_alloc&) {
        continue;  // the failure reached the adder
      }
      ASSERT_EQ(got.t_MemN, want.t_MemN);
      for (int i = 0; i < want.t_MemN; ++i)
        ASSERT_EQ(got.t_Mem[static_cast<std::size_t>(i)], want.t_Mem[static_cast<std::size_t>(i)]);
    }
  }
}

TEST(TCircleWriter, LeftUnfinishedItStopsItsHelpers) {
  // As when the scan throws: the writer goes out of scope with slices queued
  // and in work; it must neither hang nor touch the buffer afterwards.
  const TCrossPointSet points = RandomPoints(200000, 5);
  TJGdata g;
  {
    TCircleWriter writer(g, {1, 2, 3}, 2);
    for (std::size_t k = 0; k < points.size(); ++k) writer.Add(points[k].x, points[k].y);
  }
  const int written = g.t_MemN;
  EXPECT_LE(written, static_cast<int>(3 * points.size()));
  g.SendMem(u"hq");
  EXPECT_EQ(g.t_MemN, written + 1);
}

TEST(WriteCircles, NoPointsOrNoRadiiWriteNothing) {
  TJGdata g;
  WriteCircles(g, TCrossPointSet{}, {10}, 2);
  WriteCircles(g, RandomPoints(10, 1), {}, 2);
  EXPECT_EQ(g.t_MemN, 0);
}

struct RadiiCase {
  const char* name;
  double r1, r2, r3;
  std::vector<double> want;
};

TEST(CircleRadii, FollowTheDialogsRules) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const RadiiCase cases[] = {
      {"one radius", 10, 0, 0, {10}},
      {"three apart", 10, 5, 2, {10, 5, 2}},
      {"second equals first within 1e-10", 10, 10 + 1e-11, 3, {10, 3}},
      {"third equals second", 10, 5, 5, {10, 5}},
      {"third equals first", 10, 5, 10, {10, 5}},
      {"second at the zero limit", 10, 1e-10, 0, {10}},
      {"second just above it", 10, 1.1e-10, 0, {10, 1.1e-10}},
      // An overflowed radius is left out; the others are still compared with
      // it, and infinity is apart from every finite one.
      {"first overflowed", inf, 5, 2, {5, 2}},
      {"second overflowed", 10, inf, 2, {10, 2}},
      // NaN compares with nothing: a radius after a NaN one is not "apart".
      {"first not a number", nan, 5, 2, {}},
      // The first is kept whatever its size; S_Circle itself skips it.
      {"first zero", 0, 5, 0, {0, 5}},
  };
  for (const RadiiCase& c : cases) {
    EXPECT_EQ(CircleRadii(c.r1, c.r2, c.r3), c.want) << c.name;
  }
}

}  // namespace
