#include "platform/ThreadPlan.h"

#include <atomic>

#include "platform/Cores.h"

namespace platform {

ThreadPlan PlanThreads(unsigned cores) {
  ThreadPlan plan;
  if (cores <= 1) return plan;
  // Measured whole runs of the million-segment plan on 2, 4 and 8 cores are
  // fastest with the full plan on each: the steps wait on one another often
  // enough that more threads than cores keep every core busy. On one core
  // every thread beside the calling one only costs.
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

}  // namespace

void PlanForCores(unsigned cores) { plannedCores.store(cores); }

ThreadPlan PlanThreads() {
  const unsigned forced = plannedCores.load(std::memory_order_relaxed);
  return PlanThreads(forced != 0 ? forced : UsableCores());
}

}  // namespace platform
