// A batch of circle commands, taken in with SendBatch, leaves the buffer
// exactly as the same S_Circle calls do: the same lines, the same slots, the
// same saved bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <vector>

#include "transfer/CommandBatch.h"
#include "transfer/JwwGaibu.h"

namespace {

struct Circle {
  double x, y, r;
};

// Coordinates of every magnitude the number text distinguishes, and radii
// that change, repeat, vanish (1e-10 and less) or are no number at all.
std::vector<Circle> Circles(int n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> coordinate(-50000, 50000);
  const double radii[] = {0.1,   0.1,   0.1,
                          2.5,   1e-10, 1.0000000001e-10,
                          -3,    0.0,   std::numeric_limits<double>::quiet_NaN(),
                          1e300, 0.1};
  std::vector<Circle> circles;
  for (int i = 0; i < n; ++i) {
    double x = coordinate(rng);
    if (i % 7 == 0) x = std::ldexp(x, static_cast<int>(rng() % 80) - 40);
    circles.push_back({x, i % 5 == 0 ? 0.0 : coordinate(rng), radii[(i / 3) % std::size(radii)]});
  }
  return circles;
}

void ExpectSameBuffer(const TJGdata& want, const TJGdata& got) {
  ASSERT_EQ(got.t_MemN, want.t_MemN);
  ASSERT_EQ(got.t_Mem.size(), want.t_Mem.size());
  for (std::size_t i = 0; i < want.t_Mem.size(); ++i) {
    ASSERT_EQ(got.t_Mem[i], want.t_Mem[i]) << "slot " << i;
  }
}

TEST(CommandBatch, SendBatchEqualsTheSameCircleCalls) {
  // Batches of several sizes, after lines already in the buffer, so that
  // the slots' steps of 1000 fall inside and between batches.
  const std::vector<Circle> circles = Circles(5000, 7);
  for (const int before : {0, 1, 999, 1000, 1337}) {
    TJGdata want, got;
    for (int k = 0; k < before; ++k) {
      want.SendMem(u"h# before");
      got.SendMem(u"h# before");
    }
    TCommandBatch batch;
    std::size_t k = 0;
    for (const std::size_t size : {1, 2, 998, 1, 3000}) {
      batch.clear();
      for (std::size_t e = k + size; k < e && k < circles.size(); ++k) {
        want.S_Circle(circles[k].x, circles[k].y, circles[k].r);
        batch.S_Circle(circles[k].x, circles[k].y, circles[k].r);
      }
      got.SendBatch(batch);
    }
    ExpectSameBuffer(want, got);
  }
}

TEST(CommandBatch, SendBatchAfterTheCountWasSetBackOverwritesAsSendMemDoes) {
  // A caller may set t_MemN back (or ahead) by hand: the lines from that slot
  // on are dropped, or the gap is padded, as with SendMem.
  for (const int count : {0, 5, 40, 2500}) {
    TJGdata want, got;
    for (int k = 0; k < 30; ++k) {
      want.SendMem(u"h# \u7DDA");
      got.SendMem(u"h# \u7DDA");
    }
    want.t_MemN = got.t_MemN = count;
    TCommandBatch batch;
    for (const Circle& c : Circles(1200, 3)) {
      want.S_Circle(c.x, c.y, c.r);
      batch.S_Circle(c.x, c.y, c.r);
    }
    got.SendBatch(batch);
    ExpectSameBuffer(want, got);
  }
}

TEST(CommandBatch, AnEmptyBatchChangesNothing) {
  TJGdata g;
  g.t_MemN = 17;  // no line yet: an append would pad the slots before it
  TCommandBatch batch;
  batch.S_Circle(1, 2, 0);  // no circle for a zero radius
  g.SendBatch(batch);
  EXPECT_EQ(g.t_MemN, 17);
  EXPECT_TRUE(g.t_Mem.empty());
}

}  // namespace

// A radius whose text was made beforehand writes the lines the plain radius
// writes, whichever radius came before it (a run alternates between two or
// three), and none for a radius that is not written.
TEST(CommandBatch, ARadiusMadeBeforehandWritesThePlainRadiusLines) {
  const std::vector<Circle> circles = Circles(3000, 11);
  TCommandBatch plain, made;
  for (const Circle& c : circles) {
    plain.S_Circle(c.x, c.y, c.r);
    made.S_Circle(c.x, c.y, TCircleRadius(c.r));
  }
  EXPECT_EQ(made.Bytes(), plain.Bytes());
  EXPECT_EQ(made.LineLengths(), plain.LineLengths());
  // Alternating radii through one set of texts, as the circle writer uses them.
  const TCircleRadius radii[] = {TCircleRadius(2.5), TCircleRadius(0.5), TCircleRadius(1e-10)};
  TCommandBatch alternating, want;
  for (int k = 0; k < 100; ++k) {
    for (const double r : {2.5, 0.5, 1e-10}) want.S_Circle(k, -k, r);
    for (const TCircleRadius& r : radii) alternating.S_Circle(k, -k, r);
  }
  EXPECT_EQ(alternating.Bytes(), want.Bytes());
  EXPECT_FALSE(radii[2].Written());
  EXPECT_EQ(radii[0].Text(), "2.5");
}
