// Internal to the transfer library: every entity kind once, by its code, with
// the array and the count that keep it. What treats all kinds alike (the
// defaults, the release, the bounds of the index) walks this list, so that
// a new kind adds one line here besides its type and its record.
#pragma once

#include "transfer/JwwGaibu.h"

// Calls visit(code, array, count) for every kind, in code order; g may be
// const.
template <class Data, class Visit>
void ForEachEntityKind(Data& g, Visit&& visit) {
  visit(kKindLine, g.EntLine, g.EntLineN);
  visit(kKindCircle, g.EntCirc, g.EntCircN);
  visit(kKindArc, g.EntArc, g.EntArcN);
  visit(kKindText, g.EntText, g.EntTextN);
  visit(kKindPoint, g.EntPnt, g.EntPntN);
  visit(kKindMark, g.EntMark, g.EntMarkN);
  visit(kKindDim, g.EntDim, g.EntDimN);
  visit(kKindBlock, g.EntBlk, g.EntBlkN);
  visit(kKindSolid2, g.EntSld2, g.EntSld2N);
  visit(kKindSolid3, g.EntSld3, g.EntSld3N);
  visit(kKindSolid4, g.EntSld4, g.EntSld4N);
  visit(kKindSolidC, g.EntSldC, g.EntSldCN);
  visit(kKindSolidE, g.EntSldE, g.EntSldEN);
  visit(kKindSolidO, g.EntSldO, g.EntSldON);
  visit(kKindSolidG, g.EntSldG, g.EntSldGN);
}

// The count of the kind with the given code; 0 for a code that names none.
inline int EntityCount(const TJGdata& g, int code) {
  int count = 0;
  ForEachEntityKind(g, [&](int kind, const auto&, int n) {
    if (kind == code) count = n;
  });
  return count;
}
