// The generated drawings of the crossing-scan benchmarks, by name, each built
// once per process.
#pragma once

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/crossing/CrossScanSets.h"

inline const std::vector<TJwwEntLine>& Cached(const std::string& name) {
  namespace sets = crossscan_sets;
  static std::map<std::string, std::vector<TJwwEntLine>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::vector<TJwwEntLine> v;
  if (name == "plan10k") v = sets::BuildingPlan(10000, 1);
  if (name == "plan100k") v = sets::BuildingPlan(100000, 2);
  if (name == "plan1M") v = sets::BuildingPlan(1000000, 3);
  if (name == "random10k") v = sets::RandomSegments(10000, 4, 3000, 40);
  if (name == "random100k") v = sets::RandomSegments(100000, 5, 10000, 40);
  if (name == "random1M") v = sets::RandomSegments(1000000, 6, 30000, 40);
  // Dense: 66M pairs of overlapping boxes, 25.5M distinct crossings.
  if (name == "dense1M") v = sets::RandomSegments(1000000, 8, 5000, 90);
  // The same density on a tenth of the area: about a tenth of the crossings.
  if (name == "dense100k") v = sets::RandomSegments(100000, 9, 1581, 90);
  if (name == "common100k") v = sets::CommonPoints(100000, 1000, 11, 1.0);
  if (name == "common1M") v = sets::CommonPoints(1000000, 10000, 7, 1.0);
  if (name == "grid1000") v = sets::LineGrid(1000, 1000, 1.0);
  if (name == "grid3163") v = sets::LineGrid(3163, 3163, 1.0);
  if (name == "pieces224") v = sets::PieceGrid(224, 224, 1.0);
  if (name == "pieces1000") v = sets::PieceGrid(1000, 1000, 1.0);
  if (name == "plan100k+far") {
    // One segment out at 1e300, lines across the whole plane, infinite ends.
    v = sets::BuildingPlan(100000, 2);
    const double inf = std::numeric_limits<double>::infinity();
    v.insert(v.begin() + 50000, sets::Seg(1e300, 1e300, 1e300 + 1e290, 1e300));
    v.insert(v.begin() + 100, sets::Seg(-1e300, 12345.5, 1e300, 12345.5));
    v.insert(v.begin() + 70000, sets::Seg(23456.25, -inf, 23456.25, inf));
  }
  // Stacks of copies, each crossed once: 10^6 copies of one segment, or 10^6
  // zero-length segments at one point, and one segment across them.
  if (name == "stack1M") {
    v.assign(1000000, sets::Seg(0, 0, 1000, 500));
    v.push_back(sets::Seg(0, 500, 1000, 0));
  }
  if (name == "zero1M") {
    v.assign(1000000, sets::Seg(500, 250, 500, 250));
    v.push_back(sets::Seg(0, 500, 1000, 0));
  }
  // The 1,000-line grid with its 1,000 horizontal lines stacks of 1,000: the
  // grid, then those lines 999 times over.
  if (name == "stacks1000") {
    v = sets::LineGrid(1000, 1000, 1.0);
    const std::vector<TJwwEntLine> rows(v.begin(), v.begin() + 1000);
    for (int t = 1; t < 1000; ++t) v.insert(v.end(), rows.begin(), rows.end());
  }
  // A plan drawn twice and ten times over, each time in the same order, and
  // the same drawings side by side: as many distinct segments, as many
  // crossings to each. Each drawing's polylines are polylines of their own,
  // as the host numbers them.
  const bool apart = name.ends_with("apart");
  if (name.starts_with("plan100kx2") || name.starts_with("plan100kx10")) {
    const std::vector<TJwwEntLine> plan = sets::BuildingPlan(100000, 2);
    int polylines = 0;
    for (const TJwwEntLine& s : plan) polylines = std::max(polylines, s.CrvNo);
    for (int t = 0; t < (name.starts_with("plan100kx2") ? 2 : 10); ++t) {
      for (TJwwEntLine s : plan) {
        if (s.CrvNo >= 1) s.CrvNo += t * polylines;
        if (apart) {
          s.x1 += 1e6 * t;
          s.x2 += 1e6 * t;
        }
        v.push_back(s);
      }
    }
  }
  if (name == "plan200k") v = sets::BuildingPlan(200000, 2);
  // Collinear segments overlapping along one line, no two alike, crossed
  // once: no copies to leave out.
  if (name == "collinear10k" || name == "collinear30k") {
    const int count = name == "collinear10k" ? 10000 : 30000;
    for (int k = 0; k < count; ++k) v.push_back(sets::Seg(k * 0.001, 0, k * 0.001 + 100, 0));
    v.push_back(sets::Seg(50, -1, 50, 1));
  }
  return cache.emplace(name, std::move(v)).first->second;
}
