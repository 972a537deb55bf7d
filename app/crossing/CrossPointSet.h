// The crossing points that already have their circles, in the order they
// came, with a duplicate test in constant expected time.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Answers exactly what a linear search over all earlier points answers: is
// there a point with |dx| <= 1e-10 and |dy| <= 1e-10 (inclusive, each axis)?
// That relation is not transitive, so points are never snapped together;
// every point is kept and compared with the exact test.
class TCrossPointSet {
 public:
  // True when a point added earlier lies within 1e-10 of (px, py) on both axes.
  bool Contains(double px, double py) const;
  // Records (px, py).
  void Add(double px, double py);
  // Contains, else Add: true when the point was new.
  bool AddIfNew(double px, double py);
  // Where a point lives: its cell's hash first, then those of the neighbour
  // cells worth a look, and a fingerprint that rules out most other points
  // without reading them.
  struct Key {
    uint64_t cells[4];
    uint32_t cellCount;
    uint32_t print;
  };
  // Cells are grouped in square regions of 2^20 by 2^20 cells: region is a
  // hash of the one the point's own cell lies in, and spansRegions tells
  // whether a neighbour cell worth a look lies in another. A point within
  // the tolerance of a point that spans no regions has its own cell in the
  // same region, so sets that each keep the points of some regions can
  // decide such a point on their own (TDuplicateFilter).
  struct Placement {
    uint16_t region;
    bool spansRegions;
  };
  // The placement of a finite point; a pure function, safe on any thread.
  static Placement PlacementOf(double px, double py);
  // The key of a finite point; a pure function, safe on any thread.
  static Key KeyOf(double px, double py);
  // AddIfNew with the point's key (KeyOf(px, py)) already at hand.
  bool AddIfNew(double px, double py, const Key& key);
  // Contains, and Add, with the key already at hand; (px, py) must be finite.
  bool Contains(double px, double py, const Key& key) const;
  void Add(double px, double py, const Key& key);
  // Starts loading the table slots that a look-up with this key reads first,
  // and the likeliest point of a key announced a few calls earlier; changes
  // no answer.
  void Prefetch(const Key& key);
  // Forgets every point and gives back the memory.
  void Clear();

  struct Point {
    double x, y;
  };
  // The points in the order they were added.
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Point& operator[](size_t k) const { return At(static_cast<uint32_t>(k)); }

 private:
  static constexpr unsigned kBlockBits = 14;
  static constexpr uint32_t kBlockMask = (1u << kBlockBits) - 1;

  const Point& At(uint32_t k) const { return blocks_[k >> kBlockBits][k & kBlockMask]; }
  bool Has(const Key& key, double px, double py) const;
  bool RunHas(uint64_t hash, uint32_t print, double px, double py) const;
  void Insert(const Key& key, double px, double py);
  void Place(uint64_t hash, uint32_t print, uint32_t k);
  void Grow();
  void PrefetchFirstCandidate(uint64_t hash, uint32_t print) const;

  // Points in fixed blocks: growing never copies them nor doubles their room.
  std::vector<std::unique_ptr<Point[]>> blocks_;
  uint32_t count_ = 0;
  // Open addressing, linear probing: (top byte of the cell's hash << 24 |
  // fingerprint) << 32 | (point index + 1); 0 for an empty slot.
  std::vector<uint64_t> slots_;
  // The last kPointLead keys given to Prefetch, oldest at announcedNext_
  // (a hint only: a stale or empty entry just fetches a line for nothing).
  static constexpr uint32_t kPointLead = 8;
  struct Announced {
    uint64_t hash = 0;
    uint32_t print = 0;
  };
  Announced announced_[kPointLead];
  uint32_t announcedNext_ = 0;
};

// The duplicate test as a linear search over the first count points (any
// type with x and y): what TCrossPointSet must answer, for tests to compare.
template <class Point>
bool NearAnyLinear(const std::vector<Point>& points, int count, double px, double py) {
  for (int k = 0; k < count; ++k) {
    const Point& p = points[static_cast<size_t>(k)];
    if (std::fabs(p.x - px) <= 1e-10 && std::fabs(p.y - py) <= 1e-10) return true;
  }
  return false;
}
