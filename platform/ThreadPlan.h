// The threads of one run, from the cores the process may use: the one place
// that shares them out among the reader, the scan, the duplicate test and
// the circles. Each step starts its threads only on an input large enough
// to repay them.
#pragma once

namespace platform {

struct ThreadPlan {
  // Parsers beside the reading thread; -1: the file is read on the calling
  // thread, without a thread of its own.
  int readParsers = -1;
  // The scan's threads, the calling thread among them, and the threads that
  // build its tree.
  int scanThreads = 1;
  int treeThreads = 1;
  // With deciding threads, the duplicate test decides the crossings on
  // threads of its own and the circles are written as the points come, with
  // helpers formatting them; without, the calling thread decides them and
  // the circles are written once the scan has ended.
  int dedupThreads = 0;
  int circleHelpers = 0;
  int helpersAfterScan = 0;
};

ThreadPlan PlanThreads(unsigned cores);
// For the cores this process may use now.
ThreadPlan PlanThreads();

// For benchmarks that compare the plans on one machine: PlanThreads() then
// plans for this many cores; 0 goes back to the usable ones.
void PlanForCores(unsigned cores);
// For benchmarks that try other shares on one machine: PlanThreads() then
// returns *plan, which must outlive the runs; nullptr goes back to the cores.
void PlanExactly(const ThreadPlan* plan);

}  // namespace platform
