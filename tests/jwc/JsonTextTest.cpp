// Numbers and strings as jwc writes them into JSON and reads them back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tools/jwc/ByteSource.h"
#include "tools/jwc/JsonOut.h"
#include "tools/jwc/JsonReader.h"

namespace {

double ReadBack(const std::string& text) {
  MemorySource source(text);
  JsonReader reader(source, 1 << 20);
  return reader.Number();
}

struct NumberCase {
  double value;
  const char* text;
};
const NumberCase kNumbers[] = {
    {0.1, "0.1"},                       // the shortest digits, not 17
    {0.30000000000000004, "0.30000000000000004"},
    {-0.0, "-0"},                       // the sign of zero survives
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
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.text;
  }
}

TEST(JsonText, NumbersBelowTheSmallestBecomeZero) {
  EXPECT_EQ(ReadBack("1e-400"), 0.0);
  EXPECT_TRUE(std::signbit(ReadBack("-1e-400")));
}

struct StringCase {
  std::u16string text;
  std::string json;
};
const StringCase kStrings[] = {
    {u"plain", "plain"},
    {u"a\"b\\c", "a\\\"b\\\\c"},
    {u"\t\x01\x1F\x7F", "\\u0009\\u0001\\u001F\x7F"},
    {u"壁ｱ", "\xE5\xA3\x81\xEF\xBD\xB1"},
    {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},       // a pair: one character
    {u"a\xD800z\xDC00", "a\\uD800z\\uDC00"},     // lone surrogates: kept as units
    {u"\xDC00\xD800", "\\uDC00\\uD800"},         // in the wrong order: two lone ones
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
