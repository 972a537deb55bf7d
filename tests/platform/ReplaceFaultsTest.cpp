// Replacing and deleting a file where it goes wrong: memory running out at
// any step, a read-only file, and the modes a new or replaced file gets.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/BusyRetry.h"
#include "platform/FileSystem.h"
#include "tests/TestSupport.h"
#include "tests/platform/AllocationFaults.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using platform_test::FailingAllocation;
using testing_support::Names;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Records the pauses the file functions take instead of sleeping.
class RecordedPauses {
 public:
  RecordedPauses()
      : old_(platform::ExchangeFilePause(
            [this](std::chrono::milliseconds d) { pauses_.push_back(d); })) {}
  ~RecordedPauses() { platform::ExchangeFilePause(std::move(old_)); }
  RecordedPauses(const RecordedPauses&) = delete;
  RecordedPauses& operator=(const RecordedPauses&) = delete;
  const std::vector<std::chrono::milliseconds>& Pauses() const { return pauses_; }

 private:
  std::vector<std::chrono::milliseconds> pauses_;
  platform::Pause old_;
};

// Whatever allocation fails, the answer is true exactly when the new content
// is in place: a failure after the rename must not pass for "not changed".
// A false leaves the old file (or none) and no temporary file behind.
TEST(ReplaceFaults, AnAllocationFailingAnywhereGivesATruthfulAnswer) {
  for (const bool replacing : {true, false}) {
    SCOPED_TRACE(replacing ? "replacing a file" : "a new file");
    bool everyStepTried = false;
    for (long at = 0; at < 10000 && !everyStepTried; ++at) {
      SCOPED_TRACE("allocation " + std::to_string(at));
      TempDir dir;
      const fs::path file = dir.Path() / "kx38.dat";
      if (replacing) WriteBytes(file, "old");
      const std::u16string path = file.u16string();
      bool done = false;
      bool threw = false;
      {
        const FailingAllocation fail(at);
        try {
          done = platform::ReplaceFileContent(path, "new");
        } catch (const std::bad_alloc&) {
          threw = true;
        }
        everyStepTried = !FailingAllocation::Thrown();
      }
      EXPECT_FALSE(threw);
      const std::vector<std::string> expectedNames =
          replacing || done ? std::vector<std::string>{"kx38.dat"} : std::vector<std::string>{};
      EXPECT_EQ(Names(dir.Path()), expectedNames);
      if (done) {
        EXPECT_EQ(ReadBytes(file), "new");
        EXPECT_EQ(platform::LastWriteFault(), platform::WriteFault::None);
      } else if (replacing) {
        EXPECT_EQ(ReadBytes(file), "old");
      }
      if (!done) {
        EXPECT_EQ(platform::LastWriteFault(), platform::WriteFault::NoMemory);
      }
      if (everyStepTried) {
        EXPECT_TRUE(done);
      }
    }
    EXPECT_TRUE(everyStepTried);
  }
}

// A read-only file is never deleted by the program, and refusing it is no
// reason to wait: nobody holds it, it will be read-only in a second too.
TEST(ReplaceFaults, DeletingWhenFreeKeepsAReadOnlyFileWithoutWaiting) {
  struct Row {
    const char* name;
    bool exists;
    bool readOnly;
    bool deleted;
  };
  const Row rows[] = {
      {"a writable file goes", true, false, true},
      {"a read-only file stays", true, true, false},
      {"no file, nothing to delete", false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const fs::path file = dir.Path() / "kx38.dat";
    if (row.exists) WriteBytes(file, "120\r\n80\r\n");
    if (row.readOnly) {
      fs::permissions(file,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
    const RecordedPauses pauses;
    EXPECT_EQ(platform::DeleteFileWhenFree(file.u16string(), std::chrono::milliseconds(1000)),
              row.deleted);
    EXPECT_TRUE(pauses.Pauses().empty());
    EXPECT_EQ(fs::exists(file), row.exists && !row.deleted);
    if (row.readOnly) {
      EXPECT_EQ(ReadBytes(file), "120\r\n80\r\n");
    }
  }
}

#ifndef _WIN32

// Sets the process's umask for its life.
class Umask {
 public:
  explicit Umask(mode_t mask) : old_(umask(mask)) {}
  ~Umask() { umask(old_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t old_;
};

// A new file gets what the user's umask allows, as any program's would; a
// replaced one keeps the mode it had, as an editor's save keeps it.
TEST(ReplaceFaults, ANewFileHonoursTheUmaskAndAReplacedOneKeepsItsMode) {
  struct Row {
    const char* name;
    mode_t umask;
    bool replacing;
    mode_t oldMode;
    mode_t expected;
  };
  const Row rows[] = {
      {"new, the usual umask", 022, false, 0, 0644},
      {"new, a private umask", 077, false, 0, 0600},
      {"new, a group's umask", 002, false, 0, 0664},
      {"new, no umask", 0, false, 0, 0666},
      {"replacing a private file under the usual umask", 022, true, 0600, 0600},
      {"replacing a shared file under a private umask", 077, true, 0664, 0664},
      {"replacing a file for all under the usual umask", 022, true, 0666, 0666},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const fs::path file = dir.Path() / "kx38.dat";
    if (row.replacing) {
      WriteBytes(file, "old");
      ASSERT_EQ(chmod(file.c_str(), row.oldMode), 0);
    }
    {
      const Umask mask(row.umask);
      ASSERT_TRUE(platform::ReplaceFileContent(file.u16string(), "new"));
    }
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, row.expected);
    EXPECT_EQ(ReadBytes(file), "new");
  }
}

#endif  // _WIN32

}  // namespace
