#include "app/crossing/CrossingCircles.h"

#include <cmath>

#include "app/crossing/CircleOutput.h"
#include "app/crossing/DuplicateFilter.h"
#include "platform/ThreadPlan.h"

namespace {

// Below this many segments the run starts no thread of its own: a hundred
// segments lose about 0.3 ms to them. Few segments can still cross a great
// deal (a grid of 2,000 has a million crossings), so the duplicate test and
// the circles take threads from here on; the scan's own threads pay from
// more segments.
constexpr int kThreadsFrom = 1024;
constexpr int kScanThreadsFrom = 4096;

}  // namespace

bool StreamsAnswer(int segments) { return segments >= kThreadsFrom; }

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
  const platform::ThreadPlan plan =
      n >= kThreadsFrom ? platform::PlanThreads() : platform::PlanThreads(1);
  int pnn = 0;
  pnt.Clear();
  // With deciding threads, the duplicate test takes the crossings on threads
  // of its own and the circles are written as the points come, helpers
  // formatting them; otherwise the points are decided on this thread, each
  // as it is found, and the circles made once the scan has ended.
  const bool sharedOut = plan.dedupThreads > 0;
  TCircleWriter circles(g, radii, sharedOut ? plan.circleHelpers : plan.helpersAfterScan, &save);
  CrossScanOptions options;
  options.threads = n >= kScanThreadsFrom ? plan.scanThreads : 1;
  options.treeThreads = plan.treeThreads;
  if (sharedOut) {
    TDuplicateFilter dedup(plan.dedupThreads, [&](double x, double y) {
      ++pnn;
      circles.Add(x, y);
    });
    ScanCrossings(
        g.EntLine, n, steps.onOuterStep, [&](double px, double py) { dedup.Add(px, py); }, options);
    dedup.Finish();
  } else {
    ScanCrossingsKeyed(
        g.EntLine, n, steps.onOuterStep,
        [&](double px, double py, const TCrossPointSet::Key& key) {
          if (AddCrossPnt(pnt, px, py, key)) ++pnn;
        },
        // The duplicate test's memory is fetched while earlier crossings are
        // decided.
        [&](double, double, const TCrossPointSet::Key& key) { pnt.Prefetch(key); }, options);
  }
  steps.onWriting();
  if (!sharedOut) circles.Add(pnt);
  circles.Finish();
  pnt.Clear();
  return pnn;
}
