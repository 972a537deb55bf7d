// The shapes of drawing that have made one number of cores slower than
// another: hatches, grids of long lines, hubs, stacks of one segment drawn
// over and over, and plans drawn more than once. By name, each built once.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BenchSets.h"
#include "app/crossing/CrossScanSets.h"

// copies of one segment, plus one across them all.
inline std::vector<TJwwEntLine> StackOfCopies(size_t copies) {
  namespace sets = crossscan_sets;
  std::vector<TJwwEntLine> v(copies, sets::Seg(0, 0, 100, 50));
  v.push_back(sets::Seg(50, -10, 50, 60));
  return v;
}

// copies zero-length segments at one point, plus one through it.
inline std::vector<TJwwEntLine> StackAtOnePoint(size_t copies) {
  namespace sets = crossscan_sets;
  std::vector<TJwwEntLine> v(copies, sets::Seg(25, 25, 25, 25));
  v.push_back(sets::Seg(0, 0, 50, 50));
  return v;
}

// A plan with every segment drawn times times, one drawing after another;
// each drawing's polylines are curves of their own, as the host numbers them.
inline std::vector<TJwwEntLine> PlanDrawn(size_t segments, int times) {
  const std::vector<TJwwEntLine> once = crossscan_sets::BuildingPlan(segments, 2);
  int curves = 0;
  for (const TJwwEntLine& s : once) curves = std::max(curves, s.CrvNo);
  std::vector<TJwwEntLine> v;
  v.reserve(once.size() * static_cast<size_t>(times));
  for (int t = 0; t < times; ++t) {
    for (TJwwEntLine s : once) {
      if (s.CrvNo != 0) s.CrvNo += t * curves;
      v.push_back(s);
    }
  }
  return v;
}

inline std::vector<TJwwEntLine> Shuffled(std::vector<TJwwEntLine> v) {
  crossscan_sets::Shuffle(v, 2);
  return v;
}

inline const std::vector<TJwwEntLine>& Shape(const std::string& name) {
  namespace sets = crossscan_sets;
  static std::map<std::string, std::vector<TJwwEntLine>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::vector<TJwwEntLine> v;
  // 4 long lines across parallel ones: 160,000 and 400,000 crossings, the
  // segments in no order, as an edited drawing gives them, so that the long
  // lines fall in the middle of blocks.
  if (name == "hatch40k") v = Shuffled(sets::Hatch(40000, 4));
  if (name == "hatch100k") v = Shuffled(sets::Hatch(100000, 4));
  // A million segments: 10 long lines, each across 999,990 others: 10M
  // crossings.
  if (name == "grid1M") v = Shuffled(sets::LineGrid(10, 999990, 1.0));
  if (name == "hubs100k") v = sets::Hubs(100000, 1000, 12);
  if (name == "plan100kx2") v = PlanDrawn(100000, 2);
  if (name == "plan100kx10") v = PlanDrawn(100000, 10);
  if (v.empty()) return Cached(name);
  return cache.emplace(name, std::move(v)).first->second;
}
