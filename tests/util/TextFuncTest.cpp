/*
 * Checks the UTF-16 text helpers, the colour packing and the Escape key query, mostly at their
 * limits. Positions and lengths count code units from 0, so a character outside the basic plane
 * takes two places and can be split. Out-of-range slices are clamped instead of failing. The
 * keyboard test replaces a probe held by the platform layer and must clear it afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Keyboard.h"
#include "tests/TestSupport.h"
#include "util/MyFunc.h"

namespace {

using testing_support::Narrow;

TEST(TextLenAndChar, CountCodeUnits) {
  EXPECT_EQ(TextLen(u""), 0);
  EXPECT_EQ(TextLen(u"abc"), 3);
  EXPECT_EQ(TextLen(u"\u7DDA\U0002000B"), 3);  // a surrogate pair counts twice
  EXPECT_EQ(TextChar(u"abc", 0), u"a");
  EXPECT_EQ(TextChar(u"abc", 2), u"c");
  // Index 1 falls inside the pair, so the result is the lone low half.
  EXPECT_EQ(TextChar(u"\U0002000B", 1), std::u16string(1, u'\xDC0B'));
}

struct PosCase {
  std::u16string_view part, s;
  int pos;
};

// An empty part is never found, even in an empty text, unlike the standard find, which would
// return 0. Case matters.
TEST(TextPos, FirstOccurrenceOrMinusOne) {
  const PosCase cases[] = {
      {u"lg", u"lgn", 0},    {u"n", u"lgn", 2},          {u"", u"lgn", -1},    {u"a", u"", -1},
      {u"", u"", -1},        {u"x", u"lgn", -1},         {u"ab", u"xabab", 1}, {u"LG", u"lgn", -1},
      {u"lgnx", u"lgn", -1}, {u"\u5186", u"a\u5186", 1},
  };
  for (const PosCase& c : cases) {
    EXPECT_EQ(TextPos(c.part, c.s), c.pos) << Narrow(c.part) << " in " << Narrow(c.s);
  }
}

struct SliceCase {
  std::u16string_view s;
  int i, n;
  std::u16string_view mid;
};

// A negative start moves to 0 without shortening the count: start -2 with count 3 gives "abc", not
// "a". The extreme int values must not overflow when start and count are combined.
TEST(TextMid, ClampsStartAndCount) {
  const SliceCase cases[] = {
      {u"abcdef", 1, 2, u"bc"},
      {u"abcdef", -2, 3, u"abc"},
      {u"abc", 1, 100, u"bc"},
      {u"abc", 5, 1, u""},
      {u"abc", 3, 1, u""},
      {u"abc", 0, 0, u""},
      {u"abc", 0, -1, u""},
      {u"", 0, 5, u""},
      {u"abc", 0, 2147483647, u"abc"},
      {u"abc", -2147483647 - 1, 1, u"a"},
  };
  for (const SliceCase& c : cases) {
    EXPECT_EQ(TextMid(c.s, c.i, c.n), c.mid) << Narrow(c.s) << " i=" << c.i << " n=" << c.n;
  }
}

TEST(TextFrom, ClampsStart) {
  EXPECT_EQ(TextFrom(u"abc", -1), u"abc");
  EXPECT_EQ(TextFrom(u"abc", 0), u"abc");
  EXPECT_EQ(TextFrom(u"abc", 1), u"bc");
  EXPECT_EQ(TextFrom(u"abc", 3), u"");
  EXPECT_EQ(TextFrom(u"abc", 7), u"");
  EXPECT_EQ(TextFrom(u"", 0), u"");
}

// Blanks are removed everywhere, not only at the ends.
TEST(StripBlanks, RemovesControlsSpaceAndIdeographicSpace) {
  EXPECT_EQ(StripBlanks(u" a\u3000b\tc "), u"abc");
  EXPECT_EQ(StripBlanks(u"\r\n\x01\x1F x"), u"x");
  // DEL, no-break space and surrogate halves are not blanks.
  const std::u16string kept = u"\x7F\u00A0\U0002000B!";
  EXPECT_EQ(StripBlanks(kept), kept);
  EXPECT_EQ(StripBlanks(u""), u"");
}

// The accepted ranges run from space to ~ and from U+FF61 to U+FF9F; their outer neighbours must
// fail.
TEST(IsHankaku, PrintableAsciiAndHalfWidthKana) {
  struct Case {
    std::u16string_view s;
    bool hankaku;
  };
  const Case cases[] = {
      {u" ", true},       {u"~", true},       {u"A", true},       {u"\x7F", false},
      {u"\x1F", false},   {u"\t", false},     {u"\uFF61", true},  {u"\uFF71", true},
      {u"\uFF9F", true},  {u"\uFF60", false}, {u"\uFFA0", false}, {u"\u30A2", false},
      {u"\u3000", false}, {u"\xD840", false}, {u"\xDC0B", false}, {u"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsHankaku(c.s), c.hankaku) << Narrow(c.s);
  }
}

TEST(SurrogateKind, LooksAtFirstUnit) {
  // High halves D800 to DBFF give 1, low halves DC00 to DFFF give 2.
  EXPECT_EQ(SurrogateKind(u"a"), 0);
  EXPECT_EQ(SurrogateKind(u"\xD7FF"), 0);
  EXPECT_EQ(SurrogateKind(u"\xD800"), 1);
  EXPECT_EQ(SurrogateKind(u"\xDBFF"), 1);
  EXPECT_EQ(SurrogateKind(u"\xDC00"), 2);
  EXPECT_EQ(SurrogateKind(u"\xDFFF"), 2);
  EXPECT_EQ(SurrogateKind(u"\xE000"), 0);
  EXPECT_EQ(SurrogateKind(u"\U0002000B"), 1);
}

TEST(MakeRGB, RedInLowByte) {
  EXPECT_EQ(MakeRGB(255, 0, 0), 255);
  EXPECT_EQ(MakeRGB(0, 255, 0), 65280);
  EXPECT_EQ(MakeRGB(0, 0, 255), 16711680);
  EXPECT_EQ(MakeRGB(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
  EXPECT_EQ(MakeRGB(256, 0, 0), 256);  // no masking
  EXPECT_EQ(MakeRGB(0, 0, 256), 16777216);
  EXPECT_EQ(MakeRGB(-1, 0, 0), -1);
  // 32768 * 65536 is 2^31, one more than int can hold.
  EXPECT_EQ(MakeRGB(0, 0, 32768), -2147483647 - 1);  // wraps, no overflow trap
}

bool EscDown() { return true; }
bool EscUp() { return false; }

TEST(EscPressed, FollowsTheKeyboard) {
  platform::SetEscapeProbe(&EscDown);
  EXPECT_TRUE(EscPressed());
  platform::SetEscapeProbe(&EscUp);
  EXPECT_FALSE(EscPressed());
  // Removes the stub so that it does not affect tests run later in the same process.
  platform::SetEscapeProbe(nullptr);
}

}  // namespace
