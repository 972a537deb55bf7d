// The crossing engine's one door: the circle commands of every new crossing
// point of a run's segments, in one call. It chooses the road (the one
// thread, or the scan, the duplicate test and the circles on threads of
// their own) and the threads from the run's size and the cores the process
// may use. Its target is kx38_crossing, which needs only the transfer
// library.
#pragma once

#include <exception>
#include <functional>
#include <vector>

#include "app/crossing/CrossPointSet.h"
#include "transfer/JwwGaibu.h"
#include "transfer/StreamedSave.h"

// The radii each point gets, in order: R1 when it can be written at all (an
// overflowed, infinite radius cannot); R2 and R3 likewise when they exceed
// 1e-10 and differ by more than 1e-10 from the radii before them.
std::vector<double> CircleRadii(double R1, double R2, double R3);

// What the caller hears of a run, and how it stops one. Any of them may be
// left empty.
struct CrossingSteps {
  // Each outer segment index, in order, before any of its crossings is kept.
  std::function<void(int i)> onOuterStep = {};
  // Once the scan has ended, before the circles still to come are written.
  std::function<void()> onWriting = {};
  // Asked on the calling thread, often enough that a run stops within a few
  // milliseconds (at each outer step, every few thousand crossings, every
  // slice of circles), from the start of the scan until the last circle is
  // written. True stops the run: WriteCrossingCircles throws
  // CrossingStopped once every thread has ended.
  std::function<bool()> stopWanted = {};
  // Safe on any thread: whether a stop has been signalled from outside the
  // run (the window's thread). The engine's other threads ask it, so that
  // a long search on one of them ends early too; empty: never.
  std::function<bool()> stopSignalled = {};
};

// The run was stopped through CrossingSteps::stopWanted.
class CrossingStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "the crossing run was stopped"; }
};

// Appends to g, for every distinct crossing point of its first EntLineN
// segments in the order the scan finds them, S_Circle(x, y, r) for each of
// radii. A large answer is streamed: save is started (TStreamedSave::Start,
// so it must not have been) once the answer is known to be large, and takes
// every batch of circles as g does. pnt is the one-thread road's point list,
// empty on return. Returns how many points got circles. Throws what any of
// its threads threw, after every thread has ended.
int WriteCrossingCircles(TJGdata& g, const std::vector<double>& radii, TCrossPointSet& pnt,
                         const CrossingSteps& steps, TStreamedSave& save);

// The one-thread road's step for one crossing: true when the point is new to
// pnt (as a linear search over the earlier points would answer; NearAnyLinear)
// and so was added. A point that is not finite is never added: no circle
// command can hold it.
bool AddCrossPnt(TCrossPointSet& pnt, double px, double py, const TCrossPointSet::Key& key);
bool AddCrossPnt(TCrossPointSet& pnt, double px, double py);
