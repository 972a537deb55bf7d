/*
 * Checks the text codec from bytes up to whole files: what a byte-order mark selects, how UTF-8
 * and the ANSI code page decode and encode, how decoded text splits into lines, and how lines are
 * written out and read back. Most checks run over tables of named rows, some driven by
 * parameterised fixtures and others by plain loops. The expected ANSI bytes are CP932, so tests
 * that depend on them skip themselves where the ANSI code page is UTF-8. The last tests feed the
 * piecewise encoder and a real temporary file with enough lines to cross its internal piece
 * boundaries.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "tests/TestSupport.h"

namespace {

using platform::TextEncoding;
using testing_support::Narrow;

// "線分" (line segment) in CP932 and in UTF-8.
constexpr std::string_view kSenbunCp932 = "\x90\xFC\x95\xAA";
constexpr std::string_view kSenbunUtf8 = "\xE7\xB7\x9A\xE5\x88\x86";
// One UTF-16 unit per character, against two bytes each in CP932 and three each in UTF-8.
constexpr std::u16string_view kSenbun = u"\u7DDA\u5206";

// Joins byte pieces (operator+ on literals trips a false warning in GCC 12).
std::string Cat(std::initializer_list<std::string_view> parts) {
  // A part given as a plain literal is measured up to its first NUL. Inputs with zero bytes inside
  // are therefore built as std::string with an explicit length instead.
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

// --- byte-order marks -------------------------------------------------------

struct MarkCase {
  // Becomes the last part of the test's name, so it must be unique within the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::string bytes;
  TextEncoding encoding;
  std::u16string text;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MarkCase. Without it a failing row would be printed as raw bytes of the struct.
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class ByteOrderMark : public testing::TestWithParam<MarkCase> {};

TEST_P(ByteOrderMark, ChoosesEncodingAndDropsMark) {
  const MarkCase& c = GetParam();
  const platform::DecodedText d = platform::DecodeWithByteOrderMark(c.bytes);
  EXPECT_EQ(d.encoding, c.encoding);
  EXPECT_EQ(d.text, c.text) << Narrow(d.text);
}

// The UTF-16 rows count their bytes because a literal would otherwise end at the first zero. For
// LE, FF FE is dropped, 61 00 gives a, and DA 7D gives U+7DDA; BE holds the same units with the
// bytes swapped. A single byte left at the end becomes one U+FFFD, while a lone surrogate passes
// through unchanged. Literals are split after a hex escape where the next letter would be read as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ByteOrderMark,
    testing::Values(MarkCase{"Utf8",
                             Cat({"\xEF\xBB\xBF"
                                  "a",
                                  kSenbunUtf8}),
                             TextEncoding::Utf8, u"a\u7DDA\u5206"},
                    MarkCase{"Utf8MarkOnly", "\xEF\xBB\xBF", TextEncoding::Utf8, u""},
                    MarkCase{"Utf16LE",
                             std::string("\xFF\xFE"
                                         "a\0\xDA\x7D",
                                         6),
                             TextEncoding::Utf16LE, u"a\u7DDA"},
                    MarkCase{"Utf16BE", std::string("\xFE\xFF\0a\x7D\xDA", 6),
                             TextEncoding::Utf16BE, u"a\u7DDA"},
                    MarkCase{"Utf16OddByteReplaced",
                             std::string("\xFF\xFE"
                                         "a\0b",
                                         5),
                             TextEncoding::Utf16LE, u"a\uFFFD"},
                    MarkCase{"Utf16LoneSurrogateKept",
                             std::string("\xFF\xFE\x00\xD8"
                                         "a\0",
                                         6),
                             TextEncoding::Utf16LE,
                             u"\xD800"
                             u"a"},
                    MarkCase{"NoMarkIsAnsi", "ab", TextEncoding::Ansi, u"ab"},
                    MarkCase{"Utf8WithoutMarkIsAnsi", "x\r\n", TextEncoding::Ansi, u"x\r\n"},
                    MarkCase{"Empty", "", TextEncoding::Ansi, u""}),
    [](const testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

TEST(ByteOrderMarkSpecific, PartialMarkIsDecodedAsAnsiNotDropped) {
  // Two bytes that only start a UTF-8 mark are content, not a mark.
  const platform::DecodedText d = platform::DecodeWithByteOrderMark(
      "\xEF\xBB"
      "a");
  EXPECT_EQ(d.encoding, TextEncoding::Ansi);
  ASSERT_FALSE(d.text.empty());
  EXPECT_EQ(d.text.back(), u'a');
  // One unit is the a, so at least one more must stand for the two bytes before it. The exact text
  // is left open because this test also runs where the ANSI code page is UTF-8.
  EXPECT_GE(d.text.size(), 2u);
}

// --- UTF-8 -------------------------------------------------------------------

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string text;
};
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8Decode : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, ReplacesInvalidAndGoesOn) {
  const Utf8Case& c = GetParam();
  const std::u16string got = platform::DecodeUtf8(c.bytes);
  EXPECT_EQ(got, c.text) << Narrow(got);
}

// The number of replacements is part of the rule. A sequence that starts validly but is cut short
// gives one: E7 B7 before a is a single U+FFFD. Bytes that can't belong to a valid sequence give
// one each: C0 80 gives two, ED A0 80 three, F4 90 80 80 four. The byte that breaks a sequence is
// looked at afresh, so E7 followed by E7 B7 9A still yields U+7DDA.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    testing::Values(Utf8Case{"Japanese", std::string(kSenbunUtf8), std::u16string(kSenbun)},
                    Utf8Case{"TwoByte", "\xC3\xA9", u"\u00E9"},
                    Utf8Case{"FourByteIsSurrogatePair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                    Utf8Case{"LoneContinuation",
                             "a\x80"
                             "b",
                             u"a\uFFFD"
                             "b"},
                    Utf8Case{"Overlong",
                             "\xC0\x80"
                             "b",
                             u"\uFFFD\uFFFD"
                             "b"},
                    Utf8Case{"EncodedSurrogate",
                             "\xED\xA0\x80"
                             "b",
                             u"\uFFFD\uFFFD\uFFFD"
                             "b"},
                    Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"InvalidLeadByte",
                             "\xFF"
                             "a",
                             u"\uFFFD"
                             "a"},
                    Utf8Case{"TruncatedBeforeAscii",
                             "\xE7\xB7"
                             "a",
                             u"\uFFFD"
                             "a"},
                    Utf8Case{"TruncatedAtEnd", "a\xE7\xB7", u"a\uFFFD"},
                    Utf8Case{"ValidAfterBroken",
                             "\xE7"
                             "\xE7\xB7\x9A",
                             u"\uFFFD\u7DDA"}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(Utf8Encode, PairsBecomeFourBytesLoneSurrogatesReplacement) {
  EXPECT_EQ(platform::EncodeUtf8(u"a\u7DDA\u5206"), Cat({"a", kSenbunUtf8}));
  EXPECT_EQ(platform::EncodeUtf8(u"\U0001F600\u00E9"), "\xF0\x9F\x98\x80\xC3\xA9");
  // D800 is followed by b instead of a low surrogate, and DC00 has no high one before it. Each
  // becomes EF BF BD, and the b after the first is not swallowed.
  EXPECT_EQ(platform::EncodeUtf8(u"a\xD800"
                                 u"b\xDC00"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

// --- ANSI code page ----------------------------------------------------------

TEST(AnsiCodePage, JapaneseRoundTrip) {
  // The byte strings expected below are CP932 and would not hold for a UTF-8 code page.
  if (platform::AnsiIsUtf8()) GTEST_SKIP() << "ANSI code page is UTF-8 here";
  EXPECT_EQ(platform::DecodeAnsi(kSenbunCp932), kSenbun);
  EXPECT_EQ(platform::EncodeAnsi(kSenbun), kSenbunCp932);
  // Half-width katakana are single bytes.
  EXPECT_EQ(platform::DecodeAnsi("\xB1"), u"\uFF71");
}

TEST(AnsiCodePage, UndecodableBytesDoNotStopDecoding) {
  if (platform::AnsiIsUtf8()) GTEST_SKIP() << "ANSI code page is UTF-8 here";
  // Lead byte with a bad trail byte, then an undefined byte, then good text.
  const std::string bytes = Cat({"a\x81\x20", "b\xFF", "c", kSenbunCp932, "d"});
  const std::u16string got = platform::DecodeAnsi(bytes);
  // Only the surroundings of the damage are checked here: the start, the b between two bad spots
  // and the whole good tail. The next test pins down exact replacements.
  ASSERT_GE(got.size(), 5u) << Narrow(got);
  EXPECT_EQ(got.front(), u'a') << Narrow(got);
  EXPECT_TRUE(
      got.ends_with(u"c\u7DDA\u5206"
                    u"d"))
      << Narrow(got);
  EXPECT_NE(got.find(u'b'), std::u16string::npos) << Narrow(got);
}

TEST(AnsiCodePage, EachUndecodableByteBecomesOneReplacement) {
  if (platform::AnsiIsUtf8()) GTEST_SKIP() << "ANSI code page is UTF-8 here";
  // A bad trail byte, an unassigned pair (0x85 0x63), a lead byte at the end.
  const std::string bytes = Cat({"a\x81\x20", "b\x85", "c", kSenbunCp932, "\x90"});
  // Only the lead byte is replaced and the byte after it is decoded on its own. So 81 20 gives
  // U+FFFD and a blank, 85 63 gives U+FFFD and c, and the final 90 gives one U+FFFD.
  EXPECT_EQ(platform::DecodeAnsi(bytes),
            u"a\uFFFD b\uFFFD"
            u"c\u7DDA\u5206\uFFFD");
}

TEST(AnsiCodePage, LongAsciiRunsBetweenCharactersDecodeAsEachPart) {
  if (platform::AnsiIsUtf8()) GTEST_SKIP() << "ANSI code page is UTF-8 here";
  // ASCII runs of every length around the eight-byte steps, between
  // double-byte characters, half-width katakana and undecodable bytes.
  const std::string_view others[] = {kSenbunCp932, "\xB1", "\xFF", "\x81\x7C"};
  // The fixed seed gives the same inputs on every run, so a reported round number can be
  // reproduced.
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes;
    std::u16string want;
    for (int part = 0; part < 6; ++part) {
      std::string run;
      // Runs of 0 to 19 characters, from 0x20 to 0x7E.
      for (auto k = rng() % 20; k > 0; --k) run += static_cast<char>(0x20 + rng() % 0x5F);
      if (rng() % 3 == 0) run += "\r\n";
      const std::string_view other = others[rng() % std::size(others)];
      bytes += run;
      bytes += other;
      // Decoding the parts separately equals decoding the joined bytes only because no part ends
      // in an unfinished pair. A bare lead byte among the others would take the first byte of the
      // next run with it and make this expectation wrong.
      want += platform::DecodeAnsi(run);
      want += platform::DecodeAnsi(other);
    }
    ASSERT_EQ(platform::DecodeAnsi(bytes), want) << i;
  }
}

// The same characters and bytes from iconv and from Windows (and Wine): the
// answers of the native, 64-bit and 32-bit builds must not differ.
struct AnsiCase {
  // Free text, shown only in failure messages, unlike the names of the parameterised rows.
  const char* name;
  std::string bytes;
  std::u16string text;
};

// Rows that must hold in both directions, so a character with two CP932 codes belongs here only
// with the code that is written. The user-defined row gives both ends of its range: lead bytes F0
// to F9 with 188 trail bytes each make 1880 characters, U+E000 to U+E757.
const AnsiCase kAnsiBothWays[] = {
    {"half-width katakana", "\xB6\xC0\xDE\xDF", u"\uFF76\uFF80\uFF9E\uFF9F"},
    {"NEC row 13", "\x87\x40\x87\x54\x87\x82", u"\u2460\u2160\u2116"},
    {"IBM extensions", "\xFA\x40\xFA\x5C\xFA\x55", u"\u2170\u7E8A\uFFE4"},
    {"wave dash and full-width minus as Windows has them", "\x81\x60\x81\x7C", u"\uFF5E\uFF0D"},
    {"user-defined characters", "\xF0\x40\xF9\xFC", u"\uE000\uE757"},
    {"Windows' own single byte", "\x80", u"\u0080"},
};

TEST(AnsiCodePage, EveryBuildMapsAlike) {
  if (platform::AnsiIsUtf8()) GTEST_SKIP() << "ANSI code page is UTF-8 here";
  for (const auto& c : kAnsiBothWays) {
    EXPECT_EQ(platform::DecodeAnsi(c.bytes), c.text) << c.name;
    EXPECT_EQ(platform::EncodeAnsi(c.text), c.bytes) << c.name;
  }
  // The NEC-selected IBM extensions read as the characters they stand for,
  // which are written back in the IBM rows, as Windows writes them.
  EXPECT_EQ(platform::DecodeAnsi("\xED\x40\xEE\xEF"), u"\u7E8A\u2170");
  // NEC row 13 and row 2 share symbols; row 2 is written.
  EXPECT_EQ(platform::DecodeAnsi("\x87\x9A"), u"\u2235");
  EXPECT_EQ(platform::EncodeAnsi(u"\u2235"), "\x81\xE6");
  // Single bytes the code page leaves open, and what Windows' loose
  // decoding would have made of them.
  EXPECT_EQ(platform::DecodeAnsi("\xA0\xFD\xFE\xFF"), u"\uFFFD\uFFFD\uFFFD\uFFFD");
  // Loose decoding turns A0 and FF into these two private-use characters. Encoding must not turn
  // them back into those bytes.
  EXPECT_EQ(platform::EncodeAnsi(u"\uF8F0\uF8F3"), "??");
}

// Here the bytes are the result of encoding only. A character that merely resembles one in the
// code page must become a question mark, not its lookalike: in the yen row the real backslash and
// tilde survive while the yen sign and overline do not.
const AnsiCase kAnsiOnlyOneWay[] = {
    {"wave dash, double vertical line, minus sign", "???", u"\u301C\u2016\u2212"},
    {"cent, pound, not: the full-width forms are in the code page", "???", u"\u00A2\u00A3\u00AC"},
    {"yen and overline are not the backslash and tilde bytes", "?\\?~", u"\u00A5\\\u203E~"},
    {"letters with marks are not written as plain letters", "?-?", u"\u00E9-\u00FC"},
    {"a character among good ones", "\x90\xFC?\x95\xAA", u"\u7DDA\u00A9\u5206"},
};

TEST(AnsiCodePage, OneWayMappingsBecomeQuestionMarks) {
  if (platform::AnsiIsUtf8()) GTEST_SKIP() << "ANSI code page is UTF-8 here";
  for (const auto& c : kAnsiOnlyOneWay) EXPECT_EQ(platform::EncodeAnsi(c.text), c.bytes) << c.name;
}

TEST(AnsiCodePage, UnrepresentableBecomesOneQuestionMarkPerUnit) {
  if (platform::AnsiIsUtf8()) GTEST_SKIP() << "ANSI code page is UTF-8 here";
  // The emoji is a surrogate pair and so gives two question marks; the lone D800 and the Hangul
  // syllable give one each.
  EXPECT_EQ(platform::EncodeAnsi(u"a\U0001F600"
                                 u"b\xD800"
                                 u"c\u7DDA"),
            "a??b?c\x90\xFC");
  EXPECT_EQ(platform::EncodeAnsi(u"a\uAC00"
                                 u"b\u7DDA"),
            "a?b\x90\xFC");
}

TEST(AnsiCodePage, LongMixedTextResumesAfterEachDamagedByte) {
  if (platform::AnsiIsUtf8()) GTEST_SKIP() << "ANSI code page is UTF-8 here";
  // Long runs that switch between plain and Japanese text, with damage far
  // inside, so that decoding has to resume more than once.
  std::u16string parts[3];
  // Each part puts the Japanese text on different lines, those where i % 3 equals p, so the three
  // parts differ and a search for the middle one can't match another.
  for (int p = 0; p < 3; ++p) {
    for (int i = 0; i < 7000; ++i) {
      parts[p] += u"ch 1 2 3 4 \"";
      if (i % 3 == p) parts[p] += kSenbun;
      parts[p] += u"\r\n";
    }
  }
  const std::string bytes =
      Cat({platform::EncodeAnsi(parts[0]), "\xFF", platform::EncodeAnsi(parts[1]), "\x81\x0A",
           platform::EncodeAnsi(parts[2])});
  const std::u16string got = platform::DecodeAnsi(bytes);
  ASSERT_TRUE(got.starts_with(parts[0]));
  ASSERT_TRUE(got.ends_with(parts[2]));
  EXPECT_NE(got.find(parts[1], parts[0].size()), std::u16string::npos);
  // The damage is three bytes, FF, 81 and 0A, which make three units at one each. The bound of
  // four leaves one to spare and still catches text that is decoded twice when decoding resumes.
  EXPECT_LE(got.size(), parts[0].size() + parts[1].size() + parts[2].size() + 4);
}

// --- lines -------------------------------------------------------------------

struct SplitCase {
  const char* name;
  std::u16string text;
  std::vector<std::u16string> lines;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitLines : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines, Table) {
  const SplitCase& c = GetParam();
  const std::vector<std::u16string> got = platform::SplitLines(c.text);
  // Must stop the test on a mismatch, because the loop below indexes both vectors with the same i.
  ASSERT_EQ(got.size(), c.lines.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i], c.lines[i]) << "line " << i << ": " << Narrow(got[i]);
  }
}

// A line end closes a line and does not open another, so a final one adds no empty line. CR LF
// counts as one end, but LF CR as two, and CR CR LF as a CR followed by a CR LF. NUL ends the
// whole text, not just its line: in the nine units of NulEndsLine, ef is dropped too, and a NUL
// right after a line end adds no empty line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLines,
    testing::Values(SplitCase{"Empty", u"", {}}, SplitCase{"NoLineEnd", u"ab", {u"ab"}},
                    SplitCase{"CrLf", u"a\r\nb\r\n", {u"a", u"b"}},
                    SplitCase{"Lf", u"a\nb\n", {u"a", u"b"}},
                    SplitCase{"Cr", u"a\rb\r", {u"a", u"b"}},
                    SplitCase{"LastLineWithoutEnd", u"a\r\nb", {u"a", u"b"}},
                    SplitCase{"LfCrMakesEmptyLine", u"a\n\rb", {u"a", u"", u"b"}},
                    SplitCase{"CrCrLf", u"a\r\r\nb", {u"a", u"", u"b"}},
                    SplitCase{"OnlyLineEnd", u"\r\n", {u""}},
                    SplitCase{"EmptyLinesKept", u"\n\n", {u"", u""}},
                    SplitCase{"NulEndsLine", std::u16string(u"ab\0cd\r\nef", 9), {u"ab"}},
                    SplitCase{"NulAfterLineEnd", std::u16string(u"ab\r\n\0cd", 7), {u"ab"}},
                    SplitCase{"NulFirst", std::u16string(u"\0ab", 3), {}},
                    SplitCase{"OtherControlsStay", u"a\tb\x0C\r\n", {u"a\tb\x0C"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// --- whole files ---------------------------------------------------------------

TEST(LoadTextLines, MissingFileFails) {
  testing_support::TempDir dir;
  EXPECT_FALSE(platform::LoadTextLines(dir.File(u"missing.txt")).has_value());
  // An empty path is a failure as well, reported by the missing value and not by an empty list of
  // lines.
  EXPECT_FALSE(platform::LoadTextLines(u"").has_value());
}

TEST(LoadTextLines, DecodesAndSplitsEachEncoding) {
  if (platform::AnsiIsUtf8()) GTEST_SKIP() << "ANSI code page is UTF-8 here";
  struct FileCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
  };
  // All rows hold the same two lines but end them differently: CR LF, LF with no end after the
  // last line, and a lone CR followed by CR LF. The UTF-16 literal is split before the digit 0,
  // which would otherwise be read as part of the octal escape.
  const FileCase cases[] = {
      {"ansi", Cat({"hk 0\r\n", kSenbunCp932, "\r\n"}), TextEncoding::Ansi},
      {"utf8", Cat({"\xEF\xBB\xBFhk 0\n", kSenbunUtf8}), TextEncoding::Utf8},
      {"utf16le",
       std::string("\xFF\xFEh\0k\0 \0"
                   "0\0\r\0\xDA\x7D\x06\x52\r\0\n\0",
                   20),
       TextEncoding::Utf16LE},
  };
  testing_support::TempDir dir;
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = dir.File(u"in.txt");
    testing_support::WriteBytes(dir.Path() / "in.txt", c.bytes);
    const auto loaded = platform::LoadTextLines(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->encoding, c.encoding);
    ASSERT_EQ(loaded->lines.size(), 2u);
    EXPECT_EQ(loaded->lines[0], u"hk 0");
    EXPECT_EQ(loaded->lines[1], kSenbun) << Narrow(loaded->lines[1]);
  }
}

TEST(EncodeLinesCrLf, Utf8HasMarkAndCrLfAfterEveryLine) {
  EXPECT_EQ(platform::EncodeLinesCrLf({u"hq"}, true), "\xEF\xBB\xBFhq\r\n");
  EXPECT_EQ(platform::EncodeLinesCrLf({u"a", u"", std::u16string(kSenbun)}, true),
            Cat({"\xEF\xBB\xBF", "a\r\n\r\n", kSenbunUtf8, "\r\n"}));
  // The mark is written even when there are no lines; the ANSI form of no lines is an empty
  // string.
  EXPECT_EQ(platform::EncodeLinesCrLf({}, true), "\xEF\xBB\xBF");
}

TEST(EncodeLinesCrLf, AnsiHasNoMark) {
  if (platform::AnsiIsUtf8()) GTEST_SKIP() << "ANSI code page is UTF-8 here";
  EXPECT_EQ(platform::EncodeLinesCrLf({u"hq"}, false), "hq\r\n");
  EXPECT_EQ(platform::EncodeLinesCrLf({u"a", std::u16string(kSenbun)}, false),
            Cat({"a\r\n", kSenbunCp932, "\r\n"}));
  EXPECT_EQ(platform::EncodeLinesCrLf({}, false), "");
}

// The piecewise encoder must give exactly the bytes of the one-piece
// encoding, whatever mix of pass-through ASCII and encoded lines it gets.
TEST(LineEncoder, PiecesJoinToTheWholeEncoding) {
  std::vector<std::u16string> lines;
  // Every fifth line holds Japanese text and an emoji; the rest are ASCII with 0 to 39 nines at
  // the end, so piece boundaries fall at varying places within lines.
  for (int i = 0; i < 60000; ++i) {
    lines.push_back(i % 5 == 0
                        ? u"ch \"" + std::u16string(kSenbun) + u"\U0001F600"
                        : u"ci 1 2 " + std::u16string(static_cast<std::size_t>(i % 40), u'9'));
  }
  for (bool utf8 : {true, false}) {
    // Only the ANSI round is left out, so the UTF-8 one is still tested.
    if (!utf8 && platform::AnsiIsUtf8()) continue;
    std::string joined;
    int pieces = 0;
    platform::LineEncoder encoder(utf8, [&](std::string_view piece) {
      joined += piece;
      ++pieces;
      return true;
    });
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Every third ASCII line takes the pass-through path.
      if (i % 3 == 0 && i % 5 != 0) {
        // Copying each unit into a char is right only for ASCII, which is why lines with i % 5 ==
        // 0 are kept off this path. AsciiLines gets the line end with the text, whereas Line adds
        // its own.
        std::string bytes(lines[i].begin(), lines[i].end());
        encoder.AsciiLines(bytes + "\r\n");
      } else {
        encoder.Line(lines[i]);
      }
    }
    EXPECT_TRUE(encoder.Finish());
    EXPECT_EQ(joined, platform::EncodeLinesCrLf(lines, utf8)) << "utf8 " << utf8;
    // With a single piece the comparison above would say nothing about joining.
    EXPECT_GT(pieces, 1);
  }
}

TEST(LineEncoder, RefusedPieceMakesFinishFalseAndStopsWriting) {
  int calls = 0;
  platform::LineEncoder encoder(true, [&](std::string_view) {
    ++calls;
    return false;
  });
  // At 22 bytes a line with its CR LF this is about 4.4 million bytes, far more than the first
  // piece needs to be handed over before Finish.
  for (int i = 0; i < 200000; ++i) encoder.Line(u"ci 1234.5 678.25 2.5");
  EXPECT_FALSE(encoder.Finish());
  // Counted after Finish, so neither the remaining lines nor Finish itself may offer anything more
  // once a piece is refused.
  EXPECT_EQ(calls, 1);
}

TEST(EncodeLinesCrLf, LargeOutputSurvivesSavingAndLoading) {
  if (platform::AnsiIsUtf8()) GTEST_SKIP() << "ANSI code page is UTF-8 here";
  // Big enough to be encoded in several pieces.
  std::vector<std::u16string> lines;
  for (int i = 0; i < 150000; ++i) {
    lines.push_back(i % 7 == 0 ? u"ch 0 0 1 0 0 \"" + std::u16string(kSenbun) + u"\U0001F600"
                               : u"1 2 3 " + std::u16string(i % 5, u'9'));
  }
  testing_support::TempDir dir;
  // Both rounds use the same path, so the second also replaces an existing file.
  const std::u16string path = dir.File(u"JWC_TEMP.TXT");
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "utf8" : "ansi");
    ASSERT_TRUE(platform::ReplaceFileContent(path, platform::EncodeLinesCrLf(lines, utf8)));
    const auto loaded = platform::LoadTextLines(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->encoding, utf8 ? TextEncoding::Utf8 : TextEncoding::Ansi);
    ASSERT_EQ(loaded->lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // CP932 has no emoji: each of its two code units becomes a '?'.
      std::u16string want = lines[i];
      // The emoji is the last two units of these lines, so only they are swapped; the Japanese
      // text before them must come back unchanged.
      if (!utf8 && i % 7 == 0) want.replace(want.size() - 2, 2, u"??");
      if (loaded->lines[i] != want) {
        // Reports the first differing line and leaves the inner loop, which avoids up to 150000
        // messages and still lets the other encoding be tested.
        ADD_FAILURE() << "line " << i << ": " << Narrow(loaded->lines[i]);
        break;
      }
    }
  }
}

}  // namespace
