#include <fstream>
#include <string>

#include "platform/ProcessMemory.h"

namespace platform {

// VmHWM and VmPeak of /proc/self/status, in kB there.
PeakMemory ProcessPeakMemory() {
  PeakMemory peak;
  std::ifstream status("/proc/self/status");
  std::string key;
  std::uint64_t kb = 0;
  while (status >> key) {
    if (key == "VmHWM:" && status >> kb) peak.resident = kb * 1024;
    if (key == "VmPeak:" && status >> kb) peak.committed = kb * 1024;
  }
  return peak;
}

}  // namespace platform
