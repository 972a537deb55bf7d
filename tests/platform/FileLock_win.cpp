// Files held open by someone else: only Windows has mandatory sharing modes.
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "tests/TestSupport.h"
#include "util/MyFunc.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Holds the file open the way another program would, until destroyed.
class Holder {
 public:
  // The share argument says what later openers may do while this handle lives. OPEN_EXISTING never
  // creates the file, so a wrong path shows up as ok() being false; check it before relying on the
  // hold.
  Holder(const std::u16string& path, DWORD access, DWORD share)
      : h_(CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), access, share, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Holder() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  // A copy would close the same handle a second time.
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

// How the file is held, and whether the two reading functions are expected to succeed meanwhile.
struct HoldCase {
  const char* name;
  DWORD access;
  DWORD share;
  bool readable;
};

TEST(FileHeldOpen, ReadingNeedsNoWriterAndExistenceIgnoresLocks) {
  // The second row is the telling one: that holder would allow reading, so the open can fail only
  // because the reader itself does not share writing. This keeps a file that is still being
  // written from being read half-finished. A reader that shares reading does no harm, as the last
  // row shows.
  const HoldCase cases[] = {
      {"writer sharing nothing", GENERIC_WRITE, 0, false},
      {"writer sharing read and write", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
      {"reader sharing nothing", GENERIC_READ, 0, false},
      {"reader sharing read", GENERIC_READ, FILE_SHARE_READ, true},
  };
  TempDir dir;
  const std::u16string path = dir.File(u"JWC_TEMP.TXT");
  WriteBytes(dir.Path() / "JWC_TEMP.TXT", "hq\r\n");
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    Holder holder(path, c.access, c.share);
    ASSERT_TRUE(holder.ok());
    EXPECT_TRUE(FileThere(path));
    EXPECT_EQ(platform::ReadWholeFile(path).has_value(), c.readable);
    EXPECT_EQ(platform::LoadTextLines(path).has_value(), c.readable);
  }
}

TEST(FileHeldOpen, NeitherReplacedNorDeletedWhileInUse) {
  TempDir dir;
  const std::u16string path = dir.File(u"JWC_TEMP.TXT");
  WriteBytes(dir.Path() / "JWC_TEMP.TXT", "old");
  {
    // The inner block releases the file before ReadBytes looks at it; this holder shares nothing,
    // so reading inside the block would fail too.
    Holder holder(path, GENERIC_WRITE, 0);
    ASSERT_TRUE(holder.ok());
    // Replaces the pause between retries with one that returns at once, so waiting for a holder
    // that never lets go costs no real time.
    testing_support::ScopedFilePause noSleep([](std::chrono::milliseconds) {});
    EXPECT_FALSE(platform::ReplaceFileContent(path, "new"));
    EXPECT_FALSE(RemoveFile(path));
  }
  EXPECT_EQ(ReadBytes(dir.Path() / "JWC_TEMP.TXT"), "old");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  // One entry means that the failed replacement left no temporary file beside the original.
  EXPECT_EQ(entries, 1);
}

}  // namespace

#endif  // _WIN32
