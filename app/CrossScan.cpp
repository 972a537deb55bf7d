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
// only earlier segments; the candidates of i are sorted, which replays the
// accepted pairs in ascending (i, j) order without storing them.
#include "app/CrossScan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

bool IsPolylineVertex(const TJwwEntLine& a, const TJwwEntLine& b, double px, double py) {
  if (a.CrvNo != b.CrvNo || a.CrvNo < 1) return false;
  return SamePoint(px, py, a.x1, a.y1) || SamePoint(px, py, a.x2, a.y2) ||
         SamePoint(px, py, b.x1, b.y1) || SamePoint(px, py, b.x2, b.y2);
}

struct Box {
  double lx, ux, ly, uy;
};

// lo - e and hi + e exactly as the bounds test forms them. Infinite ends stay
// infinite, which the inclusive comparisons handle like any other value.
Box WidenedBox(const TJwwEntLine& s) {
  const double loX = s.x1 < s.x2 ? s.x1 : s.x2;
  const double hiX = s.x1 < s.x2 ? s.x2 : s.x1;
  const double loY = s.y1 < s.y2 ? s.y1 : s.y2;
  const double hiY = s.y1 < s.y2 ? s.y2 : s.y1;
  return {loX - kSlack, hiX + kSlack, loY - kSlack, hiY + kSlack};
}

bool Overlap(const Box& a, const Box& b) {
  return a.lx <= b.ux && b.lx <= a.ux && a.ly <= b.uy && b.ly <= a.uy;
}

Box Union(const Box& a, const Box& b) {
  return {std::min(a.lx, b.lx), std::max(a.ux, b.ux), std::min(a.ly, b.ly), std::max(a.uy, b.uy)};
}

// A sort key only; an infinite box has no centre, and NaN would break the sort.
double Centre(double lo, double hi) {
  const double c = lo * 0.5 + hi * 0.5;
  return std::isnan(c) ? 0.0 : c;
}

struct Node {
  Box box;
  uint32_t first;  // first child node, or first item of a leaf
  uint32_t count;
  int32_t maxIndex;  // the largest segment index below this node
  bool leaf;
};

class BoxTree {
 public:
  // items: segment indices, ascending; boxes: their widened boxes.
  BoxTree(std::vector<int32_t> items, std::vector<Box> boxes) {
    const size_t m = items.size();
    if (m == 0) return;
    // Leaves: the items in tile order, kFanout to a leaf.
    std::vector<uint32_t> order(m);
    for (size_t k = 0; k < m; ++k) order[k] = static_cast<uint32_t>(k);
    TileOrder(boxes, order);
    items_.resize(m);
    boxes_.resize(m);
    for (size_t k = 0; k < m; ++k) {
      items_[k] = items[order[k]];
      boxes_[k] = boxes[order[k]];
    }
    items = {};
    boxes = {};
    order = {};

    std::vector<Node> level;
    for (size_t k = 0; k < m; k += kFanout) {
      const size_t end = std::min(m, k + kFanout);
      Node nd{boxes_[k], static_cast<uint32_t>(k), static_cast<uint32_t>(end - k), items_[k], true};
      for (size_t q = k + 1; q < end; ++q) {
        nd.box = Union(nd.box, boxes_[q]);
        nd.maxIndex = std::max(nd.maxIndex, items_[q]);
      }
      level.push_back(nd);
    }
    // Upper levels, each tiled again; children are appended level by level so
    // a node's children are contiguous in nodes_.
    while (level.size() > 1) {
      std::vector<Box> lb(level.size());
      std::vector<uint32_t> lo(level.size());
      for (size_t k = 0; k < level.size(); ++k) {
        lb[k] = level[k].box;
        lo[k] = static_cast<uint32_t>(k);
      }
      TileOrder(lb, lo);
      const auto base = static_cast<uint32_t>(nodes_.size());
      for (uint32_t k : lo) nodes_.push_back(level[k]);
      std::vector<Node> parents;
      for (size_t k = 0; k < lo.size(); k += kFanout) {
        const size_t end = std::min(lo.size(), k + kFanout);
        const Node& c0 = nodes_[base + k];
        Node nd{c0.box, base + static_cast<uint32_t>(k), static_cast<uint32_t>(end - k),
                c0.maxIndex, false};
        for (size_t q = k + 1; q < end; ++q) {
          nd.box = Union(nd.box, nodes_[base + q].box);
          nd.maxIndex = std::max(nd.maxIndex, nodes_[base + q].maxIndex);
        }
        parents.push_back(nd);
      }
      level = std::move(parents);
    }
    nodes_.push_back(level[0]);
  }

  // Appends to out every item index greater than after whose box overlaps q.
  void Collect(const Box& q, int32_t after, std::vector<int32_t>& out,
               std::vector<uint32_t>& stack) const {
    if (nodes_.empty()) return;
    const auto root = static_cast<uint32_t>(nodes_.size() - 1);
    if (!Wanted(nodes_[root], q, after)) return;
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
      const Node& nd = nodes_[stack.back()];
      stack.pop_back();
      const uint32_t end = nd.first + nd.count;
      if (nd.leaf) {
        for (uint32_t k = nd.first; k < end; ++k) {
          if (items_[k] > after && Overlap(boxes_[k], q)) out.push_back(items_[k]);
        }
      } else {
        for (uint32_t k = nd.first; k < end; ++k) {
          if (Wanted(nodes_[k], q, after)) stack.push_back(k);
        }
      }
    }
  }

 private:
  static bool Wanted(const Node& nd, const Box& q, int32_t after) {
    return nd.maxIndex > after && Overlap(nd.box, q);
  }

  // Sort-tile-recursive order: vertical slabs by x centre, each slab by y
  // centre, so every run of kFanout entries is compact in both directions.
  static void TileOrder(const std::vector<Box>& boxes, std::vector<uint32_t>& order) {
    const size_t m = order.size();
    const size_t groups = (m + kFanout - 1) / kFanout;
    auto slabs = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(groups))));
    if (slabs == 0) slabs = 1;
    const size_t slabSize = (groups + slabs - 1) / slabs * kFanout;
    std::vector<std::pair<double, uint32_t>> keyed(m);
    for (size_t k = 0; k < m; ++k) {
      const Box& b = boxes[order[k]];
      keyed[k] = {Centre(b.lx, b.ux), order[k]};
    }
    std::sort(keyed.begin(), keyed.end());
    for (size_t s = 0; s < m; s += slabSize) {
      const size_t end = std::min(m, s + slabSize);
      for (size_t k = s; k < end; ++k) {
        const Box& b = boxes[keyed[k].second];
        keyed[k].first = Centre(b.ly, b.uy);
      }
      std::sort(keyed.begin() + static_cast<std::ptrdiff_t>(s),
                keyed.begin() + static_cast<std::ptrdiff_t>(end));
    }
    for (size_t k = 0; k < m; ++k) order[k] = keyed[k].second;
  }

  std::vector<int32_t> items_;
  std::vector<Box> boxes_;
  std::vector<Node> nodes_;  // the root last
};

}  // namespace

void ScanCrossings(const std::vector<TJwwEntLine>& lines, int n, const OuterStepFn& onOuterStep,
                   const CrossingFn& onCrossing) {
  if (n < 2) return;
  std::vector<int32_t> items;
  std::vector<Box> boxes;
  items.reserve(static_cast<size_t>(n));
  boxes.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const TJwwEntLine& s = lines[static_cast<size_t>(i)];
    if (IsDimension(s) || HasNaN(s)) continue;
    items.push_back(i);
    boxes.push_back(WidenedBox(s));
  }
  const BoxTree tree(std::move(items), std::move(boxes));

  std::vector<int32_t> candidates;
  std::vector<uint32_t> stack;
  for (int i = 0; i < n - 1; ++i) {
    onOuterStep(i);
    const TJwwEntLine& a = lines[static_cast<size_t>(i)];
    if (IsDimension(a) || HasNaN(a)) continue;
    candidates.clear();
    tree.Collect(WidenedBox(a), i, candidates, stack);
    std::sort(candidates.begin(), candidates.end());
    for (const int32_t j : candidates) {
      const TJwwEntLine& b = lines[static_cast<size_t>(j)];
      double px = 0, py = 0;
      if (CrossSegments(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, px, py) != 1) continue;
      if (IsPolylineVertex(a, b, px, py)) continue;
      onCrossing(px, py);
    }
  }
}
