// A hint to the processor that memory will be read soon.
#pragma once

#if defined(_M_X64) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

// Starts fetching the cache line at p; never faults, whatever p points to,
// and does nothing where the processor has no such hint.
inline void PrefetchForRead(const void* p) {
#if defined(_M_X64) || defined(__x86_64__)
  _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
#else
  (void)p;
#endif
}
