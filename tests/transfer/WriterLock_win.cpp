// Saving over a transfer file that another program holds open: Windows only,
// where an open file cannot be replaced or deleted.
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

TEST(WriterLock, FileHeldOpenIsNeitherTruncatedNorLitteredAround) {
  TempDir dir;
  const std::filesystem::path path = dir.Path() / "JWC_TEMP.TXT";
  const std::string old = "lg0\r\nly0\r\n0 0 100 0\r\n";
  WriteBytes(path, old);
  HANDLE h = CreateFileW(path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);

  TJGdata g;
  g.S_Circle(1, 2, 3);
  bool ok = true;
  EXPECT_NO_THROW(ok = g.SaveTempFile(path.u16string()));
  EXPECT_FALSE(ok);
  // Neither replace nor delete can touch an open file: it stays whole.
  EXPECT_EQ(ReadBytes(path), old);
  CloseHandle(h);

  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    ++entries;
    EXPECT_EQ(e.path().filename().string(), "JWC_TEMP.TXT") << "left behind";
  }
  EXPECT_EQ(entries, 1u);

  // Once released, the next save goes through.
  EXPECT_TRUE(g.SaveTempFile(path.u16string()));
  EXPECT_EQ(ReadBytes(path), "ci 1 2 3\r\n");
}

}  // namespace

#endif  // _WIN32
