/*
 * Reports the process's peak working set, peak pagefile use and total user address space as
 * Windows counts them, in bytes.
 */
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>

#include "platform/ProcessMemory.h"

namespace platform {

PeakMemory ProcessPeakMemory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  // A failed query gives all zeros.
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return {};
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  GlobalMemoryStatusEx(&status);
  return {counters.PeakWorkingSetSize, counters.PeakPagefileUsage, status.ullTotalVirtual};
}

}  // namespace platform
