// The pairwise scan of the selected line segments for crossing points.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "app/crossing/CrossPointSet.h"
#include "app/crossing/SegmentCopies.h"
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
//
// The callbacks always run on the calling thread, one after another. On a
// machine with two or more cores a large scan finds the pairs on further
// threads too while the calling thread reports them; those threads have ended
// before ScanCrossings returns or passes on an exception, whether thrown by a
// callback or by the search.
void ScanCrossings(const std::vector<TJwwEntLine>& lines, int n, const OuterStepFn& onOuterStep,
                   const CrossingFn& onCrossing);

// How the work is shared out; the defaults suit the program, tests force the
// other ways through.
struct CrossScanOptions {
  // 0: as many threads as the thread plan gives for this machine, when the
  // input is large enough; 1: the calling thread only; 2 or more: that many,
  // the calling thread among them, whatever the input.
  int threads = 0;
  // Pairs are found and reported in blocks of outer indices (passing between
  // the threads as such): a block ends after this many outer indices or once
  // it holds at least this many crossings (0 for the defaults).
  int blockSteps = 0;
  int blockCrossings = 0;
  // For the keyed scan: once this holds false, crossings may come with empty
  // keys, and no more keys are worked out; nullptr: every crossing has its key.
  const std::atomic<bool>* keysWanted = nullptr;
  // Asked on the calling thread between the outer indices it searches
  // itself; true ends the block early, and onOuterStep is then to end the
  // scan by throwing. Empty: never.
  std::function<bool()> stopWanted = {};
  // The same for the scan's other threads: safe on any thread, it tells
  // them to end their blocks early, and onOuterStep then ends the scan.
  std::function<bool()> stopSignalled = {};
  // The copies to leave out (FindSegmentCopies): a segment flagged 1 takes
  // no part, as if it were a dimension segment; one flagged 2 only as the
  // later segment j of a pair, its own outer step reporting nothing; and a
  // pair that Repeats an earlier one is not reported. nullptr: all take part.
  const TSegmentCopies* copies = nullptr;
};

void ScanCrossings(const std::vector<TJwwEntLine>& lines, int n, const OuterStepFn& onOuterStep,
                   const CrossingFn& onCrossing, const CrossScanOptions& options);

// The threads a scan of n segments takes with threads left at 0, the
// calling thread among them: from the thread plan where n is large enough.
int DefaultScanThreads(int n);

// A crossing with its key in the duplicate set (TCrossPointSet::KeyOf; left
// empty for a point that is not finite).
using KeyedCrossingFn = std::function<void(double px, double py, const TCrossPointSet::Key& key)>;

// The scan as the program runs it: each crossing comes with its key, computed
// where the pair is found (on the second thread where there is one), and
// onAhead hears of each crossing a few crossings before onCrossing does, so
// that the caller can start fetching the memory it will read for it.
void ScanCrossingsKeyed(const std::vector<TJwwEntLine>& lines, int n,
                        const OuterStepFn& onOuterStep, const KeyedCrossingFn& onCrossing,
                        const KeyedCrossingFn& onAhead, const CrossScanOptions& options);

// The same scan, literally: every pair tested. The reference for tests.
void ScanCrossingsLiteral(const std::vector<TJwwEntLine>& lines, int n,
                          const OuterStepFn& onOuterStep, const CrossingFn& onCrossing);
