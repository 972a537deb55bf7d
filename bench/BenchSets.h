// The generated drawings of the crossing-scan benchmarks, by name, each built
// once per process.
#pragma once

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
  return cache.emplace(name, std::move(v)).first->second;
}
