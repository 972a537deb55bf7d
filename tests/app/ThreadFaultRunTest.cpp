// Whole runs with a failure injected wherever work crosses threads (a thread
// that cannot start, an allocation failing on a thread, as it starts a job or
// as a job is handed over): each run ends with the complete answer, byte for
// byte the one without the failure, or with the transfer file as it was and
// the message that says why; never a shorter answer, and never a temporary
// file left beside the transfer file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

#include "app/DialogRun.h"
#include "app/crossing/CrossScanSets.h"
#include "platform/CrewFaults.h"
#include "transfer/JwwGaibu.h"

namespace {

using app_test::DialogRun;
using platform::CrewSite;
using platform_test::CrewFaultAt;
using platform_test::Fault;

// A plan large enough that every step takes its threads: many batches for
// the read-ahead, blocks for the scan, chunks and slices after it.
std::string PlanFile() { return app_test::TransferFileOf(crossscan_sets::BuildingPlan(30000, 3)); }

struct Outcome {
  std::string temp;
  size_t messages = 0;
  size_t strays = 0;
};

Outcome RunWith(const std::string& input, const CrewSite* site, int at, Fault fault) {
  DialogRun run;
  run.WriteTemp(input);
  run.Show();
  Outcome out;
  {
    // Only the run after OK: the load's own failures are below.
    std::unique_ptr<CrewFaultAt> inject;
    if (site) inject = std::make_unique<CrewFaultAt>(*site, at, fault);
    run.Ok(u"2", u"1");
  }
  out.temp = run.Temp();
  out.messages = run.Window().Messages().size();
  out.strays = run.FilesBeside();
  return out;
}

TEST(ThreadFaultRun, EndsInTheWholeAnswerOrTheFileAsItWasWithAMessage) {
  const std::string input = PlanFile();
  const Outcome clean = RunWith(input, nullptr, 0, Fault::NoMemory);
  ASSERT_EQ(clean.messages, 0u);
  ASSERT_GT(clean.temp.size(), input.size() / 2);
  int failedRuns = 0;
  for (const platform_test::CrewFault& c : platform_test::kEveryCrewFault) {
    for (const int at : {0, 1, 2, 5, 20, 200}) {
      SCOPED_TRACE(testing::Message() << "site " << static_cast<int>(c.site) << " fails at " << at);
      const Outcome got = RunWith(input, &c.site, at, c.fault);
      EXPECT_EQ(got.strays, 0u);
      if (got.messages == 0) {
        EXPECT_TRUE(got.temp == clean.temp) << "an answer other than the whole one";
      } else {
        ++failedRuns;
        EXPECT_EQ(got.messages, 1u);
        EXPECT_TRUE(got.temp == input) << "the transfer file changed by a failed run";
      }
    }
  }
  // The faults did reach the threads: some runs failed.
  EXPECT_GT(failedRuns, 0);
}

// The load, with the same failures on the read-ahead's threads: the drawing
// is read whole, or the failure ends the load (the program then ends as on
// any exhausted memory, the transfer file untouched).
TEST(ThreadFaultRun, ALoadIsWholeOrFails) {
  testing_support::TempDir dir;
  const std::u16string file = dir.File(u"JWC_TEMP.TXT");
  testing_support::WriteBytes(std::filesystem::path(file), PlanFile() + PlanFile());
  TJGdata clean;
  ASSERT_TRUE(clean.OpenTempFile(file));
  for (const CrewSite site : {CrewSite::Start, CrewSite::Job, CrewSite::HandOver}) {
    for (const int at : {0, 1, 3, 10}) {
      SCOPED_TRACE(testing::Message() << "site " << static_cast<int>(site) << " fails at " << at);
      const CrewFaultAt inject(site, at, Fault::NoMemory);
      TJGdata g;
      try {
        g.OpenTempFile(file);
      } catch (const std::bad_alloc&) {
        continue;
      }
      ASSERT_EQ(g.EntLineN, clean.EntLineN);
      for (int k = 0; k < g.EntLineN; ++k) {
        const TJwwEntLine& a = g.EntLine[static_cast<size_t>(k)];
        const TJwwEntLine& b = clean.EntLine[static_cast<size_t>(k)];
        ASSERT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2) << k;
      }
    }
  }
}

}  // namespace
