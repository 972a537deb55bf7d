// The whole engine writes the answer of the literal run (every pair tested,
// every earlier point searched), byte for byte in the buffer and in the
// saved file, on one core and on many: on a selection that stays on the
// calling thread, on one that moves onto threads part of the way through,
// where later crossings fall on points kept before the move, and on one
// that takes threads from the start.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/crossing/CrossScan.h"
#include "app/crossing/CrossScanSets.h"
#include "app/crossing/CrossingCircles.h"
#include "platform/CrewFaults.h"
#include "platform/ThreadPlan.h"
#include "platform/WorkCrew.h"
#include "transfer/StreamedSave.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;

const std::vector<double> kRadii = {2.5, 0.5};

void Load(TJGdata& g, const std::vector<TJwwEntLine>& lines) {
  g.SendMem(u"lc1");
  g.EntLine = lines;
  g.EntLineN = static_cast<int>(lines.size());
}

// The run as first written, one call after another: every pair tested (or,
// for a large selection, the scan on this thread alone, which reports the
// same), every new point given its circles at once.
void WriteLiteralAnswer(TJGdata& g, const std::vector<TJwwEntLine>& lines) {
  Load(g, lines);
  TCrossPointSet kept;
  const CrossingFn keep = [&](double px, double py) {
    if (!std::isfinite(px) || !std::isfinite(py) || !kept.AddIfNew(px, py)) return;
    for (const double r : kRadii) g.S_Circle(px, py, r);
  };
  if (lines.size() <= 3000) {
    ScanCrossingsLiteral(
        lines, g.EntLineN, [](int) {}, keep);
  } else {
    CrossScanOptions oneThread;
    oneThread.threads = 1;
    ScanCrossings(
        lines, g.EntLineN, [](int) {}, keep, oneThread);
  }
}

// The lines, then the same again: every crossing is found four times, the
// later times long after the first.
std::vector<TJwwEntLine> TwiceOver(std::vector<TJwwEntLine> lines) {
  const std::size_t n = lines.size();
  for (std::size_t k = 0; k < n; ++k) lines.push_back(lines[k]);
  return lines;
}

std::atomic<int> threadsStarted{0};
void CountStarts(platform::CrewSite site) {
  if (site == platform::CrewSite::Start) ++threadsStarted;
}

struct Case {
  const char* name;
  std::vector<TJwwEntLine> lines;
  bool takesThreads;  // with cores to spare
};

TEST(WriteCrossingCircles, WritesTheLiteralAnswerOnOneCoreAndOnMany) {
  const Case cases[] = {
      // A usual selection: a few thousand crossings, all on the calling thread.
      {"plan of 1,500", crossscan_sets::BuildingPlan(1500, 5), false},
      // Few segments, 270,400 crossings: onto threads once 16,384 are found;
      // most crossings after that fall on points kept before.
      {"grid twice over", TwiceOver(crossscan_sets::LineGrid(260, 260, 10)), true},
      // 24,000 segments: the scan's threads, and the others from the start.
      {"pieces of a grid", crossscan_sets::PieceGrid(110, 110, 7.5), true},
  };
  for (const Case& c : cases) {
    TJGdata want;
    WriteLiteralAnswer(want, c.lines);
    TempDir dir;
    ASSERT_TRUE(want.SaveTempFile(dir.File(u"want.txt")));
    const std::string wantFile = ReadBytes(dir.Path() / "want.txt");
    for (const unsigned cores : {1u, 2u, 8u}) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << cores << " cores");
      platform::PlanForCores(cores);
      threadsStarted = 0;
      platform::SetCrewHook(&CountStarts);
      TJGdata g;
      Load(g, c.lines);
      TCrossPointSet pnt;
      const std::u16string file = dir.File(u"JWC_TEMP.TXT");
      int points = 0;
      bool saved = false;
      {
        TStreamedSave save(g, file, false);
        // Nothing to hear of: the steps may be left empty.
        points = WriteCrossingCircles(g, kRadii, pnt, CrossingSteps{}, save);
        saved = save.Commit();
      }
      platform::SetCrewHook(nullptr);
      platform::PlanForCores(0);
      // A large answer is streamed on its own thread on any machine.
      if (!c.takesThreads) {
        EXPECT_EQ(threadsStarted, 0);
      } else if (cores > 1) {
        EXPECT_GT(threadsStarted, 0);
      }
      EXPECT_TRUE(pnt.empty());
      EXPECT_EQ(static_cast<std::size_t>(points) * kRadii.size() + 1,
                static_cast<std::size_t>(want.t_MemN));
      ASSERT_EQ(g.t_MemN, want.t_MemN);
      for (std::size_t i = 0; i < want.t_Mem.size(); ++i) {
        ASSERT_EQ(g.t_Mem[i], want.t_Mem[i]) << "line " << i;
      }
      ASSERT_TRUE(saved);
      EXPECT_EQ(ReadBytes(dir.Path() / "JWC_TEMP.TXT"), wantFile);
    }
  }
}

// A failure on any of the threads the run moves onto part of the way
// through (one that cannot start, an allocation failing in a job or at a
// hand-over) reaches the caller, the file untouched and no temporary file
// left; or the run ends with the whole answer.
TEST(WriteCrossingCircles, AFailureAfterTheMoveOntoThreadsReachesTheCallerOrLosesNothing) {
  const std::vector<TJwwEntLine> lines = TwiceOver(crossscan_sets::LineGrid(260, 260, 10));
  TJGdata want;
  WriteLiteralAnswer(want, lines);
  TempDir dir;
  ASSERT_TRUE(want.SaveTempFile(dir.File(u"want.txt")));
  const std::string wantFile = ReadBytes(dir.Path() / "want.txt");
  const std::string before = "hq\r\n";
  platform::PlanForCores(2);
  int failedRuns = 0;
  for (const platform_test::CrewFault& c : platform_test::kEveryCrewFault) {
    for (const int at : {0, 2, 7}) {
      SCOPED_TRACE(testing::Message() << "site " << static_cast<int>(c.site) << " fails at " << at);
      testing_support::WriteBytes(dir.Path() / "JWC_TEMP.TXT", before);
      TJGdata g;
      Load(g, lines);
      TCrossPointSet pnt;
      bool failed = false;
      bool saved = false;
      {
        const platform_test::CrewFaultAt inject(c.site, at, c.fault);
        TStreamedSave save(g, dir.File(u"JWC_TEMP.TXT"), false);
        try {
          WriteCrossingCircles(g, kRadii, pnt,
                               CrossingSteps{[](int) {}, [] {}, [] { return false; }}, save);
          saved = save.Commit();
        } catch (const std::exception&) {
          failed = true;
        }
      }
      std::size_t files = 0;
      for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
      EXPECT_EQ(files, 2u) << "a temporary file was left";
      if (failed) {
        ++failedRuns;
        EXPECT_EQ(ReadBytes(dir.Path() / "JWC_TEMP.TXT"), before);
      } else {
        EXPECT_TRUE(saved);
        EXPECT_EQ(ReadBytes(dir.Path() / "JWC_TEMP.TXT"), wantFile);
      }
    }
  }
  platform::PlanForCores(0);
  EXPECT_GT(failedRuns, 0) << "no fault was met";
}

}  // namespace
