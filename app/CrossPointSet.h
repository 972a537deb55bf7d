// The crossing points that already have their circles, with a duplicate test
// in constant expected time.
#pragma once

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
  void Clear();

 private:
  struct Point {
    double x, y;
  };
  static constexpr unsigned kBlockBits = 14;

  const Point& At(uint32_t k) const { return blocks_[k >> kBlockBits][k & kBlockMask]; }
  bool RunHas(uint64_t hash, double px, double py) const;
  void Place(uint32_t k);
  void Grow();

  static constexpr uint32_t kBlockMask = (1u << kBlockBits) - 1;
  // Points in fixed blocks: growing never copies them nor doubles their room.
  std::vector<std::unique_ptr<Point[]>> blocks_;
  uint32_t count_ = 0;
  // Open addressing, linear probing: point index + 1, 0 for an empty slot.
  std::vector<uint32_t> slots_;
};
