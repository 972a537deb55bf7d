// A disk that fills during a write, without needing a small disk: a file-size
// limit makes every write past it fail, exactly where a full disk would.
// POSIX only; under Wine the end-to-end fault tests use a real full disk.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "app/DialogRun.h"
#include "app/RunFailure.h"
#include "platform/FileSystem.h"
#include "transfer/JwwGaibu.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Files beyond `bytes` cannot grow while this lives; the signal such a write
// raises is ignored, so the write returns an error instead.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool Ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
  bool ok_ = false;
};

int FilesIn(const std::filesystem::path& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

TEST(HostileWrite, AWriteCutShortLeavesTheOldContentAndNoTemporaryFile) {
  TempDir dir;
  const auto path = dir.Path() / "JWC_TEMP.TXT";
  WriteBytes(path, "old content\r\n");
  {
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Ok());
    EXPECT_FALSE(platform::ReplaceFileContent(path.u16string(), std::string(10000, 'x')));
    // A write that fits still works under the limit.
    EXPECT_TRUE(platform::ReplaceFileContent((dir.Path() / "small").u16string(), "fits\r\n"));
  }
  EXPECT_EQ(ReadBytes(path), "old content\r\n");
  EXPECT_EQ(ReadBytes(dir.Path() / "small"), "fits\r\n");
  EXPECT_EQ(FilesIn(dir.Path()), 2);
}

// The answer that does not fit: the host's input stays exactly as it was, as
// after Cancel, and the failure says the disk is full.
TEST(HostileWrite, AnAnswerThatDoesNotFitLeavesTheTransferFileAsItWas) {
  TempDir dir;
  const auto path = dir.Path() / "JWC_TEMP.TXT";
  WriteBytes(path, " 0 0 1 1\r\n");
  TJGdata g;
  g.OpenTempFile(path.u16string());
  g.S_Init();
  for (int k = 0; k < 2000; ++k) g.S_Circle(k, k, 1.5);
  {
    FileSizeLimit limit(8192);
    ASSERT_TRUE(limit.Ok());
    EXPECT_FALSE(g.SaveTempFile(path.u16string()));
    EXPECT_EQ(platform::LastWriteFault(), platform::WriteFault::NoRoom);
  }
  EXPECT_EQ(ReadBytes(path), " 0 0 1 1\r\n");
  EXPECT_EQ(FilesIn(dir.Path()), 1);
  EXPECT_TRUE(g.SaveTempFile(path.u16string()));
  EXPECT_EQ(platform::LastWriteFault(), platform::WriteFault::None);
}

// A whole run on a disk with room for the settings but not the answer: the
// user is told that the drawing was not changed, and both files are as they
// were, as after Cancel.
TEST(HostileWrite, ARunOnAFullDiskSaysSoAndChangesNothing) {
  app_test::DialogRun run;
  std::string grid;
  for (int k = 1; k <= 40; ++k) {
    grid += " 0 " + std::to_string(k) + " 41 " + std::to_string(k) + "\r\n";
    grid += " " + std::to_string(k) + " 0 " + std::to_string(k) + " 41\r\n";
  }
  run.WriteTemp(grid);
  run.Show();
  {
    FileSizeLimit limit(16384);
    ASSERT_TRUE(limit.Ok());
    run.Ok(u"0.25", u"0.5", u"0.125");
  }
  EXPECT_TRUE(run.Window().Closed());
  ASSERT_EQ(run.Window().Messages().size(), 1u);
  EXPECT_EQ(run.Window().Messages()[0].text, SaveFailureMessage(platform::WriteFault::NoRoom));
  EXPECT_EQ(run.Window().Messages()[0].caption, kAppTitle);
  EXPECT_EQ(run.Temp(), grid);
  EXPECT_FALSE(run.DatExists());
  EXPECT_EQ(FilesIn(run.dir.Path()), 1);
}

}  // namespace

#endif  // _WIN32
