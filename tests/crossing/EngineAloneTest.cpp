// The crossing engine linked on its own (kx38_crossing and the transfer
// library, nothing of the dialog), reached through its one header.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "app/crossing/CrossScanSets.h"
#include "app/crossing/CrossingCircles.h"
#include "transfer/JwwGaibu.h"

namespace {

using crossscan_sets::Seg;

// A star of three segments through (5, 5) and one more across two of them.
void LoadStar(TJGdata& g) {
  g.EntLine = {Seg(0, 0, 10, 10), Seg(0, 10, 10, 0), Seg(5, 0, 5, 10), Seg(0, 2, 10, 2)};
  g.EntLineN = static_cast<int>(g.EntLine.size());
}

TEST(CrossingEngineAlone, WritesTheCirclesWithItsStepsLeftEmpty) {
  const std::vector<double> radii = CircleRadii(2.5, 0.5, 2.5);
  ASSERT_EQ(radii, (std::vector<double>{2.5, 0.5}));
  TJGdata g;
  LoadStar(g);
  TCrossPointSet pnt;
  TStreamedSave save(g, u"", false);  // no file: the buffer alone
  const int points = WriteCrossingCircles(g, radii, pnt, CrossingSteps{}, save);
  // (5, 5) once; the fourth segment crosses the three at y = 2.
  EXPECT_EQ(points, 4);
  TJGdata want;
  for (const auto& [x, y] :
       {std::pair{5.0, 5.0}, std::pair{2.0, 2.0}, std::pair{8.0, 2.0}, std::pair{5.0, 2.0}}) {
    for (const double r : radii) want.S_Circle(x, y, r);
  }
  ASSERT_EQ(g.t_MemN, want.t_MemN);
  for (std::size_t i = 0; i < want.t_Mem.size(); ++i) EXPECT_EQ(g.t_Mem[i], want.t_Mem[i]);
  EXPECT_TRUE(pnt.empty());
}

TEST(CrossingEngineAlone, AStopWantedEndsTheRunWithoutItsCircles) {
  TJGdata g;
  LoadStar(g);
  TCrossPointSet pnt;
  TStreamedSave save(g, u"", false);
  int asked = 0;
  CrossingSteps steps;
  steps.stopWanted = [&] { return ++asked > 0; };
  EXPECT_THROW(WriteCrossingCircles(g, {2.5}, pnt, steps, save), CrossingStopped);
  EXPECT_GT(asked, 0);
  EXPECT_EQ(g.t_MemN, 0);
}

}  // namespace
