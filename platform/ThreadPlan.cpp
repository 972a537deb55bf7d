#include "platform/ThreadPlan.h"

#include <algorithm>

#include "platform/Cores.h"

namespace platform {

ThreadPlan PlanThreads(unsigned cores) {
  ThreadPlan plan;
  const int c = static_cast<int>(std::min(cores, 1024u));
  plan.readParsers = c <= 1 ? -1 : std::min(4, c - 2);
  plan.scanThreads = c >= 8 ? 4 : c >= 6 ? 3 : c >= 2 ? 2 : 1;
  plan.treeThreads = plan.scanThreads > 1 ? std::clamp(c, 2, 4) : 1;
  // The cores the scan leaves go to the duplicate test first, then to the
  // circles, then to a third deciding thread.
  const int spare = c - plan.scanThreads;
  plan.dedupThreads = c >= 3 ? std::clamp(spare, 1, 2) : 0;
  plan.circleHelpers = std::clamp(spare - plan.dedupThreads, 0, 2);
  if (spare > plan.dedupThreads + plan.circleHelpers) ++plan.dedupThreads;
  plan.helpersAfterScan = c >= 2 ? 1 : 0;
  return plan;
}

ThreadPlan PlanThreads() { return PlanThreads(UsableCores()); }

}  // namespace platform
