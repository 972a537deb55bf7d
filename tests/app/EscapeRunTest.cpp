// Escape held or pressed, or the window closed, while the run after OK works:
// the run stops, the transfer file stays as it was with no temporary file
// beside it, the values confirmed with OK are saved, and the user is told.
// On the calling thread alone and on the road with threads, at the start of
// the scan and once the circles are being written (a large answer is by
// then streamed to a temporary file).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DialogRun.h"
#include "app/RunFailure.h"
#include "app/crossing/CrossScanSets.h"
#include "platform/Keyboard.h"
#include "platform/ThreadPlan.h"

namespace {

using app_test::DialogRun;
using app_test::TransferFileOf;

// The Escape key as the platform reports it to the run.
bool escapeDown = false;
bool EscapeProbe() { return escapeDown; }

enum class How { Held, Pressed, Closed };

struct Road {
  const char* name;
  unsigned cores;
  std::vector<TJwwEntLine> lines;
};

struct Moment {
  const char* name;
  // The status text at whose showing the user acts.
  bool (*now)(const std::u16string& status);
};

bool FirstOuterStep(const std::u16string& s) { return s.starts_with(u"線分データ交点計算中(1／"); }
bool Writing(const std::u16string& s) { return s == u"ファイル生成中です"; }

struct Outcome {
  std::string temp;
  std::vector<tk::ShownMessage> messages;
  size_t strays = 0;
  size_t streamsAtTheMoment = 0;  // temporary files beside, as the user acts
  bool datSaved = false;
  bool closed = false;
};

Outcome RunDialog(const std::string& input, unsigned cores, const Moment* moment, How how) {
  platform::PlanForCores(cores);
  escapeDown = false;
  platform::SetEscapeProbe(&EscapeProbe);
  DialogRun run;
  run.WriteTemp(input);
  TForm1& f = run.Show();
  // Every question whether to stop reads the key.
  f.EscapeThrottle.SetClock([t = int64_t{0}]() mutable { return t += 1000; });
  Outcome out;
  if (moment) {
    run.PeerOf(f.LabelM).OnRepaint = [&run, &out, moment, how](const std::u16string& status) {
      if (!moment->now(status)) return;
      out.streamsAtTheMoment = run.FilesBeside();
      switch (how) {
        case How::Held:
          escapeDown = true;
          break;
        case How::Pressed:
          run.Window().PressEscape();
          break;
        case How::Closed:
          run.Window().PressCloseBox();
          break;
      }
    };
  }
  run.Ok(u"2", u"1");
  platform::SetEscapeProbe(nullptr);
  platform::PlanForCores(0);
  out.temp = run.Temp();
  out.messages = run.Window().Messages();
  out.strays = run.FilesBeside();
  out.datSaved = run.DatExists();
  out.closed = run.Window().Closed();
  return out;
}

TEST(EscapeRun, StopsTheRunLeavingTheFileAsItWasAndKeepsTheSettings) {
  const Road roads[] = {
      // 300 segments, 22,500 crossings: the calling thread alone, the
      // circles streamed once the scan has ended.
      {"one thread", 1, crossscan_sets::LineGrid(150, 150, 10)},
      // 80,400 segments, 40,000 points: the scan, the duplicate test and the
      // circles on threads, the answer streamed once it is known to be large.
      {"threads", 8, crossscan_sets::PieceGrid(200, 200, 7.5)},
  };
  const Moment moments[] = {{"first outer step", &FirstOuterStep}, {"writing", &Writing}};
  for (const Road& road : roads) {
    const std::string input = TransferFileOf(road.lines);
    // Without a stop, the run gives its whole answer: the moments come.
    const Outcome whole = RunDialog(input, road.cores, nullptr, How::Held);
    ASSERT_TRUE(whole.messages.empty()) << road.name;
    ASSERT_NE(whole.temp.find("ci "), std::string::npos) << road.name;
    for (const Moment& moment : moments) {
      for (const How how : {How::Held, How::Pressed, How::Closed}) {
        SCOPED_TRACE(testing::Message()
                     << road.name << ", " << moment.name << ", how " << static_cast<int>(how));
        const Outcome got = RunDialog(input, road.cores, &moment, how);
        EXPECT_EQ(got.temp, input);
        // On threads the answer is on its way to the disk by then.
        if (road.cores > 1 && moment.now == &Writing) {
          EXPECT_EQ(got.streamsAtTheMoment, 1u);
        }
        EXPECT_EQ(got.strays, 0u);
        EXPECT_TRUE(got.datSaved);
        EXPECT_TRUE(got.closed);
        ASSERT_EQ(got.messages.size(), 1u);
        EXPECT_EQ(got.messages[0].text, kStoppedMessage);
        EXPECT_EQ(got.messages[0].caption, kAppTitle);
      }
    }
  }
}

// The values saved after a stop are those confirmed with OK, as after a
// whole run.
TEST(EscapeRun, SavesTheSettingsAsAWholeRunDoes) {
  const std::string input = TransferFileOf(crossscan_sets::LineGrid(40, 40, 10));
  std::string saved[2];
  for (const bool stop : {false, true}) {
    escapeDown = stop;
    platform::SetEscapeProbe(&EscapeProbe);
    DialogRun run;
    run.WriteTemp(input);
    run.Show();
    run.form->Edit1->SetText(u"35");
    run.Ok(u"2.5", u"1.5", u"0.5");
    platform::SetEscapeProbe(nullptr);
    EXPECT_EQ(run.Temp() == input, stop);
    saved[stop ? 1 : 0] = run.Dat();
  }
  escapeDown = false;
  EXPECT_FALSE(saved[0].empty());
  EXPECT_EQ(saved[1], saved[0]);
}

}  // namespace
