// The copies of segments that the crossing scan can leave out: a stack of
// identical segments would otherwise cost the square of its height, in pairs
// that are proposed and found parallel.
//
// Copies are segments with the same bits in all four coordinates, in the
// same order, all finite, neither a dimension segment; their polylines may
// differ. A pair of copies never crosses, and a pair of a copy with a third
// segment computes what the same pair with an earlier copy computes, as long
// as the third segment comes after both or before both. Only the polyline
// rule may tell them apart. So among the copies of one segment the first is
// needed, and a later one only when, since the copy before it, a segment came
// that is no copy of an earlier one, or a copy whose pairs the polyline rule
// may have treated differently. Everything else a left-out copy would report
// repeats, bit for bit, a point reported earlier, which the duplicate test
// would drop anyway (docs/crossing.md).
#pragma once

#include <cstdint>
#include <vector>

#include "transfer/JwwGaibu.h"

// What the scan may leave out, for the first n segments; both empty where
// nothing.
struct TSegmentCopies {
  // Per segment: 0 takes part, 1 may be left out, 2 is needed only as the
  // later segment j of a pair (a copy of the same polyline as the copy
  // before it: that one's pairs with every later segment are its own).
  std::vector<uint8_t> flags;
  // Per segment: its latest earlier copy of the same polyline, or -1.
  std::vector<int32_t> sameBefore;

  bool empty() const { return flags.empty(); }
  uint8_t Flag(int i) const { return flags.empty() ? uint8_t{0} : flags[static_cast<size_t>(i)]; }
  // Whether the accepted pair (i, j), i < j, crossing at (px, py), repeats
  // an earlier pair of the scan's order, bit for bit: j's latest copy p of
  // the same polyline makes (i, p) where i comes first, and (p, i) with the
  // same point where p does. Either then meets the polyline rule as (i, j).
  bool Repeats(const std::vector<TJwwEntLine>& lines, int i, int j, double px, double py) const;
};

TSegmentCopies FindSegmentCopies(const std::vector<TJwwEntLine>& lines, int n);
