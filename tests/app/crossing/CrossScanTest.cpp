// The fast scan against the literal one: the same outer steps and the same
// crossing points, bit for bit, and after the duplicate test the same distinct
// points, on generated sets that stress every way a broad phase can lose or
// misorder a pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/crossing/CrossPointSet.h"
#include "app/crossing/CrossScan.h"
#include "app/crossing/CrossScanSets.h"
#include "platform/CrewFaults.h"

namespace {

using crossscan_sets::Seg;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One callback as it happened: an outer step (kind 0, i) or a crossing (kind 1,
// the bit patterns of px and py).
struct Event {
  uint64_t kind, a, b;
  bool operator==(const Event&) const = default;
};

void PrintTo(const Event& e, std::ostream* os) {
  if (e.kind == 0) {
    *os << "step " << e.a;
  } else {
    *os << "cross " << std::bit_cast<double>(e.a) << ", " << std::bit_cast<double>(e.b);
  }
}

bool SameKey(const TCrossPointSet::Key& a, const TCrossPointSet::Key& b) {
  return a.cellCount == b.cellCount && a.print == b.print &&
         std::equal(a.cells, a.cells + a.cellCount, b.cells);
}

using ScanFn = std::function<void(const std::vector<TJwwEntLine>&, int, const OuterStepFn&,
                                  const CrossingFn&)>;

// The ways the fast scan can share out its work: on the calling thread, on
// two and four threads as the program would, and with blocks so small that outer
// indices and crossings of one index fall on block boundaries.
struct ScanMode {
  const char* name;
  CrossScanOptions options;
};

const ScanMode kModes[] = {
    {"one thread", {1, 0, 0}},
    {"one thread, blocks of 7 steps or 5 crossings", {1, 7, 5}},
    // Long blocks that reach their crossing limit part way through the leaf
    // order, so they end short of what was searched.
    {"one thread, blocks of 500 steps or 40 crossings", {1, 500, 40}},
    {"blocks of 500 steps or 40 crossings", {2, 500, 40}},
    {"two threads", {2, 0, 0}},
    {"one step a block", {2, 1, 0}},
    {"blocks of 7 steps or 5 crossings", {2, 7, 5}},
    {"blocks of 1 crossing", {2, 64, 1}},
    {"four threads", {4, 0, 0}},
    {"four threads, blocks of 7 steps or 5 crossings", {4, 7, 5}},
};

// The scan as the program runs it, keyed, which also checks that the
// crossings announced ahead are exactly the crossings then reported, in the
// same order, and that every finite one comes with its key.
ScanFn Fast(const CrossScanOptions& options) {
  return [options](const std::vector<TJwwEntLine>& lines, int n, const OuterStepFn& step,
                   const CrossingFn& cross) {
    using Xy = std::pair<uint64_t, uint64_t>;
    std::vector<Xy> announced, reported;
    const auto bits = [](double px, double py) {
      return Xy{std::bit_cast<uint64_t>(px), std::bit_cast<uint64_t>(py)};
    };
    size_t wrongKeys = 0;
    ScanCrossingsKeyed(
        lines, n, step,
        [&](double px, double py, const TCrossPointSet::Key& key) {
          reported.push_back(bits(px, py));
          if (std::isfinite(px) && std::isfinite(py) &&
              !SameKey(key, TCrossPointSet::KeyOf(px, py)))
            ++wrongKeys;
          cross(px, py);
        },
        [&](double px, double py, const TCrossPointSet::Key&) {
          announced.push_back(bits(px, py));
        },
        options);
    EXPECT_EQ(announced, reported);
    EXPECT_EQ(wrongKeys, 0u);
  };
}

// Records every callback; with stopAt set, throws from the callback that
// would make event number stopAt (counted from 0), having recorded it.
struct Recorder {
  std::vector<Event> t;
  size_t stopAt = SIZE_MAX;

  void Add(const Event& e) {
    t.push_back(e);
    if (t.size() == stopAt + 1) throw std::runtime_error("stopped");
  }
  OuterStepFn Step() {
    return [this](int i) { Add({0, static_cast<uint64_t>(i), 0}); };
  }
  CrossingFn Cross() {
    return [this](double px, double py) {
      Add({1, std::bit_cast<uint64_t>(px), std::bit_cast<uint64_t>(py)});
    };
  }
};

std::vector<Event> Trace(const ScanFn& scan, const std::vector<TJwwEntLine>& lines, int n) {
  Recorder r;
  scan(lines, n, r.Step(), r.Cross());
  return r.t;
}

// The duplicate test as AddCrossPnt states it: a linear search over all points
// kept so far.
std::vector<Event> DistinctLinear(const std::vector<Event>& trace) {
  std::vector<Event> kept;
  for (const Event& e : trace) {
    if (e.kind != 1) continue;
    const double x = std::bit_cast<double>(e.a), y = std::bit_cast<double>(e.b);
    bool known = false;
    for (const Event& k : kept) {
      if (std::fabs(std::bit_cast<double>(k.a) - x) <= 1e-10 &&
          std::fabs(std::bit_cast<double>(k.b) - y) <= 1e-10) {
        known = true;
        break;
      }
    }
    if (!known) kept.push_back(e);
  }
  return kept;
}

std::vector<Event> DistinctHashed(const std::vector<Event>& trace) {
  std::vector<Event> kept;
  TCrossPointSet set;
  for (const Event& e : trace) {
    if (e.kind == 1 && set.AddIfNew(std::bit_cast<double>(e.a), std::bit_cast<double>(e.b))) {
      kept.push_back(e);
    }
  }
  return kept;
}

size_t FirstDifference(const std::vector<Event>& a, const std::vector<Event>& b) {
  size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  return k;
}

bool SameTrace(const std::vector<Event>& literal, const std::vector<Event>& fast) {
  if (literal == fast) return true;
  const size_t k = FirstDifference(literal, fast);
  ADD_FAILURE() << "traces differ at event " << k << " of " << literal.size() << " / "
                << fast.size() << ": literal "
                << (k < literal.size() ? testing::PrintToString(literal[k]) : "end") << ", fast "
                << (k < fast.size() ? testing::PrintToString(fast[k]) : "end");
  return false;
}

// The fast scan in the default way and in every mode against the literal one.
void ExpectSameAsLiteral(const std::vector<TJwwEntLine>& lines, int n) {
  const std::vector<Event> literal = Trace(ScanCrossingsLiteral, lines, n);
  const std::vector<Event> fast =
      Trace(ScanFn([](const std::vector<TJwwEntLine>& l, int m, const OuterStepFn& step,
                      const CrossingFn& cross) { ScanCrossings(l, m, step, cross); }),
            lines, n);
  if (!SameTrace(literal, fast)) return;
  EXPECT_EQ(DistinctLinear(literal), DistinctHashed(fast));
  for (const ScanMode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    SameTrace(literal, Trace(Fast(mode.options), lines, n));
  }
}

struct SetCase {
  const char* name;
  std::function<std::vector<TJwwEntLine>()> make;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

std::vector<TJwwEntLine> Plan(size_t n, uint64_t seed) {
  return crossscan_sets::BuildingPlan(n, seed);
}

std::vector<TJwwEntLine> Transformed(std::vector<TJwwEntLine> v, double scale, double dx,
                                     double dy) {
  crossscan_sets::Transform(v, scale, dx, dy);
  return v;
}

std::vector<TJwwEntLine> Shuffled(std::vector<TJwwEntLine> v, uint64_t seed) {
  crossscan_sets::Shuffle(v, seed);
  crossscan_sets::FlipSomeEnds(v, seed + 1);
  return v;
}

std::vector<TJwwEntLine> Decorated(std::vector<TJwwEntLine> v, uint64_t seed, double dims,
                                   double groups) {
  crossscan_sets::Decorate(v, seed, dims, groups);
  return v;
}

// Far and non-finite segments among ordinary ones: a lone segment at 1e300,
// ones spanning the whole plane, infinite ends (some of which really cross),
// NaN ends, and the largest finite values.
std::vector<TJwwEntLine> Hostile(uint64_t seed) {
  std::vector<TJwwEntLine> v = crossscan_sets::RandomSegments(600, seed, 100, 30);
  const double big = std::numeric_limits<double>::max();
  const std::vector<TJwwEntLine> odd = {
      Seg(1e300, 1e300, 1e300 + 1e285, 1e300 - 1e285),
      Seg(1e300, -1e300, 1e300, 1e300),
      Seg(-1e300, -1e300, 1e300, 1e300),
      Seg(-1e300, 50, 1e300, 50),
      Seg(50.5, -1e300, 50.5, 1e300),
      Seg(-kInf, 40, kInf, 40),
      Seg(60.25, -kInf, 60.25, kInf),
      Seg(30, 30, kInf, 30),
      Seg(70, 0, 70, kInf),
      Seg(kInf, kInf, kInf, -kInf),
      Seg(-kInf, -kInf, kInf, kInf),
      Seg(kNaN, 10, 90, 10),
      Seg(10, kNaN, 10, 90),
      Seg(20, 10, kNaN, 90),
      Seg(0, 0, 100, kNaN),
      Seg(-big, 45, big, 45),
      Seg(55.5, -big, 55.5, big),
      Seg(-big, -big, big, big),
  };
  crossscan_sets::Rng r(seed);
  for (const TJwwEntLine& s : odd) {
    v.insert(v.begin() + r.Below(static_cast<int>(v.size())), s);
  }
  return v;
}

// Dimension segments first: the segments that take part have indices far
// above their own count.
std::vector<TJwwEntLine> DimensionsFirst() {
  std::vector<TJwwEntLine> v = crossscan_sets::RandomSegments(700, 31, 100, 40);
  for (size_t k = 0; k < 400; ++k) v[k].att.Attr |= 4;
  return v;
}

// Many segments of one shared box: every pair is proposed, few cross.
std::vector<TJwwEntLine> Crowd() {
  std::vector<TJwwEntLine> v;
  crossscan_sets::Rng r(9);
  for (int k = 0; k < 150; ++k) {
    v.push_back(Seg(r.Uniform(0, 1), r.Uniform(0, 1), r.Uniform(0, 1), r.Uniform(0, 1)));
    if (k % 7 == 0) v.push_back(v.back());
  }
  return v;
}

const SetCase kSets[] = {
    {"RandomSparse", [] { return crossscan_sets::RandomSegments(1200, 1, 800, 30); }},
    {"RandomDense", [] { return crossscan_sets::RandomSegments(350, 2, 100, 80); }},
    {"LineGrid", [] { return crossscan_sets::LineGrid(40, 50, 10); }},
    {"PieceGrid", [] { return crossscan_sets::PieceGrid(25, 30, 10); }},
    {"PieceGridShuffled", [] { return Shuffled(crossscan_sets::PieceGrid(20, 20, 0.1), 5); }},
    // Long lines across parallel ones, in no order: a block's lines fill it
    // part way through the leaf order, and its refills hold what they found.
    {"HatchShuffled", [] { return Shuffled(crossscan_sets::Hatch(900, 4), 14); }},
    {"BuildingPlan", [] { return Plan(1200, 3); }},
    {"BuildingPlanShuffled", [] { return Shuffled(Plan(1200, 4), 11); }},
    {"CommonPoints", [] { return crossscan_sets::CommonPoints(800, 20, 4); }},
    {"CommonPointsShuffled",
     [] { return Shuffled(crossscan_sets::CommonPoints(500, 16, 5, 2.0), 12); }},
    {"Steep", [] { return crossscan_sets::Steep(200, 6); }},
    {"SlackEdges", [] { return crossscan_sets::SlackEdges(900, 7); }},
    {"SlackEdgesShuffled", [] { return Shuffled(crossscan_sets::SlackEdges(700, 8), 13); }},
    {"Micro", [] { return Transformed(Plan(700, 20), 1e-9, 0, 0); }},
    {"Tiny", [] { return Transformed(Plan(700, 21), 1e-6, 1e-6, -1e-6); }},
    {"Kilometres", [] { return Transformed(Plan(700, 22), 1e3, -5e6, 7e6); }},
    {"Huge", [] { return Transformed(Plan(700, 23), 1e7, 1e12, -1e12); }},
    {"FarFromOrigin", [] { return Transformed(Plan(700, 24), 1.0, 1e9 + 0.5, 3e8); }},
    {"Hostile", [] { return Hostile(25); }},
    {"DimensionsAndGroups",
     [] { return Decorated(crossscan_sets::RandomSegments(1000, 26, 800, 40), 27, 0.2, 0.1); }},
    {"PolylineChains",
     [] { return Decorated(crossscan_sets::CommonPoints(400, 16, 28), 29, 0.05, 0.6); }},
    {"DimensionsFirst", DimensionsFirst},
    {"Crowd", Crowd},
};

class ScanMatchesLiteral : public testing::TestWithParam<SetCase> {};

TEST_P(ScanMatchesLiteral, SameTraceAndDistinctPoints) {
  const std::vector<TJwwEntLine> lines = GetParam().make();
  ExpectSameAsLiteral(lines, static_cast<int>(lines.size()));
}

INSTANTIATE_TEST_SUITE_P(Sets, ScanMatchesLiteral, testing::ValuesIn(kSets),
                         [](const testing::TestParamInfo<SetCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ScanCrossings, OnlyTheFirstNSegmentsTakePart) {
  const std::vector<TJwwEntLine> lines = crossscan_sets::RandomSegments(300, 30, 50, 30);
  for (int n : {-1, 0, 1, 2, 3, 150, 299}) {
    SCOPED_TRACE(n);
    ExpectSameAsLiteral(lines, n);
  }
}

TEST(ScanCrossings, EveryOuterStepComesBeforeItsCrossings) {
  // Segment 1 carries the dimension attribute: its step is still announced.
  const std::vector<TJwwEntLine> lines = {Seg(0, 0, 10, 10), Seg(0, 10, 10, 0, 0, 4),
                                          Seg(0, 5, 10, 5), Seg(5, 0, 5, 10)};
  const std::vector<Event> t = Trace(Fast({}), lines, 4);
  const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  const std::vector<Event> expected = {
      {0, 0, 0}, {1, bits(5), bits(5)}, {1, bits(5), bits(5)}, {0, 1, 0},
      {0, 2, 0}, {1, bits(5), bits(5)},
  };
  EXPECT_EQ(t, expected);
}

TEST(ScanCrossings, AllDimensionSegmentsGiveStepsOnly) {
  std::vector<TJwwEntLine> lines = crossscan_sets::LineGrid(5, 5, 1);
  for (TJwwEntLine& s : lines) s.att.Attr = 4 | 2;
  for (const ScanMode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    const std::vector<Event> t = Trace(Fast(mode.options), lines, static_cast<int>(lines.size()));
    ASSERT_EQ(t.size(), lines.size() - 1);
    for (size_t k = 0; k < t.size(); ++k) EXPECT_EQ(t[k], (Event{0, k, 0}));
  }
}

// Large enough for the scan to choose a second thread by itself where the
// machine has one.
TEST(ScanCrossings, LargeInputMatchesLiteral) {
  const std::vector<TJwwEntLine> lines = Shuffled(Plan(6000, 31), 32);
  ExpectSameAsLiteral(lines, static_cast<int>(lines.size()));
}

// Large enough for the tree to be built in parts on several threads (the
// literal scan would take too long here): the scan over it reports exactly
// what the scan over the tree one thread builds reports.
TEST(ScanCrossings, TreeBuiltInPartsScansAsTreeBuiltByOneThread) {
  const std::vector<TJwwEntLine> lines = Shuffled(Plan(200000, 41), 42);
  const int n = static_cast<int>(lines.size());
  const std::vector<Event> alone = Trace(Fast({1, 0, 0}), lines, n);
  ASSERT_GT(alone.size(), lines.size());
  EXPECT_TRUE(Trace(Fast({2, 0, 0}), lines, n) == alone);
}

// A failure on any of the scan's threads (the tree's parts, the workers, a
// hand-over), or a thread that cannot start: the scan reports every
// crossing, exactly, or the failure reaches the caller; never a shorter scan
// that returns normally.
TEST(ScanCrossings, AThreadsFailureReachesTheCallerOrLosesNothing) {
  const std::vector<TJwwEntLine> lines = Shuffled(Plan(100000, 43), 44);
  const int n = static_cast<int>(lines.size());
  const std::vector<Event> alone = Trace(Fast({1, 0, 0}), lines, n);
  int failed = 0;
  for (const platform_test::CrewFault& c : platform_test::kEveryCrewFault) {
    for (const int at : {0, 2, 20}) {
      SCOPED_TRACE(testing::Message() << "site " << static_cast<int>(c.site) << " fails at " << at);
      const platform_test::CrewFaultAt inject(c.site, at, c.fault);
      try {
        EXPECT_TRUE(Trace(Fast({4, 0, 0}), lines, n) == alone);
      } catch (const std::bad_alloc&) {
        ++failed;
      }
    }
  }
  EXPECT_GT(failed, 0);
}

// A callback that throws ends the scan: the exception arrives unchanged, the
// callbacks before it are exactly the literal ones, none follows, and the
// next scan runs normally.
TEST(ScanCrossings, ThrowingCallbackStopsTheScan) {
  const std::vector<TJwwEntLine> lines = crossscan_sets::CommonPoints(600, 12, 33);
  const std::vector<Event> literal =
      Trace(ScanCrossingsLiteral, lines, static_cast<int>(lines.size()));
  size_t firstCross = 0;
  while (literal[firstCross].kind != 1) ++firstCross;
  ASSERT_GT(literal.size(), 1000u);
  // A step first, the first crossing, mid-scan, the last event.
  for (const size_t stopAt : {size_t{0}, firstCross, literal.size() / 2, literal.size() - 1}) {
    for (const ScanMode& mode : kModes) {
      SCOPED_TRACE(testing::Message() << mode.name << ", stop at " << stopAt);
      Recorder r;
      r.stopAt = stopAt;
      EXPECT_THROW(
          ScanCrossings(lines, static_cast<int>(lines.size()), r.Step(), r.Cross(), mode.options),
          std::runtime_error);
      ASSERT_EQ(r.t.size(), stopAt + 1);
      EXPECT_TRUE(std::equal(r.t.begin(), r.t.end(), literal.begin()));
      SameTrace(literal, Trace(Fast(mode.options), lines, static_cast<int>(lines.size())));
    }
  }
}

}  // namespace
