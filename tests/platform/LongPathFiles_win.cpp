// The file functions on a folder nested far beyond MAX_PATH, named the plain
// way the program names its files. Wine does not enforce MAX_PATH, so this
// shows the extended-length forms work end to end rather than that they are
// needed; the forming itself is tested in LongPathTest.
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>

#include "platform/FileSystem.h"
#include "tests/DeepFolder_win.h"
#include "tests/TestSupport.h"
#include "util/MyFunc.h"

namespace {

using testing_support::TempDir;

TEST(LongPathFiles, EveryFileCallWorksInAFolderDeeperThanMaxPath) {
  TempDir dir;
  const testing_support::DeepFolder folder(dir, 320);
  ASSERT_TRUE(folder.Made());
  const std::u16string file = folder.Path() + u"JWC_TEMP.TXT";
  ASSERT_GT(file.size(), 330u);

  ASSERT_TRUE(platform::ReplaceFileContent(file, "hq\r\n"));
  EXPECT_TRUE(FileThere(file));
  EXPECT_EQ(platform::ReadWholeFile(file), std::optional<std::string>("hq\r\n"));
  ASSERT_TRUE(platform::ReplaceFileContent(file, "ci 1 2 3\r\n"));
  EXPECT_EQ(platform::ReadWholeFile(file), std::optional<std::string>("ci 1 2 3\r\n"));
  EXPECT_TRUE(platform::DeleteFileWhenFree(file, std::chrono::milliseconds(0)));
  EXPECT_FALSE(FileThere(file));
}

}  // namespace

#endif  // _WIN32
