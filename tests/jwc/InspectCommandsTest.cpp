// jwc check, info, table and render as a user runs them: their exit status,
// where their output goes, and that a failure says why and writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "jwc/MemoryIo.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Goes through UTF-16 so that the result is UTF-8 whatever narrow encoding the system gives a
// path. The same string serves as a command word and as the name expected in the output.
std::string U8(const std::filesystem::path& p) { return platform::EncodeUtf8(p.u16string()); }

struct Files {
  TempDir dir;
  std::string good, bad, bat, missing;
  Files() {
    WriteBytes(dir.Path() / "good.txt", "lg0\r\nly1\r\n0 0 10 0\r\nci 5 5 2\r\n");
    WriteBytes(dir.Path() / "bad.txt", "ci 0 0 0\r\nxx\r\n");
    WriteBytes(dir.Path() / "a.bat", "@echo off\r\nREM #cd\r\nstart a.exe\r\n");
    good = U8(dir.Path() / "good.txt");
    bad = U8(dir.Path() / "bad.txt");
    bat = U8(dir.Path() / "a.bat");
    missing = U8(dir.Path() / "none.txt");
  }
};

// The three statuses stay apart: 0 for no findings, 1 for findings, 2 when the check could not be
// carried out.
TEST(JwcCheck, ExitStatusSaysCleanFoundOrFailed) {
  Files f;
  MemoryIo clean;
  EXPECT_EQ(RunJwcWith(clean, {"check", f.good}), 0);
  EXPECT_EQ(clean.out, f.good + ": no problems found\n");

  MemoryIo found;
  EXPECT_EQ(RunJwcWith(found, {"check", f.bad}), 1);
  EXPECT_EQ(found.out, f.bad + ":1: radius 0: nothing is drawn\n" + f.bad +
                           ":2: 'xx' is no record the host knows: the line is ignored\n");
  EXPECT_TRUE(found.err.empty());

  MemoryIo japanese;
  japanese.japanese = true;
  EXPECT_EQ(RunJwcWith(japanese, {"check", f.bad}), 1);
  // rfind(text, 0) == 0 asks whether the output begins with the text, so what follows the first
  // finding is left open.
  EXPECT_EQ(japanese.out.rfind(f.bad + ":1: 半径 0: 何も作図されません\n", 0), 0u) << japanese.out;

  MemoryIo piped;  // "-": standard input
  piped.in = "ci 0 0 5\r\nci 0 0 0\r\n";
  EXPECT_EQ(RunJwcWith(piped, {"check", "-"}), 1);
  EXPECT_EQ(piped.out, "-:2: radius 0: nothing is drawn\n");

  // The batch file alone, or with the transfer file: both reported, file by file.
  MemoryIo both;
  // good.txt gave status 0 by itself above, so the 1 here comes from the batch file's findings.
  EXPECT_EQ(RunJwcWith(both, {"check", f.good, "--bat", f.bat}), 1);
  EXPECT_NE(both.out.find(f.bat + ": no REM #jww"), std::string::npos);
  EXPECT_NE(both.out.find(f.bat + ":3: start without /w"), std::string::npos);
  MemoryIo batOnly;
  EXPECT_EQ(RunJwcWith(batOnly, {"check", "--bat", f.bat}), 1);

  // In order: an unreadable transfer file, an unreadable batch file, no file at all, and one file
  // too many.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"check", f.missing},
                                                {"check", f.good, "--bat", f.missing},
                                                {"check"},
                                                {"check", f.good, f.bad}}) {
    MemoryIo failed;
    EXPECT_EQ(RunJwcWith(failed, words), 2) << words.back();
    ASSERT_EQ(failed.err.size(), 1u) << words.back();
    EXPECT_EQ(failed.err[0].rfind("jwc: ", 0), 0u);
  }
}

TEST(JwcInfoTableRender, WriteToStandardOutputOrTheirFile) {
  Files f;
  MemoryIo info;
  EXPECT_EQ(RunJwcWith(info, {"info", f.good}), 0);
  // Two of the four lines in good.txt count as entities, "0 0 10 0" and "ci 5 5 2"; lg0 and ly1 do
  // not.
  EXPECT_EQ(info.out.rfind("entities: 2\n  line: 1\n  circle: 1\n", 0), 0u) << info.out;
  MemoryIo json;
  EXPECT_EQ(RunJwcWith(json, {"info", f.good, "--json"}), 0);
  EXPECT_EQ(json.out.rfind("{\"entities\":2,", 0), 0u);

  MemoryIo table;
  const std::string csv = U8(f.dir.Path() / "t.csv");
  EXPECT_EQ(RunJwcWith(table, {"table", f.good, "--tsv", "-o", csv}), 0);
  EXPECT_TRUE(table.out.empty());
  const std::string written = ReadBytes(f.dir.Path() / "t.csv");
  // --tsv decides the separator even though the file is named .csv, and the UTF-8 byte order mark
  // comes before the headings.
  EXPECT_EQ(written.rfind("\xEF\xBB\xBFno\tkind\t", 0), 0u);
  EXPECT_NE(written.find("\r\n2\tcircle\t0\t1\t"), std::string::npos);

  MemoryIo picture;
  EXPECT_EQ(RunJwcWith(picture, {"render", f.good, f.good, "--size", "200"}), 0);
  EXPECT_EQ(picture.out.rfind("<svg ", 0), 0u);
  EXPECT_NE(picture.out.find("width=\"200\""), std::string::npos);
  EXPECT_NE(picture.out.find("<circle"), std::string::npos);
}

TEST(JwcInfoTableRender, AFailureSaysWhyAndLeavesTheOutputAsItWas) {
  Files f;
  // The target exists beforehand with known bytes, so a command that emptied or replaced it before
  // failing would show.
  const auto target = f.dir.Path() / "kept.svg";
  WriteBytes(target, "before");
  const std::string out = U8(target);
  // Missing inputs come first and second among the files, so a good first file must not lead to a
  // partly written picture. A size of 10 is refused where 200 is taken above.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"render", f.missing, "-o", out},
        {"render", f.good, f.missing, "-o", out},
        {"render", f.good, "--size", "10", "-o", out},
        {"render", f.good, "-o"},
        {"table", f.missing, "-o", out},
        {"table", f.good, "--comma", "-o", out},
        {"info", "-"},
        {"info", f.good, f.bad}}) {
    MemoryIo io;
    EXPECT_EQ(RunJwcWith(io, words), 2) << words[1];
    ASSERT_FALSE(io.err.empty());
    EXPECT_EQ(io.err[0].rfind("jwc: ", 0), 0u);
    EXPECT_TRUE(io.out.empty());
    EXPECT_EQ(ReadBytes(target), "before") << words[1];
  }
}

}  // namespace
