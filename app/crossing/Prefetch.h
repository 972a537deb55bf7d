// A hint to the processor that memory will be read soon.
#pragma once

// Every build has SSE: the 64-bit ones by definition, the 32-bit ones
// because they compute with SSE2 for bit-identical results.
#if defined(_M_X64) || defined(__x86_64__) || defined(__SSE__) || \
    (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#define KX38_HAS_PREFETCH 1
#include <xmmintrin.h>
#endif

// Starts fetching the cache line at p; never faults, whatever p points to,
// and does nothing where the processor has no such hint.
inline void PrefetchForRead(const void* p) {
#if defined(KX38_HAS_PREFETCH)
  _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
#else
  (void)p;
#endif
}
