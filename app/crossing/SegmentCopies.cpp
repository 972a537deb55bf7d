// Finding the copies: one pass in index order over a hash of the segments by
// their coordinates. Each slot holds a segment's last copy so far; a later copy is needed when
// something came since the copy before that may cross it first (docs/crossing.md says why these are
// the ones).
#include "app/crossing/SegmentCopies.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

#include "app/crossing/CrossRules.h"
#include "app/crossing/Prefetch.h"

namespace {

// A slot holds a segment's latest copy so far, plus one, in its low bits
// (0: a free slot) and a tag of the segment's hash in the bits above; the
// copy's ends and polyline are read from the input, on the line the
// comparison reads anyway.
class SlotFormat {
 public:
  explicit SlotFormat(size_t n) : indexBits_(std::bit_width(n)) {}
  uint32_t Make(uint64_t hash, int32_t last) const {
    return Tag(hash) | static_cast<uint32_t>(last + 1);
  }
  bool Free(uint32_t slot) const { return slot == 0; }
  bool Tagged(uint32_t slot, uint64_t hash) const { return (slot & ~IndexMask()) == Tag(hash); }
  int32_t Last(uint32_t slot) const { return static_cast<int32_t>(slot & IndexMask()) - 1; }

 private:
  int indexBits_;  // below 32: a segment count fits an int
  uint32_t IndexMask() const { return (uint32_t{1} << indexBits_) - 1; }
  uint32_t Tag(uint64_t hash) const { return static_cast<uint32_t>(hash >> 32) & ~IndexMask(); }
};
// The slots in pieces of 64 kB: the C library hands out pieces that small
// from its heap, where they are used again once freed, whereas freeing one
// large block that it mapped makes it map no more blocks of that size until
// the process ends (glibc), and a million segments' scan then kept 8 MB
// more at its peak.
class SlotTable {
 public:
  explicit SlotTable(size_t capacity) : pieceMask_(std::min(capacity, kPiece) - 1) {
    for (size_t k = 0; k < capacity; k += kPiece)
      pieces_.emplace_back(std::min(capacity, kPiece), uint32_t{0});
  }
  uint32_t& operator[](size_t at) { return pieces_[at / kPiece][at & pieceMask_]; }

 private:
  static constexpr size_t kPiece = 16384;
  size_t pieceMask_;
  std::vector<std::vector<uint32_t>> pieces_;
};
constexpr uint8_t kLeftOut = 1;
constexpr uint8_t kLaterOnly = 2;
// Hashes are worked out this many segments early and their slots fetched.
constexpr size_t kAhead = 16;

int32_t PolylineOf(const TJwwEntLine& s) { return s.CrvNo >= 1 ? s.CrvNo : 0; }

// Infinite ends may give an infinite crossing, which the duplicate test never
// takes for a repeat: those segments are no one's copies.
bool MayHaveCopies(const TJwwEntLine& s) {
  return std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) && std::isfinite(s.y2);
}

uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t HashOf(const TJwwEntLine& s) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (const double v : {s.x1, s.y1, s.x2, s.y2}) h = Mix(h ^ std::bit_cast<uint64_t>(v));
  return h;
}

bool SameEnds(const TJwwEntLine& a, const TJwwEntLine& b) {
  return std::bit_cast<uint64_t>(a.x1) == std::bit_cast<uint64_t>(b.x1) &&
         std::bit_cast<uint64_t>(a.y1) == std::bit_cast<uint64_t>(b.y1) &&
         std::bit_cast<uint64_t>(a.x2) == std::bit_cast<uint64_t>(b.x2) &&
         std::bit_cast<uint64_t>(a.y2) == std::bit_cast<uint64_t>(b.y2);
}

// Per polyline: whether it holds the first copy of some segment, and its
// latest copy that changed to another polyline from a copy of it while it
// did; grown as the numbers come. A number above the count of segments
// counts as holding one and as changed just now, which only keeps more
// copies.
class Polylines {
 public:
  explicit Polylines(size_t n) : most_(n) {}
  void AddFirst(int32_t polyline) {
    if (polyline != 0 && Known(polyline)) Grow(polyline).holdsFirst = true;
  }
  bool HoldsFirst(int32_t polyline) const { return !Known(polyline) || At(polyline).holdsFirst; }
  void Changed(int32_t from, int32_t at) {
    if (Known(from)) Grow(from).changedAt = at;
  }
  bool ChangedAfter(int32_t polyline, int32_t at) const {
    return !Known(polyline) || At(polyline).changedAt > at;
  }

 private:
  struct State {
    bool holdsFirst = false;
    int32_t changedAt = -1;
  };
  bool Known(int32_t polyline) const { return static_cast<size_t>(polyline) <= most_; }
  State At(int32_t polyline) const {
    const auto k = static_cast<size_t>(polyline);
    return k < states_.size() ? states_[k] : State{};
  }
  State& Grow(int32_t polyline) {
    const auto k = static_cast<size_t>(polyline);
    if (k >= states_.size())
      states_.resize(std::min(most_ + 1, std::max(2 * states_.size(), k + 1)));
    return states_[k];
  }
  size_t most_;
  std::vector<State> states_;
};

}  // namespace

TSegmentCopies FindSegmentCopies(const std::vector<TJwwEntLine>& lines, int n) {
  if (n < 2) return {};
  const auto count = static_cast<size_t>(n);
  // At most two thirds full.
  const size_t capacity = std::bit_ceil(count + count / 2);
  const size_t mask = capacity - 1;
  const SlotFormat format(count);
  SlotTable table(capacity);
  Polylines polylines(count);
  TSegmentCopies copies;  // made at the first copy
  // The latest segment that may cross and is no copy of an earlier one.
  int32_t lastFirst = -1;
  uint64_t ahead[kAhead];
  const auto hashAhead = [&](size_t k) {
    const uint64_t h = HashOf(lines[k]);
    ahead[k % kAhead] = h;
    PrefetchForRead(&table[h & mask]);
  };
  for (size_t k = 0; k < kAhead && k < count; ++k) hashAhead(k);
  for (size_t k = 0; k < count; ++k) {
    const uint64_t h = ahead[k % kAhead];
    if (k + kAhead < count) hashAhead(k + kAhead);
    const TJwwEntLine& s = lines[k];
    // Dimension segments and NaN ends cross nothing.
    if (IsDimension(s) || HasNaN(s)) continue;
    const auto i = static_cast<int32_t>(k);
    const int32_t polyline = PolylineOf(s);
    if (!MayHaveCopies(s)) {
      lastFirst = i;
      polylines.AddFirst(polyline);
      continue;
    }
    for (size_t at = h & mask;; at = (at + 1) & mask) {
      uint32_t& slot = table[at];
      if (format.Free(slot)) {
        lastFirst = i;
        polylines.AddFirst(polyline);
        slot = format.Make(h, i);
        break;
      }
      if (!format.Tagged(slot, h)) continue;
      const int32_t last = format.Last(slot);
      const TJwwEntLine& before = lines[static_cast<size_t>(last)];
      if (!SameEnds(before, s)) continue;
      const int32_t polylineBefore = PolylineOf(before);
      // The copy before was of a polyline that may have kept its pairs from
      // crossing: this one's pairs may be the first to cross.
      const bool change =
          polyline != polylineBefore && polylineBefore != 0 && polylines.HoldsFirst(polylineBefore);
      if (change) polylines.Changed(polylineBefore, i);
      // Since the copy before: a first segment, or a copy that changed from
      // this one's polyline.
      const bool needed =
          change || lastFirst > last || (polyline != 0 && polylines.ChangedAfter(polyline, last));
      // Needed or not, a copy of the same polyline as the copy before finds
      // nothing later that the copy before did not.
      const uint8_t flag = !needed ? kLeftOut : polyline == polylineBefore ? kLaterOnly : 0;
      if (copies.empty()) {
        copies.flags.assign(count, 0);
        copies.sameBefore.assign(count, -1);
      }
      copies.flags[k] = flag;
      if (polyline == polylineBefore) copies.sameBefore[k] = last;
      slot = format.Make(h, i);
      break;
    }
  }
  return copies;
}

bool TSegmentCopies::Repeats(const std::vector<TJwwEntLine>& lines, int i, int j, double px,
                             double py) const {
  if (sameBefore.empty()) return false;
  const int32_t p = sameBefore[static_cast<size_t>(j)];
  if (p < 0) return false;
  if (p > i) return true;
  // The copy came before i: the pair took the copy's ends first.
  const TJwwEntLine& a = lines[static_cast<size_t>(j)];
  const TJwwEntLine& b = lines[static_cast<size_t>(i)];
  double qx = 0, qy = 0;
  return CrossSegments(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, qx, qy) == 1 &&
         std::bit_cast<uint64_t>(qx) == std::bit_cast<uint64_t>(px) &&
         std::bit_cast<uint64_t>(qy) == std::bit_cast<uint64_t>(py);
}
