// TDuplicateFilter keeps exactly the points one TCrossPointSet keeps, in the
// same order, with any number of threads: crowds of near points, points on
// the edges between regions (decided against every thread's points), and
// points that are not finite.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "app/crossing/CrossScanSets.h"
#include "app/crossing/DuplicateFilter.h"
#include "platform/CrewFaults.h"

namespace {

using crossscan_sets::Rng;
using Xy = std::pair<uint64_t, uint64_t>;

struct Pt {
  double x, y;
};

// A point on the edge between two regions along x, found from the keys
// alone: between v and one region's width further on, the region changes
// once.
double RegionEdgeAfter(double v) {
  const auto region = [](double x) { return TCrossPointSet::PlacementOf(x, 0.5).region; };
  double lo = v;
  double hi = v + 0x1p-12;
  if (region(lo) == region(hi)) return v;  // the two hashes met: no edge to show
  for (int k = 0; k < 60; ++k) {
    const double mid = lo + (hi - lo) / 2;
    (region(mid) == region(lo) ? lo : hi) = mid;
  }
  return hi;
}

// Points crowding round bases, the first edgeBases of them on a region edge
// (every other one on a corner, where four regions meet): offsets around
// the tolerance, so chains of near points form and break.
std::vector<Pt> Crowd(uint64_t seed, int points, int bases, int edgeBases, double nonFinite) {
  Rng r(seed);
  std::vector<Pt> b;
  for (int k = 0; k < bases; ++k) {
    Pt base{r.Uniform(-1000, 1000), r.Uniform(-1000, 1000)};
    if (k < edgeBases) {
      base.x = RegionEdgeAfter(base.x);
      if (k % 2 == 1) base.y = RegionEdgeAfter(base.y);
    }
    b.push_back(base);
  }
  static constexpr double kShifts[] = {0, 0.5e-10, 0.9e-10, 1e-10, 1.1e-10, 1.5e-10, 3e-10};
  const auto near = [&](double v) {
    if (r.Chance(0.5)) return v + r.Uniform(-2.5e-10, 2.5e-10);
    const double s = kShifts[r.Below(static_cast<int>(std::size(kShifts)))];
    return r.Chance(0.5) ? v + s : v - s;
  };
  std::vector<Pt> p;
  for (int k = 0; k < points; ++k) {
    const Pt& base = b[static_cast<size_t>(r.Below(bases))];
    const double x = near(base.x);
    const double y = near(base.y);
    if (r.Chance(nonFinite)) {
      p.push_back({r.Chance(0.5) ? std::numeric_limits<double>::infinity() : x,
                   std::numeric_limits<double>::quiet_NaN()});
    } else {
      p.push_back({x, y});
    }
  }
  return p;
}

TCrossPointSet::Key KeyOf(const Pt& p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
  return TCrossPointSet::KeyOf(p.x, p.y);
}

std::vector<Xy> KeptByOneSet(const std::vector<Pt>& points) {
  TCrossPointSet set;
  std::vector<Xy> kept;
  for (const Pt& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (set.AddIfNew(p.x, p.y, KeyOf(p)))
      kept.push_back({std::bit_cast<uint64_t>(p.x), std::bit_cast<uint64_t>(p.y)});
  }
  return kept;
}

struct Stream {
  const char* name;
  uint64_t seed;
  int points;
  int bases;
  int edgeBases;  // on a region edge
  double nonFinite;
};

// What the sharing out rests on: a point near one that spans no regions
// has its own cell in that point's region.
TEST(PlacementOf, NearPointsOfAPointWithinOneRegionShareIt) {
  Rng r(11);
  int spanning = 0;
  for (int k = 0; k < 20000; ++k) {
    double x = r.Uniform(-3000, 3000);
    double y = r.Uniform(-3000, 3000);
    if (r.Chance(0.5)) x = RegionEdgeAfter(x) + r.Uniform(-3e-10, 3e-10);
    if (r.Chance(0.5)) y = RegionEdgeAfter(y) + r.Uniform(-3e-10, 3e-10);
    const TCrossPointSet::Placement p = TCrossPointSet::PlacementOf(x, y);
    if (p.spansRegions) {
      ++spanning;
      continue;
    }
    for (const double dx : {-1e-10, -0.5e-10, 0.0, 0.5e-10, 1e-10}) {
      for (const double dy : {-1e-10, 0.0, 1e-10}) {
        EXPECT_EQ(TCrossPointSet::PlacementOf(x + dx, y + dy).region, p.region)
            << x << ", " << y << " moved by " << dx << ", " << dy;
      }
    }
  }
  EXPECT_GT(spanning, 100);
}

TEST(TDuplicateFilter, KeepsWhatOneSetKeepsInItsOrder) {
  const Stream streams[] = {
      // Several chunks of crowds, no edges: every thread decides on its own.
      {"crowds", 1, 30000, 400, 0, 0.0},
      // A crowd on an edge among many: the threads catch up before each
      // point that spans regions, a few hundred points apart.
      {"a few edges", 2, 30000, 400, 1, 0.001},
      // Edges all the time: short runs decided on the adding thread.
      {"edges mostly", 3, 20000, 60, 48, 0.0},
      // A crowd on a corner and two others: long chains across the edges.
      {"one corner crowd", 4, 20000, 3, 2, 0.01},
  };
  for (const Stream& s : streams) {
    const std::vector<Pt> points = Crowd(s.seed, s.points, s.bases, s.edgeBases, s.nonFinite);
    size_t spanning = 0;
    for (const Pt& p : points) {
      const bool finite = std::isfinite(p.x) && std::isfinite(p.y);
      spanning += finite && TCrossPointSet::PlacementOf(p.x, p.y).spansRegions ? 1 : 0;
    }
    if (s.edgeBases > 0) {
      EXPECT_GT(spanning, 0u) << s.name << ": no point spans regions";
    }
    const std::vector<Xy> want = KeptByOneSet(points);
    for (const int threads : {0, 1, 2, 3, 4}) {
      std::vector<Xy> got;
      const std::thread::id adder = std::this_thread::get_id();
      bool elsewhere = false;
      TDuplicateFilter filter(threads, [&](double x, double y) {
        got.push_back({std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(y)});
        elsewhere = elsewhere || std::this_thread::get_id() != adder;
      });
      for (const Pt& p : points) filter.Add(p.x, p.y);
      filter.Finish();
      EXPECT_EQ(filter.Threads(), threads) << s.name;
      EXPECT_FALSE(elsewhere) << s.name << ", " << threads << " threads";
      ASSERT_EQ(got.size(), want.size()) << s.name << ", " << threads << " threads";
      EXPECT_EQ(got, want) << s.name << ", " << threads << " threads";
    }
  }
}

// A run that moves onto threads part of the way through seeds the filter
// with the points kept so far: the points after them are kept as one set
// keeps them all, the ones near a seeded point dropped.
TEST(TDuplicateFilter, SeededWithTheEarlierPointsKeepsWhatOneSetKeeps) {
  // Each crowd twice over, so most points after the seeds fall near one.
  std::vector<Pt> points = Crowd(6, 12000, 300, 40, 0.001);
  const std::vector<Pt> again = Crowd(6, 12000, 300, 40, 0.001);
  points.insert(points.end(), again.begin(), again.end());
  const std::vector<Xy> want = KeptByOneSet(points);
  for (const size_t split : {size_t{0}, size_t{5000}, size_t{12000}}) {
    TCrossPointSet earlier;
    std::vector<Xy> got;
    for (size_t k = 0; k < split; ++k) {
      const Pt& p = points[k];
      if (std::isfinite(p.x) && std::isfinite(p.y) && earlier.AddIfNew(p.x, p.y))
        got.push_back({std::bit_cast<uint64_t>(p.x), std::bit_cast<uint64_t>(p.y)});
    }
    for (const int threads : {0, 1, 3}) {
      std::vector<Xy> all = got;
      TDuplicateFilter filter(threads, [&](double x, double y) {
        all.push_back({std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(y)});
      });
      filter.Seed(earlier);
      for (size_t k = split; k < points.size(); ++k) filter.Add(points[k].x, points[k].y);
      filter.Finish();
      EXPECT_EQ(all, want) << "seeded with " << split << ", " << threads << " threads";
    }
  }
}

TEST(TDuplicateFilter, PointsComeOutAsTheyAreDecidedNotOnlyAtTheEnd) {
  // Far more points than the chunks in flight hold: adding must pass the
  // decided ones on along the way.
  const std::vector<Pt> points = Crowd(5, 200000, 100000, 0, 0.0);
  size_t beforeFinish = 0;
  size_t total = 0;
  TDuplicateFilter filter(2, [&](double, double) { ++total; });
  for (const Pt& p : points) filter.Add(p.x, p.y);
  beforeFinish = total;
  filter.Finish();
  EXPECT_GT(beforeFinish, 0u);
  EXPECT_EQ(total, KeptByOneSet(points).size());
}

TEST(TDuplicateFilter, AFailureToKeepReachesTheAdder) {
  const std::vector<Pt> points = Crowd(6, 30000, 20000, 0, 0.0);
  for (const int threads : {0, 3}) {
    int kept = 0;
    TDuplicateFilter filter(threads, [&](double, double) {
      if (++kept == 5000) throw std::runtime_error("full");
    });
    EXPECT_THROW(
        {
          for (const Pt& p : points) filter.Add(p.x, p.y);
          filter.Finish();
        },
        std::runtime_error)
        << threads;
    EXPECT_EQ(kept, 5000) << threads;
  }
}

// A deciding thread that fails (an allocation, a thread that cannot start,
// a failure as a chunk is handed over): either every point comes out, in
// order, or the failure reaches the adder; never fewer points as success.
TEST(TDuplicateFilter, EveryFailureOfAThreadReachesTheAdderOrLosesNothing) {
  const std::vector<Pt> points = Crowd(8, 40000, 30000, 0, 0.0);
  const std::vector<Xy> want = KeptByOneSet(points);
  for (const platform_test::CrewFault& c : platform_test::kEveryCrewFault) {
    for (const int at : {0, 1, 2, 7}) {
      SCOPED_TRACE(testing::Message() << "site " << static_cast<int>(c.site) << " fails at " << at);
      const platform_test::CrewFaultAt inject(c.site, at, c.fault);
      std::vector<Xy> got;
      bool failed = false;
      try {
        TDuplicateFilter filter(3, [&](double x, double y) {
          got.push_back({std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(y)});
        });
        for (const Pt& p : points) filter.Add(p.x, p.y);
        filter.Finish();
      } catch (const std::bad_alloc&) {
        failed = true;
      }
      if (c.site == platform::CrewSite::Start) {
        EXPECT_FALSE(failed) << "a thread that cannot start leaves the others to decide";
      } else {
        EXPECT_TRUE(platform_test::CrewFaultAt::Thrown());
        EXPECT_TRUE(failed);
      }
      if (!failed) {
        EXPECT_EQ(got, want);
      }
    }
  }
}

TEST(TDuplicateFilter, DestroyedWithChunksInFlightStopsCleanly) {
  const std::vector<Pt> points = Crowd(7, 60000, 50000, 0, 0.0);
  std::atomic<int> kept{0};
  {
    TDuplicateFilter filter(3, [&](double, double) { ++kept; });
    for (const Pt& p : points) filter.Add(p.x, p.y);
  }
  const int atEnd = kept.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(kept.load(), atEnd);
}

}  // namespace
