/*
 * Checks FileThere and RemoveFile against real files. Each test builds its own temporary folder,
 * creates what it needs there and passes full UTF-16 paths to the function under test. The
 * deletion tests mostly compare the returned flag with what is left on disk afterwards, since a
 * refusal must also leave the file or folder in place. Windows-specific path rules are checked
 * only in builds for that system.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/TestSupport.h"
#include "util/MyFunc.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteBytes;

// An empty file counts as there, while a folder, a missing name, a missing parent folder and an
// empty path do not.
TEST(FileThere, OnlyExistingFilesCount) {
  TempDir dir;
  WriteBytes(dir.Path() / "JWC_TEMP.TXT", "hq\r\n");
  WriteBytes(dir.Path() / "empty", "");
  fs::create_directory(dir.Path() / "folder");
  EXPECT_TRUE(FileThere(dir.File(u"JWC_TEMP.TXT")));
  EXPECT_TRUE(FileThere(dir.File(u"empty")));
  EXPECT_FALSE(FileThere(dir.File(u"folder")));
  EXPECT_FALSE(FileThere(dir.File(u"missing")));
  EXPECT_FALSE(FileThere(dir.File(u"missing/JWC_TEMP.TXT")));
  EXPECT_FALSE(FileThere(u""));
  // The explicit length 2 keeps the NUL and the x; without it the literal would end at the NUL and
  // add nothing to the path.
  EXPECT_FALSE(FileThere(dir.File(u"JWC_TEMP.TXT") + std::u16string(u"\0x", 2)));
}

TEST(FileThere, JapaneseFileName) {
  TempDir dir;
  WriteBytes(dir.Path() / u"線分.txt", "x");
  EXPECT_TRUE(FileThere(dir.File(u"線分.txt")));
}

TEST(RemoveFile, DeletesAnExistingFile) {
  TempDir dir;
  WriteBytes(dir.Path() / "JWC_TEMP.TXT", "hq\r\n");
  EXPECT_TRUE(RemoveFile(dir.File(u"JWC_TEMP.TXT")));
  EXPECT_FALSE(fs::exists(dir.Path() / "JWC_TEMP.TXT"));
}

TEST(RemoveFile, FailsWithoutAFileToDelete) {
  TempDir dir;
  fs::create_directory(dir.Path() / "folder");
  EXPECT_FALSE(RemoveFile(u""));
  EXPECT_FALSE(RemoveFile(dir.File(u"missing")));
  EXPECT_FALSE(RemoveFile(dir.File(u"no-such-folder/JWC_TEMP.TXT")));
  EXPECT_FALSE(RemoveFile(dir.File(u"folder")));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "folder"));
}

TEST(RemoveFile, EmbeddedNulDoesNotDeleteTheShorterName) {
  TempDir dir;
  WriteBytes(dir.Path() / "f", "x");
  // Cut at the NUL, this path would name the existing file f, so passing it on as a plain C string
  // would delete the wrong file.
  EXPECT_FALSE(RemoveFile(dir.File(u"f") + std::u16string(u"\0x", 2)));
  EXPECT_TRUE(fs::exists(dir.Path() / "f"));
}

TEST(RemoveFile, ReadOnlyFileIsKept) {
  TempDir dir;
  const fs::path p = dir.Path() / "JWC_TEMP.TXT";
  WriteBytes(p, "hq\r\n");
  // POSIX lets a file be deleted when its folder is writable, whatever the file's own mode, so the
  // refusal expected below needs a look at the file itself.
  fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(RemoveFile(dir.File(u"JWC_TEMP.TXT")));
  EXPECT_TRUE(fs::exists(p));
  // Windows does not delete read-only files, so write permission comes back before the folder is
  // cleaned up.
  fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
}

TEST(RemoveFile, PathOf248UnitsOrMoreIsRefused) {
  TempDir dir;
  const std::size_t base = dir.File(u"").size();
  // Keeps the unsigned subtraction below from wrapping. With a base of 40 units the name gets 210
  // letters, which makes the path exactly 250 units long.
  ASSERT_LT(base, 200u);
  const std::u16string name(250 - base, u'a');
  const std::u16string path = dir.File(name);
  ASSERT_EQ(path.size(), 250u);
  WriteBytes(fs::path(path), "x");
  if (!fs::exists(fs::path(path))) GTEST_SKIP() << "cannot create a file with so long a path";
  EXPECT_FALSE(RemoveFile(path));
  EXPECT_TRUE(fs::exists(fs::path(path)));
#ifdef _WIN32
  // With the long-path prefix the same file can be deleted.
  EXPECT_TRUE(RemoveFile(u"\\\\?\\" + path));
  EXPECT_FALSE(fs::exists(fs::path(path)));
#endif
}

#ifdef _WIN32
// The colon differs from the others: on NTFS, a:b means a stream named b of the file a.
TEST(RemoveFile, CharactersWindowsForbidsAreRefused) {
  TempDir dir;
  for (const std::u16string name :
       {u"a*b", u"a?b", u"a<b", u"a>b", u"a|b", u"a\"b", u"a:b", u"a\tb"}) {
    EXPECT_FALSE(RemoveFile(dir.File(name))) << testing_support::Narrow(name);
  }
}
#endif

}  // namespace
