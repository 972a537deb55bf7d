// Shared by the fuzz targets: one private folder per process, and a check
// that stops the run with a message libFuzzer records as a crash.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "TestSupport.h"

namespace fuzz_support {

// One folder for the whole run; every input reuses the same file names so
// that the run leaves nothing behind but this folder.
inline const testing_support::TempDir& Folder() {
  static const testing_support::TempDir dir;
  return dir;
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken property is a finding: abort so that the input is kept.
#define FUZZ_CHECK(cond)                                                               \
  do {                                                                                 \
    if (!(cond)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)

}  // namespace fuzz_support
