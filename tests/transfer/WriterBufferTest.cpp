/*
 * Checks the writer from the buffered line to the bytes on disk. The S_ calls and SendMem put
 * lines into t_Mem, where t_MemN counts the lines in use and the size of t_Mem is only the room
 * made so far; SaveTempFile then writes the used lines in the encoding that MojiCode selects. The
 * save tests compare raw bytes and the names left in the folder, so that a stray temporary file is
 * noticed as well. A save that fails must return false and leave what was there before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WriterTestSupport.h"
#include "platform/FileSystem.h"
#include "transfer/FreshData.h"
#include "transfer/JwwGaibu.h"
#include "transfer/TJGdataTestAccess.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using writer_test::Lines;
using A = TJGdataTestAccess;
namespace fs = std::filesystem;

// A std::string rather than a char array, so that (utf8 ? kBom : "") is a std::string too and can
// be joined to a literal with +.
const std::string kBom = "\xEF\xBB\xBF";

// Lists folders as well as files. The order of a directory_iterator is unspecified, so the result
// suits comparisons with one name or none; longer lists would need sorting first.
std::vector<std::string> FolderEntries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

TEST(WriterBuffer, SendMemKeepsTextUnchangedAndGrowsInThousands) {
  TJGdata g;
  g.SendMem(u" a \"b\r\nc ");
  ASSERT_EQ(g.t_MemN, 1);
  EXPECT_TRUE(g.t_Mem[0] == u" a \"b\r\nc ");
  EXPECT_EQ(g.t_Mem.size(), 1000u);
  // Starts at 1 because one line is already in: 999 more fill the first thousand exactly, and the
  // array must not grow before the 1001st.
  for (int i = 1; i < 1000; ++i) g.SendMem(u"x");
  EXPECT_EQ(g.t_Mem.size(), 1000u);
  g.SendMem(u"last");
  EXPECT_EQ(g.t_MemN, 1001);
  EXPECT_EQ(g.t_Mem.size(), 2000u);
  EXPECT_TRUE(g.t_Mem[1000] == u"last");
  EXPECT_TRUE(g.t_Mem[1001].empty());
}

TEST(WriterBuffer, CommentIsHashPrefixedAndStaysOneLine) {
  TJGdata g;
  g.S_Comment(u"abc");
  g.S_Comment(u"");
  g.S_Comment(u"x\r\nlg5");  // must not turn into a command of its own
  // The carriage return and the line feed each become one blank, hence the two blanks before lg5.
  EXPECT_EQ(Lines(g), (std::vector<std::string>{"h#abc", "h#", "h#x  lg5"}));
}

TEST(WriterBuffer, InitResetsWriterStateOnly) {
  TJGdata g;
  // Values are set by hand on both sides, the writer's and the reader's, so that a member S_Init
  // forgets, or one it resets without need, shows up in the checks below.
  A::FlgLGrp(g) = A::FlgCol(g) = A::FlgSCol(g) = false;
  A::LGrp(g) = 5;
  A::Col(g) = 7;
  A::Mjs(g) = 0;
  A::MjsW(g) = 9;
  A::Font(g) = u"x";
  A::SlCol(g) = 99;
  A::PtCol(g) = 4;
  A::IPNo(g) = 3;
  A::Attr(g) = 4;
  A::CrvNo(g) = 2;
  A::CrvFl(g) = true;
  A::DimFl(g) = true;
  g.SendMem(u"kept");
  g.S_PLineSet(0, 0, 1, 1);

  g.S_Init();

  data_test::ExpectWriterDefaults(g);
  // The reader's one-shot state and both buffers are not the writer's.
  EXPECT_EQ(A::IPNo(g), 3);
  EXPECT_EQ(A::Attr(g), 4);
  EXPECT_EQ(A::CrvNo(g), 2);
  EXPECT_TRUE(A::CrvFl(g));
  EXPECT_TRUE(A::DimFl(g));
  EXPECT_EQ(g.t_MemN, 1);
  EXPECT_EQ(g.t_PLineN, 1);
}

TEST(WriterSave, EmptyBufferWritesHq) {
  TempDir dir;
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "utf8" : "ansi");
    TJGdata g;
    g.MojiCode = utf8;
    // Both rounds use the same name, so the second save replaces a file that begins with the byte
    // order mark, and the mark must be gone.
    const auto fn = dir.File(u"JWC_TEMP.TXT");
    EXPECT_TRUE(g.SaveTempFile(fn));
    EXPECT_EQ(ReadBytes(fn), (utf8 ? kBom : "") + "hq\r\n");
    // The hq line goes into the file only; the buffer stays empty.
    EXPECT_EQ(g.t_MemN, 0);
  }
}

TEST(WriterSave, LinesExactlyAsBufferedWithCrLfAfterEach) {
  TempDir dir;
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "utf8" : "ansi");
    TJGdata g;
    g.MojiCode = utf8;
    g.SendMem(u"lg0");
    g.SendMem(u"ch 0 0 1 0 \"ends with a quote\"");
    // An empty line is still a line: it appears in the file as a CR LF of its own.
    g.SendMem(u"");
    g.SendMem(u" ci 1 2 3 ");
    const auto fn = dir.File(u"JWC_TEMP.TXT");
    ASSERT_TRUE(g.SaveTempFile(fn));
    EXPECT_EQ(ReadBytes(fn),
              (utf8 ? kBom : "") + "lg0\r\nch 0 0 1 0 \"ends with a quote\"\r\n\r\n ci 1 2 3 \r\n");
    // Spare buffer elements are not written, and the buffer is left intact.
    EXPECT_EQ(g.t_MemN, 4);
    EXPECT_EQ(g.t_Mem.size(), 1000u);
    EXPECT_TRUE(g.t_Mem[1] == u"ch 0 0 1 0 \"ends with a quote\"");
  }
}

TEST(WriterSave, JapaneseTextInBothEncodings) {
  TempDir dir;
  const auto fn = dir.File(u"JWC_TEMP.TXT");
  TJGdata g;
  // Buffered once and saved twice below: the text is encoded when it is saved, so MojiCode may
  // change after the line was added.
  g.S_Text(0, 10, 20, 5, 0, u"\u65E5\u672C");  // 日本
  g.MojiCode = true;
  ASSERT_TRUE(g.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn), kBom + "ch 10 20 5 0 \"\xE6\x97\xA5\xE6\x9C\xAC\r\n");
  g.MojiCode = false;
  ASSERT_TRUE(g.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn), "ch 10 20 5 0 \"\x93\xFA\x96\x7B\r\n");  // CP932
}

TEST(WriterSave, SavingTwiceAndOverALongerFileGivesTheSameBytes) {
  TempDir dir;
  const auto fn = dir.File(u"JWC_TEMP.TXT");
  // Far longer than the ten bytes of the answer, so any old bytes left behind it would show.
  WriteBytes(dir.Path() / "JWC_TEMP.TXT", std::string(5000, 'o'));
  TJGdata g;
  g.S_Circle(1, 2, 3);
  ASSERT_TRUE(g.SaveTempFile(fn));
  const std::string first = ReadBytes(fn);
  EXPECT_EQ(first, "ci 1 2 3\r\n");
  ASSERT_TRUE(g.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn), first);
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST(WriterSave, MissingFolderCreatesNothing) {
  TempDir dir;
  TJGdata g;
  g.SendMem(u"ci 0 0 1");
  EXPECT_FALSE(g.SaveTempFile(dir.File(u"no such folder/JWC_TEMP.TXT")));
  EXPECT_TRUE(FolderEntries(dir.Path()).empty());
  // The lines survive a failed save, so the caller can still save them under another name.
  EXPECT_EQ(g.t_MemN, 1);
}

TEST(WriterSave, EmptyNameWritesAndDeletesNothing) {
  TJGdata g;
  g.SendMem(u"ci 0 0 1");
  // The outer macro turns an exception into a failure reported here, and the check of the buffer
  // still runs.
  EXPECT_NO_THROW(EXPECT_FALSE(g.SaveTempFile(u"")));
  EXPECT_EQ(g.t_MemN, 1);
}

TEST(WriterSave, FolderInPlaceOfTheFileIsLeftAlone) {
  TempDir dir;
  fs::create_directory(dir.Path() / "JWC_TEMP.TXT");
  // With a file inside, a folder that was removed and made again would not pass for the old one.
  WriteBytes(dir.Path() / "JWC_TEMP.TXT" / "inner", "x");
  TJGdata g;
  EXPECT_FALSE(g.SaveTempFile(dir.File(u"JWC_TEMP.TXT")));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "JWC_TEMP.TXT"));
  EXPECT_EQ(ReadBytes(dir.Path() / "JWC_TEMP.TXT" / "inner"), "x");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// A read-only transfer file cannot take the answer: it stays exactly as the
// host wrote it, as Cancel would leave it, and nothing is left beside it.
TEST(WriterSave, ReadOnlyOldFileStaysAsItWas) {
  TempDir dir;
  const fs::path path = dir.Path() / "JWC_TEMP.TXT";
  const std::string old = "lg0\r\nly0\r\n0 0 100 0\r\n";
  WriteBytes(path, old);
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  TJGdata g;
  g.S_Circle(1, 2, 3);
  // Starts as true so that the check below passes only if SaveTempFile really returned false, not
  // if it threw before giving a result.
  bool ok = true;
  EXPECT_NO_THROW(ok = g.SaveTempFile(path.u16string()));
  EXPECT_FALSE(ok);
  // Read right after the save, before the file operations below.
  EXPECT_EQ(platform::LastWriteFault(), platform::WriteFault::Denied);
  // Write permission is given back once the save is over, since Windows does not delete a
  // read-only file.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// The temporary file has a short name of its own, so a file whose name is
// near the limit of one name (255 bytes where names are UTF-8: 80 kana are
// 240) is still replaced.
TEST(WriterSave, ALongFileNameLeavesRoomForTheTemporaryFile) {
  TempDir dir;
  const std::u16string name(80, u'\u3042');
  const fs::path path = dir.Path() / name;
  WriteBytes(path, "lg0\r\n");
  TJGdata g;
  g.S_Circle(1, 2, 3);
  EXPECT_TRUE(g.SaveTempFile(path.u16string()));
  EXPECT_EQ(ReadBytes(path), "ci 1 2 3\r\n");
  // Counted rather than compared by name, because the narrow form of the kana depends on the
  // platform's encoding.
  EXPECT_EQ(FolderEntries(dir.Path()).size(), 1u);
}

}  // namespace
