#include "app/crossing/CrossingCircles.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <optional>

#include "app/crossing/CircleOutput.h"
#include "app/crossing/CrossScan.h"
#include "app/crossing/DuplicateFilter.h"
#include "platform/ThreadPlan.h"

namespace {

// Where the scan runs on the calling thread alone, the duplicate test and
// the circles pay on threads of their own only for many crossings: measured
// on two cores, grids of 40,000 and 90,000 crossings lose 2-4 ms to them, of
// 200,000 and more gain a fifth. The count of segments does not tell how
// many a run will have (a grid of 2,000 segments crosses a million times, a
// plan of 5,000 some 8,000 times), so such a run starts on the calling
// thread and moves them onto threads once the crossings found foretell, at
// the rate found so far, kThreadsFromCrossings in all. It moves early, from
// kLeastCrossingsToMove found on: the points kept until then go to the
// circle writer's helpers as a bulk, which then fits in the slices it holds
// in flight. Where the scan has threads of its own, the calling thread,
// which replays their blocks, is the one the others wait for, and the
// threads pay from the start.
constexpr std::size_t kThreadsFromCrossings = std::size_t{1} << 18;
constexpr std::size_t kLeastCrossingsToMove = std::size_t{1} << 14;
// Circles written after the scan take helpers, and go to the disk as they
// are made, from this many points: 40,000 points are written 2 ms sooner.
constexpr std::size_t kThreadedCirclesFrom = std::size_t{1} << 14;
// The crossings kept between two questions whether the run is to stop: a
// few hundred microseconds of work.
constexpr std::size_t kCrossingsPerStopCheck = std::size_t{1} << 12;

}  // namespace

bool AddCrossPnt(TCrossPointSet& pnt, double px, double py, const TCrossPointSet::Key& key) {
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  return pnt.AddIfNew(px, py, key);
}

bool AddCrossPnt(TCrossPointSet& pnt, double px, double py) {
  // A point that is not finite has no key.
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  return AddCrossPnt(pnt, px, py, TCrossPointSet::KeyOf(px, py));
}

int WriteCrossingCircles(TJGdata& g, const std::vector<double>& radii, TCrossPointSet& pnt,
                         const CrossingSteps& steps, TStreamedSave& save) {
  const int n = g.EntLineN;
  const platform::ThreadPlan plan = platform::PlanThreads();
  const bool threadedScan = DefaultScanThreads(n) > 1;
  int pnn = 0;
  pnt.Clear();
  // Thrown on the calling thread, from where every thread of the run is
  // joined on the way out, as after any failure.
  const auto stopIfWanted = [&steps] {
    if (steps.stopWanted && steps.stopWanted()) throw CrossingStopped();
  };
  // Each crossing is decided on this thread as it is found, and the circles
  // made once the scan has ended. With deciding threads in the plan, from
  // the start or once enough crossings are foreseen, the duplicate test
  // takes the crossings on threads of its own, starting from the points kept
  // so far, and the circles are written as the points come, helpers
  // formatting them. Declared in this order, the filter ends before the
  // circles it feeds.
  std::optional<TCircleWriter> circles;
  std::optional<TDuplicateFilter> dedup;
  std::atomic<bool> keysWanted{true};
  std::size_t crossings = 0;
  std::size_t sinceStopCheck = 0;
  const auto moveOntoThreads = [&] {
    // The answer goes to the disk as it is made once it is known to be large.
    circles.emplace(g, radii, plan.circleHelpers, &save, kThreadedCirclesFrom, stopIfWanted);
    circles->Add(pnt);
    dedup.emplace(plan.dedupThreads, [&](double x, double y) {
      ++pnn;
      circles->Add(x, y);
    });
    dedup->Seed(pnt);
    // The filter and the writer hold the points now.
    pnt.Clear();
    // The filter works out its own keys, on its threads.
    keysWanted.store(false, std::memory_order_relaxed);
  };
  // On the calling thread, the duplicate test's memory is fetched while
  // earlier crossings are decided.
  KeyedCrossingFn prefetch = [&](double, double, const TCrossPointSet::Key& key) {
    if (!dedup) pnt.Prefetch(key);
  };
  const bool mayMove = plan.dedupThreads > 0 && !threadedScan;
  const OuterStepFn onOuterStep = [&](int i) {
    stopIfWanted();
    // Found before outer index i, of the n - 1 there are.
    if (mayMove && !dedup && crossings >= kLeastCrossingsToMove &&
        crossings * static_cast<std::size_t>(n - 1) >=
            kThreadsFromCrossings * static_cast<std::size_t>(i)) {
      moveOntoThreads();
    }
    if (steps.onOuterStep) steps.onOuterStep(i);
  };
  if (plan.dedupThreads > 0 && threadedScan) {
    moveOntoThreads();
    prefetch = nullptr;
  }
  // The scan takes its threads from the same plan, where it has segments
  // enough to repay them.
  CrossScanOptions options;
  options.keysWanted = &keysWanted;
  // A long search between two outer steps (a stack of copies) ends early,
  // and the next outer step throws.
  if (steps.stopWanted) options.stopWanted = steps.stopWanted;
  if (steps.stopSignalled) options.stopSignalled = steps.stopSignalled;
  // Copies that could only report points already reported stay out.
  const TSegmentCopies copies = FindSegmentCopies(g.EntLine, n);
  if (!copies.empty()) options.copies = &copies;
  ScanCrossingsKeyed(
      g.EntLine, n, onOuterStep,
      [&](double px, double py, const TCrossPointSet::Key& key) {
        if (++sinceStopCheck == kCrossingsPerStopCheck) {
          sinceStopCheck = 0;
          stopIfWanted();
        }
        if (dedup) {
          dedup->Add(px, py);
          return;
        }
        if (AddCrossPnt(pnt, px, py, key)) ++pnn;
        ++crossings;
      },
      prefetch, options);
  if (dedup) dedup->Finish();
  stopIfWanted();
  if (steps.onWriting) steps.onWriting();
  if (!circles) {
    const bool many = pnt.size() >= kThreadedCirclesFrom;
    circles.emplace(g, radii, many ? plan.helpersAfterScan : 0, many ? &save : nullptr, 0,
                    stopIfWanted);
    circles->Add(pnt);
  }
  circles->Finish();
  pnt.Clear();
  return pnn;
}
