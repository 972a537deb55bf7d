#include "app/CrossScan.h"

void ScanCrossings(const std::vector<TJwwEntLine>& lines, int n, const OuterStepFn& onOuterStep,
                   const CrossingFn& onCrossing) {
  ScanCrossingsLiteral(lines, n, onOuterStep, onCrossing);
}
