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

// One flag per segment among the first n: 1 where the scan may leave the
// segment out, 2 where it is needed only as the later segment j of a pair
// (a copy of the same polyline as the copy before it: that one's pairs with
// every later segment are its own). Empty where all are 0.
std::vector<uint8_t> CopiesToLeaveOut(const std::vector<TJwwEntLine>& lines, int n);
