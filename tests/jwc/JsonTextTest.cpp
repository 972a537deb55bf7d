// Numbers and strings as jwc writes them into JSON and reads them back.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "tools/jwc/ByteSource.h"
#include "tools/jwc/JsonOut.h"
#include "tools/jwc/JsonReader.h"

namespace {

// The second argument is the reader's size limit in bytes, here 1 MiB, which no number in these
// tests comes near.
double ReadBack(const std::string& text) {
  MemorySource source(text);
  JsonReader reader(source, 1 << 20);
  return reader.Number();
}

// Each row holds in both directions: value must be written as exactly text, and text must read
// back as the same bits.
struct NumberCase {
  double value;
  const char* text;
};
// JSON has no word for infinity, so it is written as 1e999, which lies beyond the range of a
// double and reads back as infinity.
const NumberCase kNumbers[] = {
    {0.1, "0.1"},  // the shortest digits, not 17
    {0.30000000000000004, "0.30000000000000004"},
    {-0.0, "-0"},  // the sign of zero survives
    {1e300, "1e+300"},
    {4.9406564584124654e-324, "5e-324"},  // the smallest subnormal
    {2.2250738585072014e-308, "2.2250738585072014e-308"},
    {1.7976931348623157e308, "1.7976931348623157e+308"},
    {123456789012345678.0, "123456789012345680"},
    {std::numeric_limits<double>::infinity(), "1e999"},
    {-std::numeric_limits<double>::infinity(), "-1e999"},
};

TEST(JsonText, NumbersShortestAndExactBothWays) {
  for (const auto& c : kNumbers) {
    std::string out;
    AppendJsonNumber(out, c.value);
    EXPECT_EQ(out, c.text);
    const double back = ReadBack(out);
    // Compares bits because -0.0 == 0.0 is true and would hide a lost sign.
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.text;
  }
}

// The shortcut for everyday values gives to_chars's text, digit for digit and
// in its choice of notation, on both sides of every limit it has.
TEST(JsonText, TheNumberShortcutWritesWhatToCharsWrites) {
  // These sit around the points where to_chars changes notation and around 15 digits. It takes the
  // shorter form, and the plain one on a tie: 100000 loses to 1e+05, while 1200000 and 1.2e+06
  // both need seven characters, so the plain form stays.
  std::vector<double> values = {0.001,
                                0.0001,
                                0.00012,
                                1e-8,
                                1.5e-8,
                                12345678.12345678,
                                100000,
                                1200000,
                                12000,
                                1e14,
                                999999999999999.0,
                                123456789012345.6,
                                1e15,
                                0.1 + 0.2,
                                12345.6789012345,
                                0.123456789012345,
                                1.23456789012345e-7,
                                99999999999999.9,
                                0.000999999999999999,
                                5e-324,
                                2.5,
                                -7.25,
                                -0.0};
  // With a fixed seed the generator gives the same values on every run, so a mismatch can be
  // repeated.
  std::mt19937_64 rng(39);
  for (int i = 0; i < 200000; ++i) {
    const int decimals = static_cast<int>(rng() % 10);
    // whole runs from -1e12 to just below 1e12, and the division moves up to nine of its digits
    // behind the point.
    const double whole = static_cast<double>(rng() % 2000000000000ull) - 1e12;
    values.push_back(whole / std::pow(10.0, decimals));
    // Up to five digits followed by up to eleven zeros or more, where plain and exponent notation
    // compete for the shorter text.
    values.push_back(static_cast<double>(rng() % 100000) * std::pow(10.0, rng() % 12));
    // Up to 15 digits with up to 20 decimals, as a drawing's computed points are.
    values.push_back(static_cast<double>(rng() % 1000000000000000ull) / std::pow(10.0, rng() % 21));
    // Random bits reach the subnormals and the extreme exponents, which the arithmetic above does
    // not. NaN and infinity are dropped.
    std::uint64_t bits = rng();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any)) values.push_back(any);
  }
  for (const double v : values) {
    std::string fast, general;
    AppendJsonNumber(fast, v);
    AppendShortestNumber(general, v);
    ASSERT_EQ(fast, general);
  }
}

// The reader's shortcut for short decimals gives from_chars's value, bit for
// bit, also where it does not apply (16 digits and more, exponents).
TEST(JsonText, TheNumberReaderShortcutReadsWhatFromCharsReads) {
  std::mt19937_64 rng(40);
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "0.1",
                                    "1.5",
                                    "999999999999999",
                                    "9999999999999999",
                                    "0.0000000000000000000001",
                                    "-123.456",
                                    "1e5",
                                    "2.5E-3",
                                    "100.0",
                                    "0.30000000000000004"};
  for (int i = 0; i < 100000; ++i) {
    std::string t = rng() % 2 ? "-" : "";
    // whole counts the digits after the first one, so the whole part has 1 to 12 digits, with up
    // to 23 decimals behind it.
    const int whole = static_cast<int>(rng() % 12), frac = static_cast<int>(rng() % 24);
    t += std::to_string(rng() % 10);
    for (int d = 0; d < whole; ++d) t += static_cast<char>('0' + rng() % 10);
    // JSON allows no leading zero before another digit, so such texts are dropped. The index finds
    // the first digit behind an optional sign: for "-07" whole is 1, 3 - 1 - 1 = 1 points at '0',
    // and the text is left out.
    if (t == "-0" || t == "0" || t[t.size() - whole - 1] != '0' || whole == 0) {
      if (frac) t += '.';
      for (int d = 0; d < frac; ++d) t += static_cast<char>('0' + rng() % 10);
      texts.push_back(t);
    }
  }
  for (const auto& t : texts) {
    double expected = 0;
    // Every text here lies within the range of a double, so expected is set and not left at 0.
    std::from_chars(t.data(), t.data() + t.size(), expected);
    const double got = ReadBack(t);
    ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << t;
  }
}

TEST(JsonText, NumbersBelowTheSmallestBecomeZero) {
  EXPECT_EQ(ReadBack("1e-400"), 0.0);
  EXPECT_TRUE(std::signbit(ReadBack("-1e-400")));
}

// json is the string's body without the surrounding quotes, because AppendJsonString does not
// write them; the test adds them before reading back.
struct StringCase {
  std::u16string text;
  std::string json;
};
const StringCase kStrings[] = {
    {u"plain", "plain"},
    {u"a\"b\\c", "a\\\"b\\\\c"},
    {u"\t\x01\x1F\x7F", "\\u0009\\u0001\\u001F\x7F"},
    {u"壁ｱ", "\xE5\xA3\x81\xEF\xBD\xB1"},
    {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},    // a pair: one character
    {u"a\xD800z\xDC00", "a\\uD800z\\uDC00"},  // lone surrogates: kept as units
    {u"\xDC00\xD800", "\\uDC00\\uD800"},      // in the wrong order: two lone ones
};

TEST(JsonText, StringsExactBothWays) {
  for (const auto& c : kStrings) {
    std::string out;
    AppendJsonString(out, c.text);
    EXPECT_EQ(out, c.json);
    const std::string doc = "\"" + out + "\"";
    MemorySource source(doc);
    JsonReader reader(source, 1 << 20);
    EXPECT_EQ(reader.String(), c.text) << c.json;
  }
}

TEST(JsonText, EscapesAJsonWriterMayUse) {
  const std::string doc = "\"\\/\\b\\f\\n\\r\\t\\u00e9\\uD83D\\uDE00\"";
  MemorySource source(doc);
  JsonReader reader(source, 1 << 20);
  EXPECT_EQ(reader.String(), u"/\b\f\n\r\t\u00E9\xD83D\xDE00");
}

}  // namespace
