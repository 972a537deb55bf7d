/*
 * Counts the processors in the process's affinity mask, or takes the standard library's figure
 * when no mask is given.
 */
#include <windows.h>

#include <thread>

#include "platform/Cores.h"

namespace platform {

unsigned UsableCores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned n = 0;
    // Each step clears the lowest set bit: 1011, 1010, 1000, 0 gives 3.
    for (; process != 0; process &= process - 1) ++n;
    return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

}  // namespace platform
