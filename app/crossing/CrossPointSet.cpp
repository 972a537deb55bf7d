#include "app/crossing/CrossPointSet.h"

#include <bit>
#include <cmath>

#include "app/crossing/Prefetch.h"

namespace {

constexpr double kTolerance = 1e-10;
// Cells of 2^-30 (about 9.3e-10) on each axis, larger than twice the
// tolerance, so a near point is in the same cell or in the next one on one
// side only, and in the next one only within 1e-10 of the edge: a look-up
// reads about 1.6 cells where every point is new, each a random place in a
// large table. Cells no larger keep the runs short where hundreds of
// distinct points crowd round one common point: a cell holds at most about
// a hundred points that are not within the tolerance of each other.
// Scaling by a power of two is exact, and below kExactFrom the scaled value
// stays under 2^50, so the floor and the integer key are exact too.
constexpr double kCellsPerUnit = 0x1p30;
// The fingerprint steps are 2^-40 (9.1e-13): two near values differ by at
// most floor(1e-10 * 2^40) + 1 = 110 steps. Steps this fine turn away most of
// a busy cell's points whose distance is just over the tolerance. A cell is
// 1024 steps wide, so between its points and a value near it the low 12 bits
// of a step lose nothing.
constexpr double kStepsPerUnit = 0x1p40;
constexpr uint32_t kStepSlack = 112;
constexpr uint32_t kStepMask = 0xFFF;
// From 2^20 on, neighbouring doubles are at least 2^-33 apart, so a point
// within the tolerance must be the very same value: the key is the value's
// bit pattern. The pattern of any |v| >= 2^20 lies outside +-2^52, where no
// scaled key reaches, so the two kinds of key never meet.
constexpr double kExactFrom = 0x1p20;
// The near neighbour cell matters only when the offset inside the cell is
// below 1e-10 * 2^30 = 0.1074 (or above 1 - 0.1074). The offset is exact, so
// bounds a little wider are safe, and they never overlap.
constexpr double kNearLow = 0.125;
constexpr double kNearHigh = 0.875;

// floor() for |t| < 2^63 through integer truncation, which compiles to one
// instruction where the library floor() is a call.
int64_t FloorToInt(double t) {
  const auto k = static_cast<int64_t>(t);
  return static_cast<double>(k) > t ? k - 1 : k;
}

// Cells to a region's side: a point spans regions only in the first or
// last cell of one, about one point in a million. Unshifted, the region
// edges would lie on whole numbers, where drawings put their points and
// crossings come out a rounding error to either side; shifted by an odd
// number of cells they lie on no round coordinate, binary or decimal.
constexpr int kRegionBits = 20;
constexpr int64_t kRegionShift = 0x2F4A7;

struct AxisKey {
  int64_t cell;
  int64_t other;  // the neighbour cell worth a look, or cell itself
  uint32_t step;  // low 12 bits of the fingerprint step
};

// The region of a cell along one axis (the shift rounds down).
int64_t RegionOf(int64_t cell) { return (cell + kRegionShift) >> kRegionBits; }

// The value must be finite.
AxisKey AxisOf(double v) {
  if (std::fabs(v) >= kExactFrom) {
    const auto bits = std::bit_cast<int64_t>(v);
    return {bits, bits, static_cast<uint32_t>(bits) & kStepMask};
  }
  // Cells are centred on the multiples of 2^-30: drawings put points on round
  // coordinates, which then lie mid-cell and need no neighbour cell. The
  // half is added exactly, as |t| < 2^52.
  const double t = v * kCellsPerUnit + 0.5;
  const int64_t cell = FloorToInt(t);
  const double f = t - static_cast<double>(cell);
  const auto step = static_cast<uint32_t>(FloorToInt(v * kStepsPerUnit));
  if (f <= kNearLow) return {cell, cell - 1, step & kStepMask};
  if (f >= kNearHigh) return {cell, cell + 1, step & kStepMask};
  return {cell, cell, step & kStepMask};
}

uint32_t PrintOf(const AxisKey& x, const AxisKey& y) { return x.step << 12 | y.step; }

// A slot keeps its point's fingerprint beside the top byte of its cell's
// hash. Points on round coordinates all have the same steps (multiples of
// 2^-28 leave the low 12 bits clear), so without the cell's byte every point
// of another cell met in a run would have to be read.
uint32_t SlotPrint(uint64_t cellHash, uint32_t print) {
  return static_cast<uint32_t>(cellHash >> 56) << 24 | print;
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return h;
}

// The two keys are spread by different odd multipliers before the one mix,
// so cells in a row or a column do not meet.
uint64_t CellHash(int64_t kx, int64_t ky) {
  return Mix(static_cast<uint64_t>(kx) * 0x9E3779B97F4A7C15ull +
             static_cast<uint64_t>(ky) * 0xC2B2AE3D27D4EB4Full);
}

// The same cell, and steps at most kStepSlack apart on both axes (modulo
// 2^12): a necessary condition for being within the tolerance of a point
// kept in that cell.
bool PrintsMatch(uint32_t a, uint32_t b) {
  const uint32_t dx = ((a >> 12) - (b >> 12) + kStepSlack) & kStepMask;
  const uint32_t dy = (a - b + kStepSlack) & kStepMask;
  return (a >> 24) == (b >> 24) && dx <= 2 * kStepSlack && dy <= 2 * kStepSlack;
}

bool Near(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) <= kTolerance && std::fabs(ay - by) <= kTolerance;
}

}  // namespace

TCrossPointSet::Key TCrossPointSet::KeyOf(double px, double py) {
  const AxisKey x = AxisOf(px);
  const AxisKey y = AxisOf(py);
  Key k{{CellHash(x.cell, y.cell)}, 1, PrintOf(x, y)};
  if (x.other != x.cell) k.cells[k.cellCount++] = CellHash(x.other, y.cell);
  if (y.other != y.cell) {
    k.cells[k.cellCount++] = CellHash(x.cell, y.other);
    if (x.other != x.cell) k.cells[k.cellCount++] = CellHash(x.other, y.other);
  }
  return k;
}

TCrossPointSet::Placement TCrossPointSet::PlacementOf(double px, double py) {
  const AxisKey x = AxisOf(px);
  const AxisKey y = AxisOf(py);
  return {static_cast<uint16_t>(CellHash(RegionOf(x.cell), RegionOf(y.cell)) >> 48),
          RegionOf(x.other) != RegionOf(x.cell) || RegionOf(y.other) != RegionOf(y.cell)};
}

// Every point of a cell sits in the run of occupied slots that starts at the
// cell's hash (nothing is ever removed), so scanning that run finds them all.
// The cell's byte turns away most points of other cells met on the way; those
// it lets through are compared too, and a match is a genuine earlier point
// within the tolerance either way.
bool TCrossPointSet::RunHas(uint64_t hash, uint32_t print, double px, double py) const {
  const size_t mask = slots_.size() - 1;
  const uint32_t wanted = SlotPrint(hash, print);
  for (size_t s = hash & mask; slots_[s] != 0; s = (s + 1) & mask) {
    const uint64_t slot = slots_[s];
    if (!PrintsMatch(static_cast<uint32_t>(slot >> 32), wanted)) continue;
    const Point& p = At(static_cast<uint32_t>(slot) - 1);
    if (Near(p.x, p.y, px, py)) return true;
  }
  return false;
}

bool TCrossPointSet::Has(const Key& k, double px, double py) const {
  for (uint32_t c = 0; c < k.cellCount; ++c) {
    if (RunHas(k.cells[c], k.print, px, py)) return true;
  }
  return false;
}

// Infinity minus anything is infinite or NaN, never within the tolerance: a
// non-finite point neither matches nor is matched, so it is never kept.
bool TCrossPointSet::Contains(double px, double py) const {
  if (count_ == 0 || !std::isfinite(px) || !std::isfinite(py)) return false;
  return Has(KeyOf(px, py), px, py);
}

void TCrossPointSet::Add(double px, double py) {
  if (!std::isfinite(px) || !std::isfinite(py)) return;
  Insert(KeyOf(px, py), px, py);
}

bool TCrossPointSet::AddIfNew(double px, double py) {
  if (!std::isfinite(px) || !std::isfinite(py)) return true;
  return AddIfNew(px, py, KeyOf(px, py));
}

bool TCrossPointSet::AddIfNew(double px, double py, const Key& key) {
  if (!std::isfinite(px) || !std::isfinite(py)) return true;
  if (count_ != 0 && Has(key, px, py)) return false;
  Insert(key, px, py);
  return true;
}

bool TCrossPointSet::Contains(double px, double py, const Key& key) const {
  return count_ != 0 && Has(key, px, py);
}

void TCrossPointSet::Add(double px, double py, const Key& key) { Insert(key, px, py); }

void TCrossPointSet::Prefetch(const Key& key) {
  if (slots_.empty()) return;
  const size_t mask = slots_.size() - 1;
  for (uint32_t c = 0; c < key.cellCount; ++c) PrefetchForRead(&slots_[key.cells[c] & mask]);
  // The key announced kPointLead calls ago has its slots at hand by now: the
  // first point of its run that the fingerprint lets through is the one its
  // look-up will most likely read, so that point is fetched too.
  Announced& earlier = announced_[announcedNext_];
  PrefetchFirstCandidate(earlier.hash, earlier.print);
  earlier = {key.cells[0], key.print};
  announcedNext_ = (announcedNext_ + 1) % kPointLead;
}

void TCrossPointSet::PrefetchFirstCandidate(uint64_t hash, uint32_t print) const {
  constexpr int kLookAt = 16;
  const size_t mask = slots_.size() - 1;
  const uint32_t wanted = SlotPrint(hash, print);
  size_t s = hash & mask;
  for (int seen = 0; seen < kLookAt && slots_[s] != 0; ++seen, s = (s + 1) & mask) {
    const uint64_t slot = slots_[s];
    if (PrintsMatch(static_cast<uint32_t>(slot >> 32), wanted)) {
      PrefetchForRead(&At(static_cast<uint32_t>(slot) - 1));
      return;
    }
  }
}

void TCrossPointSet::Place(uint64_t hash, uint32_t print, uint32_t k) {
  const size_t mask = slots_.size() - 1;
  size_t s = hash & mask;
  while (slots_[s] != 0) s = (s + 1) & mask;
  slots_[s] = static_cast<uint64_t>(SlotPrint(hash, print)) << 32 | (static_cast<uint64_t>(k) + 1);
}

void TCrossPointSet::Grow() {
  const size_t size = slots_.empty() ? 1024 : slots_.size() * 2;
  // The points themselves are the record: drop the old table before the new
  // one is made, so the two never coexist.
  slots_.clear();
  slots_.shrink_to_fit();
  slots_.assign(size, 0);
  // Each point lands in a random slot: its slot is fetched 32 points
  // before it is placed, so that the misses overlap; in a table larger than
  // the caches 8 were too few to cover one miss.
  constexpr uint32_t kLead = 32;
  struct Pending {
    uint64_t hash;
    uint32_t print;
  };
  Pending pending[kLead];
  const size_t mask = size - 1;
  for (uint32_t k = 0; k < count_ + kLead; ++k) {
    if (k >= kLead) {
      const Pending& p = pending[k % kLead];
      Place(p.hash, p.print, k - kLead);
    }
    if (k < count_) {
      const Point& p = At(k);
      const AxisKey x = AxisOf(p.x);
      const AxisKey y = AxisOf(p.y);
      pending[k % kLead] = {CellHash(x.cell, y.cell), PrintOf(x, y)};
      PrefetchForRead(&slots_[pending[k % kLead].hash & mask]);
    }
  }
}

void TCrossPointSet::Insert(const Key& key, double px, double py) {
  // At most three quarters full: runs stay short, and the table, which
  // costs fresh memory at every doubling, stays small.
  if ((static_cast<size_t>(count_) + 1) * 4 > slots_.size() * 3) Grow();
  if ((count_ & kBlockMask) == 0)
    blocks_.push_back(std::make_unique_for_overwrite<Point[]>(kBlockMask + 1));
  const uint32_t k = count_++;
  blocks_[k >> kBlockBits][k & kBlockMask] = {px, py};
  Place(key.cells[0], key.print, k);
}

void TCrossPointSet::Clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  slots_.clear();
  slots_.shrink_to_fit();
  count_ = 0;
}
