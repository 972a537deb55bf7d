/*
 * Checks the conversions between text and numbers in both directions, integers first and then
 * doubles. Tables fix the accepted grammar and the printed layout, and malformed text is expected
 * to give 0. The quick routes inside TextToFloat and FloatToText are then compared with
 * TextToFloatGeneral and FloatToTextGeneral, on chosen edges and on random values from generators
 * with fixed seeds. Those comparisons prove agreement, not correctness, which rests on the tables
 * and, outside Windows, on a separate reference built on printf.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "tests/TestSupport.h"
#include "util/MyFunc.h"

#ifndef _WIN32
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#endif

namespace {

using testing_support::Narrow;

// One row: the text to parse and the int it must give. The views point at string literals, which
// outlive the test. Rejected text expects 0, the same as a valid "0", so a row with 0 cannot tell
// the two apart.
struct IntCase {
  std::u16string_view text;
  int value;
};

// Leading spaces are skipped, but a tab, a trailing space or a space after the sign rejects the
// text. The sign comes before the hex prefix, which may be $, x or 0x in either case.
TEST(TextToInt, Grammar) {
  // Hex takes up to eight significant digits and is read as a 32-bit pattern, so $FFFFFFFF is -1
  // and -$FFFFFFFF is 1. Decimal does not wrap: 2147483648 gives 0. The smallest int is written as
  // a subtraction because 2147483648 itself does not fit an int.
  const IntCase cases[] = {
      {u"12", 12},
      {u"  -7", -7},
      {u"+0", 0},
      {u"007", 7},
      {u"$1F", 31},
      {u"0x1f", 31},
      {u"0X1F", 31},
      {u"x1f", 31},
      {u"X1F", 31},
      {u"-$10", -16},
      {u"+$10", 16},
      {u"  $a", 10},
      {u"$FFFFFFFF", -1},
      {u"$80000000", -2147483647 - 1},
      {u"-$80000000", -2147483647 - 1},
      {u"-$FFFFFFFF", 1},
      {u"$7fffffff", 2147483647},
      {u"$00000000F", 15},  // leading zeros are not significant digits
      {u"$123456789", 0},
      {u"$FFFFFFFFF", 0},
      {u"2147483647", 2147483647},
      {u"2147483648", 0},
      {u"-2147483648", -2147483647 - 1},
      {u"-2147483649", 0},
      {u"99999999999999999999999999", 0},
      {u"00000000000000000000000012", 12},
      {u"12 ", 0},
      {u"\t12", 0},
      {u"1.5", 0},
      {u"--5", 0},
      {u"+-5", 0},
      {u"- 5", 0},
      {u"", 0},
      {u"   ", 0},
      {u"-", 0},
      {u"$", 0},
      {u"x", 0},
      {u"0x", 0},
      {u"-0x", 0},
      {u"$G", 0},
      {u"0x-1", 0},
      {u"$$1", 0},
      {u"1x1", 0},
      {u"0", 0},
      {u"\uFF11\uFF12", 0},  // full-width digits
  };
  for (const IntCase& c : cases) {
    // The quotes in the message make empty texts and stray spaces visible.
    EXPECT_EQ(TextToInt(c.text), c.value) << '"' << Narrow(c.text) << '"';
  }
}

TEST(IntToText, DecimalWithoutFill) {
  EXPECT_EQ(IntToText(0), u"0");
  EXPECT_EQ(IntToText(7), u"7");
  EXPECT_EQ(IntToText(-42), u"-42");
  EXPECT_EQ(IntToText(2147483647), u"2147483647");
  // The smallest int has no positive counterpart, so a conversion that negates first and then
  // prints digits would overflow here.
  EXPECT_EQ(IntToText(-2147483647 - 1), u"-2147483648");
}

// The non-zero values carry the proof: if TextToInt rejected what IntToText wrote, it would return
// 0 and the comparison would fail.
TEST(IntToText, RoundTripsThroughTextToInt) {
  const int values[] = {0, 1, -1, 9, 10, 255, -256, 65536, 2147483647, -2147483647 - 1};
  for (int v : values) EXPECT_EQ(TextToInt(IntToText(v)), v) << v;
}

// One row: the text and the exact double expected. The compiler rounds the literal, so the parser
// has to arrive at the same nearest double.
struct FloatCase {
  std::u16string_view text;
  double value;
};

// Digits may be missing on one side of the point, and even a lone point reads as 0, but an
// exponent mark needs digits both before and after it. Words such as inf and nan, hex, a comma and
// trailing spaces are all rejected.
TEST(TextToFloat, Grammar) {
  const FloatCase cases[] = {
      {u"10", 10},
      {u" 2.5", 2.5},
      {u"-0.75", -0.75},
      {u"1e3", 1000},
      {u"1.5E-2", 0.015},
      {u"5.", 5},
      {u".5", 0.5},
      {u"+.5", 0.5},
      {u"-.5", -0.5},
      {u"1e+0", 1},
      {u"1E-0", 1},
      {u"+7", 7},
      {u"0.1", 0.1},
      {u"123456789012345678901234567890", 123456789012345678901234567890.0},
      {u"0.000000000000000000000000000001", 1e-30},
      {u"1.7976931348623157e308", 1.7976931348623157e308},
      {u"4.9406564584124654e-324", 4.9406564584124654e-324},
      {u".", 0},
      {u"e5", 0},
      {u".e3", 0},
      {u"2.5 ", 0},
      {u"2,5", 0},
      {u"1e", 0},
      {u"1e+", 0},
      {u"1e-", 0},
      {u"1e1.5", 0},
      {u"1.2.3", 0},
      {u"abc", 0},
      {u"\uFF11", 0},
      {u"", 0},
      {u"   ", 0},
      {u"-", 0},
      {u"+", 0},
      {u"--1", 0},
      {u"\t1", 0},
      {u"1e5 ", 0},
      {u"inf", 0},
      {u"nan", 0},
      {u"0x10", 0},
      {u"1e3e3", 0},
  };
  for (const FloatCase& c : cases) {
    // The comparison is exact, with no tolerance, yet it takes -0.0 and 0.0 as equal; SignOfZero
    // covers that difference.
    EXPECT_EQ(TextToFloat(c.text), c.value) << '"' << Narrow(c.text) << '"';
  }
}

// Since -0.0 == 0.0, the sign bit has to be read directly. A minus is kept for "-." although it
// has no digits, while text rejected as malformed gives a zero without a sign.
TEST(TextToFloat, SignOfZero) {
  EXPECT_TRUE(std::signbit(TextToFloat(u"-.")));
  EXPECT_TRUE(std::signbit(TextToFloat(u"-0")));
  EXPECT_FALSE(std::signbit(TextToFloat(u".")));
  EXPECT_FALSE(std::signbit(TextToFloat(u"1.5.")));  // invalid: plain 0
}

// Values too large become infinity with the sign of the text, and values too small become 0,
// instead of being treated as malformed.
TEST(TextToFloat, ExponentLimitsAndRange) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(TextToFloat(u"1e5120"), inf);
  EXPECT_EQ(TextToFloat(u"-1e5120"), -inf);
  EXPECT_EQ(TextToFloat(u"1e-5120"), 0.0);
  EXPECT_EQ(TextToFloat(u"1e400"), inf);
  EXPECT_EQ(TextToFloat(u"1e-400"), 0.0);
  // The exponent has more digits than any built-in integer holds, so its value must be capped
  // while it is read; wrapping round could turn it into a small or negative one.
  EXPECT_EQ(TextToFloat(u"1e99999999999999999999999"), inf);
  EXPECT_EQ(TextToFloat(u"1e-99999999999999999999999"), 0.0);
  // A zero mantissa stays zero whatever the exponent, so the overflow rule must not be applied to
  // it.
  EXPECT_EQ(TextToFloat(u"0e99999"), 0.0);
  // The leading digit's position counts, not the written exponent alone.
  EXPECT_EQ(TextToFloat(u"0.00000000001e6000"), inf);
  // The first 2 stands 6001 places after the point, so e6001 moves it just before the point and
  // gives 2.5. A limit on the written exponent alone would give infinity.
  std::u16string manyZeros = u"0.";
  manyZeros.append(6000, u'0');
  EXPECT_EQ(TextToFloat(manyZeros + u"25e6001"), 2.5);
  // The mirror case: 25 followed by 6000 zeros is 25 x 10^6000, and e-6001 brings it down to 2.5
  // instead of 0.
  std::u16string longInteger = u"25";
  longInteger.append(6000, u'0');
  EXPECT_EQ(TextToFloat(longInteger + u"e-6001"), 2.5);
}

// The text in half is exactly 1 + 2^-53, midway between 1 and the next double, 1 + 2^-52.
TEST(TextToFloat, LongDigitStringsRoundCorrectly) {
  // Halfway between 1 and the next double, then a non-zero digit far beyond
  // the kept digits: must round up, not to even.
  const std::u16string half = u"1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(TextToFloat(half), 1.0);  // exact tie: to even
  std::u16string above = half;
  above.append(2000, u'0');
  above += u'1';
  EXPECT_EQ(TextToFloat(above), std::nextafter(1.0, 2.0));
  // This stays just under the midpoint however many nines follow. Rounding the kept digits up to
  // the tie and then also counting the dropped ones as a remainder would wrongly give the next
  // double.
  std::u16string below = u"1.00000000000000011102230246251565404236316680908203124";
  below.append(2000, u'9');
  EXPECT_EQ(TextToFloat(below), 1.0);
}

// Copies the representation into an integer, so that comparing two results also tells -0.0 from
// 0.0, which == does not.
std::uint64_t Bits(double x) {
  std::uint64_t b = 0;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Rejected texts go through here too: for them both functions must return the same zero, including
// its sign.
void ExpectSameAsGeneral(std::u16string_view text) {
  EXPECT_EQ(Bits(TextToFloat(text)), Bits(TextToFloatGeneral(text))) << '"' << Narrow(text) << '"';
}

// The shortcut for plain decimals must give the general parser's bits: at
// the edges of its range (2^53, 22 digits after the point), on ties and
// signed zeros, and on texts it must leave to the general path.
TEST(TextToFloat, PlainDecimalsGiveTheGeneralBitsAtTheEdges) {
  // Integers up to 2^53 and powers of ten up to 10^22 are exact doubles, so a quotient of the two
  // is rounded once. 9007199254740993 is 2^53 + 1, the first integer that is not a double.
  // 4503599627370496.5 and 4503599627370497.5 are exact ties, going to the even neighbours ...496
  // and ...498.
  const std::u16string_view cases[] = {u"0",
                                       u"-0",
                                       u"+0",
                                       u"-0.0",
                                       u"0.",
                                       u"-.0",
                                       u".0",
                                       u"5.",
                                       u".5",
                                       u"-.5",
                                       u"+.5",
                                       u"9007199254740992",
                                       u"9007199254740993",
                                       u"-9007199254740993",
                                       u"9007199254740991",
                                       u"900719925474099.3",
                                       u"90071992547409.925",
                                       u"0.9007199254740993",
                                       u"9007199254740992.0",
                                       u"09007199254740993",
                                       u"00000000000000000000000000001.5",
                                       u"0.1",
                                       u"0.2",
                                       u"0.3",
                                       u"0.30000000000000004",
                                       u"2.675",
                                       u"1.0000000000000002",
                                       u"0.0000000000000000000001",
                                       u"0.00000000000000000000001",
                                       u"1.0000000000000000000000",
                                       u"1.00000000000000000000000",
                                       u"4503599627370496.5",
                                       u"4503599627370497.5",
                                       u"123456.125",
                                       u"-313.75",
                                       u"1000009.25",
                                       u"0.000000000000000000000000000001",
                                       u"1.7976931348623157",
                                       u"179769313486231570000000000000000000000000000000000",
                                       u"2.2250738585072014",
                                       u"-",
                                       u"+",
                                       u".",
                                       u"-.",
                                       u"",
                                       u" 1",
                                       u"1 ",
                                       u"1.2.3",
                                       u"--1",
                                       u"+-1",
                                       u"1e0",
                                       u"1E5",
                                       u"1.5e-3",
                                       u"$10",
                                       u"0x10",
                                       u"1,5",
                                       u"\uFF11"};
  for (std::u16string_view text : cases) ExpectSameAsGeneral(text);
}

TEST(TextToFloat, PlainDecimalsGiveTheGeneralBitsOnRandomTexts) {
  std::mt19937_64 rng(38);
  // Appends n random digits. The generator is captured by reference, so these draws advance the
  // same sequence as the rest of the test.
  auto digits = [&rng](std::u16string& out, int n) {
    for (int k = 0; k < n; ++k) out += static_cast<char16_t>(u'0' + rng() % 10);
  };
  for (int round = 0; round < 200000; ++round) {
    std::u16string text;
    // Values 0 and 3 add no sign, so about half the texts have none.
    const int sign = static_cast<int>(rng() % 4);
    if (sign == 1) text += u'-';
    if (sign == 2) text += u'+';
    if (rng() % 4 == 0) text.append(rng() % 4, u'0');
    // Mostly within the shortcut's range, often just beyond it.
    digits(text, static_cast<int>(rng() % 18));
    // One text in eight gets no point. As the digit counts can be 0, a lone sign, a lone point or
    // an empty text can also come out, and both parsers must agree on those as well.
    if (rng() % 8 != 0) {
      text += u'.';
      digits(text, static_cast<int>(rng() % 25));
    }
    // Without a point these zeros scale the integer instead of trailing a fraction: "12" may
    // become "1200".
    if (rng() % 4 == 0) text.append(rng() % 6, u'0');
    ExpectSameAsGeneral(text);
  }
  // Doubles written out in full, as other programs write them.
  std::uniform_real_distribution<double> uniform(-1e6, 1e6);
  // The longest text is a sign, seven digits, a point and 23 decimals, 32 characters, so nothing
  // is cut off.
  char buf[64];
  for (int round = 0; round < 100000; ++round) {
    const double x =
        round % 2 ? uniform(rng) : std::ldexp(uniform(rng), -static_cast<int>(rng() % 40));
    const int n = std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(rng() % 24), x);
    // The output is ASCII, so widening each char gives the matching UTF-16 unit.
    ExpectSameAsGeneral(std::u16string(buf, buf + n));
  }
  // Anything at all over the number alphabet, with the neighbours of the
  // digits (and units that share their low byte) that the four-at-a-time
  // digit test must turn away: the shortcut must step aside.
  constexpr std::u16string_view kAlphabet = u"0123456789.-+eE 0123456789/:\uFF10\u8030\u0130";
  for (int round = 0; round < 100000; ++round) {
    std::u16string text;
    // Lengths run from 0 to 11. The digits stand in the alphabet twice, 20 of its 31 units, so
    // that runs of four digits turn up often enough beside the intruders.
    for (int k = static_cast<int>(rng() % 12); k > 0; --k)
      text += kAlphabet[rng() % kAlphabet.size()];
    ExpectSameAsGeneral(text);
  }
}

// One row: a double and the exact text it must print as.
struct TextCase {
  double value;
  std::u16string_view text;
};

// At most 15 significant digits are printed, trailing zeros are dropped, the exponent has no plus
// sign or padding, and negative zero loses its sign.
TEST(FloatToText, GeneralFormat) {
  // Rounding takes two steps, first to 18 digits and then to 15 with halves going up.
  // 0.9048169502867075 becomes 904816950286707500 and then 904816950286708, although the double
  // itself lies just below the half.
  const TextCase cases[] = {
      {0, u"0"},
      {-0.0, u"0"},
      {10, u"10"},
      {100, u"100"},
      {2.5, u"2.5"},
      {-12.5, u"-12.5"},
      {0.1, u"0.1"},
      {0.1 + 0.2, u"0.3"},
      {1.0 / 3.0, u"0.333333333333333"},
      {2.0 / 3.0, u"0.666666666666667"},
      {0.001, u"0.001"},
      {0.0001, u"0.0001"},
      {0.000123, u"0.000123"},
      {0.00001, u"1E-5"},
      {0.0000123, u"1.23E-5"},
      {1e-10, u"1E-10"},
      {1.5e-7, u"1.5E-7"},
      {-1.5e-7, u"-1.5E-7"},
      {123456789012345, u"123456789012345"},
      {1234567890123456, u"1.23456789012346E15"},
      {999999999999999, u"999999999999999"},
      {999999999999999.9, u"1E15"},  // carry through nines bumps E past 15
      {1e15, u"1E15"},
      {1e16, u"1E16"},
      {123456789012345.6, u"123456789012346"},
      {1e20, u"1E20"},
      {1e100, u"1E100"},
      {1.7976931348623157e308, u"1.79769313486232E308"},
      {4.9406564584124654e-324, u"4.94065645841247E-324"},
      {0.9048169502867075, u"0.904816950286708"},  // one-step %.15g gives ...707
      // Just above the midpoint of its 15th digit: read back, the text lies
      // half a unit of that digit plus one double rounding away (5.11e-15).
      {1.000305116176605, u"1.00030511617661"},
      {0.99999999999999994, u"1"},
      {-0.00099999999999999999, u"-0.001"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
  }
}

TEST(FloatToText, FixedScientificBoundaries) {
  // E = 15 is the last fixed exponent upward, E = -3 downward.
  EXPECT_EQ(FloatToText(1e14), u"100000000000000");
  // E counts the places before the point: 1e14 has 15 and is written out, 1e15 has 16 and switches
  // to the exponent form.
  EXPECT_EQ(FloatToText(1e15), u"1E15");
  EXPECT_EQ(FloatToText(1e16), u"1E16");
  EXPECT_EQ(FloatToText(999999999999999.0), u"999999999999999");
  EXPECT_EQ(FloatToText(0.0001), u"0.0001");
  EXPECT_EQ(FloatToText(0.00001), u"1E-5");
  EXPECT_EQ(FloatToText(0.00012345), u"0.00012345");
  // The leading digit stands in the fifth decimal place, so E is -4 and the exponent form is used,
  // though the value is just below 0.0001.
  EXPECT_EQ(FloatToText(0.000099999), u"9.9999E-5");
}

TEST(FloatToText, NonFiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FloatToText(inf), u"INF");
  EXPECT_EQ(FloatToText(-inf), u"-INF");
  EXPECT_EQ(FloatToText(std::numeric_limits<double>::quiet_NaN()), u"NAN");
}

// A decimal of up to 15 significant digits survives the trip through a double at these magnitudes.
// The texts must already be in the form FloatToText writes, such as 1E-5 and not 0.00001.
TEST(FloatToText, ReadBackDoesNotGrowDigits) {
  const std::u16string_view texts[] = {u"0.1",      u"0.3",   u"123.456",
                                       u"-7.25",    u"1E-5",  u"1.23456789012346E15",
                                       u"0.000123", u"1E100", u"1.00030511617661"};
  for (std::u16string_view t : texts) {
    EXPECT_EQ(FloatToText(TextToFloat(t)), t) << Narrow(t);
  }
}

// The integer shortcut for 0.01 <= |x| < 1e15 against the general path, on
// every build (the shortcut's 128-bit arithmetic is plain 64-bit code in the
// 32-bit one): any bit pattern of the range, values with few binary places
// (their exact decimals end within 19 digits, so the first rounding can tie),
// the doubles either side of the 15-digit midpoints, and the range's ends.
TEST(FloatToText, ShortcutAgreesWithGeneralPath) {
  std::mt19937_64 rng(20261231);
  int failures = 0;
  auto check = [&](double x) {
    // The counter moves on a mismatch alone, and the test inside the condition keeps the report to
    // ten entries even for the edge values checked after the loop.
    if (FloatToText(x) != FloatToTextGeneral(x) && ++failures <= 10) {
      ADD_FAILURE() << "x=" << x << " got " << Narrow(FloatToText(x)) << " want "
                    << Narrow(FloatToTextGeneral(x));
    }
  };
  // Positive doubles sort in the same order as their bit patterns, so drawing integers between the
  // two patterns draws doubles from 0.01 to 1e15, spread over all the exponents between. The
  // margin of 1000 steps at each end crosses into values the shortcut does not cover.
  std::uint64_t lo = 0, hi = 0;
  const double loValue = 0.01, hiValue = 1e15;
  std::memcpy(&lo, &loValue, sizeof lo);
  std::memcpy(&hi, &hiValue, sizeof hi);
  std::uniform_int_distribution<std::uint64_t> inRange(lo - 1000, hi + 1000);
  std::uniform_int_distribution<int> places(0, 12);
  std::uniform_int_distribution<std::uint64_t> mantissa(1, (std::uint64_t{1} << 53) - 1);
  std::uniform_int_distribution<std::uint64_t> fifteen(100000000000000ull, 999999999999999ull);
  std::uniform_int_distribution<int> lead(-2, 14);
  for (int i = 0; i < 300000 && failures < 10; ++i) {
    double x = 0;
    switch (i % 3) {
      case 0: {
        const std::uint64_t bits = inRange(rng);
        std::memcpy(&x, &bits, sizeof x);
        break;
      }
      case 1:
        // The shift varies the length of the integer and the scaling gives it at most 12 binary
        // places. Some results fall outside the shortcut's range, 0 among them, and must agree all
        // the same.
        x = std::ldexp(static_cast<double>(mantissa(rng) >> (rng() % 53)), -places(rng));
        break;
      default: {
        // d.dddddddddddddd5 x 10^lead, the midpoint between two 15-digit values.
        const double mid =
            (static_cast<double>(fifteen(rng)) + 0.5) * std::pow(10.0, lead(rng) - 14);
        // The second argument just gives the direction, so x is the double directly below or above
        // mid, where an error in the last bit would change the 15th digit.
        x = (rng() & 1) ? std::nextafter(mid, 0.0) : std::nextafter(mid, 2 * mid);
        break;
      }
    }
    check((rng() & 1) ? -x : x);
  }
  // 281474976710656 has 15 digits, so 18 digits leave room for three decimals: .0625 and .1875 are
  // exact ties in the first rounding. 999999999999999.5 carries through all its nines to 1E15.
  const double edges[] = {0.01,
                          std::nextafter(0.01, 0.0),
                          0.1,
                          std::nextafter(0.1, 0.0),
                          1,
                          std::nextafter(1.0, 0.0),
                          999999999999999.4,
                          999999999999999.5,
                          std::nextafter(1e15, 0.0),
                          99999999999999.99,
                          0.099999999999999995,
                          281474976710656.0625,
                          281474976710656.1875};
  for (double x : edges) check(x);
}

#ifndef _WIN32
// An independent formulation of the two-step rounding: printf's exact 18
// digits as an integer, cut to 15 by integer arithmetic, laid out by moving
// the point in a plain digit string.
std::string ReferenceText(double x) {
  // Negative zero compares equal to 0.0 and so returns here too, without a sign.
  if (x == 0.0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(x));
  // Takes the digit before the point, skips the point and takes the 17 after it, giving 18 digits
  // that fit a 64-bit integer.
  std::string mant(buf, 1);
  mant.append(buf + 2, 17);
  int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
  std::uint64_t n18 = std::strtoull(mant.c_str(), nullptr, 10);
  // Halves go up: 904816950286707500 leaves 500 and becomes 904816950286708.
  std::uint64_t n15 = n18 / 1000 + (n18 % 1000 >= 500 ? 1 : 0);
  // A carry through all the nines leaves 16 digits. 999999999999999.9 is stored as
  // 999999999999999.875; its 18 digits round to 10^15, which is cut back to 10^14 with the
  // exponent raised from 14 to 15, and prints as 1E15.
  if (n15 == 1000000000000000ull) {
    n15 /= 10;
    ++exp10;
  }
  std::string d = std::to_string(n15);
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  // The number of digits before the point, one more than the scientific exponent. The layout is
  // chosen by e, but the exponent form prints exp10.
  const int e = exp10 + 1;
  std::string out = x < 0 ? "-" : "";
  if (e > 15 || e < -3) {
    out += d.substr(0, 1);
    if (d.size() > 1) out += "." + d.substr(1);
    return out + "E" + std::to_string(exp10);
  }
  // For 0.000123 exp10 is -4 and e is -3, so three zeros go between "0." and "123".
  if (e <= 0) return out + "0." + std::string(static_cast<std::size_t>(-e), '0') + d;
  // The digits end before the point does, so zeros fill the gap: 100 has d = "1" and e = 3 and
  // gets two.
  if (d.size() <= static_cast<std::size_t>(e)) {
    return out + d + std::string(static_cast<std::size_t>(e) - d.size(), '0');
  }
  return out + d.substr(0, static_cast<std::size_t>(e)) + "." +
         d.substr(static_cast<std::size_t>(e));
}

TEST(FloatToText, AgreesWithPrintfReferenceOnRandomDoubles) {
  // printf and strtod follow the locale's decimal separator, while ReferenceText expects a single
  // character there and FloatToText writes a point.
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
  std::mt19937_64 rng(20240611);
  std::uniform_int_distribution<int> pow10(-8, 20);
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  std::uniform_int_distribution<std::uint64_t> tie15(100000000000000ull, 999999999999999ull);
  int failures = 0;
  for (int i = 0; i < 100000 && failures < 10; ++i) {
    double x = 0;
    switch (i % 3) {
      case 0: {  // any finite bit pattern
        const std::uint64_t bits = rng();
        std::memcpy(&x, &bits, sizeof x);
        // Infinity and NaN print without an 'e', which ReferenceText searches for and relies on,
        // so they must not reach it.
        if (!std::isfinite(x)) continue;
        break;
      }
      case 1:  // plain magnitudes around both layout boundaries
        x = unit(rng) * std::pow(10.0, pow10(rng));
        break;
      default: {  // the nearest double to a 15-digit value plus a half: a tie
        char t[40];
        // Writing a 5 directly after the 15 digits makes the tie in decimal, with no
        // floating-point arithmetic to disturb it; strtod then rounds once, to a double that may
        // lie on either side.
        std::snprintf(t, sizeof t, "%llu5e%d", static_cast<unsigned long long>(tie15(rng)),
                      pow10(rng) - 15);
        x = std::strtod(t, nullptr);
        break;
      }
    }
    if (rng() & 1) x = -x;
    const std::string want = ReferenceText(x);
    const std::u16string got = FloatToText(x);
    if (Narrow(got) != want) {
      ++failures;
      ADD_FAILURE() << "x=" << x << " got " << Narrow(got) << " want " << want;
    }
  }
}

// Values written with few digits, the common case in drawings, at every
// magnitude including the subnormal range and the ends of the normal one.
TEST(FloatToText, AgreesWithPrintfReferenceOnShortDecimals) {
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
  std::mt19937_64 rng(20261216);
  std::uniform_int_distribution<int> digitCount(1, 17);
  std::uniform_int_distribution<int> exponent(-340, 310);
  int failures = 0;
  auto check = [&](double x) {
    const std::string want = ReferenceText(x);
    const std::u16string got = FloatToText(x);
    if (Narrow(got) != want && ++failures <= 10) {
      ADD_FAILURE() << "x=" << x << " got " << Narrow(got) << " want " << want;
    }
  };
  for (int i = 0; i < 200000 && failures < 10; ++i) {
    const int n = digitCount(rng);
    std::uint64_t m = 0;
    // Up to 17 digits fit easily in 64 bits. Leading digits may be 0, so m can be shorter than n
    // digits or zero.
    for (int k = 0; k < n; ++k) m = m * 10 + rng() % 10;
    char t[48];
    // Even rounds span the whole range of doubles and beyond, odd ones stay between 10^-20 and
    // 10^19, near everyday sizes.
    std::snprintf(t, sizeof t, "%llue%d", static_cast<unsigned long long>(m),
                  i % 2 == 0 ? exponent(rng) : static_cast<int>(rng() % 40) - 20);
    const double x = std::strtod(t, nullptr);
    // Large exponents overflow to infinity in strtod, and ReferenceText cannot handle that.
    if (!std::isfinite(x)) continue;
    check((rng() & 1) != 0 ? -x : x);
  }
  // The first four are the smallest normal double, the largest subnormal, the smallest subnormal
  // and the largest finite value. 9999999999999999.0 lies above 2^53, where doubles are 2 apart,
  // and is already stored as 1e16.
  const double edges[] = {std::numeric_limits<double>::min(),
                          std::nextafter(std::numeric_limits<double>::min(), 0.0),
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::max(),
                          1e15,
                          999999999999999.0,
                          9999999999999999.0,
                          0.001,
                          0.0001,
                          2.5};
  for (double x : edges) check(x);
}
#endif

}  // namespace
