// The pairwise scan of the selected line segments for crossing points.
#pragma once

#include <functional>
#include <vector>

#include "transfer/JwwGaibu.h"

// Called for every outer segment index i from 0 to n - 2, in order, before
// any crossing of that i is reported.
using OuterStepFn = std::function<void(int i)>;
// Called with the crossing point of one accepted pair.
using CrossingFn = std::function<void(double px, double py)>;

// Reports, in ascending (i, j) order with i < j, the crossing point of every
// pair of the first n segments where neither segment carries the dimension
// attribute (bit 4), CrossSegments(A, B) gives 1, and the point is not a
// segment end shared inside one polyline (equal CrvNo >= 1 and SamePoint with
// any of the four ends). Duplicates are reported as often as they are found.
void ScanCrossings(const std::vector<TJwwEntLine>& lines, int n, const OuterStepFn& onOuterStep,
                   const CrossingFn& onCrossing);

// The same scan, literally: every pair tested. The reference for tests.
void ScanCrossingsLiteral(const std::vector<TJwwEntLine>& lines, int n,
                          const OuterStepFn& onOuterStep, const CrossingFn& onCrossing);
