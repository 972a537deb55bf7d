// AddCrossPnt keeps exactly the points the linear duplicate search keeps, in
// the same order, for crossings the literal scan reports.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "app/crossing/CrossPointSet.h"
#include "app/crossing/CrossScan.h"
#include "app/crossing/CrossScanSets.h"
#include "app/crossing/CrossingCircles.h"

namespace {

struct Xy {
  double x, y;
};

// Builds the expected list with NearAnyLinear, then feeds the same crossings in the same order to
// AddCrossPnt.
void ExpectKeepsWhatLinearKeeps(const std::vector<TJwwEntLine>& lines) {
  std::vector<Xy> crossings;
  ScanCrossingsLiteral(
      lines, static_cast<int>(lines.size()), [](int) {},
      [&](double px, double py) {
        crossings.push_back({px, py});
      });
  std::vector<Xy> kept;
  for (const Xy& c : crossings) {
    // Only kept points are searched. A dropped one does not count against later crossings, so the
    // order of arrival decides what stays.
    if (!NearAnyLinear(kept, static_cast<int>(kept.size()), c.x, c.y)) kept.push_back(c);
  }
  // Without at least one repeat among the crossings, the comparison would show nothing about
  // duplicates.
  ASSERT_LT(kept.size(), crossings.size());

  TCrossPointSet pnt;
  int pnn = 0;
  for (const Xy& c : crossings) pnn += AddCrossPnt(pnt, c.x, c.y) ? 1 : 0;
  ASSERT_EQ(pnn, static_cast<int>(kept.size()));
  for (size_t k = 0; k < kept.size(); ++k) {
    // Compared by bits, because a near twin kept in place of the first arrival would differ only
    // slightly.
    EXPECT_EQ(std::bit_cast<uint64_t>(pnt[k].x), std::bit_cast<uint64_t>(kept[k].x)) << k;
    EXPECT_EQ(std::bit_cast<uint64_t>(pnt[k].y), std::bit_cast<uint64_t>(kept[k].y)) << k;
  }
}

TEST(AddCrossPnt, KeepsWhatTheLinearSearchKeeps) {
  // About 33 segments pass through each of the 12 points, giving some 500 pairs that meet at
  // nearly the same place.
  ExpectKeepsWhatLinearKeeps(crossscan_sets::CommonPoints(400, 12, 41, 2.0));
  ExpectKeepsWhatLinearKeeps(crossscan_sets::BuildingPlan(600, 42));
  ExpectKeepsWhatLinearKeeps(crossscan_sets::SlackEdges(300, 43));
}

}  // namespace
