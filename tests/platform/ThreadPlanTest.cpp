// The run's threads from the cores the process may use: nothing beside the
// calling thread on one core, half the plan on two, the whole plan on more.
#include <gtest/gtest.h>

#include "platform/ThreadPlan.h"

#ifndef _WIN32
#include <sched.h>

#include <thread>
#endif

#include "platform/Cores.h"

namespace {

TEST(PlanThreads, SharesTheCoresOutAmongTheSteps) {
  struct Case {
    unsigned cores;
    int readParsers, scanThreads, treeThreads, dedupThreads, circleHelpers, helpersAfterScan;
  };
  const Case cases[] = {
      {0, -1, 1, 1, 0, 0, 0},  // unknown: as one core
      {1, -1, 1, 1, 0, 0, 0}, {2, 2, 2, 2, 1, 1, 1},    {4, 4, 4, 4, 3, 2, 1},
      {8, 4, 4, 4, 3, 2, 1},  {4096, 4, 4, 4, 3, 2, 1},
  };
  for (const Case& c : cases) {
    const platform::ThreadPlan plan = platform::PlanThreads(c.cores);
    EXPECT_EQ(plan.readParsers, c.readParsers) << c.cores;
    EXPECT_EQ(plan.scanThreads, c.scanThreads) << c.cores;
    EXPECT_EQ(plan.treeThreads, c.treeThreads) << c.cores;
    EXPECT_EQ(plan.dedupThreads, c.dedupThreads) << c.cores;
    EXPECT_EQ(plan.circleHelpers, c.circleHelpers) << c.cores;
    EXPECT_EQ(plan.helpersAfterScan, c.helpersAfterScan) << c.cores;
  }
}

TEST(UsableCores, CountsTheCoresTheProcessMayRunOnAtLeastOne) {
  EXPECT_GE(platform::UsableCores(), 1u);
}

#ifndef _WIN32
// As taskset or a container narrows it: the count follows the mask, not the
// machine.
TEST(UsableCores, FollowsTheAffinityMask) {
  unsigned seen = 0;
  std::thread pinned([&] {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    seen = platform::UsableCores();
  });
  pinned.join();
  EXPECT_EQ(seen, 1u);
}
#endif

}  // namespace
