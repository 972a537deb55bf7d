// Memory that runs out on demand: while a FailingAllocation lives, the n-th
// allocation (from 0) that its thread makes through operator new throws
// std::bad_alloc, once; the others go through. The test program replaces the
// global operator new for this (AllocationFaults.cpp), so every allocation
// counts, those of the standard library included.
#pragma once

namespace platform_test {

class FailingAllocation {
 public:
  explicit FailingAllocation(long at);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;

  // Whether the allocation failed: false when the work made fewer than n+1.
  static bool Thrown();
};

}  // namespace platform_test
