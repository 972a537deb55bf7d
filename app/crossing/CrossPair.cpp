#include "app/crossing/CrossPair.h"

#include <bit>
#include <cstdint>

namespace crossing_detail {

namespace {

// The largest double of the sign given that passes IsZeroStep: 0 passes, 1
// does not, and the magnitudes between are bisected on their bit patterns,
// which are in the same order as the values.
double BandEnd(double sign) {
  uint64_t in = 0;                              // +0: passes
  uint64_t out = std::bit_cast<uint64_t>(1.0);  // fails
  while (out - in > 1) {
    const uint64_t mid = in + (out - in) / 2;
    if (IsZeroStep(sign * std::bit_cast<double>(mid))) {
      in = mid;
    } else {
      out = mid;
    }
  }
  return sign * std::bit_cast<double>(in);
}

}  // namespace

const ZeroStepBand& TheZeroStepBand() {
  static const ZeroStepBand band{BandEnd(-1.0), BandEnd(1.0)};
  return band;
}

}  // namespace crossing_detail
