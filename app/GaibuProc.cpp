#include <cmath>
#include <cstdlib>

#include "app/CrossScan.h"
#include "app/Unit1.h"
#include "platform/FileSystem.h"
#include "util/MyFunc.h"

namespace {

// A radius scaled by a huge layer-group scale can overflow; a circle command
// holding infinity is one the host cannot read, so that radius is left out.
bool Drawable(double r) { return std::isfinite(r); }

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
  ScanCrossingsKeyed(
      g.EntLine, n,
      [&](int i) {
        // The first and last step always show; between them at most one per interval.
        if (StatusThrottle.Due(i == 0 || i == n - 2))
          SetStatus(u"線分データ交点計算中(" + IntToText(i + 1) + u"／" + total + u")");
      },
      [&](double px, double py, const TCrossPointSet::Key& key) { AddCrossPnt(px, py, key); },
      // The duplicate test's memory is fetched while earlier crossings are
      // decided.
      [&](double, double, const TCrossPointSet::Key& key) { pnt.Prefetch(key); },
      CrossScanOptions{});
  pnt.Clear();

  StatusThrottle.Due(true);
  SetStatus(u"ファイル生成中です");
  return g.SaveTempFile(ExePath + u"JWC_TEMP.TXT");
}

void TForm1::AddCrossPnt(double px, double py) {
  if (!std::isfinite(px) || !std::isfinite(py)) return;
  AddCrossPnt(px, py, TCrossPointSet::KeyOf(px, py));
}

void TForm1::AddCrossPnt(double px, double py, const TCrossPointSet::Key& key) {
  // An infinite segment end can make the crossing itself infinite: no
  // circle command can hold it, so the point is passed over.
  if (!std::isfinite(px) || !std::isfinite(py)) return;
  // The set answers as a linear search over the earlier points would
  // (NearAnyLinear), and records the point in the same look-up when it is new.
  if (!pnt.AddIfNew(px, py, key)) return;
  ++pnn;
  if (Drawable(R1)) JG->S_Circle(px, py, R1);
  if (Drawable(R2) && R2 > 1e-10 && std::fabs(R1 - R2) > 1e-10) JG->S_Circle(px, py, R2);
  if (Drawable(R3) && R3 > 1e-10 && std::fabs(R1 - R3) > 1e-10 && std::fabs(R2 - R3) > 1e-10)
    JG->S_Circle(px, py, R3);
}
