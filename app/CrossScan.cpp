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
// With a second core, both threads find the pairs of blocks of outer indices
// and the calling thread replays each block, in order, into the callbacks:
// the worker finds blocks ahead, and the caller finds one itself whenever the
// block it must replay next is not ready. Only finished blocks cross between
// the threads, under one mutex; the callbacks never leave the calling thread.
// The keys of the duplicate test (a pure function of each point) are computed
// by the worker while the caller is behind, else by the caller.
#include "app/CrossScan.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "util/MyFunc.h"

namespace {

constexpr int kDimensionBit = 4;
// The slack of CrossSegments' bounds test; the box must be widened by the same
// literal so that the bounds compare equal to the last bit.
constexpr double kSlack = 1e-8;
constexpr size_t kFanout = 16;

bool IsDimension(const TJwwEntLine& s) { return (s.att.Attr & kDimensionBit) != 0; }

// A NaN end makes every bounds comparison of that segment false, so the
// segment can never be accepted and needs no place in the tree.
bool HasNaN(const TJwwEntLine& s) {
  return std::isnan(s.x1) || std::isnan(s.y1) || std::isnan(s.x2) || std::isnan(s.y2);
}

// A segment as the leaves keep it: its ends in its own order, its index and
// its polyline group.
struct Item {
  double x1, y1, x2, y2;
  int32_t index;
  int32_t crvNo;
};

bool IsPolylineVertex(const TJwwEntLine& a, const Item& b, double px, double py) {
  if (a.CrvNo != b.crvNo || a.CrvNo < 1) return false;
  return SamePoint(px, py, a.x1, a.y1) || SamePoint(px, py, a.x2, a.y2) ||
         SamePoint(px, py, b.x1, b.y1) || SamePoint(px, py, b.x2, b.y2);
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
Box WidenedBox(const Item& s) { return WidenedBox(s.x1, s.y1, s.x2, s.y2); }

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

// Sorts by the bits from fromBit up, stable: least significant digit first,
// 11 bits a pass; a pass whose digit is the same throughout is left out.
// spare is scratch.
void RadixSort(std::vector<uint64_t>& v, std::vector<uint64_t>& spare, int fromBit) {
  constexpr int kBits = 11;
  constexpr uint64_t kMask = (uint64_t{1} << kBits) - 1;
  if (v.size() < 2) return;
  spare.resize(v.size());
  std::vector<size_t> start(size_t{1} << kBits);
  for (int shift = fromBit; shift < 64; shift += kBits) {
    std::fill(start.begin(), start.end(), 0);
    for (const uint64_t e : v) ++start[(e >> shift) & kMask];
    if (start[(v[0] >> shift) & kMask] == v.size()) continue;
    size_t sum = 0;
    for (size_t& c : start) {
      const size_t n = c;
      c = sum;
      sum += n;
    }
    for (const uint64_t e : v) spare[start[(e >> shift) & kMask]++] = e;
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
  size_t size() const { return maxIndex_.size(); }
  Box BoxAt(size_t k) const { return {lx_[k], ux_[k], ly_[k], uy_[k]}; }
  int32_t MaxIndex(size_t k) const { return maxIndex_[k]; }
  // Node k holds a segment of index greater than after whose box overlaps q
  // (inclusive). Every test is made, so the answer costs one branch.
  bool Wanted(size_t k, const Box& q, int32_t after) const {
    return (int{maxIndex_[k] > after} & int{Overlap(BoxAt(k), q)}) != 0;
  }

 private:
  std::vector<double> lx_, ux_, ly_, uy_;
  std::vector<int32_t> maxIndex_;
};

class BoxTree {
 public:
  // The segments that can take part, i.e. all but dimension segments and
  // those with a NaN end.
  BoxTree(const std::vector<TJwwEntLine>& lines, int n) {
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
    TileOrder(order, [&](uint32_t i) { return WidenedBox(lines[i]); });
    segments_.reserve(m);
    for (const uint32_t u : order) {
      const TJwwEntLine& s = lines[u];
      segments_.push_back({s.x1, s.y1, s.x2, s.y2, static_cast<int32_t>(u), s.CrvNo});
    }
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
      TileOrder(lo, [&](uint32_t k) { return level[k].box; });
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

  // Calls visit(segment) for every segment of index greater than after whose
  // box overlaps q, in tree order.
  template <class Visit>
  void ForEachOverlap(const Box& q, int32_t after, std::vector<uint32_t>& stack,
                      Visit&& visit) const {
    if (nodes_.size() == 0) return;
    const auto root = static_cast<uint32_t>(nodes_.size() - 1);
    if (!nodes_.Wanted(root, q, after)) return;
    stack.resize(stackSize_);
    uint32_t* const top = stack.data();
    size_t depth = 0;
    top[depth++] = root;
    const Item* found[kFanout];
    while (depth != 0) {
      const uint32_t node = top[--depth];
      const uint32_t first = first_[node];
      const uint32_t end = first + count_[node];
      if (leaf_[node]) {
        // Collected without a branch per segment, then decided.
        size_t hits = 0;
        for (uint32_t k = first; k < end; ++k) {
          const Item& b = segments_[k];
          found[hits] = &b;
          hits += (int{b.index > after} & int{Overlap(WidenedBox(b), q)}) != 0 ? 1 : 0;
        }
        for (size_t h = 0; h < hits; ++h) visit(*found[h]);
      } else {
        for (uint32_t k = first; k < end; ++k) {
          top[depth] = k;
          depth += nodes_.Wanted(k, q, after) ? 1 : 0;
        }
      }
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
    const Item& s = segments_[first];
    Pending p{WidenedBox(s), s.index, static_cast<uint32_t>(first),
              static_cast<uint32_t>(end - first), true};
    for (size_t k = first + 1; k < end; ++k) {
      p.box = Union(p.box, WidenedBox(segments_[k]));
      p.maxIndex = std::max(p.maxIndex, segments_[k].index);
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
  static void TileOrder(std::vector<uint32_t>& order, const BoxOf& boxOf) {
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
    std::vector<uint64_t> keyed, spare;
    keyed.reserve(m);
    for (const uint32_t e : order) {
      const Box b = boxOf(e);
      keyed.push_back(withEntry(OrderedBits(Centre(b.lx, b.ux)), e));
    }
    RadixSort(keyed, spare, entryBits);
    // The slab number above the y centre's leading bits: one more sort
    // orders the slabs and each slab by y.
    int slabBits = 0;
    while ((size_t{1} << slabBits) < slabs) ++slabBits;
    for (size_t k = 0; k < m; ++k) {
      const auto e = static_cast<uint32_t>(keyed[k] & entryMask);
      const Box b = boxOf(e);
      const uint64_t y = OrderedBits(Centre(b.ly, b.uy));
      const uint64_t slab = k / slabSize;
      keyed[k] = withEntry(slabBits == 0 ? y : (slab << (64 - slabBits)) | (y >> slabBits), e);
    }
    RadixSort(keyed, spare, entryBits);
    for (size_t k = 0; k < m; ++k) order[k] = static_cast<uint32_t>(keyed[k] & entryMask);
  }

  std::vector<Item> segments_;  // in leaf order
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

  // Appends the crossings of segment i with the later segments, ascending in j.
  void Find(const TJwwEntLine& a, int32_t i, std::vector<Crossing>& out) {
    if (IsDimension(a) || HasNaN(a)) return;
    hits_.clear();
    order_.clear();
    tree_.ForEachOverlap(WidenedBox(a), i, stack_, [&](const Item& b) {
      double px = 0, py = 0;
      if (CrossSegments(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, px, py) != 1) return;
      if (IsPolylineVertex(a, b, px, py)) return;
      // Sorting plain numbers, j above the place of the hit, is quicker than
      // sorting the hits.
      order_.push_back((static_cast<uint64_t>(b.index) << 32) | hits_.size());
      hits_.push_back({px, py});
    });
    std::sort(order_.begin(), order_.end());
    for (const uint64_t o : order_) out.push_back(hits_[static_cast<uint32_t>(o)]);
  }

 private:
  const BoxTree& tree_;
  std::vector<uint32_t> stack_;
  std::vector<Crossing> hits_;
  std::vector<uint64_t> order_;
};

// The crossings of the outer indices first .. last - 1; ends[k] is where
// those of first + k end in crossings.
struct Block {
  int first = 0;
  int last = 0;
  std::vector<size_t> ends;
  std::vector<Crossing> crossings;
  // One per crossing once keyed; whichever thread has time computes them.
  std::vector<TCrossPointSet::Key> keys;
  bool keyed = false;
};

// The first blocks are short, so that the caller starts reporting early.
// Blocks stay small: their memory is fresh memory, which costs time to touch.
constexpr int kFirstBlockSteps = 64;
constexpr int kBlockSteps = 1 << 14;
constexpr int kBlockCrossings = 1 << 14;
// How many crossings ahead the caller hears of a crossing.
constexpr size_t kAhead = 16;

int NextBlockSteps(int steps, int blockSteps) {
  return steps <= blockSteps / 2 ? steps * 2 : blockSteps;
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

// Fills b with the crossings of the outer indices from first on, up to
// stepEnd or until it holds blockCrossings; stop() ends it early.
template <class Stop>
void FillBlock(PairFinder& finder, const std::vector<TJwwEntLine>& lines, int first, int stepEnd,
               int blockCrossings, Block& b, const Stop& stop) {
  b.first = first;
  b.ends.clear();
  b.crossings.clear();
  b.keyed = false;
  int i = first;
  while (i < stepEnd && b.crossings.size() < static_cast<size_t>(blockCrossings) && !stop()) {
    finder.Find(lines[static_cast<size_t>(i)], i, b.crossings);
    b.ends.push_back(b.crossings.size());
    ++i;
  }
  b.last = i;
}

struct Reports {
  const OuterStepFn& onOuterStep;
  const KeyedCrossingFn& onCrossing;
  const KeyedCrossingFn& onAhead;
  bool withKeys;
};

// Reports one block in order. Each crossing is announced kAhead crossings
// before its report, the block's first ones before the block starts.
void Replay(Block& b, const Reports& r) {
  if (r.withKeys && !b.keyed) ComputeKeys(b);
  const std::vector<Crossing>& c = b.crossings;
  static const TCrossPointSet::Key kNoKey{};
  const auto keyAt = [&](size_t k) -> const TCrossPointSet::Key& {
    return r.withKeys ? b.keys[k] : kNoKey;
  };
  const bool announce = static_cast<bool>(r.onAhead);
  if (announce) {
    for (size_t a = 0; a < std::min(kAhead, c.size()); ++a) r.onAhead(c[a].px, c[a].py, keyAt(a));
  }
  size_t k = 0;
  for (int i = b.first; i < b.last; ++i) {
    r.onOuterStep(i);
    const size_t end = b.ends[static_cast<size_t>(i - b.first)];
    for (; k < end; ++k) {
      if (announce && k + kAhead < c.size()) {
        r.onAhead(c[k + kAhead].px, c[k + kAhead].py, keyAt(k + kAhead));
      }
      r.onCrossing(c[k].px, c[k].py, keyAt(k));
    }
  }
}

void ScanHere(const std::vector<TJwwEntLine>& lines, int n, const BoxTree& tree,
              const Reports& reports, int blockSteps, int blockCrossings) {
  PairFinder finder(tree);
  Block b;
  int steps = std::min(kFirstBlockSteps, blockSteps);
  for (int i = 0; i < n - 1; i = b.last) {
    const int stepEnd = steps < n - 1 - i ? i + steps : n - 1;
    FillBlock(finder, lines, i, stepEnd, blockCrossings, b, [] { return false; });
    Replay(b, reports);
    steps = NextBlockSteps(steps, blockSteps);
  }
}

constexpr size_t kBlocksInFlight = 12;
// Below this many segments a second thread costs more than it saves.
constexpr int kThreadedFrom = 4096;

// Two threads share the finding; only the calling thread reports. The outer
// indices not yet taken are kept as ranges, lowest first, and whoever takes
// work takes the lowest: the worker whenever it has a spare block, the caller
// whenever the block it must report next is still being found, so neither
// sits idle while there is work. Each takes a fixed block, fills it and
// publishes it; a block that fills up with crossings early puts the rest of
// its range back. The caller reports the published blocks in the order of
// their outer indices and hands them back. A fixed number of blocks bounds
// the memory; the worker leaves one spare for the caller, so the caller can
// always take the range it must report next.
class SharedScan {
 public:
  SharedScan(const std::vector<TJwwEntLine>& lines, int n, const BoxTree& tree, int blockSteps,
             int blockCrossings, bool withKeys)
      : lines_(lines),
        n_(n),
        tree_(tree),
        blockSteps_(blockSteps),
        blockCrossings_(blockCrossings),
        withKeys_(withKeys),
        ring_(kBlocksInFlight),
        unclaimed_{{0, n - 1}},
        steps_(std::min(kFirstBlockSteps, blockSteps)) {
    for (Block& b : ring_) spare_.push_back(&b);
  }

  // The worker thread: fills blocks until nothing is left to take, the caller
  // has stopped, or the search fails.
  void Work() {
    std::exception_ptr error;
    try {
      PairFinder finder(tree_);
      while (const std::optional<Claim> c = WorkerClaim()) {
        FillBlock(finder, lines_, c->first, c->end, blockCrossings_, *c->block,
                  [&] { return stopFlag_.load(std::memory_order_relaxed); });
        // The caller is behind: this thread has time for the keys.
        if (withKeys_ && Backlog() != 0) ComputeKeys(*c->block);
        Publish(*c);
      }
    } catch (...) {
      error = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      error_ = std::move(error);
    }
    changed_.notify_all();
  }

  // The calling thread: reports every block in order, finding pairs itself
  // whenever the next block is not ready. Returns early when the worker
  // fails (Error() tells).
  void Report(const Reports& reports) {
    PairFinder finder(tree_);
    std::unique_lock lock(mutex_);
    while (!error_) {
      if (Block* b = TakeReady()) {
        lock.unlock();
        Replay(*b, reports);
        lock.lock();
        spare_.push_back(b);
        changed_.notify_all();
      } else if (nextOuter_ >= n_ - 1) {
        return;
      } else if (!unclaimed_.empty() &&
                 (unclaimed_.front().first == nextOuter_ || spare_.size() >= 2)) {
        const Claim c = ClaimLocked();
        lock.unlock();
        FillBlock(finder, lines_, c.first, c.end, blockCrossings_, *c.block, [] { return false; });
        lock.lock();
        PublishLocked(c);
      } else {
        changed_.wait(lock);
      }
    }
  }

  // Tells the worker to stop at its next look.
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    stopFlag_.store(true, std::memory_order_relaxed);
    changed_.notify_all();
  }

  std::exception_ptr Error() {
    const std::lock_guard lock(mutex_);
    return error_;
  }

 private:
  struct Range {
    int first, last;
  };
  // A block and the outer indices taken for it, first .. end - 1.
  struct Claim {
    Block* block;
    int first, end;
  };

  std::optional<Claim> WorkerClaim() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopped_ || unclaimed_.empty() || spare_.size() >= 2; });
    if (stopped_ || unclaimed_.empty()) return std::nullopt;
    return ClaimLocked();
  }

  // Takes a spare block and the start of the lowest range: as many outer
  // indices as the last block held crossings for, within the growing step
  // limit, so that a claim rarely reaches far past what one block can hold.
  Claim ClaimLocked() {
    Block* b = spare_.back();
    spare_.pop_back();
    Range& r = unclaimed_.front();
    int64_t steps = steps_;
    steps_ = NextBlockSteps(steps_, blockSteps_);
    if (lastCrossings_ != 0) {
      steps = std::clamp<int64_t>(lastSteps_ * blockCrossings_ / lastCrossings_, 1, steps);
    }
    const Claim c{b, r.first,
                  r.last - r.first > steps ? r.first + static_cast<int>(steps) : r.last};
    if (c.end == r.last) {
      unclaimed_.erase(unclaimed_.begin());
    } else {
      r.first = c.end;
    }
    return c;
  }

  void Publish(const Claim& c) {
    {
      const std::lock_guard lock(mutex_);
      PublishLocked(c);
    }
    changed_.notify_all();
  }

  void PublishLocked(const Claim& c) {
    const Block& b = *c.block;
    if (b.last < c.end) {
      const Range rest{b.last, c.end};
      unclaimed_.insert(
          std::lower_bound(unclaimed_.begin(), unclaimed_.end(), rest,
                           [](const Range& x, const Range& y) { return x.first < y.first; }),
          rest);
    }
    lastSteps_ = b.last - b.first;
    lastCrossings_ = static_cast<int64_t>(b.crossings.size());
    filled_.push_back(c.block);
  }

  // The published block that starts at the next outer index to report.
  Block* TakeReady() {
    for (size_t k = 0; k < filled_.size(); ++k) {
      Block* b = filled_[k];
      if (b->first != nextOuter_) continue;
      filled_.erase(filled_.begin() + static_cast<std::ptrdiff_t>(k));
      nextOuter_ = b->last;
      return b;
    }
    return nullptr;
  }

  size_t Backlog() {
    const std::lock_guard lock(mutex_);
    return filled_.size();
  }

  const std::vector<TJwwEntLine>& lines_;
  const int n_;
  const BoxTree& tree_;
  const int blockSteps_;
  const int blockCrossings_;
  const bool withKeys_;
  std::vector<Block> ring_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Block*> spare_;
  std::vector<Block*> filled_;  // published, not yet reported
  std::vector<Range> unclaimed_;
  int nextOuter_ = 0;  // the next outer index to report
  int steps_;
  int64_t lastSteps_ = 0;
  int64_t lastCrossings_ = 0;
  bool stopped_ = false;
  std::exception_ptr error_;
  std::atomic<bool> stopFlag_{false};
};

// Stops the worker and waits for it however the caller leaves.
class WorkerGuard {
 public:
  WorkerGuard(SharedScan& scan, std::thread& worker) : scan_(scan), worker_(worker) {}
  WorkerGuard(const WorkerGuard&) = delete;
  WorkerGuard& operator=(const WorkerGuard&) = delete;
  ~WorkerGuard() {
    scan_.Stop();
    worker_.join();
  }

 private:
  SharedScan& scan_;
  std::thread& worker_;
};

// False when no thread could be started; nothing has been reported then.
bool ScanTwoThreads(const std::vector<TJwwEntLine>& lines, int n, const BoxTree& tree,
                    const Reports& reports, int blockSteps, int blockCrossings) {
  SharedScan scan(lines, n, tree, blockSteps, blockCrossings, reports.withKeys);
  std::thread worker;
  try {
    worker = std::thread([&scan] { scan.Work(); });
  } catch (const std::system_error&) {
    return false;
  }
  {
    const WorkerGuard guard(scan, worker);
    scan.Report(reports);
  }
  if (const std::exception_ptr error = scan.Error()) std::rethrow_exception(error);
  return true;
}

void Scan(const std::vector<TJwwEntLine>& lines, int n, const Reports& reports,
          const CrossScanOptions& options) {
  if (n < 2) return;
  const BoxTree tree(lines, n);
  bool threaded = options.threads == 2;
  if (options.threads == 0) {
    threaded = n >= kThreadedFrom && std::thread::hardware_concurrency() >= 2;
  }
  const int steps = options.blockSteps > 0 ? options.blockSteps : kBlockSteps;
  const int crossings = options.blockCrossings > 0 ? options.blockCrossings : kBlockCrossings;
  if (threaded && ScanTwoThreads(lines, n, tree, reports, steps, crossings)) return;
  ScanHere(lines, n, tree, reports, steps, crossings);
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
