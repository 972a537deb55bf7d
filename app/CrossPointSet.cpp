#include "app/CrossPointSet.h"

#include <bit>
#include <cmath>

namespace {

constexpr double kTolerance = 1e-10;
// Cells of 2^-30 (about 9.3e-10) on each axis, larger than the tolerance, so
// a near point is in the same cell or in the next one on either side.
// Scaling by a power of two is exact, and below kExactFrom the scaled value
// stays under 2^50, so floor() and the integer key are exact too.
constexpr double kCellsPerUnit = 1073741824.0;  // 2^30
// From 2^20 on, neighbouring doubles are at least 2^-33 (1.16e-10) apart, so
// a point within the tolerance must be the very same value: the key is the
// value's bit pattern. The pattern of any |v| >= 2^20 lies outside +-2^50, so
// the two kinds of key never meet.
constexpr double kExactFrom = 1048576.0;  // 2^20
// The near neighbour cell matters only when the offset inside the cell is
// below 1e-10 * 2^30 = 0.107 (or above 1 - 0.107); these bounds are generous.
constexpr double kNearLow = 0.125;
constexpr double kNearHigh = 0.875;

struct AxisCell {
  int64_t key;
  int64_t other;  // the neighbour cell worth a look, or key itself
};

// The value must be finite.
AxisCell CellOf(double v) {
  if (std::fabs(v) >= kExactFrom) {
    const auto bits = std::bit_cast<int64_t>(v);
    return {bits, bits};
  }
  const double t = v * kCellsPerUnit;
  const double k = std::floor(t);
  const double f = t - k;
  const auto key = static_cast<int64_t>(k);
  if (f <= kNearLow) return {key, key - 1};
  if (f >= kNearHigh) return {key, key + 1};
  return {key, key};
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return h;
}

uint64_t CellHash(int64_t kx, int64_t ky) {
  return Mix(static_cast<uint64_t>(kx) ^ Mix(static_cast<uint64_t>(ky) + 0x9E3779B97F4A7C15ull));
}

bool Near(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) <= kTolerance && std::fabs(ay - by) <= kTolerance;
}

}  // namespace

// Every point of a cell sits in the run of occupied slots that starts at the
// cell's hash (nothing is ever removed), so scanning that run finds them all.
// Points of other cells met on the way are compared too: a match is a genuine
// earlier point within the tolerance either way.
bool TCrossPointSet::RunHas(uint64_t hash, double px, double py) const {
  const size_t mask = slots_.size() - 1;
  for (size_t s = hash & mask; slots_[s] != 0; s = (s + 1) & mask) {
    const Point& p = At(slots_[s] - 1);
    if (Near(p.x, p.y, px, py)) return true;
  }
  return false;
}

bool TCrossPointSet::Contains(double px, double py) const {
  // Infinity minus anything is infinite or NaN, never within the tolerance:
  // such a point neither matches nor is matched.
  if (count_ == 0 || !std::isfinite(px) || !std::isfinite(py)) return false;
  const AxisCell cx = CellOf(px);
  const AxisCell cy = CellOf(py);
  if (RunHas(CellHash(cx.key, cy.key), px, py)) return true;
  if (cx.other != cx.key && RunHas(CellHash(cx.other, cy.key), px, py)) return true;
  if (cy.other != cy.key) {
    if (RunHas(CellHash(cx.key, cy.other), px, py)) return true;
    if (cx.other != cx.key && RunHas(CellHash(cx.other, cy.other), px, py)) return true;
  }
  return false;
}

void TCrossPointSet::Place(uint32_t k) {
  const Point& p = At(k);
  const size_t mask = slots_.size() - 1;
  size_t s = CellHash(CellOf(p.x).key, CellOf(p.y).key) & mask;
  while (slots_[s] != 0) s = (s + 1) & mask;
  slots_[s] = k + 1;
}

void TCrossPointSet::Grow() {
  const size_t size = slots_.empty() ? 1024 : slots_.size() * 2;
  slots_.assign(size, 0);
  for (uint32_t k = 0; k < count_; ++k) Place(k);
}

void TCrossPointSet::Add(double px, double py) {
  if (!std::isfinite(px) || !std::isfinite(py)) return;
  // At most half full keeps the runs short.
  if ((static_cast<size_t>(count_) + 1) * 2 > slots_.size()) Grow();
  if ((count_ & kBlockMask) == 0) blocks_.push_back(std::make_unique<Point[]>(kBlockMask + 1));
  const uint32_t k = count_++;
  blocks_[k >> kBlockBits][k & kBlockMask] = {px, py};
  Place(k);
}

bool TCrossPointSet::AddIfNew(double px, double py) {
  if (Contains(px, py)) return false;
  Add(px, py);
  return true;
}

void TCrossPointSet::Clear() {
  blocks_.clear();
  slots_.clear();
  count_ = 0;
}
