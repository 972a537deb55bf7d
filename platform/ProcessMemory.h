// The most memory this process has held so far, for the measurements of the
// headless runner (not part of the program).
#pragma once

#include <cstdint>

namespace platform {

struct PeakMemory {
  std::uint64_t resident = 0;      // the largest working set / resident set, bytes
  std::uint64_t committed = 0;     // Windows: the largest private commit; POSIX: VmPeak, bytes
  std::uint64_t addressSpace = 0;  // Windows: the user address space the process has
};

PeakMemory ProcessPeakMemory();

}  // namespace platform
