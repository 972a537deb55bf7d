// jwc check --bat: each broken batch file gives its mistakes at their lines;
// the batch files we ship give none.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "jwc/inspect/ExpectFindings.h"
#include "platform/TextCodec.h"
#include "tools/jwc/inspect/BatchCheck.h"

namespace {

using jwc::CheckBatchBytes;
using jwc::Findings;
using jwc_test::Expected;
using jwc_test::ExpectFindings;
using namespace std::string_view_literals;

struct BatchCase {
  const char* name;
  std::string_view bytes;
  std::vector<Expected> expected;
};

// "中点" in CP932 and in UTF-8.
#define KX38_CP932 "\x92\x86\x93\x5F"
// The same two characters take four bytes in CP932 and six in UTF-8. In a remark the first form
// passes and the second is a finding at its line.
#define KX38_UTF8 "\xE4\xB8\xAD\xE7\x82\xB9"

const BatchCase kBatches[] = {
    {"Good",
     "@echo off\r\n@REM " KX38_CP932 "\r\nREM #jww\r\nREM #cd\r\nREM #e\r\n\"%~dp0a.exe\"\r\n"sv,
     {}},
    {"StartThatWaits",
     "@REM a\r\nREM #jww\r\nREM #cd\r\nREM #e\r\nstart \"\" /w \"%~dp0a.exe\"\r\n"sv,
     {}},
    {"StartWaitSpelledOut", "@echo off\r\nREM #jww\r\nREM #cd\r\nSTART \"\" /WAIT a.exe\r\n"sv, {}},
    {"StartWithoutWaiting",
     "@echo off\r\nREM #jww\r\nREM #cd\r\nstart \"\" \"%~dp0a.exe\"\r\n"sv,
     {{4, "start without /w"}}},
    {"QuotedSlashWIsNoSwitch",
     "@echo off\r\nREM #jww\r\nREM #cd\r\nstart \"/w\" a.exe\r\n"sv,
     {{4, "start without /w"}}},
    {"NoJww", "@echo off\r\nREM #cd\r\n\"%~dp0a.exe\"\r\n"sv, {{0, "no REM #jww"}}},
    {"NoCdWhileTheProgramIsBesideIt",
     "@echo off\r\nREM #jww\r\nREM #e\r\n\"%~dp0a.exe\"\r\n"sv,
     {{4, "no REM #cd"}}},
    {"NoCdWithAProgramElsewhere", "@echo off\r\nREM #jww\r\nC:\\tools\\a.exe\r\n"sv, {}},
    {"RemarkNamingItsFolderRunsNothing", "@echo off\r\nREM #jww\r\nrem %~dp0a.exe\r\n"sv, {}},
    {"EchoOffAfterTheDirectives",
     "REM #jww\r\nREM #cd\r\n@echo off\r\na.exe\r\n"sv,
     {{3, "@echo off after the directives"}}},
    {"Utf8", "@echo off\r\n@REM " KX38_UTF8 "\r\nREM #jww\r\n"sv, {{2, "UTF-8"}}},
    {"Utf8Mark", "\xEF\xBB\xBF@echo off\r\nREM #jww\r\n"sv, {{1, "byte-order mark"}}},
    {"LfLineEnds", "@echo off\nREM #jww\nREM #cd\n"sv, {{1, "LF alone (3 lines in all)"}}},
    {"Empty", ""sv, {{0, "empty"}}},
};

TEST(BatchCheck, EachBatchFileGivesItsMistakesAtTheirLines) {
  // A wrong count ends only the helper for that case; the loop goes on to the next batch file.
  for (const BatchCase& c : kBatches) ExpectFindings(CheckBatchBytes(c.bytes), c.expected, c.name);
}

// The batch files we ship, as the build converts them (the ANSI code page,
// CR LF), are what jwc check calls clean.
TEST(BatchCheck, TheBatchFilesWeShipCheckClean) {
  const std::string root = std::string(KX38_FIXTURES) + "/../../";
  for (const char* name :
       {"package/kx38.bat", "examples/midpoints/midpoints.bat",
        "package/jwc/examples/midpoints-py.bat", "package/jwc/examples/midpoints-rb.bat",
        "package/jwc/examples/lengths-js.bat", "package/jwc/examples/lengths-ps.bat"}) {
    const std::string source = testing_support::ReadBytes(root + name);
    // An empty read stops the test here with the file's name, before the checker could report it
    // merely as empty.
    ASSERT_FALSE(source.empty()) << name;
    std::u16string text;
    for (const char16_t c : platform::DecodeUtf8(source)) {
      // Each LF gets a CR before it. The sources must have LF alone, since a CR already there
      // would be doubled.
      if (c == u'\n') text += u'\r';
      text += c;
    }
    // The text goes back to the ANSI code page first, because Japanese remarks left in UTF-8 would
    // be findings themselves.
    ExpectFindings(CheckBatchBytes(platform::EncodeAnsi(text)), {}, name);
  }
}

}  // namespace
