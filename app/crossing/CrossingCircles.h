// The crossing engine behind one call: the circle commands of every new
// crossing point of a run's segments. It chooses the road (the one thread,
// or the scan, the duplicate test and the circles on threads of their own)
// and the threads from the run's size and the cores the process may use.
#pragma once

#include <functional>
#include <vector>

#include "app/crossing/CrossPointSet.h"
#include "app/crossing/CrossScan.h"
#include "transfer/JwwGaibu.h"
#include "transfer/StreamedSave.h"

struct CrossingSteps {
  // Each outer segment index, in order, before any of its crossings is kept.
  OuterStepFn onOuterStep;
  // Once the scan has ended, before the circles still to come are written.
  std::function<void()> onWriting;
};

// Appends to g, for every distinct crossing point of its first EntLineN
// segments in the order the scan finds them, S_Circle(x, y, r) for each of
// radii. A large answer is streamed: save is started (TStreamedSave::Start,
// so it must not have been) and takes every batch of circles as g does. pnt is the
// one-thread road's point list, empty on return. Returns how many points got
// circles. Throws what any of its threads threw, after every thread has ended.
int WriteCrossingCircles(TJGdata& g, const std::vector<double>& radii, TCrossPointSet& pnt,
                         const CrossingSteps& steps, TStreamedSave& save);

// The one-thread road's step for one crossing: true when the point is new to
// pnt (as a linear search over the earlier points would answer; NearAnyLinear)
// and so was added. A point that is not finite is never added: no circle
// command can hold it.
bool AddCrossPnt(TCrossPointSet& pnt, double px, double py, const TCrossPointSet::Key& key);
bool AddCrossPnt(TCrossPointSet& pnt, double px, double py);
