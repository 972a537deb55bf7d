// OK that cannot change the drawing: the user is told why, and the run ends
// as Cancel would, with the transfer file and the settings as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>

#include "app/DialogRun.h"
#include "app/RunFailure.h"

namespace {

using app_test::DialogRun;
using platform::WriteFault;

constexpr char kCross[] = "lg0\r\nly0\r\n 0 0 10 10\r\n 0 10 10 0\r\n";
constexpr char kSettings[] =
    "\xEF\xBB\xBF"
    "60\r\n70\r\n0\r\n0\r\n0\r\n5\r\n0\r\n0\r\n";

struct StopCase {
  const char* name;
  std::u16string statusAtFault;  // the status line shown when the run fails
  bool outOfMemory;
  std::u16string message;
};

TEST(RunFailure, ARunThatFailsSaysSoAndChangesNoFile) {
  const StopCase cases[] = {
      {"memory runs out in the scan", u"線分データ参照中です", true, kOutOfMemoryMessage},
      {"memory runs out before the answer is written", u"ファイル生成中です", true,
       kOutOfMemoryMessage},
      {"some other failure in the scan", u"線分データ参照中です", false, kRunFailedMessage},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRun run;
    run.WriteTemp(kCross);
    run.WriteDat(kSettings);
    TForm1& form = run.Show();
    run.PeerOf(form.LabelM).OnRepaint = [&](const std::u16string& text) {
      if (text != c.statusAtFault) return;
      if (c.outOfMemory) throw std::bad_alloc();
      throw std::runtime_error("failed");
    };
    run.Ok(u"3");
    EXPECT_TRUE(run.Window().Closed());
    EXPECT_EQ(form.JG, nullptr);
    ASSERT_EQ(run.Window().Messages().size(), 1u);
    EXPECT_EQ(run.Window().Messages()[0].text, c.message);
    EXPECT_EQ(run.Window().Messages()[0].caption, kAppTitle);
    EXPECT_EQ(run.Temp(), kCross);
    EXPECT_EQ(run.Dat(), kSettings);
  }
}

// A transfer file that may not be written: read-only here. The host's input
// stays, and the settings are not saved, as after Cancel.
TEST(RunFailure, AnAnswerThatCannotBePutInPlaceSaysWhy) {
  DialogRun run;
  run.WriteTemp(kCross);
  run.WriteDat(kSettings);
  namespace fs = std::filesystem;
  fs::permissions(run.TempPath(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  run.Show();
  run.Ok(u"3");
  fs::permissions(run.TempPath(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(run.Window().Closed());
  ASSERT_EQ(run.Window().Messages().size(), 1u);
  EXPECT_EQ(run.Window().Messages()[0].text, SaveFailureMessage(WriteFault::Denied));
  EXPECT_EQ(run.Temp(), kCross);
  EXPECT_EQ(run.Dat(), kSettings);
}

TEST(RunFailure, EveryMessageSaysTheDrawingWasNotChanged) {
  for (const WriteFault f : {WriteFault::InUse, WriteFault::Denied, WriteFault::NoRoom,
                             WriteFault::NoMemory, WriteFault::Other}) {
    const std::u16string m = SaveFailureMessage(f);
    EXPECT_NE(m.find(u"図面は変更されていません。"), std::u16string::npos) << static_cast<int>(f);
  }
  EXPECT_NE(SaveFailureMessage(WriteFault::InUse).find(u"使用中"), std::u16string::npos);
  EXPECT_NE(SaveFailureMessage(WriteFault::NoRoom).find(u"空き容量"), std::u16string::npos);
}

// The usual run shows nothing at all.
TEST(RunFailure, ASuccessfulRunShowsNoMessage) {
  DialogRun run;
  run.WriteTemp(kCross);
  run.Show();
  run.Ok(u"3");
  EXPECT_TRUE(run.Window().Messages().empty());
  EXPECT_NE(run.Temp().find("ci 5 5 3"), std::string::npos);
  EXPECT_EQ(platform::LastWriteFault(), WriteFault::None);
}

}  // namespace
