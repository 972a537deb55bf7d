// The crossing scan without testing every pair.
//
// A pair can only be accepted when the crossing point passes the bounds test
// of both segments, so it lies inside both segments' boxes widened by the
// slack; the two widened boxes therefore overlap (inclusive). The broad phase
// proposes exactly the pairs whose widened boxes overlap, computed with the
// very expressions the bounds test evaluates, and CrossSegments decides each
// proposed pair as the literal scan would. Every other pair would have been
// rejected, so the reported sequence is the literal one, bit for bit.
//
// The boxes live in a packed R-tree (sort-tile-recursive, fan-out 16). Unlike a
// grid it has no cell size to get wrong: one segment out at 1e300 or one
// spanning the whole plan is just a large box near the root, and queries stay
// logarithmic plus the pairs that really overlap. Each node knows the largest
// segment index below it, so the query for segment i skips subtrees holding
// only earlier segments. The leaves hold the segments' ends themselves, so a
// candidate is decided where the query finds it, without a trip to the input;
// the accepted pairs of i are then sorted by j, which replays them in
// ascending (i, j) order.
//
// The outer indices are taken in blocks, and a block is searched in the
// tree's leaf order rather than in index order, the segments of one leaf
// together: neighbouring searches then find the tree in the cache. Each
// index's crossings are kept as a run, and the block is replayed in index
// order.
//
// With more cores, workers and the calling thread find the pairs of blocks of
// outer indices and the calling thread replays each block, in order, into the
// callbacks: the workers find blocks ahead, and the caller finds one itself
// whenever the block it must replay next is not ready. Only finished blocks
// cross between the threads, under one mutex; the callbacks never leave the
// calling thread. The keys of the duplicate test (a pure function of each
// point) are computed by a worker while the caller is behind, else by the
// caller.
#include "app/crossing/CrossScan.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "app/crossing/BoxMask.h"
#include "app/crossing/CrossRules.h"
#include "platform/ThreadPlan.h"
#include "platform/WorkCrew.h"
#include "util/MyFunc.h"

namespace {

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
bool IsPolylineVertex(const std::vector<TJwwEntLine>& lines, const Item& a, const Item& b,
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
Box WidenedBox(double x1, double y1, double x2, double y2) {
  const double loX = x1 < x2 ? x1 : x2;
  const double hiX = x1 < x2 ? x2 : x1;
  const double loY = y1 < y2 ? y1 : y2;
  const double hiY = y1 < y2 ? y2 : y1;
  return {loX - kSlack, hiX + kSlack, loY - kSlack, hiY + kSlack};
}

Box WidenedBox(const TJwwEntLine& s) { return WidenedBox(s.x1, s.y1, s.x2, s.y2); }

bool Overlap(const Box& a, const Box& b) {
  return (int{a.lx <= b.ux} & int{b.lx <= a.ux} & int{a.ly <= b.uy} & int{b.ly <= a.uy}) != 0;
}

Box Union(const Box& a, const Box& b) {
  return {std::min(a.lx, b.lx), std::max(a.ux, b.ux), std::min(a.ly, b.ly), std::max(a.uy, b.uy)};
}

// A sort key only; an infinite box has no centre, and NaN would break the sort.
double Centre(double lo, double hi) {
  const double c = lo * 0.5 + hi * 0.5;
  return std::isnan(c) ? 0.0 : c;
}

// A double as an unsigned number in the same order (for any v but NaN; -0
// comes just before +0).
uint64_t OrderedBits(double v) {
  const auto b = std::bit_cast<uint64_t>(v);
  return (b >> 63) != 0 ? ~b : b | (uint64_t{1} << 63);
}

// How many parts InParts makes of n items for up to threads threads: one
// unless each part is large enough to repay starting a thread.
int PartsFor(size_t n, int threads) {
  constexpr size_t kLeastPerPart = size_t{1} << 15;
  return static_cast<int>(std::clamp<size_t>(n / kLeastPerPart, 1, std::max(threads, 1)));
}

// Calls part(begin, end, k) for the parts k = 0 .. parts - 1 of 0 .. n, in
// order of their items, all but the first on threads of their own (on this
// thread those that none can be started for). What a part throws is thrown
// here once every part has ended.
template <class Part>
void InParts(size_t n, int parts, const Part& part) {
  const auto bound = [&](int k) {
    return static_cast<size_t>(static_cast<uint64_t>(n) * static_cast<uint64_t>(k) /
                               static_cast<uint64_t>(parts));
  };
  std::mutex mutex;
  std::exception_ptr error;
  const auto run = [&](int k) {
    try {
      part(bound(k), bound(k + 1), k);
    } catch (...) {
      const std::lock_guard lock(mutex);
      if (!error) error = std::current_exception();
    }
  };
  platform::TCrewThreads others;
  others.Start(parts - 1, [&run](int k) { run(k + 1); });
  run(0);
  for (int k = others.Count() + 1; k < parts; ++k) run(k);
  others.Join();
  if (error) std::rethrow_exception(error);
}

// Sorts by the bits from fromBit up, stable: least significant digit first,
// 11 bits a pass; a pass whose digit is the same throughout is left out.
// spare is scratch. With more than one thread each part of v is counted and
// moved on its own thread, each part's entries ahead of the next one's in
// every digit, which is the order one thread gives.
void RadixSort(std::vector<uint64_t>& v, std::vector<uint64_t>& spare, int fromBit, int threads) {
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
// so the ends come back bit for bit, the sign of a zero included.
class Leaves {
 public:
  // size places, and one more on every array, so that boxes can be read two
  // at a time; Set fills each of the size.
  void ResizePadded(size_t size) {
    loX_.resize(size + 1);
    hiX_.resize(size + 1);
    loY_.resize(size + 1);
    hiY_.resize(size + 1);
    index_.resize(size + 1);
    swapped_.resize(size + 1);
    padded_ = 1;
  }
  void Set(size_t k, const TJwwEntLine& s, int32_t index) {
    const bool swapX = !(s.x1 < s.x2);
    const bool swapY = !(s.y1 < s.y2);
    loX_[k] = swapX ? s.x2 : s.x1;
    hiX_[k] = swapX ? s.x1 : s.x2;
    loY_[k] = swapY ? s.y2 : s.y1;
    hiY_[k] = swapY ? s.y1 : s.y2;
    index_[k] = index;
    swapped_[k] = static_cast<uint8_t>((swapX ? 1 : 0) | (swapY ? 2 : 0));
  }
  size_t size() const { return index_.size() - padded_; }
  // Bit r set: segment first + r (r < count) has an index greater than after
  // and its box overlaps q (inclusive).
  uint32_t WantedMask(size_t first, size_t count, const Box& q, int32_t after) const {
    const BoxRun run{&loX_[first], &hiX_[first], &loY_[first], &hiY_[first], &index_[first]};
    return BoxMask(run, count, SearchBox{q.lx, q.ux, q.ly, q.uy}, after, kSlack);
  }
  int32_t IndexAt(size_t k) const { return index_[k]; }
  Box BoxAt(size_t k) const {
    return {loX_[k] - kSlack, hiX_[k] + kSlack, loY_[k] - kSlack, hiY_[k] + kSlack};
  }
  Item ItemAt(size_t k) const {
    const double x[2] = {loX_[k], hiX_[k]};
    const double y[2] = {loY_[k], hiY_[k]};
    const unsigned swapX = swapped_[k] & 1u;
    const unsigned swapY = (swapped_[k] >> 1) & 1u;
    return {x[swapX], y[swapY], x[1 - swapX], y[1 - swapY], index_[k]};
  }

 private:
  std::vector<double> loX_, hiX_, loY_, hiY_;
  std::vector<int32_t> index_;
  std::vector<uint8_t> swapped_;  // 1: x2 is the low end; 2: y2 is
  size_t padded_ = 0;
};

class BoxTree {
 public:
  // The segments that can take part, i.e. all but dimension segments and
  // those with a NaN end. With more than one thread the sorts and the
  // filling of the leaves are shared out; the tree is the same.
  BoxTree(const std::vector<TJwwEntLine>& lines, int n, int threads) : lines_(lines) {
    // The segments in leaf order, kFanout to a leaf. A leaf's segments are
    // tested by their own ends: their boxes are formed where needed rather
    // than kept in a second copy.
    std::vector<uint32_t> order;
    order.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const TJwwEntLine& s = lines[static_cast<size_t>(i)];
      if (!IsDimension(s) && !HasNaN(s)) order.push_back(static_cast<uint32_t>(i));
    }
    const size_t m = order.size();
    if (m == 0) return;
    TileOrder(order, threads, [&](uint32_t i) { return WidenedBox(lines[i]); });
    segments_.ResizePadded(m);
    InParts(m, PartsFor(m, threads), [&](size_t begin, size_t end, int) {
      for (size_t k = begin; k < end; ++k)
        segments_.Set(k, lines[order[k]], static_cast<int32_t>(order[k]));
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
    for (size_t k = 0; k < segments_.size(); ++k) {
      const int32_t index = segments_.IndexAt(k);
      if (static_cast<uint32_t>(index - first) >= span) continue;
      if (members.empty() || index < segments_.IndexAt(members[lowest])) lowest = members.size();
      members.push_back(static_cast<uint32_t>(k));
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
  size_t Size() const { return segments_.size(); }
  const std::vector<TJwwEntLine>& Lines() const { return lines_; }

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
      if (leaf_[node]) {
        visit(node);
        continue;
      }
      const uint32_t first = first_[node];
      const uint32_t end = first + count_[node];
      for (uint32_t k = first; k < end; ++k) {
        top[depth] = k;
        depth += nodes_.Wanted(k, q, after) ? 1 : 0;
      }
    }
  }

  Box NodeBox(uint32_t node) const { return nodes_.BoxAt(node); }
  int32_t NodeMaxIndex(uint32_t node) const { return nodes_.MaxIndex(node); }

  // Calls visit(segment) for every segment of leaf node `leaf` of index
  // greater than after whose box overlaps q.
  template <class Visit>
  void ForEachInLeaf(uint32_t leaf, const Box& q, int32_t after, Visit&& visit) const {
    const uint32_t first = first_[leaf];
    // All tested at once, then decided.
    for (uint32_t mask = segments_.WantedMask(first, count_[leaf], q, after); mask != 0;
         mask &= mask - 1) {
      visit(segments_.ItemAt(first + static_cast<uint32_t>(std::countr_zero(mask))));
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
    count_.push_back(p.count);
    leaf_.push_back(p.leaf ? 1 : 0);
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
  Leaves segments_;
  Nodes nodes_;
  std::vector<uint32_t> first_;  // per node: its first child entry
  std::vector<uint32_t> count_;  // per node: its number of children
  std::vector<uint8_t> leaf_;    // per node: its children are segments
  size_t stackSize_ = 0;
};

struct Crossing {
  double px, py;
};

// Finds the accepted pairs of one outer segment at a time. Not shared between
// threads: each has its own scratch.
class PairFinder {
 public:
  explicit PairFinder(const BoxTree& tree) : tree_(tree) {}

  // Appends the crossings of each of the given segments (at most kFanout,
  // near one another) with the later segments, ascending in j; calls
  // onFound(index, start) after each segment's crossings, start being where
  // they begin in out. The tree is walked once for all of them: they then
  // share the leaves it found, which are in the cache for all of them.
  template <class OnFound>
  void FindNear(const Item* items, size_t count, std::vector<Crossing>& out,
                const OnFound& onFound) {
    Box boxes[kFanout];
    Box all{};
    int32_t lowest = 0;
    for (size_t m = 0; m < count; ++m) {
      boxes[m] = WidenedBox(items[m].x1, items[m].y1, items[m].x2, items[m].y2);
      all = m == 0 ? boxes[m] : Union(all, boxes[m]);
      lowest = m == 0 ? items[m].index : std::min(lowest, items[m].index);
    }
    leaves_.clear();
    leafBoxes_.Clear();
    tree_.ForEachLeaf(all, lowest, stack_, [&](uint32_t leaf) {
      leaves_.push_back(leaf);
      leafBoxes_.Push(tree_.NodeBox(leaf), tree_.NodeMaxIndex(leaf));
    });
    leafBoxes_.Push(Box{}, 0);
    for (size_t m = 0; m < count; ++m) {
      const size_t start = out.size();
      Find(items[m], boxes[m], out);
      onFound(items[m].index, start);
    }
  }

  // The leaf places of a block's segments: the scratch of FillBlock.
  std::vector<uint32_t>& Members() { return members_; }

 private:
  const BoxTree& tree_;
  std::vector<uint32_t> stack_;
  std::vector<Crossing> hits_;
  std::vector<uint64_t> order_;
  std::vector<uint32_t> members_;
  // The leaves the segments of one leaf may meet, their boxes side by side
  // (with one more for reading two at a time), so that each segment tests
  // them all at once.
  std::vector<uint32_t> leaves_;
  Nodes leafBoxes_;

  // Appends the crossings of segment a, whose box is q, with the later
  // segments in leaves_, ascending in j.
  void Find(const Item& a, const Box& q, std::vector<Crossing>& out) {
    hits_.clear();
    order_.clear();
    const auto visit = [&](const Item& b) {
      double px = 0, py = 0;
      if (CrossSegments(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, px, py) != 1) return;
      if (IsPolylineVertex(tree_.Lines(), a, b, px, py)) return;
      // Sorting plain numbers, j above the place of the hit, is quicker than
      // sorting the hits.
      order_.push_back((static_cast<uint64_t>(b.index) << 32) | hits_.size());
      hits_.push_back({px, py});
    };
    for (size_t first = 0; first < leaves_.size(); first += 32) {
      const size_t count = std::min<size_t>(32, leaves_.size() - first);
      for (uint32_t mask = leafBoxes_.WantedMask(first, count, q, a.index); mask != 0;
           mask &= mask - 1) {
        const size_t k = first + static_cast<size_t>(std::countr_zero(mask));
        tree_.ForEachInLeaf(leaves_[k], q, a.index, visit);
      }
    }
    std::sort(order_.begin(), order_.end());
    for (const uint64_t o : order_) out.push_back(hits_[static_cast<uint32_t>(o)]);
  }
};

// Where the crossings of one outer index lie in its block.
struct Group {
  uint32_t start = 0;
  uint32_t count = 0;
};

// The crossings of the outer indices first .. last - 1, found in the tree's
// leaf order: groups[i - first] tells where those of i lie in crossings.
struct Block {
  int first = 0;
  int last = 0;
  std::vector<Group> groups;
  std::vector<Crossing> crossings;
  // How many outer indices were searched, and found how many crossings: the
  // density that sizes the next block.
  int searched = 0;
  size_t found = 0;
  // One per crossing once keyed; whichever thread has time computes them.
  std::vector<TCrossPointSet::Key> keys;
  bool keyed = false;
};

// The first blocks are short, so that the caller starts reporting early.
// Later blocks hold many outer indices: searched in leaf order, neighbouring
// segments run one after another and find the tree's nodes still in the
// cache, which on large drawings halves the search. A block's crossings are
// kept until it is reported, so a limit on them bounds its memory: blocks
// are sized for half the limit, and one that reaches it ends early.
constexpr int kFirstBlockSteps = 64;
constexpr int kBlockSteps = 1 << 16;
// On one thread the limit grows with the drawing: at 16 bytes a crossing,
// n / 4 crossings take the 4 bytes a segment that the leaves save by not
// keeping polyline numbers. Below the least limit, blocks get so short that
// starting them costs more than a small tree gains from the cache.
constexpr int64_t kLeastBlockCrossings = 1 << 15;
constexpr int64_t kMostBlockCrossings = 1 << 18;
// Two threads keep twelve blocks in flight, each with its keys besides.
constexpr int kSharedBlockCrossings = 1 << 15;
// Finding a block's segments in leaf order takes a pass over all the
// leaves: worth it while the block has an outer index to every this many
// segments, else the block is searched in index order.
constexpr size_t kLeafOrderFrom = 256;
// How many crossings ahead the caller hears of a crossing.
constexpr size_t kAhead = 16;

// The outer indices of the next block, from the last one's: twice as many at
// most, and as many as its density says will fill 7/16 of the crossing
// limit, so that the blocks of a steady density stay within half of it.
int NextBlockSteps(const Block& last, int steps, int blockSteps, int blockCrossings) {
  int64_t next = std::min<int64_t>(int64_t{steps} * 2, blockSteps);
  if (last.found != 0) {
    const auto fill =
        static_cast<int64_t>(static_cast<double>(last.searched) * (blockCrossings * (7.0 / 16)) /
                             static_cast<double>(last.found));
    next = std::min(next, fill);
  }
  return static_cast<int>(std::max<int64_t>(next, 1));
}

TCrossPointSet::Key KeyOf(const Crossing& c) {
  if (!std::isfinite(c.px) || !std::isfinite(c.py)) return {};
  return TCrossPointSet::KeyOf(c.px, c.py);
}

void ComputeKeys(Block& b) {
  b.keys.clear();
  for (const Crossing& c : b.crossings) b.keys.push_back(KeyOf(c));
  b.keyed = true;
}

// Fills b with the crossings of the outer indices from first to stepEnd - 1,
// searching them in leaf order, the lowest first so that every block makes
// progress. Once the block holds blockCrossings crossings, or stop() says
// so, the search ends and the block ends at the lowest outer index not yet
// searched; what was found beyond it is found again in a later block.
template <class Stop>
void FillBlock(PairFinder& finder, const BoxTree& tree, int first, int stepEnd, int blockCrossings,
               Block& b, const Stop& stop) {
  b.first = first;
  b.groups.assign(static_cast<size_t>(stepEnd - first), Group{});
  b.crossings.clear();
  b.keyed = false;
  const auto onFound = [&](int32_t index, size_t start) {
    b.groups[static_cast<size_t>(index - first)] = {
        static_cast<uint32_t>(start), static_cast<uint32_t>(b.crossings.size() - start)};
  };
  const auto full = [&] {
    return b.crossings.size() >= static_cast<size_t>(blockCrossings) || stop();
  };
  Item items[kFanout];
  if (tree.Size() > kLeafOrderFrom * static_cast<size_t>(stepEnd - first)) {
    // Too few outer indices for the whole tree to be worth a pass: in order.
    int i = first;
    for (; i < stepEnd && !(i != first && full()); ++i) {
      const TJwwEntLine& s = tree.Lines()[static_cast<size_t>(i)];
      if (IsDimension(s) || HasNaN(s)) continue;
      items[0] = {s.x1, s.y1, s.x2, s.y2, i};
      finder.FindNear(items, 1, b.crossings, onFound);
    }
    b.searched = i - first;
    b.found = b.crossings.size();
    b.last = i;
    return;
  }
  std::vector<uint32_t>& members = finder.Members();
  tree.LeavesBetween(first, stepEnd, members);
  size_t done = 0;
  while (done < members.size()) {
    if (done != 0 && full()) break;
    size_t count = 0;
    do {
      items[count] = tree.ItemAt(members[done + count]);
      ++count;
    } while (done + count < members.size() &&
             BoxTree::LeafNumber(members[done + count]) == BoxTree::LeafNumber(members[done]));
    finder.FindNear(items, count, b.crossings, onFound);
    done += count;
  }
  b.searched = static_cast<int>(done);
  b.found = b.crossings.size();
  int last = stepEnd;
  for (size_t r = done; r < members.size(); ++r)
    last = std::min(last, tree.ItemAt(members[r]).index);
  b.last = last;
}

struct Reports {
  const OuterStepFn& onOuterStep;
  const KeyedCrossingFn& onCrossing;
  const KeyedCrossingFn& onAhead;
  bool withKeys;
};

// Walks a block's crossings in the order of their outer indices.
class GroupWalk {
 public:
  explicit GroupWalk(const Block& b) : b_(b), i_(b.first) {}
  // The place of the next crossing in b.crossings; false after the last.
  bool Next(size_t& k) {
    while (left_ == 0) {
      if (i_ >= b_.last) return false;
      const Group& g = b_.groups[static_cast<size_t>(i_ - b_.first)];
      at_ = g.start;
      left_ = g.count;
      ++i_;
    }
    k = at_++;
    --left_;
    return true;
  }

 private:
  const Block& b_;
  int i_;
  size_t at_ = 0;
  size_t left_ = 0;
};

// Reports one block in order. Each crossing is announced kAhead crossings
// before its report, the block's first ones before the block starts. Keys
// the worker has not computed are computed here, each once.
void Replay(const Block& b, const Reports& r) {
  const std::vector<Crossing>& c = b.crossings;
  const bool announce = static_cast<bool>(r.onAhead);
  const auto keyAt = [&](size_t k) {
    if (!r.withKeys) return TCrossPointSet::Key{};
    return b.keyed ? b.keys[k] : KeyOf(c[k]);
  };
  // The announced keys wait in a ring until their crossings are reported.
  TCrossPointSet::Key ring[kAhead] = {};
  GroupWalk ahead(b);
  size_t told = 0;
  const auto tellOne = [&] {
    size_t k = 0;
    if (!ahead.Next(k)) return;
    TCrossPointSet::Key& key = ring[told++ % kAhead];
    key = keyAt(k);
    if (announce) r.onAhead(c[k].px, c[k].py, key);
  };
  for (size_t t = 0; t < kAhead; ++t) tellOne();
  size_t reported = 0;
  for (int i = b.first; i < b.last; ++i) {
    r.onOuterStep(i);
    const Group& g = b.groups[static_cast<size_t>(i - b.first)];
    for (size_t k = g.start; k < g.start + g.count; ++k) {
      const TCrossPointSet::Key key = ring[reported % kAhead];
      ++reported;
      tellOne();
      r.onCrossing(c[k].px, c[k].py, key);
    }
  }
}

void ScanHere(const BoxTree& tree, int n, const Reports& reports, int blockSteps,
              int blockCrossings) {
  PairFinder finder(tree);
  Block b;
  int steps = std::min(kFirstBlockSteps, blockSteps);
  for (int i = 0; i < n - 1; i = b.last) {
    const int stepEnd = steps < n - 1 - i ? i + steps : n - 1;
    FillBlock(finder, tree, i, stepEnd, blockCrossings, b, [] { return false; });
    Replay(b, reports);
    steps = NextBlockSteps(b, steps, blockSteps, blockCrossings);
  }
}

constexpr size_t kBlocksInFlight = 12;
// Below this many segments a second thread costs more than it saves.
constexpr int kThreadedFrom = 4096;

// A block to fill: the outer indices first .. end - 1.
struct BlockJob {
  std::unique_ptr<Block> block;
  int first = 0;
  int end = 0;
};

// The calling thread and up to threads - 1 workers on a crew. The caller
// hands the outer indices over in blocks, lowest first, and reports the
// filled blocks in that order; whenever the block it must report next is
// not yet filled it fills a waiting one itself, so neither sits idle while
// there is work. Blocks are handed over only as the workers take them, each
// sized from the density of the blocks filled last; one that fills up with
// crossings early has the rest of its range filled and reported by the
// caller before the next. A fixed number of blocks in flight bounds the
// memory. False when no worker could be started; nothing has been reported
// then.
bool ScanSharedOut(int n, const BoxTree& tree, const Reports& reports, int blockSteps,
                   int blockCrossings, int threads) {
  std::vector<PairFinder> finders(static_cast<size_t>(threads), PairFinder(tree));
  std::atomic<int> steps{std::min(kFirstBlockSteps, blockSteps)};
  platform::TWorkCrew<BlockJob> crew(threads - 1, kBlocksInFlight, [&](BlockJob& job, int lane) {
    Block& b = *job.block;
    const bool worker = lane < crew.Threads();
    FillBlock(finders[static_cast<size_t>(lane)], tree, job.first, job.end, blockCrossings, b,
              [&] { return worker && crew.Stopping(); });
    steps.store(
        NextBlockSteps(b, steps.load(std::memory_order_relaxed), blockSteps, blockCrossings),
        std::memory_order_relaxed);
    // The caller is behind: this thread has time for the keys.
    if (worker && reports.withKeys && crew.Ready() != 0) ComputeKeys(b);
  });
  if (crew.Threads() == 0) return false;
  PairFinder& mine = finders[static_cast<size_t>(crew.Threads())];
  std::vector<std::unique_ptr<Block>> spare;
  int next = 0;  // the first outer index not yet handed over
  const auto handOver = [&] {
    while (next < n - 1 && !crew.Full() && crew.Waiting() < static_cast<size_t>(crew.Threads())) {
      BlockJob job;
      if (spare.empty()) {
        job.block = std::make_unique<Block>();
      } else {
        job.block = std::move(spare.back());
        spare.pop_back();
      }
      const int s = steps.load(std::memory_order_relaxed);
      job.first = next;
      job.end = s < n - 1 - next ? next + s : n - 1;
      next = job.end;
      crew.Submit(std::move(job));
    }
  };
  for (;;) {
    handOver();
    std::optional<BlockJob> job = crew.Take();
    if (!job) break;
    Block& b = *job->block;
    Replay(b, reports);
    // Filled up early: the rest of its range before the next block.
    while (b.last < job->end) {
      FillBlock(mine, tree, b.last, job->end, blockCrossings, b, [] { return false; });
      Replay(b, reports);
    }
    spare.push_back(std::move(job->block));
  }
  return true;
}

void Scan(const std::vector<TJwwEntLine>& lines, int n, const Reports& reports,
          const CrossScanOptions& options) {
  if (n < 2) return;
  int threads = options.threads;
  const platform::ThreadPlan plan = platform::PlanThreads();
  if (threads == 0) threads = n >= kThreadedFrom ? plan.scanThreads : 1;
  // The tree is built by as many threads as there are cores, up to four: the
  // threads that will take the scan's work are idle meanwhile.
  const BoxTree tree(lines, n, threads > 1 ? std::max(plan.treeThreads, 2) : 1);
  const int steps = options.blockSteps > 0 ? options.blockSteps : kBlockSteps;
  const bool forced = options.blockCrossings > 0;
  if (threads > 1 &&
      ScanSharedOut(n, tree, reports, steps,
                    forced ? options.blockCrossings : kSharedBlockCrossings, threads)) {
    return;
  }
  const auto ownLimit =
      static_cast<int>(std::clamp(int64_t{n} / 4, kLeastBlockCrossings, kMostBlockCrossings));
  ScanHere(tree, n, reports, steps, forced ? options.blockCrossings : ownLimit);
}

}  // namespace

void ScanCrossings(const std::vector<TJwwEntLine>& lines, int n, const OuterStepFn& onOuterStep,
                   const CrossingFn& onCrossing) {
  ScanCrossings(lines, n, onOuterStep, onCrossing, CrossScanOptions{});
}

void ScanCrossings(const std::vector<TJwwEntLine>& lines, int n, const OuterStepFn& onOuterStep,
                   const CrossingFn& onCrossing, const CrossScanOptions& options) {
  const KeyedCrossingFn report = [&](double px, double py, const TCrossPointSet::Key&) {
    onCrossing(px, py);
  };
  Scan(lines, n, Reports{onOuterStep, report, KeyedCrossingFn{}, false}, options);
}

void ScanCrossingsKeyed(const std::vector<TJwwEntLine>& lines, int n,
                        const OuterStepFn& onOuterStep, const KeyedCrossingFn& onCrossing,
                        const KeyedCrossingFn& onAhead, const CrossScanOptions& options) {
  Scan(lines, n, Reports{onOuterStep, onCrossing, onAhead, true}, options);
}
