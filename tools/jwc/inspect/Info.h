// jwc info: what a transfer file holds, at a glance.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>

#include "transfer/JwwGaibu.h"

namespace jwc {

struct DrawingInfo {
  int entities = 0;
  std::array<int, 16> byKind{};                // index: the JwwKind code
  std::map<std::pair<int, int>, int> byLayer;  // (layer group, layer): entities
  bool hasExtent = false;                      // some entity has a finite point
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;       // the extent: lower left, upper right
};

// Counts g's entities by kind and by layer, and measures the box of their
// bounding points (ForEachBoundingPoint) that are finite.
DrawingInfo Summarise(const TJGdata& g);

// The summary with the header's values (scales of every layer group, the
// paper, bz, the current layer group and layer, the names of the layers
// that hold entities), as UTF-8 text for a reader, or as one JSON object.
std::string InfoText(const TJGdata& g);
std::string InfoJson(const TJGdata& g);

}  // namespace jwc
