// A run removes the temporary files that runs ended midway left beside the
// transfer file, and nothing else: not a file that a run going on in the same
// folder may be writing, not a folder, not a file of another name.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/DialogRun.h"

namespace {

using app_test::DialogRun;
namespace fs = std::filesystem;

struct Planted {
  const char* name;
  bool folder;
  bool old;   // last written two hours ago, else just now
  bool gone;  // after the run
};

constexpr Planted kPlanted[] = {
    {"kx38tmp0123abcd.tmp", false, true, true},
    {"kx38tmp89ABCDEF.tmp", false, true, true},
    {"kx38tmp00c0ffee.tmp", false, false, false},  // perhaps another run's
    {"kx38tmp11111111.tmp", true, true, false},
    {"kx38tmp2222222.tmp", false, true, false},
    {"kx38tmp333333333.tmp", false, true, false},
    {"kx38tmp4444444g.tmp", false, true, false},
    {"kx38tmp55555555.tmp.bak", false, true, false},
    {"xkx38tmp66666666.tmp", false, true, false},
    {"other.tmp", false, true, false},
};

TEST(StaleFilesRun, OldTemporaryFilesOfOurOwnBesideTheTransferFileGo) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    DialogRun run;
    run.WriteTemp(" 0 0 10 10\r\n 0 10 10 0\r\n");
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const Planted& p : kPlanted) {
      const fs::path path = run.dir.Path() / p.name;
      if (p.folder) {
        fs::create_directory(path);
      } else {
        app_test::WriteBytes(path, "left behind");
      }
      // Not every system lets a folder's time be set; a folder stays at any age.
      std::error_code folderTime;
      if (p.old && p.folder) fs::last_write_time(path, twoHoursAgo, folderTime);
      if (p.old && !p.folder) fs::last_write_time(path, twoHoursAgo);
    }
    // Nothing is looked for below the folder.
    fs::create_directory(run.dir.Path() / "sub");
    const fs::path below = run.dir.Path() / "sub" / "kx38tmp77777777.tmp";
    app_test::WriteBytes(below, "left behind");
    fs::last_write_time(below, twoHoursAgo);

    run.Show();
    if (ok) {
      run.Ok(u"3");
    } else {
      run.form->Button2->Click();
    }
    EXPECT_TRUE(run.Window().Closed());
    for (const Planted& p : kPlanted)
      EXPECT_EQ(fs::exists(run.dir.Path() / p.name), !p.gone) << p.name;
    EXPECT_TRUE(fs::exists(below));
  }
}

}  // namespace
