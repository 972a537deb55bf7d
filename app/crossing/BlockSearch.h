// Internal to the crossing scan: finding the accepted pairs of a block of
// outer segment indices. A block is searched in the tree's leaf order rather
// than in index order, the segments of one leaf together, so that
// neighbouring searches find the tree in the cache; each index's crossings
// are kept as a run, sorted by j, so that the block replays in ascending
// (i, j) order. A limit on a block's crossings bounds its memory.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/crossing/BoxTree.h"
#include "app/crossing/CrossPair.h"
#include "app/crossing/CrossPointSet.h"

namespace crossing_detail {

struct Crossing {
  double px, py;
};

// For tests: called with the outer index of every search of one segment's
// pairs, on the thread that searches; nullptr takes the hook away.
using SearchHook = void (*)(int32_t index);
void SetSearchHook(SearchHook hook);
extern std::atomic<SearchHook> searchHook;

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
    // The leaves found are fetched at once, so that their misses overlap.
    tree_.ForEachLeaf(all, lowest, stack_, [&](uint32_t leaf) {
      tree_.PrefetchLeaf(leaf);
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
    if (const SearchHook hook = searchHook.load(std::memory_order_relaxed)) hook(a.index);
    // What a's pairs share, worked out at its first candidate: many
    // segments of a sparse drawing have none.
    EarlierSegment earlier{};
    bool earlierReady = false;
    // Whether a is part of a polyline, read from the input at its first
    // crossing: reading it for every segment costs a miss each where few
    // cross.
    int polyline = -1;
    // A leaf's pairs are decided first, each into a place of its own, so
    // that nothing waits on an earlier pair's answer and the divisions of
    // neighbouring pairs overlap; then the crossings among them are kept,
    // every point written at the end and kept by the answer, the scratch
    // having room for a whole leaf beyond the hits.
    size_t hits = 0;
    struct Decided {
      Crossing point;
      uint32_t place;
      int32_t index;
      bool hit;
    };
    Decided decided[kFanout];
    size_t inLeaf = 0;
    const auto visit = [&](uint32_t place) {
      if (!earlierReady) {
        earlier = EarlierOf(a.x1, a.y1, a.x2, a.y2, {q.lx, q.ux, q.ly, q.uy});
        earlierReady = true;
      }
      const Item b = tree_.ItemAt(place);
      Decided& d = decided[inLeaf++];
      d.place = place;
      d.index = b.index;
      d.hit = CrossesOnBoth(earlier, b.x1, b.y1, b.x2, b.y2, tree_.VerticalAt(place),
                            tree_.BoundsAt(place), d.point.px, d.point.py);
    };
    const auto keep = [&] {
      if (polyline < 0) {
        bool any = false;
        for (size_t r = 0; r < inLeaf; ++r) any |= decided[r].hit;
        if (any) polyline = tree_.Lines()[static_cast<size_t>(a.index)].CrvNo >= 1 ? 1 : 0;
      }
      for (size_t r = 0; r < inLeaf; ++r) {
        const Decided& d = decided[r];
        bool hit = d.hit;
        if (polyline > 0 && hit &&
            IsPolylineVertex(tree_.Lines(), a, tree_.ItemAt(d.place), d.point.px, d.point.py)) {
          hit = false;
        }
        if (hit && tree_.Repeats(a.index, d.index, d.point.px, d.point.py)) hit = false;
        // Sorting plain numbers, j above the place of the hit, is quicker
        // than sorting the hits.
        order_[hits] = (static_cast<uint64_t>(d.index) << 32) | hits;
        hits_[hits] = d.point;
        hits += hit ? 1 : 0;
      }
      inLeaf = 0;
    };
    for (size_t first = 0; first < leaves_.size(); first += 32) {
      const size_t count = std::min<size_t>(32, leaves_.size() - first);
      for (uint32_t mask = leafBoxes_.WantedMask(first, count, q, a.index); mask != 0;
           mask &= mask - 1) {
        const size_t k = first + static_cast<size_t>(std::countr_zero(mask));
        if (hits_.size() < hits + kFanout) {
          hits_.resize(2 * (hits + kFanout));
          order_.resize(hits_.size());
        }
        tree_.ForEachInLeaf(leaves_[k], q, a.index, visit);
        keep();
      }
    }
    const auto end = order_.begin() + static_cast<std::ptrdiff_t>(hits);
    std::sort(order_.begin(), end);
    for (auto o = order_.begin(); o != end; ++o) out.push_back(hits_[static_cast<uint32_t>(*o)]);
  }
};

// Where the crossings of one outer index lie in its block; start is
// kUnsearched until the index has been searched.
constexpr uint32_t kUnsearched = UINT32_MAX;
struct Group {
  uint32_t start = kUnsearched;
  uint32_t count = 0;
};

// The crossings of the outer indices first .. last - 1, ready to replay, out
// of a range that runs to end: groups[i - first] tells where those of i lie
// in crossings. A block that reached its limit ends short of its range (last
// < end) and is refilled after its replay; the indices beyond last it had
// already searched keep their crossings for the refill.
struct Block {
  int first = 0;
  int last = 0;
  int end = 0;
  std::vector<Group> groups;
  std::vector<Crossing> crossings;
  // How many outer indices were searched, and found how many crossings: the
  // density that sizes the next block.
  int searched = 0;
  size_t found = 0;
  // One per crossing once keyed; whichever thread has time computes them.
  std::vector<TCrossPointSet::Key> keys;
  bool keyed = false;
  // Scratch of a refill: the runs it keeps.
  std::vector<uint64_t> kept;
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
inline int NextBlockSteps(const Block& last, int steps, int blockSteps, int blockCrossings) {
  int64_t next = std::min<int64_t>(int64_t{steps} * 2, blockSteps);
  if (last.found != 0) {
    const auto fill =
        static_cast<int64_t>(static_cast<double>(last.searched) * (blockCrossings * (7.0 / 16)) /
                             static_cast<double>(last.found));
    next = std::min(next, fill);
  }
  return static_cast<int>(std::max<int64_t>(next, 1));
}

inline TCrossPointSet::Key KeyOf(const Crossing& c) {
  if (!std::isfinite(c.px) || !std::isfinite(c.py)) return {};
  return TCrossPointSet::KeyOf(c.px, c.py);
}

inline void ComputeKeys(Block& b) {
  b.keys.clear();
  for (const Crossing& c : b.crossings) b.keys.push_back(KeyOf(c));
  b.keyed = true;
}

// Fills b with the crossings of the outer indices from first to stepEnd - 1,
// searching them in leaf order, the lowest first so that every block makes
// progress. Once the block holds blockCrossings crossings, or stop() says
// so, the search ends and the block ends at the lowest outer index not yet
// searched; RefillBlock goes on from there after the replay.
template <class Stop>
inline void FillBlock(PairFinder& finder, const BoxTree& tree, int first, int stepEnd,
                      int blockCrossings, Block& b, const Stop& stop) {
  b.first = first;
  b.end = stepEnd;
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
      if (IsDimension(s) || HasNaN(s) || !tree.SearchedFrom(i)) continue;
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

// Refills a replayed block that ended short of its range (b.last < b.end):
// the crossings of the indices it searched beyond its end are kept, and the
// others are searched in index order, each once, until blockCrossings more
// have been found or stop() says so. In index order the block then ends
// where the search stopped, so a segment with more crossings than the limit
// is searched once however many refills its range takes.
template <class Stop>
inline void RefillBlock(PairFinder& finder, const BoxTree& tree, int blockCrossings, Block& b,
                        const Stop& stop) {
  const int first = b.last;
  // The kept runs move to the front in the order they were found, so each
  // moves down over what has been replayed.
  b.kept.clear();
  for (int i = first; i < b.end; ++i) {
    const Group& g = b.groups[static_cast<size_t>(i - b.first)];
    if (g.start != kUnsearched && g.count != 0)
      b.kept.push_back((uint64_t{g.start} << 32) | static_cast<uint32_t>(i - b.first));
  }
  std::sort(b.kept.begin(), b.kept.end());
  size_t to = 0;
  for (const uint64_t k : b.kept) {
    Group& g = b.groups[static_cast<uint32_t>(k)];
    const auto from = b.crossings.begin() + static_cast<std::ptrdiff_t>(g.start);
    std::copy(from, from + static_cast<std::ptrdiff_t>(g.count),
              b.crossings.begin() + static_cast<std::ptrdiff_t>(to));
    g.start = static_cast<uint32_t>(to);
    to += g.count;
  }
  b.crossings.resize(to);
  b.groups.erase(b.groups.begin(), b.groups.begin() + (first - b.first));
  b.first = first;
  b.keyed = false;
  const size_t base = b.crossings.size();
  const auto onFound = [&](int32_t index, size_t start) {
    b.groups[static_cast<size_t>(index - first)] = {
        static_cast<uint32_t>(start), static_cast<uint32_t>(b.crossings.size() - start)};
  };
  Item items[1];
  int i = first;
  bool any = false;
  for (; i < b.end; ++i) {
    if (b.groups[static_cast<size_t>(i - first)].start != kUnsearched) continue;
    const TJwwEntLine& s = tree.Lines()[static_cast<size_t>(i)];
    if (IsDimension(s) || HasNaN(s) || !tree.SearchedFrom(i)) continue;
    if (any && (b.crossings.size() - base >= static_cast<size_t>(blockCrossings) || stop())) break;
    any = true;
    items[0] = {s.x1, s.y1, s.x2, s.y2, i};
    finder.FindNear(items, 1, b.crossings, onFound);
    ++b.searched;
  }
  b.found += b.crossings.size() - base;
  b.last = i;
}

}  // namespace crossing_detail
