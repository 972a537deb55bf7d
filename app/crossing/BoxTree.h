// Internal to the crossing scan: the segments' widened boxes and the packed
// R-tree over them (sort-tile-recursive, fan-out 16), built in parts on up to
// four threads, with the radix sort and the fork-join helper its build uses.
// The tree has no cell size to get wrong: one segment out at 1e300 or one
// spanning the whole plan is just a large box near the root, and queries stay
// logarithmic plus the pairs that really overlap. Each node knows the largest
// segment index below it, so the query for segment i skips subtrees holding
// only earlier segments; the leaves hold the segments' ends themselves, so a
// candidate is decided where the query finds it.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/crossing/BoxMask.h"
#include "app/crossing/CrossPair.h"
#include "app/crossing/CrossRules.h"
#include "app/crossing/Prefetch.h"
#include "app/crossing/SegmentCopies.h"
#include "platform/WorkCrew.h"
#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

namespace crossing_detail {

// The slack of CrossSegments' bounds test; the box must be widened by the same
// literal so that the bounds compare equal to the last bit.
constexpr double kSlack = 1e-8;
constexpr size_t kFanout = 16;

// A segment as a candidate: its ends in its own order and its index.
struct Item {
  double x1, y1, x2, y2;
  int32_t index;
};

// IsPolylineVertex for leaf items. The polyline numbers are read from the
// input, for crossing pairs only, so that the leaves need not keep them.
inline bool IsPolylineVertex(const std::vector<TJwwEntLine>& lines, const Item& a, const Item& b,
                             double px, double py) {
  const int crvNo = lines[static_cast<size_t>(a.index)].CrvNo;
  if (crvNo < 1 || lines[static_cast<size_t>(b.index)].CrvNo != crvNo) return false;
  return AtAnEnd(a, b, px, py);
}

struct Box {
  double lx, ux, ly, uy;
};

// lo - e and hi + e exactly as the bounds test forms them. Infinite ends stay
// infinite, which the inclusive comparisons handle like any other value.
inline Box WidenedBox(double x1, double y1, double x2, double y2) {
  const double loX = x1 < x2 ? x1 : x2;
  const double hiX = x1 < x2 ? x2 : x1;
  const double loY = y1 < y2 ? y1 : y2;
  const double hiY = y1 < y2 ? y2 : y1;
  return {loX - kSlack, hiX + kSlack, loY - kSlack, hiY + kSlack};
}

inline Box WidenedBox(const TJwwEntLine& s) { return WidenedBox(s.x1, s.y1, s.x2, s.y2); }

inline bool Overlap(const Box& a, const Box& b) {
  return (int{a.lx <= b.ux} & int{b.lx <= a.ux} & int{a.ly <= b.uy} & int{b.ly <= a.uy}) != 0;
}

inline Box Union(const Box& a, const Box& b) {
  return {std::min(a.lx, b.lx), std::max(a.ux, b.ux), std::min(a.ly, b.ly), std::max(a.uy, b.uy)};
}

// A sort key only; an infinite box has no centre, and NaN would break the sort.
inline double Centre(double lo, double hi) {
  const double c = lo * 0.5 + hi * 0.5;
  return std::isnan(c) ? 0.0 : c;
}

// A double as an unsigned number in the same order (for any v but NaN; -0
// comes just before +0).
inline uint64_t OrderedBits(double v) {
  const auto b = std::bit_cast<uint64_t>(v);
  return (b >> 63) != 0 ? ~b : b | (uint64_t{1} << 63);
}

// How many parts InParts makes of n items for up to threads threads: one
// unless each part is large enough to repay starting a thread.
inline int PartsFor(size_t n, int threads) {
  constexpr size_t kLeastPerPart = size_t{1} << 15;
  return static_cast<int>(std::clamp<size_t>(n / kLeastPerPart, 1, std::max(threads, 1)));
}

// Calls part(begin, end, k) for the parts k = 0 .. parts - 1 of 0 .. n, in
// order of their items, on a crew of parts - 1 threads and this one (on this
// thread those that no thread can be started for). What a part throws is
// thrown here once every part still running has ended.
template <class Part>
inline void InParts(size_t n, int parts, const Part& part) {
  const auto bound = [&](int k) {
    return static_cast<size_t>(static_cast<uint64_t>(n) * static_cast<uint64_t>(k) /
                               static_cast<uint64_t>(parts));
  };
  platform::TWorkCrew<int> crew(parts - 1, static_cast<size_t>(parts),
                                [&](int& k, int) { part(bound(k), bound(k + 1), k); });
  for (int k = 0; k < parts; ++k) crew.Submit(k);
  while (crew.Take()) {
  }
}

// Sorts by the bits from fromBit up, stable: least significant digit first,
// 11 bits a pass; a pass whose digit is the same throughout is left out.
// spare is scratch. With more than one thread each part of v is counted and
// moved on its own thread, each part's entries ahead of the next one's in
// every digit, which is the order one thread gives.
inline void RadixSort(std::vector<uint64_t>& v, std::vector<uint64_t>& spare, int fromBit,
                      int threads) {
  constexpr int kBits = 11;
  constexpr size_t kDigits = size_t{1} << kBits;
  constexpr uint64_t kMask = kDigits - 1;
  if (v.size() < 2) return;
  spare.resize(v.size());
  const int parts = PartsFor(v.size(), threads);
  std::vector<std::vector<size_t>> start(static_cast<size_t>(parts), std::vector<size_t>(kDigits));
  for (int shift = fromBit; shift < 64; shift += kBits) {
    InParts(v.size(), parts, [&](size_t begin, size_t end, int part) {
      std::vector<size_t>& count = start[static_cast<size_t>(part)];
      std::fill(count.begin(), count.end(), 0);
      for (size_t k = begin; k < end; ++k) ++count[(v[k] >> shift) & kMask];
    });
    const uint64_t first = (v[0] >> shift) & kMask;
    size_t inFirst = 0;
    for (const std::vector<size_t>& count : start) inFirst += count[first];
    if (inFirst == v.size()) continue;
    size_t sum = 0;
    for (size_t d = 0; d < kDigits; ++d) {
      for (std::vector<size_t>& count : start) {
        const size_t here = count[d];
        count[d] = sum;
        sum += here;
      }
    }
    InParts(v.size(), parts, [&](size_t begin, size_t end, int part) {
      std::vector<size_t>& at = start[static_cast<size_t>(part)];
      for (size_t k = begin; k < end; ++k) spare[at[(v[k] >> shift) & kMask]++] = v[k];
    });
    v.swap(spare);
  }
}

// The tree's nodes, children before parents, the root last. Each keeps its
// box side by side with the others' and the largest segment index below it,
// so testing the children of a node reads a few short runs of plain numbers.
class Nodes {
 public:
  void Reserve(size_t size) {
    lx_.reserve(size);
    ux_.reserve(size);
    ly_.reserve(size);
    uy_.reserve(size);
    maxIndex_.reserve(size);
  }
  void Push(const Box& b, int32_t maxIndex) {
    lx_.push_back(b.lx);
    ux_.push_back(b.ux);
    ly_.push_back(b.ly);
    uy_.push_back(b.uy);
    maxIndex_.push_back(maxIndex);
  }
  void Clear() {
    lx_.clear();
    ux_.clear();
    ly_.clear();
    uy_.clear();
    maxIndex_.clear();
  }
  size_t size() const { return maxIndex_.size(); }
  Box BoxAt(size_t k) const { return {lx_[k], ux_[k], ly_[k], uy_[k]}; }
  int32_t MaxIndex(size_t k) const { return maxIndex_[k]; }
  // Node k holds a segment of index greater than after whose box overlaps q
  // (inclusive). Every test is made, so the answer costs one branch.
  bool Wanted(size_t k, const Box& q, int32_t after) const {
    return (int{maxIndex_[k] > after} & int{Overlap(BoxAt(k), q)}) != 0;
  }
  // Bit r set: node first + r (r < count <= 32) is as Wanted says. Reads one
  // node past count when count is odd.
  uint32_t WantedMask(size_t first, size_t count, const Box& q, int32_t after) const {
    const BoxRun run{&lx_[first], &ux_[first], &ly_[first], &uy_[first], &maxIndex_[first]};
    // The boxes are widened already.
    return BoxMask(run, count, SearchBox{q.lx, q.ux, q.ly, q.uy}, after, 0.0);
  }

 private:
  std::vector<double> lx_, ux_, ly_, uy_;
  std::vector<int32_t> maxIndex_;
};

// The segments in leaf order, each kept as the bounds test sees it: the low
// and high end on each axis, compared and ordered exactly as WidenedBox does,
// in runs of plain numbers side by side, so a leaf's boxes are tested without
// a branch or a comparison of ends. Which end came first is one bit per axis,
// so the ends come back bit for bit, the sign of a zero included; a third bit
// tells whether the segment is vertical as CrossSegments sees it. Each leaf's
// fields lie together in one run of memory: a search that reaches a leaf
// reads a few neighbouring cache lines on one page, not one line on each of
// six pages, and can fetch them all ahead.
class Leaves {
 public:
  // size places in whole leaves, for indices below indexEnd; Set fills each
  // of the size, all places of a leaf on one thread (they share words), then
  // MarkBuckets each leaf.
  void Resize(size_t size, int32_t indexEnd) {
    runs_.assign((size + kFanout - 1) / kFanout, Run{});
    buckets_.assign(runs_.size(), 0);
    size_ = size;
    bucketSize_ = std::max<int32_t>(1, indexEnd / kBuckets + 1);
  }
  void Set(size_t k, const TJwwEntLine& s, int32_t index) {
    Run& run = runs_[k / kFanout];
    const size_t r = k % kFanout;
    const bool swapX = !(s.x1 < s.x2);
    const bool swapY = !(s.y1 < s.y2);
    run.loX[r] = swapX ? s.x2 : s.x1;
    run.hiX[r] = swapX ? s.x1 : s.x2;
    run.loY[r] = swapY ? s.y2 : s.y1;
    run.hiY[r] = swapY ? s.y1 : s.y2;
    run.index[r] = index;
    // Resize left the bits clear, and each place is set once.
    run.swaps |= ((swapX ? 1u : 0u) | (swapY ? 2u : 0u)) << (2 * r);
    run.vertical |= (IsZeroStep(s.x1 - s.x2) ? 1u : 0u) << r;
  }
  size_t size() const { return size_; }
  size_t LeafCount() const { return runs_.size(); }
  // Records which buckets of consecutive indices (kBuckets of them) leaf
  // number `leaf` holds an index of.
  void MarkBuckets(size_t leaf) {
    const size_t end = std::min(size_, (leaf + 1) * kFanout);
    uint32_t bits = 0;
    for (size_t k = leaf * kFanout; k < end; ++k) bits |= uint32_t{1} << BucketOf(IndexAt(k));
    buckets_[leaf] = bits;
  }
  // The buckets of the indices first .. end - 1 (first < end).
  uint32_t BucketsBetween(int32_t first, int32_t end) const {
    const uint32_t upTo = (uint32_t{2} << BucketOf(end - 1)) - 1;
    return upTo & ~((uint32_t{1} << BucketOf(first)) - 1);
  }
  // Starts loading the indices of leaf number `leaf`.
  void PrefetchIndexes(size_t leaf) const { PrefetchForRead(runs_[leaf].index); }
  // Bit r set: place r of leaf number `leaf` holds a segment whose index
  // less first is below span.
  uint32_t IndexesBetween(size_t leaf, int32_t first, uint32_t span) const {
    const int32_t* const index = runs_[leaf].index;
    uint32_t mask = 0;
    for (size_t r = 0; r < kFanout; ++r)
      mask |= static_cast<uint32_t>(static_cast<uint32_t>(index[r] - first) < span) << r;
    const size_t held = std::min(kFanout, size_ - leaf * kFanout);
    return held < kFanout ? mask & ((uint32_t{1} << held) - 1) : mask;
  }
  // Leaf number `leaf` may hold an index in one of the buckets.
  bool MayHold(size_t leaf, uint32_t buckets) const { return (buckets_[leaf] & buckets) != 0; }
  // Bit r set: segment first + r (first the start of a leaf, r < count <=
  // kFanout) has an index greater than after and its box overlaps q
  // (inclusive).
  uint32_t WantedMask(size_t first, size_t count, const Box& q, int32_t after) const {
    const Run& run = runs_[first / kFanout];
    const BoxRun boxes{run.loX, run.hiX, run.loY, run.hiY, run.index};
    return BoxMask(boxes, count, SearchBox{q.lx, q.ux, q.ly, q.uy}, after, kSlack);
  }
  // Starts loading the leaf that starts at place first.
  void Prefetch(size_t first) const {
    const char* const begin = reinterpret_cast<const char*>(&runs_[first / kFanout]);
    for (size_t at = 0; at < sizeof(Run); at += kCacheLine) PrefetchForRead(begin + at);
    PrefetchForRead(begin + sizeof(Run) - 1);
  }
  int32_t IndexAt(size_t k) const { return runs_[k / kFanout].index[k % kFanout]; }
  Box BoxAt(size_t k) const {
    const Run& run = runs_[k / kFanout];
    const size_t r = k % kFanout;
    return {run.loX[r] - kSlack, run.hiX[r] + kSlack, run.loY[r] - kSlack, run.hiY[r] + kSlack};
  }
  Item ItemAt(size_t k) const {
    const Run& run = runs_[k / kFanout];
    const size_t r = k % kFanout;
    const double x[2] = {run.loX[r], run.hiX[r]};
    const double y[2] = {run.loY[r], run.hiY[r]};
    const unsigned swapX = (run.swaps >> (2 * r)) & 1u;
    const unsigned swapY = (run.swaps >> (2 * r + 1)) & 1u;
    return {x[swapX], y[swapY], x[1 - swapX], y[1 - swapY], run.index[r]};
  }
  bool VerticalAt(size_t k) const {
    return ((runs_[k / kFanout].vertical >> (k % kFanout)) & 1u) != 0;
  }
  // The same as BoxAt.
  Bounds BoundsAt(size_t k) const {
    const Box b = BoxAt(k);
    return {b.lx, b.ux, b.ly, b.uy};
  }

 private:
  static constexpr size_t kCacheLine = 64;
  static constexpr int32_t kBuckets = 31;
  uint32_t BucketOf(int32_t index) const { return static_cast<uint32_t>(index / bucketSize_); }
  // One leaf. Its arrays are even in length, so boxes can be read two at a
  // time; places past the last segment are read but never wanted.
  struct Run {
    double loX[kFanout] = {}, hiX[kFanout] = {}, loY[kFanout] = {}, hiY[kFanout] = {};
    int32_t index[kFanout] = {};
    // Bit 2r set: place r's x2 is its low end; bit 2r + 1: its y2 is.
    uint32_t swaps = 0;
    // Bit r set: place r is vertical.
    uint32_t vertical = 0;
  };
  static_assert(kFanout % 2 == 0 && 2 * kFanout <= 32);
  std::vector<Run> runs_;
  // Per leaf: bit b set when it holds an index of bucket b, i.e. from
  // b * bucketSize_ to (b + 1) * bucketSize_ - 1. A block's pass over the
  // leaves reads only those that may hold one of its indices: where the
  // index order follows the drawing, most leaves hold a few buckets.
  std::vector<uint32_t> buckets_;
  int32_t bucketSize_ = 1;
  size_t size_ = 0;
};

class BoxTree {
 public:
  // The segments that can take part, i.e. all but dimension segments,
  // those with a NaN end and the copies flagged 1 (if given; see
  // CrossScanOptions). With more than one thread the sorts and the filling
  // of the leaves are shared out; the tree is the same.
  BoxTree(const std::vector<TJwwEntLine>& lines, int n, int threads,
          const TSegmentCopies* copies = nullptr)
      : lines_(lines), copies_(copies) {
    // The segments in leaf order, kFanout to a leaf. A leaf's segments are
    // tested by their own ends: their boxes are formed where needed rather
    // than kept in a second copy.
    std::vector<uint32_t> order;
    order.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const TJwwEntLine& s = lines[static_cast<size_t>(i)];
      if (!IsDimension(s) && !HasNaN(s) && Flag(i) != kLeftOut)
        order.push_back(static_cast<uint32_t>(i));
    }
    const size_t m = order.size();
    if (m == 0) return;
    TileOrder(order, threads, [&](uint32_t i) { return WidenedBox(lines[i]); });
    segments_.Resize(m, n);
    const size_t leaves = segments_.LeafCount();
    InParts(leaves, PartsFor(leaves, threads), [&](size_t begin, size_t end, int) {
      for (size_t leaf = begin; leaf < end; ++leaf) {
        for (size_t k = leaf * kFanout; k < std::min(m, (leaf + 1) * kFanout); ++k)
          segments_.Set(k, lines[order[k]], static_cast<int32_t>(order[k]));
        segments_.MarkBuckets(leaf);
      }
    });
    order = {};

    std::vector<Pending> level;
    for (size_t k = 0; k < m; k += kFanout) level.push_back(LeafOf(k, std::min(m, k + kFanout)));
    nodes_.Reserve(level.size() + level.size() / (kFanout - 1) + 2);
    // Upper levels, each tiled again; a level's nodes are stored before their
    // parents are formed, so a node's children are contiguous nodes.
    size_t levels = 1;
    while (level.size() > 1) {
      std::vector<uint32_t> lo(level.size());
      for (size_t k = 0; k < level.size(); ++k) lo[k] = static_cast<uint32_t>(k);
      TileOrder(lo, threads, [&](uint32_t k) { return level[k].box; });
      const size_t base = nodes_.size();
      for (uint32_t k : lo) Store(level[k]);
      std::vector<Pending> parents;
      for (size_t k = 0; k < lo.size(); k += kFanout) {
        parents.push_back(ParentOf(base + k, base + std::min(lo.size(), k + kFanout)));
      }
      level = std::move(parents);
      ++levels;
    }
    Store(level[0]);
    // A node taken off the stack puts back at most kFanout children.
    stackSize_ = levels * kFanout + 1;
  }

  // The places of the segments first .. end - 1 (those in the tree), in leaf
  // order, into members; the leaf of the lowest index comes first, so that
  // searching it always lets a block end past that index.
  void LeavesBetween(int32_t first, int32_t end, std::vector<uint32_t>& members) const {
    members.clear();
    const auto span = static_cast<uint32_t>(end - first);
    size_t lowest = 0;
    const uint32_t buckets = segments_.BucketsBetween(first, end);
    // The leaves lie far apart: those it reads are fetched some leaves ahead,
    // as no processor guesses so long a stride far enough.
    constexpr size_t kLeavesAhead = 16;
    for (size_t leaf = 0; leaf < segments_.LeafCount(); ++leaf) {
      const size_t ahead = leaf + kLeavesAhead;
      if (ahead < segments_.LeafCount() && segments_.MayHold(ahead, buckets))
        segments_.PrefetchIndexes(ahead);
      if (!segments_.MayHold(leaf, buckets)) continue;
      // The leaf's indices tested at once, without a branch: the loop stays
      // short, so the loads of many leaves are under way together.
      for (uint32_t mask = segments_.IndexesBetween(leaf, first, span); mask != 0;
           mask &= mask - 1) {
        const size_t k = leaf * kFanout + static_cast<size_t>(std::countr_zero(mask));
        const int32_t index = segments_.IndexAt(k);
        if (!SearchedFrom(index)) continue;
        if (members.empty() || index < segments_.IndexAt(members[lowest])) lowest = members.size();
        members.push_back(static_cast<uint32_t>(k));
      }
    }
    if (members.empty()) return;
    const uint32_t leaf = LeafNumber(members[lowest]);
    size_t from = lowest;
    while (from != 0 && LeafNumber(members[from - 1]) == leaf) --from;
    size_t to = lowest + 1;
    while (to != members.size() && LeafNumber(members[to]) == leaf) ++to;
    const auto at = [&](size_t k) { return members.begin() + static_cast<std::ptrdiff_t>(k); };
    std::rotate(at(0), at(from), at(to));
  }

  // Places in one leaf share its leaf number.
  static uint32_t LeafNumber(uint32_t place) { return place / kFanout; }

  Item ItemAt(uint32_t leaf) const { return segments_.ItemAt(leaf); }
  bool VerticalAt(uint32_t place) const { return segments_.VerticalAt(place); }
  Bounds BoundsAt(uint32_t place) const { return segments_.BoundsAt(place); }
  size_t Size() const { return segments_.size(); }
  const std::vector<TJwwEntLine>& Lines() const { return lines_; }
  // Flagged to take no part, or to take part only as the later segment of
  // a pair, although it could take part in full.
  bool SearchedFrom(int i) const { return Flag(i) == 0; }
  // The accepted pair (i, j) crossing at (px, py) repeats an earlier one.
  bool Repeats(int32_t i, int32_t j, double px, double py) const {
    return copies_ != nullptr && copies_->Repeats(lines_, i, j, px, py);
  }

  // Calls visit(leaf) for every leaf node that holds a segment of index
  // greater than after and whose box overlaps q.
  template <class Visit>
  void ForEachLeaf(const Box& q, int32_t after, std::vector<uint32_t>& stack, Visit&& visit) const {
    if (nodes_.size() == 0) return;
    const auto root = static_cast<uint32_t>(nodes_.size() - 1);
    if (!nodes_.Wanted(root, q, after)) return;
    stack.resize(stackSize_);
    uint32_t* const top = stack.data();
    size_t depth = 0;
    top[depth++] = root;
    while (depth != 0) {
      const uint32_t node = top[--depth];
      if ((shape_[node] & kLeafNode) != 0) {
        visit(node);
        continue;
      }
      const uint32_t first = first_[node];
      const uint32_t end = first + (shape_[node] & kChildCount);
      for (uint32_t k = first; k < end; ++k) {
        top[depth] = k;
        depth += nodes_.Wanted(k, q, after) ? 1 : 0;
      }
    }
  }

  // Starts loading the segments of leaf node `leaf`.
  void PrefetchLeaf(uint32_t leaf) const { segments_.Prefetch(first_[leaf]); }

  Box NodeBox(uint32_t node) const { return nodes_.BoxAt(node); }
  int32_t NodeMaxIndex(uint32_t node) const { return nodes_.MaxIndex(node); }

  // Calls visit(place) for every segment of leaf node `leaf` of index
  // greater than after whose box overlaps q.
  template <class Visit>
  void ForEachInLeaf(uint32_t leaf, const Box& q, int32_t after, Visit&& visit) const {
    const uint32_t first = first_[leaf];
    // All tested at once, then decided.
    for (uint32_t mask = segments_.WantedMask(first, shape_[leaf] & kChildCount, q, after);
         mask != 0; mask &= mask - 1) {
      visit(first + static_cast<uint32_t>(std::countr_zero(mask)));
    }
  }

 private:
  // A node before it is stored: its box, the largest index below it and its
  // children, first .. first + count - 1 (segments for a leaf, else nodes).
  struct Pending {
    Box box;
    int32_t maxIndex;
    uint32_t first, count;
    bool leaf;
  };

  Pending LeafOf(size_t first, size_t end) const {
    Pending p{segments_.BoxAt(first), segments_.IndexAt(first), static_cast<uint32_t>(first),
              static_cast<uint32_t>(end - first), true};
    for (size_t k = first + 1; k < end; ++k) {
      p.box = Union(p.box, segments_.BoxAt(k));
      p.maxIndex = std::max(p.maxIndex, segments_.IndexAt(k));
    }
    return p;
  }

  Pending ParentOf(size_t first, size_t end) const {
    Pending p{nodes_.BoxAt(first), nodes_.MaxIndex(first), static_cast<uint32_t>(first),
              static_cast<uint32_t>(end - first), false};
    for (size_t k = first + 1; k < end; ++k) {
      p.box = Union(p.box, nodes_.BoxAt(k));
      p.maxIndex = std::max(p.maxIndex, nodes_.MaxIndex(k));
    }
    return p;
  }

  void Store(const Pending& p) {
    nodes_.Push(p.box, p.maxIndex);
    first_.push_back(p.first);
    shape_.push_back(static_cast<uint8_t>(p.count | (p.leaf ? kLeafNode : 0)));
  }

  // Sort-tile-recursive order: vertical slabs by x centre, each slab by y
  // centre, so every run of kFanout entries is compact in both directions.
  // order: the entries to arrange; boxOf(entry) gives an entry's box.
  template <class BoxOf>
  static void TileOrder(std::vector<uint32_t>& order, int threads, const BoxOf& boxOf) {
    const size_t m = order.size();
    if (m == 0) return;
    const size_t groups = (m + kFanout - 1) / kFanout;
    auto slabs = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(groups))));
    if (slabs == 0) slabs = 1;
    const size_t slabSize = (groups + slabs - 1) / slabs * kFanout;
    // Each sort key carries its entry in its low bits, in place of the
    // centre's last bits, which only refine the order among near neighbours.
    const uint32_t largest = *std::max_element(order.begin(), order.end());
    int entryBits = 1;
    while ((uint64_t{1} << entryBits) <= largest) ++entryBits;
    const uint64_t entryMask = (uint64_t{1} << entryBits) - 1;
    const auto withEntry = [&](uint64_t key, uint32_t e) { return (key & ~entryMask) | e; };
    std::vector<uint64_t> keyed(m), spare;
    const int parts = PartsFor(m, threads);
    InParts(m, parts, [&](size_t begin, size_t end, int) {
      for (size_t k = begin; k < end; ++k) {
        const Box b = boxOf(order[k]);
        keyed[k] = withEntry(OrderedBits(Centre(b.lx, b.ux)), order[k]);
      }
    });
    RadixSort(keyed, spare, entryBits, threads);
    // The slab number above the y centre's leading bits: one more sort
    // orders the slabs and each slab by y.
    int slabBits = 0;
    while ((size_t{1} << slabBits) < slabs) ++slabBits;
    InParts(m, parts, [&](size_t begin, size_t end, int) {
      for (size_t k = begin; k < end; ++k) {
        const auto e = static_cast<uint32_t>(keyed[k] & entryMask);
        const Box b = boxOf(e);
        const uint64_t y = OrderedBits(Centre(b.ly, b.uy));
        const uint64_t slab = k / slabSize;
        keyed[k] = withEntry(slabBits == 0 ? y : (slab << (64 - slabBits)) | (y >> slabBits), e);
      }
    });
    RadixSort(keyed, spare, entryBits, threads);
    for (size_t k = 0; k < m; ++k) order[k] = static_cast<uint32_t>(keyed[k] & entryMask);
  }

  const std::vector<TJwwEntLine>& lines_;
  const TSegmentCopies* copies_;
  static constexpr uint8_t kLeftOut = 1;
  uint8_t Flag(int i) const { return copies_ != nullptr ? copies_->Flag(i) : uint8_t{0}; }
  Leaves segments_;
  Nodes nodes_;
  std::vector<uint32_t> first_;  // per node: its first child entry
  // Per node: its number of children, and kLeafNode when they are segments.
  static constexpr uint8_t kChildCount = 0x7F;
  static constexpr uint8_t kLeafNode = 0x80;
  static_assert(kFanout <= kChildCount);
  std::vector<uint8_t> shape_;
  size_t stackSize_ = 0;
};

}  // namespace crossing_detail
