#include <cfloat>
#include <cmath>

#include "util/MyFunc.h"
#include "util/SoftExtended.h"

// The distance is computed as the x87 computes it in the 80-bit extended
// format and rounded once to a double at the end: its squares neither overflow
// nor underflow for any pair of doubles, and the last digit of a dimension
// text does not depend on the build. GCC and clang give long double that
// format on x86; elsewhere the integer version gives the same bits.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__i386__) || defined(__x86_64__)) && \
    LDBL_MANT_DIG == 64
#define KX38_X87_EXTENDED 1
#else
#define KX38_X87_EXTENDED 0
#endif

namespace {

#if KX38_X87_EXTENDED
bool X87AtFullPrecision() {
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return (control & 0x300u) == 0x300u;  // precision control 11: 64-bit significand
}
#endif

// Both tolerances are written out as the literal 1e-8 on purpose: dividing by
// 1e-8 is not the same operation as multiplying by 1e8, and the results near
// the band edges must match the last bit.
constexpr double kStep = 1e-8;
constexpr double kSlack = 1e-8;
constexpr double kPointTolerance = 1e-10;

bool Within(double v, double a, double b) {
  const double lo = a < b ? a : b;
  const double hi = a < b ? b : a;
  const double lower = lo - kSlack;
  const double upper = hi + kSlack;
  return lower <= v && v <= upper;
}

}  // namespace

// trunc(v / 1e-8 + 0.5) == 0. Truncation toward zero makes the band
// asymmetric (-1.5e-8 < v < 0.5e-8); callers rely on the exact subtraction
// order. Kept in double so huge values cannot overflow an integer.
bool IsZeroStep(double v) {
  const double scaled = v / kStep;
  const double shifted = scaled + 0.5;
  return std::trunc(shifted) == 0.0;
}

double PointDist(double x1, double y1, double x2, double y2) {
#if KX38_X87_EXTENDED
  // The x87 rounds to the precision its control word names; a thread may run
  // at 53 bits (the Windows default), and then the integer path stands in.
  if (X87AtFullPrecision()) {
    const long double dx = static_cast<long double>(x2) - static_cast<long double>(x1);
    const long double dy = static_cast<long double>(y2) - static_cast<long double>(y1);
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
  }
#endif
  return SoftExtendedDist(x1, y1, x2, y2);
}

int CrossSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4, double& px, double& py) {
  const bool aVertical = IsZeroStep(x1 - x2);
  const bool bVertical = IsZeroStep(x3 - x4);
  double rx = 0.0;
  double ry = 0.0;
  if (aVertical && bVertical) return 0;
  if (aVertical) {
    // A vertical segment keeps its first endpoint's x, not an average.
    const double mB = (y4 - y3) / (x4 - x3);
    const double dx = x1 - x3;
    const double rise = dx * mB;
    rx = x1;
    ry = rise + y3;
  } else if (bVertical) {
    const double mA = (y2 - y1) / (x2 - x1);
    const double dx = x3 - x1;
    const double rise = dx * mA;
    rx = x3;
    ry = rise + y1;
  } else {
    const double mA = (y2 - y1) / (x2 - x1);
    const double mAx = mA * x1;
    const double cA = y1 - mAx;
    const double mB = (y4 - y3) / (x4 - x3);
    const double mBx = mB * x3;
    const double cB = y3 - mBx;
    const double dm = mA - mB;
    if (IsZeroStep(dm)) return 0;
    const double dc = cB - cA;
    rx = dc / dm;
    const double mApx = mA * rx;
    ry = mApx + cA;
  }
  px = rx;
  py = ry;
  const bool onA = Within(rx, x1, x2) && Within(ry, y1, y2);
  const bool onB = Within(rx, x3, x4) && Within(ry, y3, y4);
  return onA && onB ? 1 : 2;
}

bool SamePoint(double x1, double y1, double x2, double y2) {
  const double dx = std::fabs(x1 - x2);
  const double dy = std::fabs(y1 - y2);
  return dx <= kPointTolerance && dy <= kPointTolerance;
}
