/*
 * Checks that AppendGrowing counts used elements separately from the vector's length, which grows
 * by a fixed step, 1000 unless the caller passes another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "transfer/JwwGaibu.h"

namespace {

TEST(AppendGrowing, LengthMovesInStepsAndSpareElementsAreZero) {
  std::vector<TJwwEntLine> lines;
  int count = 0;
  AppendGrowing(lines, count).x1 = 5;
  EXPECT_EQ(count, 1);
  EXPECT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines[1].x1, 0.0);
  for (int i = 1; i < 1000; ++i) AppendGrowing(lines, count);
  EXPECT_EQ(lines.size(), 1000u);  // the 1000th needs no resize
  AppendGrowing(lines, count);
  EXPECT_EQ(lines.size(), 2000u);  // the 1001st does
  EXPECT_EQ(lines[0].x1, 5.0);
}

TEST(AppendGrowing, SmallerStepForThePointList) {
  std::vector<int> points;
  int count = 0;
  AppendGrowing(points, count, 100);
  EXPECT_EQ(points.size(), 100u);
  // One element is already there, so the hundredth pass appends the 101st and forces the second
  // step.
  for (int i = 1; i <= 100; ++i) AppendGrowing(points, count, 100);
  EXPECT_EQ(count, 101);
  EXPECT_EQ(points.size(), 200u);
}

}  // namespace
