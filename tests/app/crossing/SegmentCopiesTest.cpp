// Leaving copies out of the scan: which segments are left out, that the scan
// then treats them exactly as segments that take no part, and that the points
// the duplicate test keeps, in order, are those of the literal scan over every
// segment, on stacks built to meet every rule that can make two copies differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/crossing/CrossPointSet.h"
#include "app/crossing/CrossRules.h"
#include "app/crossing/CrossScan.h"
#include "app/crossing/CrossScanSets.h"
#include "app/crossing/CrossingCircles.h"
#include "app/crossing/SegmentCopies.h"
#include "platform/ThreadPlan.h"
#include "transfer/StreamedSave.h"

namespace {

using crossscan_sets::Seg;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kDimension = 4;

// --- Which segments are left out --------------------------------------------

struct FlagCase {
  const char* name;
  std::vector<TJwwEntLine> lines;
  std::vector<uint8_t> leftOut;  // empty: none
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

const TJwwEntLine kA = Seg(0, 0, 10, 5);
const TJwwEntLine kB = Seg(0, 5, 10, 0);
const TJwwEntLine kFlat = Seg(-10, 0, 10, 0);
// Its slope is 1e-8 above kFlat's: crossing kFlat at the origin only when it
// comes first in the pair.
const TJwwEntLine kTilted = Seg(-10, -1e-7, 10, 1e-7);

TJwwEntLine With(TJwwEntLine s, int crvNo, int attr = 0) {
  s.CrvNo = crvNo;
  s.att.Attr = attr;
  return s;
}

const FlagCase kFlagCases[] = {
    {"distinct segments", {kA, kB, Seg(1, 1, 2, 2)}, {}},
    {"a stack", {kA, kA, kA, kA}, {0, 1, 1, 1}},
    {"a stack, then the segment across", {kA, kA, kA, kB}, {0, 1, 1, 0}},
    {"the segment across, then a stack", {kB, kA, kA, kA}, {0, 0, 1, 1}},
    // The copy after kB is needed: kB meets it as the first of the pair.
    {"the segment across inside a stack", {kA, kA, kB, kA, kA}, {0, 1, 0, 2, 1}},
    // kB meets the second kA as the first of the pair; after that, nothing
    // new comes between the copies.
    {"two stacks in turn", {kA, kB, kA, kB, kA}, {0, 0, 2, 1, 1}},
    {"reversed", {kA, Seg(10, 5, 0, 0), kA}, {0, 0, 2}},
    // The copy of polyline 2 may cross where polyline 1's could not; the
    // next one may not.
    {"another polyline", {With(kA, 1), With(kA, 2), With(kA, 1)}, {0, 0, 1}},
    {"a polyline drawn again as others",
     {With(kA, 1), With(kB, 1), With(kA, 2), With(kB, 2), With(kA, 3), With(kB, 3)},
     {0, 0, 0, 0, 1, 1}},
    {"a polyline, then none", {With(kA, 1), kA, kA}, {0, 0, 1}},
    {"none, then a polyline", {kA, With(kA, 1), With(kA, 1)}, {0, 1, 1}},
    // Polyline 1 changed to none between the copies of kB: its second copy
    // may meet the copy of none first.
    {"changed between copies of the polyline",
     {With(kA, 1), With(kB, 1), kA, With(kB, 1)},
     {0, 0, 0, 2}},
    {"changed between copies of another polyline",
     {With(kA, 1), With(kB, 2), kA, With(kB, 2)},
     {0, 0, 0, 1}},
    {"the same polyline", {With(kA, 1), With(kA, 1)}, {0, 1}},
    {"no polyline, told two ways", {With(kA, 0), With(kA, -1)}, {0, 1}},
    // A dimension segment crosses nothing: neither a copy nor a new segment.
    {"a dimension copy", {kA, With(kA, 0, kDimension), kA}, {0, 0, 1}},
    {"a dimension segment between", {kA, With(kB, 0, kDimension), kA}, {0, 0, 1}},
    {"attributes other than the dimension", {kA, With(kA, 0, 1 | 2 | 8 | 16)}, {0, 1}},
    {"minus zero", {Seg(0, 0, 1, 1), Seg(-0.0, 0, 1, 1)}, {}},
    {"one bit apart", {kA, Seg(0, 0, 10, std::nextafter(5.0, 6.0))}, {}},
    {"zero length", {Seg(3, 3, 3, 3), Seg(3, 3, 3, 3), Seg(3, 3, 3, 3)}, {0, 1, 1}},
    // An infinite crossing is never taken for a repeat, so every copy counts.
    {"infinite ends", {Seg(0, 0, kInf, 0), Seg(0, 0, kInf, 0)}, {}},
    {"NaN ends between", {kA, Seg(kNaN, 0, 1, 1), kA}, {0, 0, 1}},
};

std::vector<uint8_t> Flags(const std::vector<TJwwEntLine>& lines, int n) {
  return FindSegmentCopies(lines, n).flags;
}

class SegmentCopiesCase : public testing::TestWithParam<FlagCase> {};

TEST_P(SegmentCopiesCase, FlagsExactlyTheCopiesNotNeeded) {
  const FlagCase& c = GetParam();
  EXPECT_EQ(Flags(c.lines, static_cast<int>(c.lines.size())), c.leftOut);
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentCopiesCase, testing::ValuesIn(kFlagCases));

TEST(FindSegmentCopies, LooksAtTheFirstNSegmentsOnly) {
  const std::vector<TJwwEntLine> lines = {kA, kB, kA, kA};
  EXPECT_EQ(Flags(lines, 2), std::vector<uint8_t>{});
  EXPECT_EQ(Flags(lines, 4), (std::vector<uint8_t>{0, 0, 2, 1}));
  EXPECT_EQ(Flags(lines, 1), std::vector<uint8_t>{});
  EXPECT_EQ(Flags(lines, 0), std::vector<uint8_t>{});
}

// A copy's pair with an earlier segment repeats the pair with its latest
// earlier copy of the same polyline: where that copy comes after the
// segment, always; where before, when the two orders give the same point.
TEST(FindSegmentCopies, TellsWhichPairsRepeat) {
  // Vertical against sloping: both orders give the same bits. kTilted
  // against kFlat: only kTilted first crosses.
  const TJwwEntLine vertical = Seg(5, -1, 5, 10);
  const std::vector<TJwwEntLine> lines = {kB,       kA, With(kA, 1), kB,      kA,   kA,
                                          vertical, kA, kFlat,       kTilted, kFlat};
  const TSegmentCopies copies = FindSegmentCopies(lines, static_cast<int>(lines.size()));
  EXPECT_EQ(copies.sameBefore, (std::vector<int32_t>{-1, -1, -1, 0, -1, 4, -1, 5, -1, -1, 8}));
  struct Pair {
    int i, j;
    bool repeats;
  };
  const Pair pairs[] = {
      {0, 1, false}, {3, 4, false},  // the kA before is of polyline 1
      {3, 5, true},  {6, 7, true},  {9, 10, false},
  };
  for (const Pair& p : pairs) {
    const TJwwEntLine& a = lines[static_cast<size_t>(p.i)];
    const TJwwEntLine& b = lines[static_cast<size_t>(p.j)];
    double px = 0, py = 0;
    ASSERT_EQ(CrossSegments(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, px, py), 1)
        << p.i << ", " << p.j;
    EXPECT_EQ(copies.Repeats(lines, p.i, p.j, px, py), p.repeats) << p.i << ", " << p.j;
  }
}

TEST(FindSegmentCopies, AMillionCopiesLeaveOneIn) {
  const std::vector<TJwwEntLine> lines(1'000'000, kA);
  const std::vector<uint8_t> flags = Flags(lines, static_cast<int>(lines.size()));
  ASSERT_EQ(flags.size(), lines.size());
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 999'999);
}

// What leaving copies out rests on: a segment and its copy never cross,
// whatever the segment, its slope beyond the largest double included.
TEST(FindSegmentCopies, ASegmentNeverCrossesItsCopy) {
  const TJwwEntLine segments[] = {
      kA,
      Seg(0, 0, 1e-9, 1),                 // vertical within the tolerance
      Seg(5, 5, 5, 5),                    // zero length
      Seg(-1e308, -1e308, 1e308, 1e308),  // a rise that overflows
      Seg(0, -1e308, 1e-7, 1e308),        // a slope that overflows
      Seg(1e-300, 0, 3e-300, 1e-300),     // vertical by the tolerance, tiny
      Seg(0, 0, 1, 1e-9),                 // near horizontal
      Seg(1e15, 3, 1e15 + 2, 7),
  };
  for (const TJwwEntLine& s : segments) {
    double px = 0, py = 0;
    EXPECT_NE(CrossSegments(s.x1, s.y1, s.x2, s.y2, s.x1, s.y1, s.x2, s.y2, px, py), 1)
        << s.x1 << ", " << s.y1 << " - " << s.x2 << ", " << s.y2;
  }
}

// --- The scan with copies left out -------------------------------------------

// The callbacks as they came: an outer step (kind 0, i) or a crossing (kind 1,
// the bits of px and py).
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

OuterStepFn Steps(std::vector<Event>& t) {
  return [&t](int i) { t.push_back({0, static_cast<uint64_t>(i), 0}); };
}
KeyedCrossingFn Crossings(std::vector<Event>& t) {
  return [&t](double px, double py, const TCrossPointSet::Key&) {
    t.push_back({1, std::bit_cast<uint64_t>(px), std::bit_cast<uint64_t>(py)});
  };
}

std::vector<Event> LiteralTrace(const std::vector<TJwwEntLine>& lines) {
  std::vector<Event> t;
  const KeyedCrossingFn cross = Crossings(t);
  ScanCrossingsLiteral(lines, static_cast<int>(lines.size()), Steps(t),
                       [&](double px, double py) { cross(px, py, {}); });
  return t;
}

std::vector<Event> FastTrace(const std::vector<TJwwEntLine>& lines, CrossScanOptions options) {
  std::vector<Event> t;
  ScanCrossingsKeyed(lines, static_cast<int>(lines.size()), Steps(t), Crossings(t), nullptr,
                     options);
  return t;
}

// The points the duplicate test keeps, in order, as AddCrossPnt states it.
std::vector<Event> Kept(const std::vector<Event>& trace) {
  std::vector<Event> kept;
  for (const Event& e : trace) {
    if (e.kind != 1) continue;
    const double x = std::bit_cast<double>(e.a), y = std::bit_cast<double>(e.b);
    bool known = false;
    for (const Event& k : kept) {
      known = std::fabs(std::bit_cast<double>(k.a) - x) <= 1e-10 &&
              std::fabs(std::bit_cast<double>(k.b) - y) <= 1e-10;
      if (known) break;
    }
    if (!known) kept.push_back(e);
  }
  return kept;
}

// What the scan must give with the flags: the literal scan, a segment
// flagged 1 taking no part and one flagged 2 only as the later of a pair.
std::vector<Event> LiteralTraceWith(const std::vector<TJwwEntLine>& lines,
                                    const TSegmentCopies& copies) {
  const auto flag = [&](size_t k) { return copies.Flag(static_cast<int>(k)); };
  std::vector<Event> t;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    t.push_back({0, i, 0});
    const TJwwEntLine& a = lines[i];
    if (IsDimension(a) || flag(i) != 0) continue;
    for (size_t j = i + 1; j < lines.size(); ++j) {
      const TJwwEntLine& b = lines[j];
      if (IsDimension(b) || flag(j) == 1) continue;
      double px = 0, py = 0;
      if (CrossSegments(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, px, py) != 1) continue;
      if (IsPolylineVertex(a, b, px, py)) continue;
      if (copies.Repeats(lines, static_cast<int>(i), static_cast<int>(j), px, py)) continue;
      t.push_back({1, std::bit_cast<uint64_t>(px), std::bit_cast<uint64_t>(py)});
    }
  }
  return t;
}

struct ScanMode {
  const char* name;
  CrossScanOptions options;
};

// One thread, threads, and blocks so small that their edges fall between
// copies and between the crossings of one outer index.
const ScanMode kModes[] = {
    {"one thread", {1, 0, 0}},
    {"one thread, blocks of 7 steps or 5 crossings", {1, 7, 5}},
    {"two threads", {2, 0, 0}},
    {"two threads, blocks of 1 crossing", {2, 64, 1}},
    {"four threads, blocks of 7 steps or 5 crossings", {4, 7, 5}},
};

struct StackCase {
  const char* name;
  std::function<std::vector<TJwwEntLine>()> make;
  // Copies must be found here, or the case tests nothing.
  bool hasCopies = true;
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

// Each segment of v drawn `times` times in all, the later drawings after the
// first one, in an order of their own.
std::vector<TJwwEntLine> DrawnAgain(std::vector<TJwwEntLine> v, int times, uint64_t seed) {
  const size_t n = v.size();
  std::vector<TJwwEntLine> again;
  for (int t = 1; t < times; ++t) again.insert(again.end(), v.begin(), v.begin() + n);
  crossscan_sets::Shuffle(again, seed);
  v.insert(v.end(), again.begin(), again.end());
  return v;
}

// A polyline with bends, its segments copied with other polyline numbers
// (crossing at the bends where the same number does not), reversed and
// with the dimension attribute, all mixed up.
std::vector<TJwwEntLine> PolylineCopies() {
  std::vector<TJwwEntLine> bends;
  for (int k = 0; k < 12; ++k) {
    bends.push_back(Seg(k, (k % 2) * 3.0, k + 1, ((k + 1) % 2) * 3.0, 1));
  }
  std::vector<TJwwEntLine> v = bends;
  for (const TJwwEntLine& s : bends) {
    v.push_back(With(s, 2));
    v.push_back(With(s, 0));
    v.push_back(With(s, -1));
    v.push_back(s);
    v.push_back(With(s, 1, kDimension));
    v.push_back(Seg(s.x2, s.y2, s.x1, s.y1, 1));
  }
  v.push_back(Seg(0, 1.5, 12, 1.5));
  crossscan_sets::Shuffle(v, 7);
  return v;
}

// Zero-length segments: many at one point on a segment's end, on a
// crossing and between, with segments through it.
std::vector<TJwwEntLine> ZeroLength() {
  std::vector<TJwwEntLine> v;
  crossscan_sets::Rng r(11);
  for (int k = 0; k < 300; ++k) {
    switch (r.Below(5)) {
      case 0:
        v.push_back(Seg(2, 2, 2, 2));
        break;
      case 1:
        v.push_back(Seg(0, 0, 4, 4));
        break;
      case 2:
        v.push_back(Seg(0, 4, 4, 0));
        break;
      case 3:
        v.push_back(Seg(4, 4, 4, 4));
        break;
      default:
        v.push_back(Seg(2, 0, 2, 4));
        break;
    }
  }
  return v;
}

// Copies of a horizontal segment, and between them one whose slope differs by
// 1e-8: the zero test's band is not symmetric, so it is parallel as the second
// of the pair and crosses as the first; more at each edge of the band.
std::vector<TJwwEntLine> NearParallel() {
  std::vector<TJwwEntLine> v;
  const TJwwEntLine flat = Seg(-10, 0, 10, 0);
  for (const double d : {1e-8, -1e-8, 0.5e-8, -1.5e-8, 0.49e-8, -1.49e-8, 1e-9}) {
    v.push_back(flat);
    v.push_back(Seg(-10, -10 * d, 10, 10 * d));
    v.push_back(flat);
    v.push_back(Seg(-10, 1 - 10 * d, 10, 1 + 10 * d));
  }
  v.push_back(Seg(-10, 1, 10, 1));
  v.insert(v.end(), 2, flat);
  return v;
}

// Collinear segments shifted along their line by a little and by a lot,
// each drawn twice and some shifts again later, with segments across them.
std::vector<TJwwEntLine> CollinearShifts() {
  std::vector<TJwwEntLine> v;
  for (const double shift : {0.0, 1e-12, 1e-9, 0.5, 1.0, 0.5, 0.0, 3.0, 1e-9}) {
    v.insert(v.end(), 2, Seg(shift, shift * 0.5, shift + 6, shift * 0.5 + 3));
    v.insert(v.end(), 2, Seg(shift + 1, 2, shift + 2, -2));
  }
  v.push_back(Seg(6, 3, 0, 0));
  return v;
}

// A grid whose lines are stacks, drawn line after line or the grid over and
// over, crossed by stacks of slanted lines.
std::vector<TJwwEntLine> StacksCrossingStacks(bool interleaved) {
  const std::vector<TJwwEntLine> grid = crossscan_sets::LineGrid(8, 8, 1.0);
  std::vector<TJwwEntLine> v;
  if (interleaved) {
    for (int t = 0; t < 5; ++t) v.insert(v.end(), grid.begin(), grid.end());
  } else {
    for (const TJwwEntLine& s : grid) v.insert(v.end(), 5, s);
  }
  for (int t = 0; t < 4; ++t) v.push_back(Seg(0, 0.3, 9, 8.7));
  for (int t = 0; t < 3; ++t) v.insert(v.begin() + 20 * t, Seg(0.5, 9, 8.5, 0));
  return v;
}

// The segments crossing a stack come first, then the stack; or a stack,
// the segments across, and the stack again.
std::vector<TJwwEntLine> CrossedBeforeTheStack(bool copiesBefore) {
  std::vector<TJwwEntLine> v;
  if (copiesBefore) v.insert(v.end(), 10, kA);
  crossscan_sets::Rng r(5);
  for (int k = 0; k < 30; ++k) {
    v.push_back(Seg(r.Uniform(0, 10), r.Uniform(-5, 0), r.Uniform(0, 10), r.Uniform(5, 10)));
  }
  v.insert(v.end(), 50, kA);
  return v;
}

// Long runs of collinear segments, none a copy, that fill whole leaves: on a
// horizontal, a vertical and a sloping line, with some a bit off the slope,
// some reversed, and segments across.
std::vector<TJwwEntLine> CollinearRuns() {
  std::vector<TJwwEntLine> v;
  crossscan_sets::Rng r(31);
  for (int k = 0; k < 300; ++k) {
    const double at = k * 0.01;
    v.push_back(Seg(at, 0, at + 5, 0));
    v.push_back(Seg(2, at, 2, at + 5));
    const double y2 = (at + 5) / 3;
    v.push_back(Seg(at, at / 3, at + 5, r.Chance(0.1) ? std::nextafter(y2, 9.0) : y2));
    if (r.Chance(0.05)) v.push_back(Seg(at + 5, 0, at, 0));
    if (r.Chance(0.02)) v.push_back(Seg(r.Uniform(0, 8), -1, r.Uniform(0, 8), 4));
  }
  crossscan_sets::Shuffle(v, 32);
  v.insert(v.end(), v.begin(), v.begin() + 40);
  return v;
}

std::vector<TJwwEntLine> RandomCopies() {
  std::vector<TJwwEntLine> v = crossscan_sets::RandomSegments(150, 21, 100, 40);
  std::vector<TJwwEntLine> copies;
  crossscan_sets::Rng r(22);
  for (int k = 0; k < 600; ++k) copies.push_back(v[static_cast<size_t>(r.Below(150))]);
  crossscan_sets::FlipSomeEnds(copies, 23);
  v.insert(v.end(), copies.begin(), copies.end());
  crossscan_sets::Shuffle(v, 24);
  return v;
}

const StackCase kStackCases[] = {
    {"polyline copies", PolylineCopies},
    {"zero length", ZeroLength},
    {"near parallel", NearParallel},
    {"collinear shifts", CollinearShifts},
    {"stacks crossing stacks, line after line", [] { return StacksCrossingStacks(false); }},
    {"stacks crossing stacks, the grid over", [] { return StacksCrossingStacks(true); }},
    {"crossed before the stack", [] { return CrossedBeforeTheStack(false); }},
    {"a stack, crossed, the stack", [] { return CrossedBeforeTheStack(true); }},
    {"random copies, some reversed", RandomCopies},
    {"collinear runs", CollinearRuns},
    {"a plan drawn three times",
     [] { return DrawnAgain(crossscan_sets::BuildingPlan(400, 3), 3, 9); }},
    {"common points drawn twice",
     [] { return DrawnAgain(crossscan_sets::CommonPoints(300, 6, 4), 2, 8); }},
    {"steep segments drawn twice", [] { return DrawnAgain(crossscan_sets::Steep(300, 6), 2, 10); }},
};

class StackedScan : public testing::TestWithParam<StackCase> {};

// The scan with the copies' flags gives, in every mode, the trace of the
// literal scan told the same flags; and that keeps the literal scan's points
// over all the segments, in the same order.
TEST_P(StackedScan, KeepsTheLiteralPoints) {
  const std::vector<TJwwEntLine> lines = GetParam().make();
  const TSegmentCopies copies = FindSegmentCopies(lines, static_cast<int>(lines.size()));
  EXPECT_EQ(!copies.empty(), GetParam().hasCopies);
  const std::vector<Event> literal = LiteralTrace(lines);
  const std::vector<Event> without = LiteralTraceWith(lines, copies);
  EXPECT_EQ(Kept(without), Kept(literal));
  for (const ScanMode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    CrossScanOptions options = mode.options;
    options.copies = copies.empty() ? nullptr : &copies;
    EXPECT_EQ(FastTrace(lines, options), without);
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, StackedScan, testing::ValuesIn(kStackCases));

// Small drawings where a wrong collapse would lose or add a circle, with the
// points the literal scan keeps written out.
struct FixtureCase {
  const char* name;
  std::vector<TJwwEntLine> lines;
  size_t points;
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

const TJwwEntLine kBendIn = Seg(0, 0, 1, 0, 1);
const TJwwEntLine kBendOut = Seg(1, 0, 1, 1, 1);
// The same from a common end.
const TJwwEntLine kLow = Seg(0, 0, 10, 0);
const TJwwEntLine kRise = Seg(0, 0, 10, 1e-7);

const FixtureCase kFixtures[] = {
    // The bend of one polyline has no circle, a copy of its first segment
    // with another number meets the second one there.
    {"bend alone", {kBendIn, kBendOut}, 0},
    {"bend and a copy of another polyline", {kBendIn, With(kBendIn, 2), kBendOut}, 1},
    {"bend and a copy of none", {kBendIn, With(kBendIn, 0), kBendOut}, 1},
    {"bend and a copy of the same polyline", {kBendIn, kBendIn, kBendOut}, 0},
    {"bend, then a copy of another polyline", {kBendIn, kBendOut, With(kBendIn, 2)}, 1},
    // kRise and kLow as two segments of one polyline meeting at the origin,
    // which only kRise first finds: the polyline rule drops the pairs of the
    // polyline, and a copy of none of either crosses the other.
    {"polyline bend, then the second segment of none", {With(kRise, 1), With(kLow, 1), kLow}, 1},
    {"polyline bend, the first segment of none, the second again",
     {With(kRise, 1), With(kLow, 1), kRise, With(kLow, 1)},
     1},
    {"polyline bend, the first segment of none, the second of another",
     {With(kRise, 1), With(kLow, 1), kRise, With(kLow, 2)},
     1},
    // The copies of one drawing cross those of another.
    {"polyline bend drawn again as another polyline",
     {With(kRise, 1), With(kLow, 1), With(kRise, 2), With(kLow, 2), With(kRise, 3), With(kLow, 3)},
     1},
    {"tilted first", {kTilted, kFlat, kFlat}, 1},
    {"tilted last", {kFlat, kFlat, kTilted}, 0},
    {"tilted between copies", {kFlat, kTilted, kFlat, kFlat}, 1},
};

class StackedFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(StackedFixture, KeepsTheLiteralPoints) {
  const std::vector<TJwwEntLine>& lines = GetParam().lines;
  const std::vector<Event> literal = Kept(LiteralTrace(lines));
  EXPECT_EQ(literal.size(), GetParam().points);
  const TSegmentCopies copies = FindSegmentCopies(lines, static_cast<int>(lines.size()));
  for (const ScanMode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    CrossScanOptions options = mode.options;
    options.copies = copies.empty() ? nullptr : &copies;
    EXPECT_EQ(Kept(FastTrace(lines, options)), literal);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StackedFixture, testing::ValuesIn(kFixtures));

// --- The whole run ----------------------------------------------------------

const std::vector<double> kRadii = {2.5, 0.5};

void Load(TJGdata& g, const std::vector<TJwwEntLine>& lines) {
  g.SendMem(u"lc1");
  g.EntLine = lines;
  g.EntLineN = static_cast<int>(lines.size());
}

// Every pair tested, every point that is new given its circles at once.
std::string LiteralAnswer(const std::vector<TJwwEntLine>& lines,
                          const testing_support::TempDir& dir) {
  TJGdata g;
  Load(g, lines);
  TCrossPointSet kept;
  ScanCrossingsLiteral(
      lines, g.EntLineN, [](int) {},
      [&](double px, double py) {
        if (!std::isfinite(px) || !std::isfinite(py) || !kept.AddIfNew(px, py)) return;
        for (const double r : kRadii) g.S_Circle(px, py, r);
      });
  EXPECT_TRUE(g.SaveTempFile(dir.File(u"want.txt")));
  return testing_support::ReadBytes(dir.Path() / "want.txt");
}

// The file the program writes for the whole stack is the literal one, byte
// for byte, on one core and on many: on the one-thread road and, from 8,192
// segments on, on the threaded one.
TEST(StackedRun, WritesTheLiteralAnswerOnOneCoreAndOnMany) {
  const StackCase cases[] = {
      {"a stack of 9,000 and a line across",
       [] {
         std::vector<TJwwEntLine> v(4500, kA);
         v.push_back(kB);
         v.insert(v.end(), 4500, kA);
         return v;
       }},
      {"9,000 zero-length segments at one crossing",
       [] {
         std::vector<TJwwEntLine> v(9000, Seg(5, 2.5, 5, 2.5));
         v.insert(v.begin() + 3000, kA);
         v.push_back(kB);
         return v;
       }},
      {"a plan drawn three times",
       [] { return DrawnAgain(crossscan_sets::BuildingPlan(3000, 12), 3, 13); }},
      {"stacks crossing stacks", [] { return StacksCrossingStacks(true); }},
      {"polyline copies", PolylineCopies},
  };
  for (const StackCase& c : cases) {
    const std::vector<TJwwEntLine> lines = c.make();
    testing_support::TempDir dir;
    const std::string want = LiteralAnswer(lines, dir);
    for (const unsigned cores : {1u, 2u, 8u}) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << cores << " cores");
      platform::PlanForCores(cores);
      TJGdata g;
      Load(g, lines);
      TCrossPointSet pnt;
      const std::u16string file = dir.File(u"JWC_TEMP.TXT");
      bool saved = false;
      {
        TStreamedSave save(g, file, false);
        WriteCrossingCircles(g, kRadii, pnt, CrossingSteps{[](int) {}, [] {}}, save);
        saved = save.Commit();
      }
      platform::PlanForCores(0);
      ASSERT_TRUE(saved);
      EXPECT_EQ(testing_support::ReadBytes(dir.Path() / "JWC_TEMP.TXT"), want);
    }
  }
}

}  // namespace
