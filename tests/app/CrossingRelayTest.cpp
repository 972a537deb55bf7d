// TCrossingRelay gives every crossing to take once, in the order added, on a
// thread of its own; announces each before it is taken; and passes a failure
// back to the adding thread with nothing taken after it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/CircleOutput.h"
#include "app/CrossingRelay.h"

namespace {

using Crossing = TCrossingRelay::Crossing;

// Enough crossings for several chunks and a part of one.
constexpr int kMany = 3 * 4096 + 17;

void AddNumbered(TCrossingRelay& relay, int count) {
  for (int k = 0; k < count; ++k) relay.Add(k, -k, TCrossPointSet::KeyOf(k, -k));
}

TEST(TCrossingRelay, TakesEveryCrossingInOrderOnItsOwnThread) {
  for (const bool threaded : {false, true}) {
    // One log for both calls: ahead's entries are k + 1, take's are -(k + 1).
    std::vector<int> log;
    std::vector<std::thread::id> takers;
    {
      TCrossingRelay relay([&](const Crossing& c) { log.push_back(static_cast<int>(c.x) + 1); },
                           [&](const Crossing& c) {
                             log.push_back(-(static_cast<int>(c.x) + 1));
                             takers.push_back(std::this_thread::get_id());
                             EXPECT_EQ(c.y, -c.x);
                           },
                           threaded);
      ASSERT_EQ(relay.Threaded(), threaded);
      AddNumbered(relay, kMany);
      relay.Finish();
      ASSERT_EQ(takers.size(), static_cast<std::size_t>(kMany)) << threaded;
    }
    std::vector<int> taken;
    std::vector<int> announced;
    for (const int e : log) {
      if (e < 0) {
        const int k = -e - 1;
        taken.push_back(k);
        // Announced, where at all, before it is taken.
        if (threaded) {
          ASSERT_GT(announced.size(), static_cast<std::size_t>(k));
        }
      } else {
        announced.push_back(e - 1);
      }
    }
    for (int k = 0; k < kMany; ++k) ASSERT_EQ(taken[static_cast<std::size_t>(k)], k);
    if (threaded) {
      ASSERT_EQ(announced.size(), static_cast<std::size_t>(kMany));
      for (int k = 0; k < kMany; ++k) ASSERT_EQ(announced[static_cast<std::size_t>(k)], k);
      for (const std::thread::id id : takers) ASSERT_NE(id, std::this_thread::get_id());
    } else {
      // Taken at once: the adding thread fetches ahead itself.
      EXPECT_TRUE(announced.empty());
      for (const std::thread::id id : takers) ASSERT_EQ(id, std::this_thread::get_id());
    }
  }
}

TEST(TCrossingRelay, FinishWithNothingAddedReturns) {
  TCrossingRelay relay(
      nullptr, [](const Crossing&) { FAIL(); }, true);
  relay.Finish();
}

TEST(TCrossingRelay, AFailureReachesTheAddingThreadAndNothingIsTakenAfterIt) {
  constexpr int kFailing = 5000;
  std::atomic<int> takenAfter{0};
  std::atomic<int> last{-1};
  bool thrown = false;
  try {
    TCrossingRelay relay(
        nullptr,
        [&](const Crossing& c) {
          const int k = static_cast<int>(c.x);
          if (k > kFailing) ++takenAfter;
          last = k;
          if (k == kFailing) throw std::runtime_error("taken badly");
        },
        true);
    AddNumbered(relay, kMany);
    relay.Finish();
  } catch (const std::runtime_error&) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(last.load(), kFailing);
  EXPECT_EQ(takenAfter.load(), 0);
}

TEST(TCrossingRelay, LeftUnfinishedItStopsItsThread) {
  // As when the scan throws: the relay goes out of scope with chunks queued
  // and one being taken; it must not hang, and nothing is taken afterwards.
  std::atomic<int> taken{0};
  {
    TCrossingRelay relay(
        nullptr,
        [&](const Crossing&) {
          std::this_thread::sleep_for(std::chrono::microseconds(20));
          ++taken;
        },
        true);
    AddNumbered(relay, 4 * 4096);
  }
  const int atEnd = taken.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(taken.load(), atEnd);
  EXPECT_LT(atEnd, 4 * 4096);
}

TEST(PlanThreads, GivesTheRelayAndHelpersOnlyCoresBeyondTheScans) {
  struct Case {
    unsigned cores;
    bool relay;
    int circleHelpers;
    int helpersAfterScan;
  };
  const Case cases[] = {
      {0, false, 0, 0},  // unknown: as one core
      {1, false, 0, 0}, {2, false, 0, 1}, {3, true, 0, 1},
      {4, true, 1, 1},  {5, true, 2, 1},  {16, true, 2, 1},
  };
  for (const Case& c : cases) {
    const ThreadPlan plan = PlanThreads(c.cores);
    EXPECT_EQ(plan.relay, c.relay) << c.cores;
    EXPECT_EQ(plan.circleHelpers, c.circleHelpers) << c.cores;
    EXPECT_EQ(plan.helpersAfterScan, c.helpersAfterScan) << c.cores;
  }
}

}  // namespace
