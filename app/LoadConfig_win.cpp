// The exe's load configuration. Its one purpose is DependentLoadFlags: the
// DLLs that the loader brings in before wWinMain runs (our imports, and what
// they import in turn, such as uxtheme, version or msimg32 behind common
// controls 6) are then looked for in System32 only, never in the exe's
// folder, which for a tool unpacked in Downloads may hold anything.
// SetDefaultDllDirectories in wWinMain covers what is loaded later.
//
// The linker fills the load-configuration entry of the PE data directory
// from the symbol _load_config_used and takes the entry's size from the
// structure's first field. The layout is Windows 8.1's (148 bytes for x64):
// everything after DependentLoadFlags stays zero, so there is no security
// cookie for the loader to set and no control-flow guard.
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace {

struct LoadConfig64 {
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
static_assert(offsetof(LoadConfig64, DependentLoadFlags) == 78);
static_assert(offsetof(LoadConfig64, SecurityCookie) == 88);
static_assert(offsetof(LoadConfig64, GuardFlags) == 144);

constexpr uint32_t kLoadConfigSize = offsetof(LoadConfig64, GuardFlags) + sizeof(uint32_t);
static_assert(kLoadConfigSize == 148);

}  // namespace

// The name the linker looks for; 'used' keeps it though nothing refers to it.
extern "C" __attribute__((used)) const LoadConfig64 _load_config_used = {
    .Size = kLoadConfigSize,
    .DependentLoadFlags = LOAD_LIBRARY_SEARCH_SYSTEM32,
};
