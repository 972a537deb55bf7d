// The resident peak of the process, reset before each run (Linux /proc; where
// it is missing the figures read 0), and the page faults so far.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

inline int64_t ProcKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + key.size());
  }
  return 0;
}

// Resets the peak to the present resident size and returns that size in bytes.
inline int64_t StartPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return ProcKb("VmRSS") * 1024;
}

// The peak in bytes above start (what StartPeak returned).
inline int64_t PeakSince(int64_t start) { return ProcKb("VmHWM") * 1024 - start; }

// Page faults so far: on this machine each costs about 10 us, so the fresh
// memory a run touches shows in its time.
inline int64_t PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}
