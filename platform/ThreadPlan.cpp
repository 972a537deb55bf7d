#include "platform/ThreadPlan.h"

#include <atomic>

#include "platform/Cores.h"

namespace platform {

ThreadPlan PlanThreads(unsigned cores) {
  // Measured whole runs of the million-segment plan: on 4 and 8 cores the
  // full plan is the fastest, as the steps wait on one another often enough
  // that more threads than cores keep every core busy; on 2 cores half of it
  // was faster in most rounds, by a few per cent. On one core every thread
  // beside the calling one only costs.
  if (cores <= 1) return {};
  if (cores == 2) {
    return {.readParsers = 2,
            .scanThreads = 2,
            .treeThreads = 2,
            .dedupThreads = 1,
            .circleHelpers = 1,
            .helpersAfterScan = 1};
  }
  return {.readParsers = 4,
          .scanThreads = 4,
          .treeThreads = 4,
          .dedupThreads = 3,
          .circleHelpers = 2,
          .helpersAfterScan = 1};
}

namespace {

std::atomic<unsigned> plannedCores{0};
std::atomic<const ThreadPlan*> exactPlan{nullptr};

}  // namespace

void PlanForCores(unsigned cores) { plannedCores.store(cores); }

void PlanExactly(const ThreadPlan* plan) { exactPlan.store(plan); }

ThreadPlan PlanThreads() {
  if (const ThreadPlan* exact = exactPlan.load()) return *exact;
  const unsigned forced = plannedCores.load(std::memory_order_relaxed);
  return PlanThreads(forced != 0 ? forced : UsableCores());
}

}  // namespace platform
