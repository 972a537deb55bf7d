// TWorkCrew and TWorker: jobs come back in order and complete at every
// thread count; the first failure of any thread reaches the caller as the
// same exception; a thread that cannot start leaves fewer threads, never a
// lost job or a thread left running.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/CrewFaults.h"
#include "platform/WorkCrew.h"

namespace {

using platform::CrewSite;
using platform::TWorkCrew;
using platform::TWorker;

struct Job {
  int index = 0;
  std::uint64_t value = 0;
};

std::uint64_t Slow(int index) {
  std::uint64_t v = static_cast<std::uint64_t>(index) + 1;
  for (int k = 0; k < 2000 + (index % 7) * 500; ++k)
    v = v * 6364136223846793005u + 1442695040888963407u;
  return v;
}

// Hands over count jobs, taking back as it goes, and returns them in the
// order they came back. With help, the caller does jobs no thread has started.
std::vector<Job> RunAll(TWorkCrew<Job>& crew, int count, bool help = true) {
  std::vector<Job> back;
  for (int k = 0; k < count; ++k) {
    while (crew.Full()) back.push_back(*crew.Take(help));
    crew.Submit({k, 0});
  }
  while (std::optional<Job> j = crew.Take(help)) back.push_back(*j);
  return back;
}

TEST(WorkCrew, GivesEveryJobBackInOrderAtEveryThreadCount) {
  for (const int threads : {0, 1, 2, 5}) {
    for (const bool deliver : {false, true}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, deliver " << deliver);
      std::vector<int> delivered;
      std::atomic<int> delivering{0};
      TWorkCrew<Job> crew(
          threads, 4, [](Job& j, int) { j.value = Slow(j.index); },
          deliver ? TWorkCrew<Job>::DeliverFn([&](Job& j) {
            EXPECT_EQ(delivering.fetch_add(1), 0) << "two deliveries at once";
            delivered.push_back(j.index);
            delivering.fetch_sub(1);
          })
                  : TWorkCrew<Job>::DeliverFn());
      EXPECT_EQ(crew.Threads(), threads);
      const std::vector<Job> back = RunAll(crew, 300);
      ASSERT_EQ(back.size(), 300u);
      for (int k = 0; k < 300; ++k) {
        EXPECT_EQ(back[k].index, k);
        EXPECT_EQ(back[k].value, Slow(k));
      }
      if (deliver) {
        ASSERT_EQ(delivered.size(), 300u);
        for (int k = 0; k < 300; ++k) EXPECT_EQ(delivered[k], k);
      }
    }
  }
}

TEST(WorkCrew, LanesAreTheCrewsThreadsAndTheCaller) {
  TWorkCrew<Job> crew(3, 8, [](Job& j, int lane) { j.value = static_cast<std::uint64_t>(lane); });
  for (const Job& j : RunAll(crew, 200)) EXPECT_LE(j.value, 3u);
}

// What a job's work throws, at any place, comes out of Take as that very
// exception, and the crew ends without a hang.
TEST(WorkCrew, PassesTheFirstFailureOnAsTheSameException) {
  for (const int threads : {0, 1, 3}) {
    for (const int failing : {0, 1, 17, 199}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, job " << failing << " fails");
      TWorkCrew<Job> crew(threads, 4, [&](Job& j, int) {
        if (j.index == failing) throw std::runtime_error("job " + std::to_string(j.index));
      });
      try {
        RunAll(crew, 200);
        ADD_FAILURE() << "no failure came back";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "job " + std::to_string(failing));
      }
      // Once failed, the crew stays failed for every caller.
      EXPECT_THROW(crew.Take(), std::runtime_error);
    }
  }
}

TEST(WorkCrew, ADeliveryFailureReachesTheCaller) {
  for (const int threads : {0, 2}) {
    TWorkCrew<Job> crew(
        threads, 3, [](Job&, int) {},
        [](Job& j) {
          if (j.index == 40) throw std::bad_alloc();
        });
    EXPECT_THROW(RunAll(crew, 100), std::bad_alloc) << threads;
  }
}

// A thread that cannot be started, for want of resources or of memory:
// the crew has fewer threads (none at worst) and still does every job.
TEST(WorkCrew, ThreadsThatCannotStartLeaveFewerThreadsAndEveryJobDone) {
  for (const platform_test::Fault fault :
       {platform_test::Fault::NoThread, platform_test::Fault::NoMemory}) {
    for (const int at : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "start " << at << " fails");
      const platform_test::CrewFaultAt inject(CrewSite::Start, at, fault);
      TWorkCrew<Job> crew(3, 4, [](Job& j, int) { j.value = Slow(j.index); });
      EXPECT_EQ(crew.Threads(), at);
      const std::vector<Job> back = RunAll(crew, 50);
      ASSERT_EQ(back.size(), 50u);
      for (int k = 0; k < 50; ++k) EXPECT_EQ(back[k].value, Slow(k));
    }
  }
}

// A failure inside a crew thread, before its job, and on the caller's
// hand-over: each reaches the caller.
TEST(WorkCrew, FailuresOnEitherSideOfTheHandOverReachTheCaller) {
  for (const CrewSite site : {CrewSite::Job, CrewSite::HandOver}) {
    for (const int at : {0, 5, 30}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(site) << " fails at " << at);
      const platform_test::CrewFaultAt inject(site, at, platform_test::Fault::NoMemory);
      TWorkCrew<Job> crew(2, 4, [](Job& j, int) { j.value = Slow(j.index); });
      // The crew's threads do every job, so that each passes the place.
      EXPECT_THROW(RunAll(crew, 100, false), std::bad_alloc);
    }
  }
}

TEST(WorkCrew, StopsCleanlyWithWorkInFlight) {
  for (int round = 0; round < 20; ++round) {
    TWorkCrew<Job> crew(3, 16, [](Job& j, int) { j.value = Slow(j.index); });
    for (int k = 0; k < 16; ++k) crew.Submit({k, 0});
  }  // dropped undone: the destructor joins
}

// Fed from another thread, as the reader feeds the parsers: the jobs come
// out in order, and the feeder's own failure reaches the taker.
TEST(WorkCrew, TakesFromAFeederOnAnotherThread) {
  for (const bool feederFails : {false, true}) {
    TWorkCrew<Job> crew(2, 3, [](Job& j, int) { j.value = Slow(j.index); });
    crew.KeepOpen();
    TWorker feeder([&] {
      try {
        for (int k = 0; k < 100; ++k) {
          if (feederFails && k == 60) throw std::runtime_error("read failed");
          crew.Submit({k, 0});
        }
        crew.Close();
      } catch (const platform::CrewStopped&) {
      } catch (...) {
        crew.Fail(std::current_exception());
      }
    });
    ASSERT_TRUE(feeder.Started());
    int next = 0;
    try {
      while (std::optional<Job> j = crew.Take()) {
        EXPECT_EQ(j->index, next++);
        EXPECT_EQ(j->value, Slow(j->index));
      }
      EXPECT_FALSE(feederFails);
      EXPECT_EQ(next, 100);
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(feederFails);
      EXPECT_STREQ(e.what(), "read failed");
      EXPECT_LE(next, 60);
    }
    crew.Stop();
    feeder.Join();
  }
}

TEST(Worker, JoinThrowsWhatTheBodyThrew) {
  TWorker worker([] { throw std::runtime_error("body failed"); });
  ASSERT_TRUE(worker.Started());
  EXPECT_THROW(worker.Join(), std::runtime_error);
}

TEST(Worker, ABodyThatCannotStartDoesNotRun) {
  const platform_test::CrewFaultAt inject(CrewSite::Start, 0, platform_test::Fault::NoThread);
  bool ran = false;
  TWorker worker([&] { ran = true; });
  EXPECT_FALSE(worker.Started());
  worker.Join();
  EXPECT_FALSE(ran);
}

}  // namespace
