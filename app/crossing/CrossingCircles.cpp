#include "app/crossing/CrossingCircles.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <optional>

#include "app/crossing/CircleOutput.h"
#include "app/crossing/DuplicateFilter.h"
#include "platform/ThreadPlan.h"

namespace {

// Where the scan runs on the calling thread alone, how many crossings make
// the duplicate test and the circles worth threads of their own. What they
// cost is set by the crossings, which the count of segments does not tell:
// a grid of 2,000 segments crosses a million times, a plan of 5,000 some
// 8,000 times. So such a run starts on the calling thread and moves them
// onto threads once the scan has found this many: measured, grids of 40,000
// crossings lose about 2 ms to the threads, of 200,000 gain. The points kept
// until then fit in the slices the circle writer holds in flight, so the
// helpers format them all while the scan goes on. Where the scan has threads
// of its own, the calling thread, which replays their blocks, is the one
// the others wait for, and the threads pay from the start.
constexpr std::size_t kThreadsFromCrossings = std::size_t{1} << 15;
// Circles written after the scan take helpers, and go to the disk as they
// are made, from this many points: 40,000 points are written 2 ms sooner.
constexpr std::size_t kThreadedCirclesFrom = std::size_t{1} << 14;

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
  const platform::ThreadPlan plan = platform::PlanThreads();
  const std::size_t moveAt = DefaultScanThreads(g.EntLineN) > 1 ? 0 : kThreadsFromCrossings;
  int pnn = 0;
  pnt.Clear();
  // Each crossing is decided on this thread as it is found, and the circles
  // made once the scan has ended. Past moveAt crossings, with deciding
  // threads in the plan, the duplicate test takes the crossings on threads
  // of its own, starting from the points kept so far, and the circles are
  // written as the points come, helpers formatting them. Declared in this
  // order, the filter ends before the circles it feeds.
  std::optional<TCircleWriter> circles;
  std::optional<TDuplicateFilter> dedup;
  std::atomic<bool> keysWanted{true};
  std::size_t crossings = 0;
  const auto moveOntoThreads = [&] {
    save.Start();
    circles.emplace(g, radii, plan.circleHelpers, &save);
    circles->Add(pnt);
    dedup.emplace(plan.dedupThreads, [&](double x, double y) {
      ++pnn;
      circles->Add(x, y);
    });
    dedup->Seed(pnt);
    // The filter works out its own keys, on its threads.
    keysWanted.store(false, std::memory_order_relaxed);
  };
  // On the calling thread, the duplicate test's memory is fetched while
  // earlier crossings are decided.
  KeyedCrossingFn prefetch = [&](double, double, const TCrossPointSet::Key& key) {
    if (!dedup) pnt.Prefetch(key);
  };
  if (moveAt == 0 && plan.dedupThreads > 0) {
    moveOntoThreads();
    prefetch = nullptr;
  }
  // The scan takes its threads from the same plan, where it has segments
  // enough to repay them.
  CrossScanOptions options;
  options.keysWanted = &keysWanted;
  ScanCrossingsKeyed(
      g.EntLine, g.EntLineN, steps.onOuterStep,
      [&](double px, double py, const TCrossPointSet::Key& key) {
        if (dedup) {
          dedup->Add(px, py);
          return;
        }
        if (AddCrossPnt(pnt, px, py, key)) ++pnn;
        if (++crossings == moveAt && plan.dedupThreads > 0) moveOntoThreads();
      },
      prefetch, options);
  if (dedup) dedup->Finish();
  steps.onWriting();
  if (!circles) {
    const bool many = pnt.size() >= kThreadedCirclesFrom;
    if (many) save.Start();
    circles.emplace(g, radii, many ? plan.helpersAfterScan : 0, many ? &save : nullptr);
    circles->Add(pnt);
  }
  circles->Finish();
  pnt.Clear();
  return pnn;
}
