// jwc check on transfer files: each broken file gives its mistakes at their
// lines, and what the library itself writes gives none.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "jwc/inspect/ExpectFindings.h"
#include "platform/FileSystem.h"
#include "tools/jwc/inspect/TransferCheck.h"
#include "transfer/JwwGaibu.h"

namespace {

using jwc::CheckTransferBytes;
using jwc::Findings;
using jwc_test::Expected;
using jwc_test::ExpectFindings;
using namespace std::string_view_literals;

struct CheckCase {
  const char* name;
  std::string_view bytes;
  std::vector<Expected> expected;
};

const CheckCase kBroken[] = {
    {"Empty", ""sv, {{0, "empty"}}},
    {"HqBeforeCommands", "hq\r\nlg0\r\n0 0 10 0\r\n"sv, {{1, "begins with hq"}}},
    {"HqLater", "0 0 10 0\r\nhq\r\n"sv, {{2, "stands alone"}}},
    {"LfLineEnds", "lg0\r\n0 0 10 0\nci 0 0 5\n"sv, {{2, "LF alone (2 lines in all)"}}},
    {"CrLineEnds", "lg0\r0 0 10 0\r\n"sv, {{1, "CR alone"}}},
    {"Utf8WithoutMark",
     "lg0\r\nch 0 0 1 0 \"\xE4\xB8\xAD\xE7\x82\xB9\r\n"sv,
     {{2, "UTF-8 without"}}},
    {"Utf16",
     "\xFF\xFE"
     "l\0g\0"
     "0\0\r\0\n\0"sv,
     {{0, "UTF-16"}}},
    {"NotCp932", "ch 0 0 1 0 \"\x81\r\n"sv, {{1, "no CP932 character"}}},
    {"Nul", "0 0 10 0\r\n0 0 0 1\r\n\0ci 0 0 5\r\n"sv, {{3, "NUL"}}},
    {"UnknownRecord", "lg0\r\nxx 1 2\r\n"sv, {{2, "'xx' is no record"}}},
    {"CircleWithFiveValues", "ci 0 0 5 1 2\r\n"sv, {{1, "ci takes 3 values (a circle) or 7"}}},
    {"TextWithoutItsText", "ch 0 0 1 0\r\n"sv, {{1, "ch takes 4 numbers and a text"}}},
    {"PointReadAsSegment", "pt 1 2 3\r\n"sv, {{1, "pt with 3 values is read as a line segment"}}},
    {"ScalesReadAsSegment", "hs 1 2 3\r\n"sv, {{1, "hs with 3 values is read as a line segment"}}},
    {"SegmentWithTrailingBlank", "0 0 10 0 \r\n"sv, {{1, "exactly 4 numbers"}}},
    {"NotANumber", "0 0 1O 0\r\n"sv, {{1, "'1O' is not a number"}}},
    {"CommaDecimal", "ci 0 0 2,5\r\n"sv, {{1, "'2,5' is not a number"}}},
    {"NumberOutOfRange", "0 0 1e9999 0\r\n"sv, {{1, "out of range"}}},
    {"ZeroRadius", "ci 0 0 0\r\n"sv, {{1, "radius 0"}}},
    {"NegativeRadius", "ci 0 0 -5\r\n"sv, {{1, "radius -5"}}},
    {"FlatArc", "ci 0 0 5 0 90 0 0\r\n"sv, {{1, "flatness 0"}}},
    {"TextWithNoDirection", "ch 0 0 0 0 \"abc\r\n"sv, {{1, "direction is 0 0"}}},
    {"BlankText", "ch 0 0 1 0 \"\x81\x40 \r\n"sv, {{1, "blank"}}},
    {"TextCutAtBlank", "ch 0 0 1 0 two words\r\n"sv, {{1, "first blank"}}},
    {"LayerGroupTwoDigits", "lg12\r\n"sv, {{1, "the host reads 1"}}},
    {"LayerGroupMissing", "lg\r\n"sv, {{1, "the host reads 0"}}},
    {"LayerNotHex", "lyG\r\n"sv, {{1, "layer is one hexadecimal digit"}}},
    {"ColourOutOfRange", "lc12\r\n"sv, {{1, "colour 12"}}},
    {"ColourNotANumber", "lcX\r\n"sv, {{1, "'X' is not a whole number"}}},
    {"SolidColourOutOfRange", "lc10 16777216\r\n"sv, {{1, "solid colour 16777216"}}},
    {"LineTypeOutOfRange", "lt10\r\n"sv, {{1, "line type 10"}}},
    {"WidthOutOfRange", "lw30001\r\n"sv, {{1, "line width 30001"}}},
    {"TextStyleOutOfRange", "cn11\r\n"sv, {{1, "text style 11"}}},
    {"FreeTextStyleNotANumber", "cn0 3 x 0 2\r\n"sv, {{1, "'x' is not a number"}}},
    {"CcOutOfRange", "cc9\r\n"sv, {{1, "cc takes one digit 0 to 8"}}},
    {"PointColourOutOfRange", "pn400\r\n"sv, {{1, "colour 400"}}},
    {"MarkCodeOutOfRange", "pt 0 0 1 0 12\r\n"sv, {{1, "mark code 12"}}},
    {"ScaleZero", "hs 1 1 1 0 1 1 1 1 1 1 1 1 1 1 1 1\r\n"sv, {{1, "layer group 3 is 0"}}},
    {"SolidCodeNotAllowed", "se 0 0 5 1 0 0 90 5\r\n"sv, {{1, "code 5 is none of 0 or 100"}}},
    {"RingInnerRadiusTooLarge", "so 0 0 5 1 0 0 90 5\r\n"sv, {{1, "inner radius 5"}}},
    {"SeveralAtTheirLines",
     "lg0\r\nci 0 0 0\r\n\r\nqq\r\n0 0 a 0\r\n"sv,
     {{2, "radius 0"}, {4, "'qq'"}, {5, "'a' is not a number"}}},
};

TEST(TransferCheck, EachBrokenFileGivesItsMistakesAtTheirLines) {
  // The checker works on the bytes alone, so no file is written. A case whose count is wrong ends
  // its own comparison before any finding is indexed, and the following cases still run.
  for (const CheckCase& c : kBroken)
    ExpectFindings(CheckTransferBytes(c.bytes), c.expected, c.name);
}

// What the host writes and what the library answers must check clean, or
// the checker would cry wolf on every run.
const CheckCase kClean[] = {
    {"HqAlone", "hq\r\n"sv, {}},
    {"Comment", "h#made by a tool\r\n0 0 10 0\r\n"sv, {}},
    {"Header",
     "file=C:\\jww\\a b.jww\r\nhk 0\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nhzs 420 297\r\n"
     "hcc 1 1 2 2 3 3 4 4 5 5\r\nbz\r\nlgA 2\r\nlgn name with blanks\r\nlyf\r\nlc10 255\r\n"
     "lt31\r\nlw30000\r\ncn$MS Gothic\r\ncn0 3 3 0 2\r\ncc8\r\npn101\r\nhp3ln 1 2\r\nhhp7ci\r\n"sv,
     {}},
    {"EveryEntity",
     "pl\r\n 0 0 1 0\r\n1 0 1 1\r\n#\r\nci 0 0 5\r\nci 0 0 5 0 90 1 0\r\nch 0 0 1 0 \"a \"b\" "
     "=c\r\n"
     "pt 1 2\r\npt 1 2 1 0 -7\r\nmsg\r\n0 0 3 4\r\ncs 0 0 1 0 \"5\r\nBL 0 0 name\r\n"
     "sl 0 0 1 1\r\nsl 0 0 1 0 1 1\r\nsl 0 0 1 0 1 1 0 1\r\nsc 0 0 5 1 0 0 90 -1\r\n"
     "se 0 0 5 1 0 0 90 100\r\nso 0 0 5 1 0 0 90 2\r\nsg 0 0 5 1 0 0 90 2.5\r\n"
     "0 0 -1.5E-7 1.5e3\r\n"sv,
     {}},
    {"Utf8WithMark",
     "\xEF\xBB\xBF"
     "ch 0 0 1 0 \"\xE4\xB8\xAD\r\n"sv,
     {}},
    {"Cp932Text", "ch 0 0 1 0 \"\x92\x86\x93\x5F\r\n"sv, {}},
};

TEST(TransferCheck, WhatTheHostAndTheLibraryWriteChecksClean) {
  // With an empty expectation a single finding fails the case. Several entries sit just inside a
  // limit that the broken table crosses: lw30000 passes where lw30001 does not, and cc8 passes
  // where cc9 does not.
  for (const CheckCase& c : kClean) ExpectFindings(CheckTransferBytes(c.bytes), c.expected, c.name);
}

// The host's own file begins with hq: left as it is, it is no answer. What
// the library answers to it checks clean.
TEST(TransferCheck, TheHostsFileIsNoAnswerAndTheLibrarysAnswerToItChecksClean) {
  const std::string sample =
      testing_support::ReadBytes(std::string(KX38_FIXTURES) + "/../../sample/JWC_TEMP.TXT");
  // The test rests on the sample starting with hq. If the sample were missing or changed, the test
  // would stop here and not blame the checker.
  ASSERT_EQ(sample.substr(0, 4), "hq\r\n");
  // One finding is expected for the whole file, so the records after hq must give none of their
  // own.
  ExpectFindings(CheckTransferBytes(sample), {{1, "begins with hq, as the file the host wrote"}},
                 "sample");

  // The library works on a copy in a temporary folder, because it saves its answer under the name
  // it loaded from and the sample must stay as it is.
  testing_support::TempDir dir;
  const std::u16string answer = dir.File(u"JWC_TEMP.TXT");
  testing_support::WriteBytes(dir.Path() / u"JWC_TEMP.TXT", sample);
  TJGdata g;
  ASSERT_TRUE(g.OpenTempFile(answer));
  // Without entities the answer would hold next to nothing and check clean without proving
  // anything.
  ASSERT_GT(g.EntN, 0);
  // S_Init comes after the load and before the entities are emitted, the same order as in the
  // round trip test.
  g.S_Init();
  g.S_EntAll(16, -1, -1, -1, -1, -1, -1, 0);
  // Saving replaces the copy, hq line included. That line would bring back the finding expected
  // above if it were still there.
  ASSERT_TRUE(g.SaveTempFile(answer));
  const auto written = platform::ReadWholeFile(answer);
  // The result must be tested before it is dereferenced below; a failed read ends the test here.
  ASSERT_TRUE(written);
  ExpectFindings(CheckTransferBytes(*written), {}, "answer");
}

// The reader's fixtures as the host could hand them back: only the encodings
// the host does not read are faulted.
TEST(TransferCheck, TheReadersEncodingFixturesAreJudgedByTheirEncoding) {
  // Only a file name and its findings are needed, since the bytes come from disk and not from a
  // literal.
  struct Fixture {
    const char* name;
    std::vector<Expected> expected;
  };
  const Fixture fixtures[] = {
      {"cp932.txt", {}},
      {"utf8_bom.txt", {}},
      {"utf8_no_bom.txt", {{4, "UTF-8 without a byte-order mark"}}},
      {"utf16le_bom.txt", {{0, "UTF-16"}}},
      {"utf16be_bom.txt", {{0, "UTF-16"}}},
  };
  for (const Fixture& f : fixtures) {
    const std::string bytes =
        testing_support::ReadBytes(std::string(KX38_FIXTURES) + "/reader/" + f.name);
    // An empty read would otherwise show up as a finding about an empty file and hide that the
    // fixture itself is the trouble.
    ASSERT_FALSE(bytes.empty()) << f.name;
    ExpectFindings(CheckTransferBytes(bytes), f.expected, f.name);
  }
}

}  // namespace
