// The circles of one run: for every crossing point, in the order the points
// came, one circle command per radius.
#pragma once

#include <vector>

#include "app/CrossPointSet.h"
#include "transfer/JwwGaibu.h"

// The radii each point gets, in order: R1 when it can be written at all (an
// overflowed, infinite radius cannot); R2 and R3 likewise when they exceed
// 1e-10 and differ by more than 1e-10 from the radii before them.
std::vector<double> CircleRadii(double R1, double R2, double R3);

// The threads that WriteCircles uses on this machine: two where there are
// two cores or more, as for the crossing scan.
int CircleThreads();

// Appends S_Circle(p.x, p.y, r) for every point p and every radius r, point by
// point, exactly as those calls would one after another. The lines are made
// on up to `threads` threads, a slice of points each, and taken in in order;
// only a few slices are held at a time beside the buffer.
void WriteCircles(TJGdata& g, const TCrossPointSet& points, const std::vector<double>& radii,
                  int threads);
