#include <cmath>
#include <cstdlib>

#include "app/CircleOutput.h"
#include "app/CrossScan.h"
#include "app/DuplicateFilter.h"
#include "app/Unit1.h"
#include "platform/FileSystem.h"
#include "platform/ThreadPlan.h"
#include "util/MyFunc.h"

namespace {

// Below this many segments the run starts no thread of its own: measured
// whole runs on two cores gain nothing from threads at 5,000 segments and a
// little at 10,000, and lose about 0.3 ms at 100.
constexpr int kThreadsFrom = 8192;

}  // namespace

bool TForm1::RunGaibuProc() {
  if (!JG) return false;
  // A long run (a million segments through common points, a slow machine)
  // must not leave a window that the system takes for hung; the steps touch
  // only the form's fields, JG and the status line. The reason a save failed
  // is kept per thread, so it is taken where the save ran.
  bool saved = false;
  RunBusy([this, &saved] {
    saved = RunGaibuSteps();
    SaveFault = platform::LastWriteFault();
  });
  return saved;
}

bool TForm1::RunGaibuSteps() {
  TJGdata& g = *JG;
  if (g.Zusun) {
    g.SendMem(u"bz");
    R1 = r1;
    R2 = r2;
    R3 = r3;
  } else {
    const double f = g.LGrpScale[static_cast<size_t>(g.CurLGrp)];
    R1 = r1 * f;
    R2 = r2 * f;
    R3 = r3 * f;
  }
  Radii = CircleRadii(R1, R2, R3);
  g.S_LGrp(g.CurLGrp);
  g.S_Lay(g.CurLay);
  g.S_Col(col, 1);
  g.S_Ltp(ltp, 1);
  g.S_Wid(wid);

  pnt.Clear();
  pnn = 0;
  StatusThrottle.Due(true);
  SetStatus(u"線分データ参照中です");
  const int n = g.EntLineN;
  const std::u16string total = IntToText(n);
  // With cores beyond the scan's, the duplicate test takes the crossings on
  // threads of its own, the circles are written as the points come, and
  // helpers on further cores format them; otherwise the points are decided
  // on this thread and the circles made once the scan has ended. A small
  // selection is done on this thread alone: threads would cost more than
  // they save.
  const bool large = n >= kThreadsFrom;
  const platform::ThreadPlan plan = large ? platform::PlanThreads() : platform::PlanThreads(1);
  const bool sharedOut = plan.dedupThreads > 0;
  // The answer of a large run goes to the disk as it is made; it replaces
  // the file only once it is complete.
  TStreamedSave save(g, ExePath + u"JWC_TEMP.TXT", large);
  TCircleWriter circles(g, Radii, sharedOut ? plan.circleHelpers : plan.helpersAfterScan, &save);
  TDuplicateFilter dedup(plan.dedupThreads, [&](double x, double y) {
    ++pnn;
    circles.Add(x, y);
  });
  const OuterStepFn onStep = [&](int i) {
    // The first and last step always show; between them at most one per
    // interval.
    if (StatusThrottle.StepDue(i == 0 || i == n - 2))
      SetStatus(u"線分データ交点計算中(" + IntToText(i + 1) + u"／" + total + u")");
  };
  if (sharedOut) {
    ScanCrossings(
        g.EntLine, n, onStep, [&](double px, double py) { dedup.Add(px, py); },
        CrossScanOptions{plan.scanThreads});
  } else {
    ScanCrossingsKeyed(
        g.EntLine, n, onStep,
        [&](double px, double py, const TCrossPointSet::Key& key) {
          if (AddNewCrossPnt(px, py, key)) ++pnn;
        },
        // The duplicate test's memory is fetched while earlier crossings are
        // decided.
        [&](double, double, const TCrossPointSet::Key& key) { pnt.Prefetch(key); },
        CrossScanOptions{plan.scanThreads});
  }
  dedup.Finish();

  StatusThrottle.Due(true);
  SetStatus(u"ファイル生成中です");
  if (!sharedOut) circles.Add(pnt);
  circles.Finish();
  pnt.Clear();
  return save.Commit();
}

void TForm1::AddCrossPnt(double px, double py) {
  if (!std::isfinite(px) || !std::isfinite(py)) return;
  AddCrossPnt(px, py, TCrossPointSet::KeyOf(px, py));
}

void TForm1::AddCrossPnt(double px, double py, const TCrossPointSet::Key& key) {
  if (!AddNewCrossPnt(px, py, key)) return;
  ++pnn;
  for (const double r : Radii) JG->S_Circle(px, py, r);
}

bool TForm1::AddNewCrossPnt(double px, double py, const TCrossPointSet::Key& key) {
  // An infinite segment end can make the crossing itself infinite: no
  // circle command can hold it, so the point is passed over.
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  // The set answers as a linear search over the earlier points would
  // (NearAnyLinear), and records the point in the same look-up when it is new.
  return pnt.AddIfNew(px, py, key);
}
