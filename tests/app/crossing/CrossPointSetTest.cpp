// The hashed duplicate test against the linear one it replaces: for every
// point of generated streams both must give the same answer, at every
// magnitude, at cell edges and at the exact edge of the tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/crossing/CrossPointSet.h"
#include "app/crossing/CrossScanSets.h"

namespace {

using crossscan_sets::Rng;
using Pt = std::pair<double, double>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kCell = 0x1p-30;

// The reference: a linear search over every point kept so far.
class LinearPoints {
 public:
  bool Contains(double x, double y) const {
    for (const Pt& p : pts_) {
      if (std::fabs(p.first - x) <= 1e-10 && std::fabs(p.second - y) <= 1e-10) return true;
    }
    return false;
  }
  bool AddIfNew(double x, double y) {
    if (Contains(x, y)) return false;
    pts_.emplace_back(x, y);
    return true;
  }

 private:
  std::vector<Pt> pts_;
};

double Ulps(double v, int k) {
  for (int q = 0; q < k; ++q) v = std::nextafter(v, kInf);
  for (int q = 0; q > k; --q) v = std::nextafter(v, -kInf);
  return v;
}

// A value near v: itself, a few ulps off, or shifted by amounts around the
// tolerance (computed in double, so the edge falls on either side), or by up
// to a few cells.
double Near(Rng& r, double v) {
  static constexpr double kShifts[] = {0,       0.5e-10, 0.9e-10, 1e-10, 1e-10,
                                       1.1e-10, 1.5e-10, 2e-10,   3e-10, kCell};
  switch (r.Below(4)) {
    case 0:
      return Ulps(v, r.Below(7) - 3);
    case 1: {
      const double s = kShifts[r.Below(static_cast<int>(std::size(kShifts)))];
      return Ulps(r.Chance(0.5) ? v + s : v - s, r.Below(3) - 1);
    }
    case 2:
      return v + r.Uniform(-1.3e-10, 1.3e-10);
    default:
      return v + r.Uniform(-4.8, 4.8) * kCell;
  }
}

// Bases at every magnitude, at cell edges and at the 2^20 switch between
// the two kinds of key, with non-finite values among them.
std::vector<double> Bases(Rng& r) {
  std::vector<double> b = {0.0,
                           -0.0,
                           std::numeric_limits<double>::denorm_min(),
                           1e-12,
                           -3e-7,
                           0.3,
                           1.0,
                           -123.456,
                           0x1p19,
                           -0x1p19,
                           Ulps(0x1p20, -1),
                           0x1p20,
                           -0x1p20,
                           Ulps(-0x1p20, 1),
                           1e6 + 0.1,
                           1e9 + 0.5,
                           -1e12,
                           1e15,
                           1e300,
                           -1e300,
                           std::numeric_limits<double>::max(),
                           kInf,
                           -kInf,
                           kNaN};
  for (int k = 0; k < 12; ++k) {
    // Cell edges, and the threshold inside a cell beyond which the
    // neighbouring cell is no longer looked at.
    const double edge = (std::floor(r.Uniform(-1e6, 1e6)) + 0.5) * kCell;
    b.push_back(edge);
    b.push_back(edge + 1e-10);
    b.push_back(edge + kCell - 1e-10);
    b.push_back(r.Uniform(-1000, 1000));
  }
  return b;
}

struct StreamCase {
  const char* name;
  uint64_t seed;
  int points;
  int bases;  // how many bases the stream draws from
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class SetMatchesLinear : public testing::TestWithParam<StreamCase> {};

TEST_P(SetMatchesLinear, SameAnswerForEveryPoint) {
  const StreamCase& c = GetParam();
  Rng r(c.seed);
  const std::vector<double> all = Bases(r);
  std::vector<double> bases;
  for (int k = 0; k < c.bases; ++k)
    bases.push_back(all[static_cast<size_t>(r.Below(static_cast<int>(all.size())))]);
  LinearPoints linear;
  TCrossPointSet set;
  int added = 0;
  for (int k = 0; k < c.points; ++k) {
    const double x = Near(r, bases[static_cast<size_t>(r.Below(c.bases))]);
    const double y = Near(r, bases[static_cast<size_t>(r.Below(c.bases))]);
    if (r.Chance(0.2)) {
      // A question only.
      ASSERT_EQ(set.Contains(x, y), linear.Contains(x, y))
          << "point " << k << ": " << x << ", " << y;
    } else {
      const bool isNew = linear.AddIfNew(x, y);
      // Every other point as the scan hands them over: with its key, its
      // slots fetched ahead.
      bool setNew = false;
      if (k % 2 == 0 || !std::isfinite(x) || !std::isfinite(y)) {
        setNew = set.AddIfNew(x, y);
      } else {
        const TCrossPointSet::Key key = TCrossPointSet::KeyOf(x, y);
        set.Prefetch(key);
        setNew = set.AddIfNew(x, y, key);
      }
      ASSERT_EQ(setNew, isNew) << "point " << k << ": " << x << ", " << y;
      added += isNew ? 1 : 0;
    }
  }
  // The stream must have had both answers often, or it tests little.
  EXPECT_GT(added, c.points / 20);
  EXPECT_LT(added, c.points * 3 / 4);
}

const StreamCase kStreams[] = {
    {"FewBases", 1, 3000, 3},  {"SomeBases", 2, 4000, 12}, {"ManyBases", 3, 5000, 40},
    {"AllOver", 4, 5000, 200}, {"Tight", 5, 3000, 1},      {"Mixed", 6, 4000, 25},
};

INSTANTIATE_TEST_SUITE_P(Streams, SetMatchesLinear, testing::ValuesIn(kStreams),
                         [](const testing::TestParamInfo<StreamCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(CrossPointSet, NearnessIsNotTransitive) {
  // The middle point is a duplicate of the first and is never kept, so the
  // third, 1.8e-10 from the first, is new.
  TCrossPointSet set;
  EXPECT_TRUE(set.AddIfNew(0, 0));
  EXPECT_FALSE(set.AddIfNew(0.9e-10, 0));
  EXPECT_TRUE(set.AddIfNew(1.8e-10, 0));
  EXPECT_FALSE(set.AddIfNew(0.9e-10, 0.5e-10));
}

TEST(CrossPointSet, ToleranceIsInclusiveOnEachAxis) {
  TCrossPointSet set;
  set.Add(0, 0);
  EXPECT_TRUE(set.Contains(1e-10, -1e-10));
  EXPECT_TRUE(set.Contains(-1e-10, 1e-10));
  EXPECT_FALSE(set.Contains(std::nextafter(1e-10, 1.0), 0));
  EXPECT_FALSE(set.Contains(0, -std::nextafter(1e-10, 1.0)));
  // A square, not a circle.
  EXPECT_TRUE(set.Contains(0.99e-10, 0.99e-10));
}

TEST(CrossPointSet, NonFinitePointsAreNeverDuplicates) {
  // inf - inf is NaN, and NaN compares false: the linear test never matches.
  TCrossPointSet set;
  for (const Pt& p : {Pt{kInf, 0}, Pt{0, -kInf}, Pt{kNaN, 1}, Pt{kInf, kInf}}) {
    EXPECT_TRUE(set.AddIfNew(p.first, p.second));
    EXPECT_TRUE(set.AddIfNew(p.first, p.second));
  }
  EXPECT_FALSE(set.Contains(0, 0));
}

TEST(CrossPointSet, SignedZerosAndHugeValues) {
  TCrossPointSet set;
  EXPECT_TRUE(set.AddIfNew(-0.0, 0.0));
  EXPECT_FALSE(set.AddIfNew(0.0, -0.0));
  EXPECT_TRUE(set.AddIfNew(1e300, -1e300));
  EXPECT_FALSE(set.AddIfNew(1e300, -1e300));
  EXPECT_TRUE(set.AddIfNew(Ulps(1e300, 1), -1e300));
  // Near 1e12 neighbouring doubles are 1.2e-4 apart: only equal values match.
  EXPECT_TRUE(set.AddIfNew(1e12, 5));
  EXPECT_FALSE(set.AddIfNew(1e12, 5 + 0.5e-10));
  EXPECT_TRUE(set.AddIfNew(Ulps(1e12, 1), 5));
}

TEST(CrossPointSet, StaysExactWhileGrowing) {
  // A lattice 3e-10 apart: each point is more than the tolerance from every
  // other, and each point's near twins (0.9e-10 off) meet only it.
  TCrossPointSet set;
  constexpr int kSide = 250;
  const auto at = [](int k) { return 7.0 + k * 3e-10; };
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j) ASSERT_TRUE(set.AddIfNew(at(i), at(j))) << i << ", " << j;
  }
  Rng r(77);
  for (int k = 0; k < 20000; ++k) {
    const int i = r.Below(kSide), j = r.Below(kSide);
    const double dx = r.Uniform(-0.9e-10, 0.9e-10), dy = r.Uniform(-0.9e-10, 0.9e-10);
    ASSERT_TRUE(set.Contains(at(i) + dx, at(j) + dy));
    // Half-way between lattice points: 1.5e-10 from each.
    ASSERT_FALSE(set.Contains(at(i) + 1.5e-10, at(j) + dy));
  }
  set.Clear();
  EXPECT_FALSE(set.Contains(at(3), at(4)));
  EXPECT_TRUE(set.AddIfNew(at(3), at(4)));
}

}  // namespace
