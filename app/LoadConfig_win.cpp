// The exe's load configuration. Its one purpose is DependentLoadFlags: the
// DLLs that the loader brings in before wWinMain runs (our imports, and what
// they import in turn, such as uxtheme, version or msimg32 behind common
// controls 6) are then looked for in System32 only, never in the exe's
// folder, which for a tool unpacked in Downloads may hold anything.
// SetDefaultDllDirectories in wWinMain covers what is loaded later.
//
// The load-configuration entry of the PE data directory points at the symbol
// _load_config_used and takes its size from the structure's first field
// (cmake/set-load-config.sh writes it, as GNU ld does not). Everything after DependentLoadFlags
// stays zero, so there is no security cookie for the loader to set and no control-flow guard.
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace {

#if defined(_WIN64)

// The x64 layout up to GuardFlags (Windows 8.1's, 148 bytes).
struct LoadConfig {
  uint32_t Size = 0;
  uint32_t TimeDateStamp = 0;
  uint16_t MajorVersion = 0;
  uint16_t MinorVersion = 0;
  uint32_t GlobalFlagsClear = 0;
  uint32_t GlobalFlagsSet = 0;
  uint32_t CriticalSectionDefaultTimeout = 0;
  uint64_t DeCommitFreeBlockThreshold = 0;
  uint64_t DeCommitTotalFreeThreshold = 0;
  uint64_t LockPrefixTable = 0;
  uint64_t MaximumAllocationSize = 0;
  uint64_t VirtualMemoryThreshold = 0;
  uint64_t ProcessAffinityMask = 0;
  uint32_t ProcessHeapFlags = 0;
  uint16_t CSDVersion = 0;
  uint16_t DependentLoadFlags = 0;
  uint64_t EditList = 0;
  uint64_t SecurityCookie = 0;
  uint64_t SEHandlerTable = 0;
  uint64_t SEHandlerCount = 0;
  uint64_t GuardCFCheckFunctionPointer = 0;
  uint64_t GuardCFDispatchFunctionPointer = 0;
  uint64_t GuardCFFunctionTable = 0;
  uint64_t GuardCFFunctionCount = 0;
  uint32_t GuardFlags = 0;
};

// The offsets Windows reads; a wrong one would be silently ignored.
static_assert(offsetof(LoadConfig, DependentLoadFlags) == 78);
static_assert(offsetof(LoadConfig, SecurityCookie) == 88);
static_assert(offsetof(LoadConfig, GuardFlags) == 144);

constexpr uint32_t kLoadConfigSize = offsetof(LoadConfig, GuardFlags) + sizeof(uint32_t);
static_assert(kLoadConfigSize == 148);

#else

// The x86 layout, 64 bytes: up to SecurityCookie. The size every Windows
// accepts for x86; it ends before SEHandlerTable, so the loader finds no
// safe-exception-handler table and treats the exe as one without such a
// table, as before.
struct LoadConfig {
  uint32_t Size = 0;
  uint32_t TimeDateStamp = 0;
  uint16_t MajorVersion = 0;
  uint16_t MinorVersion = 0;
  uint32_t GlobalFlagsClear = 0;
  uint32_t GlobalFlagsSet = 0;
  uint32_t CriticalSectionDefaultTimeout = 0;
  uint32_t DeCommitFreeBlockThreshold = 0;
  uint32_t DeCommitTotalFreeThreshold = 0;
  uint32_t LockPrefixTable = 0;
  uint32_t MaximumAllocationSize = 0;
  uint32_t VirtualMemoryThreshold = 0;
  uint32_t ProcessHeapFlags = 0;
  uint32_t ProcessAffinityMask = 0;
  uint16_t CSDVersion = 0;
  uint16_t DependentLoadFlags = 0;
  uint32_t EditList = 0;
  uint32_t SecurityCookie = 0;
};

static_assert(offsetof(LoadConfig, DependentLoadFlags) == 54);
static_assert(offsetof(LoadConfig, SecurityCookie) == 60);

constexpr uint32_t kLoadConfigSize = sizeof(LoadConfig);
static_assert(kLoadConfigSize == 64);

#endif

}  // namespace

// The name the linker looks for; 'used' keeps it though nothing refers to it.
extern "C" __attribute__((used)) const LoadConfig _load_config_used = {
    .Size = kLoadConfigSize,
    .DependentLoadFlags = LOAD_LIBRARY_SEARCH_SYSTEM32,
};
