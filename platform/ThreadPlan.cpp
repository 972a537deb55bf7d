#include "platform/ThreadPlan.h"

#include <atomic>

#include "platform/Cores.h"

namespace platform {

ThreadPlan PlanThreads(unsigned cores) {
  ThreadPlan plan;
  if (cores <= 1) return plan;
  // Measured whole runs of the million-segment plan: on 4 and 8 cores the
  // full plan is the fastest, as the steps wait on one another often enough
  // that more threads than cores keep every core busy; on 2 cores half of it
  // is, by a few per cent. On one core every thread beside the calling one
  // only costs.
  if (cores == 2) {
    plan.readParsers = 2;
    plan.scanThreads = 2;
    plan.treeThreads = 2;
    plan.dedupThreads = 1;
    plan.circleHelpers = 1;
    plan.helpersAfterScan = 1;
    return plan;
  }
  plan.readParsers = 4;
  plan.scanThreads = 4;
  plan.treeThreads = 4;
  plan.dedupThreads = 3;
  plan.circleHelpers = 2;
  plan.helpersAfterScan = 1;
  return plan;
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
