// The four steps of the extended-precision distance on unsigned integers.
// Values are kept as magnitudes m * 2^e: the differences are squared next, and
// round-to-nearest is symmetric, so their signs never matter.
#include "util/SoftExtended.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using U64 = std::uint64_t;

constexpr U64 kTopBit = U64{1} << 63;

// An unsigned 128-bit integer; only the operations the steps need.
struct U128 {
  U64 hi = 0;
  U64 lo = 0;
};

bool IsZero(U128 v) { return (v.hi | v.lo) == 0; }

bool Less(U128 a, U128 b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }

U128 Add(U128 a, U128 b) {
  const U64 lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
}

U128 Sub(U128 a, U128 b) {  // a >= b
  return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo};
}

int BitWidth(U128 v) {
  return v.hi != 0 ? 64 + static_cast<int>(std::bit_width(v.hi))
                   : static_cast<int>(std::bit_width(v.lo));
}

U128 ShiftLeft(U128 v, int n) {  // 0 <= n < 128, no bit lost
  if (n == 0) return v;
  if (n >= 64) return {v.lo << (n - 64), 0};
  return {(v.hi << n) | (v.lo >> (64 - n)), v.lo << n};
}

// v >> n, with any bit shifted out ORed into bit 0. The caller keeps bit 0
// below the rounding position, so it still tells the rounding that something
// was lost, which is all rounding needs to know of those bits.
U128 ShiftRightSticky(U128 v, int n) {
  if (n == 0) return v;
  if (n >= 128) return {0, IsZero(v) ? 0u : 1u};
  U128 r;
  U64 lost = 0;
  if (n >= 64) {
    r = {0, n == 64 ? v.hi : v.hi >> (n - 64)};
    lost = v.lo | (n == 64 ? 0 : v.hi << (128 - n));
  } else {
    r = {v.hi >> n, (v.lo >> n) | (v.hi << (64 - n))};
    lost = v.lo << (64 - n);
  }
  if (lost != 0) r.lo |= 1;
  return r;
}

U128 Multiply(U64 a, U64 b) {
  const U64 a0 = a & 0xFFFFFFFFu;
  const U64 a1 = a >> 32;
  const U64 b0 = b & 0xFFFFFFFFu;
  const U64 b1 = b >> 32;
  const U64 p00 = a0 * b0;
  const U64 p01 = a0 * b1;
  const U64 p10 = a1 * b0;
  const U64 p11 = a1 * b1;
  const U64 mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xFFFFFFFFu)};
}

// An extended value m * 2^e: m == 0 for zero, otherwise its top bit is set.
struct Ext {
  U64 m = 0;
  int e = 0;
};

// w * 2^e rounded to a 64-bit significand, to nearest, ties to even.
Ext Round(U128 w, int e) {
  if (IsZero(w)) return {};
  const int width = BitWidth(w);
  if (width <= 64) return {w.lo << (64 - width), e - (64 - width)};
  const int s = width - 64;  // 1..64 bits go
  U64 m = s == 64 ? w.hi : (w.hi << (64 - s)) | (w.lo >> s);
  const bool half = ((w.lo >> (s - 1)) & 1u) != 0;
  const bool below = s >= 2 && (w.lo & ((U64{1} << (s - 1)) - 1)) != 0;
  if (half && (below || (m & 1u) != 0)) {
    ++m;
    if (m == 0) return {kTopBit, e + s + 1};  // carried into a new top bit
  }
  return {m, e + s};
}

// A finite double as its integer significand and exponent (sign dropped).
struct Parts {
  bool negative = false;
  U64 m = 0;  // below 2^53
  int e = 0;
};

Parts Split(double x) {
  U64 bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FFu);
  const U64 fraction = bits & ((U64{1} << 52) - 1);
  if (biased == 0) return {(bits >> 63) != 0, fraction, -1074};
  return {(bits >> 63) != 0, fraction | (U64{1} << 52), biased - 1075};
}

// |a - b|, the exact difference rounded once.
Ext Difference(double a, double b) {
  Parts p = Split(a);
  Parts q = Split(b);
  q.negative = !q.negative;  // a + (-b)
  if (q.m == 0) return Round({0, p.m}, p.e);
  if (p.m == 0) return Round({0, q.m}, q.e);
  if (p.e < q.e) std::swap(p, q);
  const int d = p.e - q.e;
  // Beyond 74 places (where the aligned sum would outgrow 128 bits) q lies far
  // below half a unit of p's last extended place, whatever the signs: the
  // result is p, a double and so exact.
  if (d > 74) return Round({0, p.m}, p.e);
  const U128 big = ShiftLeft({0, p.m}, d);  // below 2^127
  const U128 small{0, q.m};
  if (p.negative == q.negative) return Round(Add(big, small), q.e);
  return Less(big, small) ? Round(Sub(small, big), q.e) : Round(Sub(big, small), q.e);
}

Ext Square(Ext x) {
  if (x.m == 0) return {};
  return Round(Multiply(x.m, x.m), 2 * x.e);
}

Ext Sum(Ext p, Ext q) {
  if (q.m == 0) return p;
  if (p.m == 0) return q;
  if (p.e < q.e) std::swap(p, q);  // both normalised: the larger exponent is the larger value
  // p's significand in the upper half, one place down so that the sum cannot
  // carry out of 128 bits; q aligned below it, its lost bits made sticky.
  // The low 63 bits of p's part are zero, so the sticky bit adds no carry.
  const U128 big{p.m >> 1, p.m << 63};
  const U128 small = ShiftRightSticky({q.m, 0}, p.e - q.e + 1);
  return Round(Add(big, small), p.e - 63);
}

// Square root of an extended value, rounded to a 64-bit significand. An exact
// tie cannot occur: sqrt(n) is never an odd multiple of one half.
Ext Sqrt(Ext x) {
  if (x.m == 0) return {};
  // n = m * 2^64 or m * 2^63, so that the exponent left over is even and the
  // integer root has exactly 64 bits.
  const bool even = (x.e & 1) == 0;
  const U128 n = even ? U128{x.m, 0} : U128{x.m >> 1, x.m << 63};
  const int e = even ? x.e - 64 : x.e - 63;
  // Digit by digit: two bits of n per bit of the root.
  U64 root = 0;
  U128 rest;
  for (int k = 63; k >= 0; --k) {
    const U64 pair = (k >= 32 ? n.hi >> (2 * k - 64) : n.lo >> (2 * k)) & 3u;
    rest = ShiftLeft(rest, 2);
    rest.lo |= pair;
    const U128 trial = Add(ShiftLeft({0, root}, 2), {0, 1});  // 4 root + 1
    root <<= 1;
    if (!Less(rest, trial)) {
      rest = Sub(rest, trial);
      root |= 1;
    }
  }
  // rest = n - root^2; the root rounds up when sqrt(n) >= root + 1/2, that
  // is when n >= root^2 + root + 1/4, that is when rest > root.
  if (Less({0, root}, rest)) {
    ++root;
    if (root == 0) return {kTopBit, e / 2 + 1};
  }
  return {root, e / 2};
}

// The extended value rounded once to a double, subnormals and overflow
// included.
double ToDouble(Ext x) {
  if (x.m == 0) return 0.0;
  // 53 bits for a normal result; fewer where the result's last place would
  // fall below 2^-1074.
  const int s = x.e + 63 >= -1022 ? 11 : -1074 - x.e;
  if (s > 64) return 0.0;  // below half the smallest subnormal
  U64 q = s == 64 ? 0 : x.m >> s;
  const bool half = ((x.m >> (s - 1)) & 1u) != 0;
  const bool below = (x.m & ((U64{1} << (s - 1)) - 1)) != 0;
  if (half && (below || (q & 1u) != 0)) ++q;
  // q has at most 54 bits and no more than 53 significant ones: exact, and
  // ldexp gives infinity past the largest double.
  return std::ldexp(static_cast<double>(q), x.e + s);
}

}  // namespace

double SoftExtendedDist(double x1, double y1, double x2, double y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
  }
  return ToDouble(Sqrt(Sum(Square(Difference(x2, x1)), Square(Difference(y2, y1)))));
}
