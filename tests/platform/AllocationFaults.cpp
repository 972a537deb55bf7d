// The test program's global operator new and delete: malloc and free, with
// the one failure a FailingAllocation asks for on its thread.
#include "tests/platform/AllocationFaults.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Plain values, so that they need no construction before the first allocation.
thread_local bool armed = false;
thread_local long left = 0;
thread_local bool thrown = false;

void* Allocate(std::size_t bytes) {
  if (armed && left-- == 0) {
    armed = false;
    thrown = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace platform_test {

FailingAllocation::FailingAllocation(long at) {
  left = at;
  thrown = false;
  armed = true;
}

FailingAllocation::~FailingAllocation() { armed = false; }

bool FailingAllocation::Thrown() { return thrown; }

}  // namespace platform_test

// Every form that pairs with the plain deletes below is replaced, so that
// no allocation of another allocator is ever freed here. The aligned forms
// keep the library's own, new and delete alike.
void* operator new(std::size_t bytes) { return Allocate(bytes); }
void* operator new[](std::size_t bytes) { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return Allocate(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return Allocate(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
