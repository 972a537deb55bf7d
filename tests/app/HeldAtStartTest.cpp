// The transfer file held by another program when the dialog opens: a virus
// scanner or sync client that opened it without sharing just after the host
// wrote it. The load waits for it as the save does; the pauses between tries
// are recorded, not slept. Natively the POSIX twin of the file functions
// takes an exclusive lock for the hold, under Wine the file is opened
// without sharing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/DialogRun.h"
#include "app/RunFailure.h"
#include "platform/FileHolder.h"

namespace {

using app_test::DialogRun;
using std::chrono::milliseconds;
using testing_support::FileHolder;
using testing_support::ScopedFilePause;

constexpr char kSettings[] = "50\r\n60\r\n0\r\n0\r\n0\r\n10\r\n0\r\n0\r\n";
constexpr char kCross[] = "lg0\r\nly0\r\n0 0 10 10\r\n0 10 10 0\r\n";

// The two crossing segments and enough segments beside them that the file
// is read ahead on threads of its own where the machine has the cores.
std::string LargeCross() {
  std::string text = kCross;
  for (int k = 0; text.size() < (std::size_t{600} << 10); ++k)
    text += "20 " + std::to_string(k) + " 30 " + std::to_string(k) + "\r\n";
  return text;
}

struct HeldCase {
  const char* name;
  std::string input;
  int letGoInPause;  // the pause during which the holder lets go; 0: never
  milliseconds waited;
};

TEST(HeldAtStart, TheLoadWaitsForAHolderAsTheSaveDoes) {
  const HeldCase cases[] = {
      {"let go about 0.3 s into the wait", kCross, 5, milliseconds(310)},
      {"let go about 1.5 s into the wait", kCross, 10, milliseconds(1560)},
      {"a large file, let go about 0.3 s into the wait", LargeCross(), 5, milliseconds(310)},
      {"held for good", kCross, 0, milliseconds(3000)},
      {"a large file held for good", LargeCross(), 0, milliseconds(3000)},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRun run;
    run.WriteTemp(c.input);
    run.WriteDat(kSettings);
    FileHolder holder(run.TempPath());
    ASSERT_TRUE(holder.Holds());
    int pauses = 0;
    milliseconds waited{0};
    {
      ScopedFilePause pause([&](milliseconds d) {
        waited += d;
        if (++pauses == c.letGoInPause) holder.LetGo();
      });
      run.Show();
    }
    holder.LetGo();
    EXPECT_EQ(waited, c.waited);
    run.Ok(u"3");
    EXPECT_TRUE(run.Window().Closed());
    if (c.letGoInPause > 0) {
      // Read whole once the holder let go: the run goes on as usual.
      EXPECT_TRUE(run.Window().Messages().empty());
      EXPECT_NE(run.Temp().find("\r\nci 5 5 3\r\n"), std::string::npos) << run.Temp();
      EXPECT_NE(run.Dat(), kSettings);
    } else {
      // Never read: OK says so, and neither file changes.
      ASSERT_EQ(run.Window().Messages().size(), 1u);
      EXPECT_EQ(run.Window().Messages()[0].text, kReadFailedMessage);
      EXPECT_EQ(run.Temp(), c.input);
      EXPECT_EQ(run.Dat(), kSettings);
    }
  }
}

}  // namespace
