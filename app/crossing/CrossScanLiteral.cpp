/*
 * Tries each pair i < j in two nested loops on the calling thread, so the work grows with the
 * square of n.
 */
#include "app/crossing/CrossRules.h"
#include "app/crossing/CrossScan.h"
#include "util/MyFunc.h"

void ScanCrossingsLiteral(const std::vector<TJwwEntLine>& lines, int n,
                          const OuterStepFn& onOuterStep, const CrossingFn& onCrossing) {
  for (int i = 0; i < n - 1; ++i) {
    onOuterStep(i);
    const TJwwEntLine& a = lines[static_cast<size_t>(i)];
    // Skipped only after onOuterStep, so a dimension segment still counts as an outer step.
    if (IsDimension(a)) continue;
    for (int j = i + 1; j < n; ++j) {
      const TJwwEntLine& b = lines[static_cast<size_t>(j)];
      if (IsDimension(b)) continue;
      double px = 0, py = 0;
      if (CrossSegments(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, px, py) != 1) continue;
      // Needs px and py, which CrossSegments has just filled in.
      if (IsPolylineVertex(a, b, px, py)) continue;
      onCrossing(px, py);
    }
  }
}
