#include "app/Unit1.h"
#include "app/crossing/CrossingCircles.h"
#include "platform/FileSystem.h"
#include "transfer/StreamedSave.h"
#include "util/MyFunc.h"

bool TForm1::RunGaibuProc() {
  if (!JG) return false;
  // A long run (a million segments through common points, a slow machine)
  // must not leave a window that the system takes for hung; the steps touch
  // only the form's fields, JG and the status line. The reason a save failed
  // is kept per thread, so it is taken where the save ran.
  bool saved = false;
  RunStopped = false;
  RunBusy([this, &saved] {
    saved = RunGaibuSteps();
    SaveFault = platform::LastWriteFault();
  });
  return saved;
}

bool TForm1::StopWanted() {
  if (RunStopped) return true;
  // A press between two reads of the key reaches the window as a message;
  // the key held down is read here, as the bulk re-emission reads it.
  if (BusyStopAsked() || (EscapeThrottle.StepDue(false) && EscPressed())) RunStopped = true;
  return RunStopped;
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

  StatusThrottle.Due(true);
  SetStatus(u"線分データ参照中です");
  const int n = g.EntLineN;
  const std::u16string total = IntToText(n);
  CrossingSteps steps;
  // From the start of the scan until the answer is in place, Escape or a
  // close of the window drops the answer: the host's file stays as it was.
  const auto stopWanted = [this] { return StopWanted(); };
  steps.stopWanted = stopWanted;
  steps.stopSignalled = [this] { return BusyStopAsked(); };
  steps.onOuterStep = [&](int i) {
    // The first and last step always show; between them at most one per
    // interval.
    if (StatusThrottle.StepDue(i == 0 || i == n - 2))
      SetStatus(u"線分データ交点計算中(" + IntToText(i + 1) + u"／" + total + u")");
  };
  steps.onWriting = [&] {
    StatusThrottle.Due(true);
    SetStatus(u"ファイル生成中です");
  };
  // The engine starts the stream for a large answer, which then goes to the
  // disk as it is made; it replaces the file only once it is complete.
  TStreamedSave save(g, ExePath + u"JWC_TEMP.TXT", false);
  try {
    pnn = WriteCrossingCircles(g, Radii, pnt, steps, save);
  } catch (const CrossingStopped&) {
    return false;  // the stream's file goes with save
  }
  if (StopWanted()) return false;
  return save.Commit(stopWanted);
}
