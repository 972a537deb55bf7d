// Which of a run of segment boxes a search box meets: the crossing scan's
// innermost test, made two boxes at a time where the processor has SSE2.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define KX38_BOX_MASK_SSE2 1
#endif

// A run of boxes, one array per field: the low and high end of each segment
// on each axis, unwidened, and its index.
struct BoxRun {
  const double* loX;
  const double* hiX;
  const double* loY;
  const double* hiY;
  const int32_t* index;
};

// A search box, already widened.
struct SearchBox {
  double lx, ux, ly, uy;
};

// Bit r (r < count <= 32) is set when box r, widened by slack on every side,
// overlaps q (inclusive) and its index is greater than after. The widening
// is the same subtraction and addition wherever it is made, so both forms
// give the same bits; a NaN compares false in both.
inline uint32_t BoxMaskPlain(const BoxRun& run, size_t count, const SearchBox& q, int32_t after,
                             double slack) {
  uint32_t mask = 0;
  for (size_t r = 0; r < count; ++r) {
    const bool wanted = (int{run.index[r] > after} & int{run.loX[r] - slack <= q.ux} &
                         int{q.lx <= run.hiX[r] + slack} & int{run.loY[r] - slack <= q.uy} &
                         int{q.ly <= run.hiY[r] + slack}) != 0;
    mask |= static_cast<uint32_t>(wanted) << r;
  }
  return mask;
}

#ifdef KX38_BOX_MASK_SSE2
// The arrays must be readable one element past count when count is odd.
inline uint32_t BoxMaskSse2(const BoxRun& run, size_t count, const SearchBox& q, int32_t after,
                            double slack) {
  const __m128d e = _mm_set1_pd(slack);
  const __m128d qlx = _mm_set1_pd(q.lx);
  const __m128d qux = _mm_set1_pd(q.ux);
  const __m128d qly = _mm_set1_pd(q.ly);
  const __m128d quy = _mm_set1_pd(q.uy);
  const __m128i later = _mm_set1_epi32(after);
  uint32_t mask = 0;
  for (size_t r = 0; r < count; r += 2) {
    const __m128d loX = _mm_sub_pd(_mm_loadu_pd(run.loX + r), e);
    const __m128d hiX = _mm_add_pd(_mm_loadu_pd(run.hiX + r), e);
    const __m128d loY = _mm_sub_pd(_mm_loadu_pd(run.loY + r), e);
    const __m128d hiY = _mm_add_pd(_mm_loadu_pd(run.hiY + r), e);
    const __m128d meets = _mm_and_pd(_mm_and_pd(_mm_cmple_pd(loX, qux), _mm_cmple_pd(qlx, hiX)),
                                     _mm_and_pd(_mm_cmple_pd(loY, quy), _mm_cmple_pd(qly, hiY)));
    const __m128i index = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(run.index + r));
    const int isLater = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(index, later))) & 3;
    mask |= static_cast<uint32_t>(_mm_movemask_pd(meets) & isLater) << r;
  }
  return count < 32 ? mask & ((uint32_t{1} << count) - 1) : mask;
}
#endif

// The form the scan uses.
inline uint32_t BoxMask(const BoxRun& run, size_t count, const SearchBox& q, int32_t after,
                        double slack) {
#ifdef KX38_BOX_MASK_SSE2
  return BoxMaskSse2(run, count, q, after, slack);
#else
  return BoxMaskPlain(run, count, q, after, slack);
#endif
}
