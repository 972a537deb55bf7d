// The number conversions. The first byte chooses what the rest is:
//   0: a text over the alphabet of numbers, for TextToInt and TextToFloat;
//   1: raw UTF-16 units;
//   2: the bits of doubles, for FloatToText and its reading back;
//   3: the bits of 32-bit integers, for IntToText and its reading back.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "util/MyFunc.h"

namespace {

// Characters that matter to the number grammars, and a few that do not.
constexpr char16_t kAlphabet[] = u"0123456789+-.eE$xXaAfF 0987654321\t,\u3000\uFF11e.0";

// How far, relative to |x|, the double read back from FloatToText(x) may lie
// from a normal x. With |x| = m * 10^k (1 <= m < 10) the text is x rounded to
// 18 digits, then to 15: within half a unit of the 15th digit, 5e-15 * 10^k,
// plus half a unit of the 18th, 5e-18 * 10^k; relative to |x| that is
// 5.005e-15 / m. Reading the text rounds once more, by at most 2^-53 (1.11e-16)
// relative; 1.2e-16 leaves room for the rounding of this bound itself.
double ReadBackBound(double x) {
  // m from 17 significant digits; when that rounding carries into the next
  // power of ten m comes out as 1, a looser bound and never a tighter one.
  char buf[32];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 16);
  double m = 1;
  std::from_chars(buf, std::find(buf, r.ptr, 'e'), m);
  return 5.005e-15 / m + 1.2e-16;
}

void CheckText(std::u16string_view s) {
  const int n = TextToInt(s);
  // A non-zero result reads back from its own text: IntToText is exact.
  if (n != 0) FUZZ_CHECK(TextToInt(IntToText(n)) == n);

  const double x = TextToFloat(s);
  FUZZ_CHECK(!std::isnan(x));
  // The shortcut for plain decimals gives the general parser's bits.
  const double general = TextToFloatGeneral(s);
  FUZZ_CHECK(std::memcmp(&x, &general, sizeof x) == 0);
  // A plain decimal integer that fits in 32 bits reads the same either way.
  if (n != 0 && s.find_first_of(u"$xX") == std::u16string_view::npos)
    FUZZ_CHECK(x == static_cast<double>(n));
  if (std::isfinite(x)) {
    // Reading the written text again gives a number that writes the same
    // text: the settings file does not drift from run to run.
    const std::u16string t1 = FloatToText(x);
    const double y = TextToFloat(t1);
    FUZZ_CHECK(FloatToText(y) == FloatToText(TextToFloat(FloatToText(y))));
  }
}

void CheckDouble(double x) {
  if (!std::isfinite(x)) return;
  const std::u16string t1 = FloatToText(x);
  FUZZ_CHECK(!t1.empty() && t1.size() <= 22);
  FUZZ_CHECK(t1.find(u'+') == std::u16string::npos);
  const double y = TextToFloat(t1);
  FUZZ_CHECK(std::isfinite(y) || std::fabs(x) > 1.79769313486231e308);
  if (!std::isfinite(y)) return;  // the largest doubles round up past the range
  if (std::fabs(x) >= 2.2250738585072014e-308)
    FUZZ_CHECK(std::fabs(y - x) / std::fabs(x) <= ReadBackBound(x));
  // After one round the double is a fixed point and its text is stable.
  const std::u16string t2 = FloatToText(y);
  FUZZ_CHECK(TextToFloat(t2) == y);
  FUZZ_CHECK(FloatToText(TextToFloat(t2)) == t2);
  // Normal numbers keep their text from the first round on.
  if (std::fabs(x) >= 2.2250738585072014e-308) FUZZ_CHECK(t2 == t1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0] % 4;
  ++data;
  --size;
  switch (mode) {
    case 0: {
      std::u16string s;
      for (size_t k = 0; k < size; ++k) s += kAlphabet[data[k] % (std::size(kAlphabet) - 1)];
      CheckText(s);
      break;
    }
    case 1: {
      std::u16string s;
      for (size_t k = 0; k + 1 < size; k += 2)
        s += static_cast<char16_t>(data[k] | (data[k + 1] << 8));
      CheckText(s);
      break;
    }
    case 2:
      for (size_t k = 0; k + 8 <= size; k += 8) {
        double x;
        std::memcpy(&x, data + k, 8);
        CheckDouble(x);
      }
      break;
    default:
      for (size_t k = 0; k + 4 <= size; k += 4) {
        int32_t n;
        std::memcpy(&n, data + k, 4);
        FUZZ_CHECK(TextToInt(IntToText(n)) == n);
        FUZZ_CHECK(TextToFloat(IntToText(n)) == static_cast<double>(n));
      }
      break;
  }
  return 0;
}
