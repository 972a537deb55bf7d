// The box test two at a time against the plain one, bit for bit, on the
// values where a widened comparison can go either way: ends exactly at the
// slack, signed zeros, infinities, NaN, huge magnitudes, indices at the
// limit, and every run length up to 32 (odd ones read one element past).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "app/crossing/BoxMask.h"
#include "app/crossing/CrossScanSets.h"

namespace {

constexpr double kSlack = 1e-8;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Coordinates near the search box's edges (0 and 1 on both axes) and far off.
const double kValues[] = {0.0,
                          -0.0,
                          1.0,
                          1.0 + kSlack,
                          1.0 + 2 * kSlack,
                          -kSlack,
                          -kSlack - 1e-17,
                          0.5,
                          1e300,
                          -1e300,
                          kInf,
                          -kInf,
                          kNaN,
                          2.0,
                          -2.0};

struct Runs {
  std::vector<double> loX, hiX, loY, hiY;
  std::vector<int32_t> index;
  BoxRun At(size_t k) const { return {&loX[k], &hiX[k], &loY[k], &hiY[k], &index[k]}; }
};

TEST(BoxMask, TwoAtATimeGivesThePlainBits) {
  crossscan_sets::Rng rng(41);
  const size_t kBoxes = 4096;
  const auto pick = [&] { return kValues[rng.Below(static_cast<int>(std::size(kValues)))]; };
  Runs runs;
  for (size_t k = 0; k < kBoxes + 1; ++k) {
    runs.loX.push_back(pick());
    runs.hiX.push_back(pick());
    runs.loY.push_back(pick());
    runs.hiY.push_back(pick());
    const int32_t indices[] = {0, 5, 6, 7, std::numeric_limits<int32_t>::max()};
    runs.index.push_back(indices[rng.Below(5)]);
  }
  const SearchBox searches[] = {{0 - kSlack, 1 + kSlack, 0 - kSlack, 1 + kSlack},
                                {-0.0, 0.0, -0.0, 0.0},
                                {-kInf, kInf, -kInf, kInf},
                                {kNaN, 1, 0, 1},
                                {1e300, 1e300, -1e300, 1e300}};
  size_t set = 0;
  for (const SearchBox& q : searches) {
    for (const int32_t after : {-1, 6, std::numeric_limits<int32_t>::max()}) {
      for (size_t count = 1; count <= 32; ++count) {
        for (size_t first = 0; first + count <= kBoxes; first += 61) {
          const uint32_t plain = BoxMaskPlain(runs.At(first), count, q, after, kSlack);
          ASSERT_EQ(BoxMask(runs.At(first), count, q, after, kSlack), plain)
              << "first " << first << ", count " << count << ", after " << after;
          set += plain != 0 ? 1 : 0;
        }
      }
    }
  }
  // The cases are not all empty.
  EXPECT_GT(set, 1000u);
}

}  // namespace
