// Number <-> text conversions. Parsing is hand-validated so that the accepted
// syntax is exactly the one of the files we read, and all conversions go
// through <charconv>: no locale, no printf, the same bits on every build.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>

#include "util/MyFunc.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::u16string Widen(const char* first, const char* last) {
  std::u16string out;
  out.reserve(static_cast<std::size_t>(last - first));
  for (const char* p = first; p != last; ++p) out += static_cast<char16_t>(*p);
  return out;
}

// Beyond this many significant digits only "something non-zero follows"
// matters for rounding: 767 digits decide any double, so 800 plus a sticky
// 1 rounds exactly like the full text.
constexpr std::size_t kMaxSignificant = 800;
// Written exponents saturate here; far past the +-5120 limits, far from
// int64 overflow even after adding the digit count.
constexpr std::int64_t kExponentCap = 1000000000;
constexpr std::int64_t kExponentLimit = 5120;

// Powers of ten that are exact doubles.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExactIntegerLimit = std::uint64_t{1} << 53;

// Reads the run of digits from s[i] on into digits (wrapping past 19 of
// them); i ends past the run.
void AppendDigits(std::u16string_view s, std::size_t& i, std::uint64_t& digits) {
  while (i < s.size() && IsDigit(s[i]))
    digits = digits * 10 + static_cast<std::uint64_t>(s[i++] - u'0');
}

// The whole of s as PlainDecimalPrefix reads it.
bool PlainDecimal(std::u16string_view s, double& value) {
  std::size_t used = 0;
  return PlainDecimalPrefix(s, used, value) && used == s.size();
}

}  // namespace

bool PlainDecimalPrefix(std::u16string_view s, std::size_t& used, double& value) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  const bool negative = n > 0 && s[0] == u'-';
  if (n > 0 && (s[0] == u'-' || s[0] == u'+')) ++i;
  // Up to 19 digits the integer cannot wrap; more are left to the general
  // path, as is anything above 2^53 (the integer only grows digit by digit).
  std::uint64_t digits = 0;
  const std::size_t intBegin = i;
  AppendDigits(s, i, digits);
  std::size_t count = i - intBegin;
  std::size_t fraction = 0;
  if (i < n && s[i] == u'.') {
    const std::size_t fracBegin = ++i;
    AppendDigits(s, i, digits);
    fraction = i - fracBegin;
    count += fraction;
  }
  used = i;
  if (count == 0 || count > 19 || digits > kExactIntegerLimit) return false;
  if (fraction >= std::size(kExactPowersOfTen)) return false;
  const double magnitude = static_cast<double>(digits) / kExactPowersOfTen[fraction];
  value = negative ? -magnitude : magnitude;
  return true;
}

int TextToInt(std::u16string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == u'-' || s[i] == u'+')) {
    negative = s[i] == u'-';
    ++i;
  }
  bool hex = false;
  if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    hex = true;
    i += 1;
  } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i == n) return 0;
  if (hex) {
    std::uint32_t value = 0;
    for (; i < n; ++i) {
      const int d = HexValue(s[i]);
      if (d < 0 || value > 0x0FFFFFFFu) return 0;
      value = value * 16u + static_cast<std::uint32_t>(d);
    }
    // The 32-bit pattern is the value ($FFFFFFFF is -1); negate modulo 2^32.
    if (negative) value = 0u - value;
    return static_cast<int>(value);
  }
  // The magnitude may reach 2^31 for the negative limit; stopping there also
  // keeps endless digit strings from overflowing.
  constexpr std::int64_t kMagnitudeLimit = std::int64_t{1} << 31;
  std::int64_t value = 0;
  for (; i < n; ++i) {
    if (!IsDigit(s[i])) return 0;
    value = value * 10 + (s[i] - u'0');
    if (value > kMagnitudeLimit) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(value);
}

std::u16string IntToText(int n) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  return Widen(buf, r.ptr);
}

double TextToFloat(std::u16string_view s) {
  double value = 0.0;
  if (PlainDecimal(s, value)) return value;
  return TextToFloatGeneral(s);
}

double TextToFloatGeneral(std::u16string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == u'-' || s[i] == u'+')) {
    negative = s[i] == u'-';
    ++i;
  }
  if (i == n) return 0.0;

  const std::size_t intBegin = i;
  while (i < n && IsDigit(s[i])) ++i;
  const std::size_t intEnd = i;
  std::size_t fracBegin = i;
  std::size_t fracEnd = i;
  if (i < n && s[i] == u'.') {
    ++i;
    fracBegin = i;
    while (i < n && IsDigit(s[i])) ++i;
    fracEnd = i;
  }
  std::int64_t written = 0;
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
      expNegative = s[i] == u'-';
      ++i;
    }
    if (i == n || !IsDigit(s[i])) return 0.0;
    while (i < n && IsDigit(s[i])) {
      if (written < kExponentCap) written = written * 10 + (s[i] - u'0');
      ++i;
    }
    if (expNegative) written = -written;
  }
  if (i != n) return 0.0;

  // The mantissa digits as one run: integer part then fraction.
  const std::size_t intLen = intEnd - intBegin;
  const std::size_t fracLen = fracEnd - fracBegin;
  const std::size_t total = intLen + fracLen;
  auto digitAt = [&](std::size_t k) {
    return k < intLen ? s[intBegin + k] : s[fracBegin + k - intLen];
  };
  std::size_t first = 0;
  while (first < total && digitAt(first) == u'0') ++first;
  const double zero = negative ? -0.0 : 0.0;
  if (first == total) return zero;
  std::size_t last = total;
  while (digitAt(last - 1) == u'0') --last;

  // Decimal exponent of the leading significant digit (value = d.ddd x 10^it).
  const std::int64_t lead =
      static_cast<std::int64_t>(intLen) - 1 - static_cast<std::int64_t>(first) + written;
  const double inf = std::numeric_limits<double>::infinity();
  if (lead >= kExponentLimit) return negative ? -inf : inf;
  if (lead <= -kExponentLimit) return zero;

  // On the stack: a million numbers in a file would otherwise mean a million
  // allocations.
  char text[kMaxSignificant + 32];
  char* t = text;
  std::size_t count = last - first;
  const bool truncated = count > kMaxSignificant;
  if (truncated) count = kMaxSignificant;
  for (std::size_t k = first; k < first + count; ++k) *t++ = static_cast<char>(digitAt(k));
  if (truncated) {
    *t++ = '1';
    ++count;
  }
  const std::int64_t scale = lead - static_cast<std::int64_t>(count - 1);
  *t++ = 'e';
  t = std::to_chars(t, text + sizeof text, scale).ptr;

  double value = 0.0;
  const auto r = std::from_chars(text, t, value);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double (the text is known to be valid).
    value = lead > 0 ? inf : 0.0;
  }
  return negative ? -value : value;
}

namespace {

// The functions below write the 15 significant digits of a finite a > 0 as
// the two-step rounding gives them (exact to 18 digits, ties to even, then
// half up on the 16th) to out[0..14], and give the decimal exponent of the
// first digit. (Digits go straight to the caller's buffer: a returned array
// would be copied back through the stack.)

// The general way: <charconv>'s exact 18 digits, cut to 15 in text.
int FifteenDigitsGeneral(double a, char* out) {
  char buf[40];
  char digits[18];
  // Step one: exact to 18 significant digits, ties to even ("d.ddd...e-xx").
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 17);
  digits[0] = buf[0];
  for (int k = 1; k < 18; ++k) digits[k] = buf[k + 1];
  int exp10 = 0;  // buf[19] is 'e', buf[20] the sign, then two or three digits
  for (const char* p = buf + 21; p != r.ptr; ++p) exp10 = exp10 * 10 + (*p - '0');
  if (buf[20] == '-') exp10 = -exp10;

  // Step two: cut to 15, half up on the 16th digit, carrying through nines.
  if (digits[15] >= '5') {
    int k = 14;
    while (k >= 0 && digits[k] == '9') {
      digits[k] = '0';
      --k;
    }
    if (k >= 0) {
      ++digits[k];
    } else {
      digits[0] = '1';
      ++exp10;
    }
  }
  std::memcpy(out, digits, 15);
  return exp10;
}

// a * b as a 128-bit number, in plain 64-bit arithmetic (the 32-bit builds
// have no wider integer).
struct Product128 {
  std::uint64_t hi;
  std::uint64_t lo;
};
Product128 Multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
  const std::uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
  const std::uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFFu)};
}

constexpr std::uint64_t kPowersOfTen[] = {1ull,
                                          10ull,
                                          100ull,
                                          1000ull,
                                          10000ull,
                                          100000ull,
                                          1000000ull,
                                          10000000ull,
                                          100000000ull,
                                          1000000000ull,
                                          10000000000ull,
                                          100000000000ull,
                                          1000000000000ull,
                                          10000000000000ull,
                                          100000000000000ull,
                                          1000000000000000ull,
                                          10000000000000000ull,
                                          100000000000000000ull,
                                          1000000000000000000ull,
                                          10000000000000000000ull};

// Writes v (below 100^pairs) as 2 * pairs decimal digits, leading zeros kept.
void WritePairs(char* out, std::uint32_t v, int pairs) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  for (int k = pairs - 1; k >= 0; --k) {
    const std::uint32_t pair = v % 100u;
    v /= 100u;
    out[2 * k] = kPairs[2 * pair];
    out[2 * k + 1] = kPairs[2 * pair + 1];
  }
}

// The same digits in integers, for 0.01 <= a < 1e15, where nearly every
// coordinate lies: a = m / 2^s exactly, so a * 10^k (18 digits before the
// point) is m * 10^k shifted right by s, a 128-bit product whose low s bits
// decide the first rounding exactly. False outside that range.
bool FifteenDigitsExact(double a, char* out, int& exp10) {
  if (!(a >= 0.01 && a < 1e15)) return false;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &a, sizeof bits);
  const int biased = static_cast<int>(bits >> 52);  // a > 0: no sign bit
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int s = 1075 - biased;  // 3..60 over the range
  // floor(log10(a)) is floor(e2 * log10(2)) or one more, e2 = floor(log2(a));
  // a double compares with 0.1 or 0.01 as with 1/10 or 1/100, since no double
  // lies between each and its nearest one.
  exp10 = (biased - 1023) * 78913 >> 18;
  const int next = exp10 + 1;  // -2 .. 15
  if (a >= (next >= 0 ? kExactPowersOfTen[next] : next == -1 ? 0.1 : 0.01)) ++exp10;
  const Product128 p = Multiply(m, kPowersOfTen[17 - exp10]);
  std::uint64_t n18 = (p.hi << (64 - s)) | (p.lo >> s);
  const bool half = ((p.lo >> (s - 1)) & 1u) != 0;
  const bool sticky = (p.lo & ((std::uint64_t{1} << (s - 1)) - 1)) != 0;
  if (half && (sticky || (n18 & 1u) != 0)) ++n18;  // ties to even
  std::uint64_t n15 = n18 / 1000 + (n18 % 1000 >= 500 ? 1u : 0u);
  if (n15 == kPowersOfTen[15]) {  // carried through nines (or 18 nines rounded up)
    n15 = kPowersOfTen[14];
    ++exp10;
  }
  // Two digits at a time, the upper seven and the lower eight apart, so that
  // the divisions do not wait on one another.
  const auto upper = static_cast<std::uint32_t>(n15 / 100000000u);
  const auto lower = static_cast<std::uint32_t>(n15 % 100000000u);
  WritePairs(out + 7, lower, 4);
  out[0] = static_cast<char>('0' + upper / 1000000u);
  WritePairs(out + 1, upper % 1000000u, 3);
  return true;
}

int DigitsOf(double a, bool general, char* out) {
  int exp10 = 0;
  if (!general && FifteenDigitsExact(a, out, exp10)) return exp10;
  return FifteenDigitsGeneral(a, out);
}

template <class Char>
void AppendFloat(std::basic_string<Char>& out, double x, bool general) {
  const auto append = [&out](const char* ascii) {
    for (; *ascii != '\0'; ++ascii) out += static_cast<Char>(*ascii);
  };
  if (x == 0.0) {
    append("0");
    return;
  }
  if (x != x) {
    append("NAN");
    return;
  }
  const bool negative = x < 0.0;
  const double a = negative ? -x : x;
  if (a == std::numeric_limits<double>::infinity()) {
    append(negative ? "-INF" : "INF");
    return;
  }

  char digits[15];
  const int exp10 = DigitsOf(a, general, digits);
  int len = 15;
  while (len > 1 && digits[len - 1] == '0') --len;

  // E counts the digits before the point: |x| = 0.d x 10^E.
  const int e = exp10 + 1;
  Char text[40];
  Char* o = text;
  if (negative) *o++ = '-';
  if (e >= -3 && e <= 15) {
    if (e >= 1) {
      for (int k = 0; k < e; ++k) *o++ = k < len ? static_cast<Char>(digits[k]) : '0';
      if (len > e) {
        *o++ = '.';
        for (int k = e; k < len; ++k) *o++ = static_cast<Char>(digits[k]);
      }
    } else {
      *o++ = '0';
      *o++ = '.';
      for (int k = 0; k < -e; ++k) *o++ = '0';
      for (int k = 0; k < len; ++k) *o++ = static_cast<Char>(digits[k]);
    }
  } else {
    *o++ = static_cast<Char>(digits[0]);
    if (len > 1) {
      *o++ = '.';
      for (int k = 1; k < len; ++k) *o++ = static_cast<Char>(digits[k]);
    }
    *o++ = 'E';
    char buf[8];
    const auto r = std::to_chars(buf, buf + sizeof buf, exp10);
    for (const char* p = buf; p != r.ptr; ++p) *o++ = static_cast<Char>(*p);
  }
  out.append(text, static_cast<std::size_t>(o - text));
}

}  // namespace

void AppendFloatText(std::u16string& out, double x) { AppendFloat(out, x, false); }
void AppendFloatText(std::string& out, double x) { AppendFloat(out, x, false); }

std::u16string FloatToTextGeneral(double x) {
  std::u16string out;
  AppendFloat(out, x, true);
  return out;
}

std::u16string FloatToText(double x) {
  std::u16string out;
  AppendFloatText(out, x);
  return out;
}
