// Retrying while a file is held: the pauses are recorded, never slept.
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <vector>

#include "platform/BusyRetry.h"

namespace {

using platform::TryResult;
using std::chrono::milliseconds;

// One scripted run: answers are handed out one per try, patience is the limit given to
// RetryWhileBusy, and done and pauses are the expected result and the exact waits asked for.
struct RetryCase {
  const char* name;
  std::vector<TryResult> answers;  // the last one repeats
  milliseconds patience;
  bool done;
  std::vector<int> pauses;  // in ms
};

// The long rows add up like this: 10 + 20 + 40 + 80 + 160 = 310, ten pauses of 250 make 2810, and
// the last pause is cut from 250 to 190 so that the sum is exactly 3000. With a patience of 0
// there is no pause, but still one try.
const RetryCase kRetries[] = {
    {"done at once", {TryResult::Done}, milliseconds(3000), true, {}},
    {"failed at once: no waiting", {TryResult::Failed}, milliseconds(3000), false, {}},
    {"held twice, then free",
     {TryResult::Busy, TryResult::Busy, TryResult::Done},
     milliseconds(3000),
     true,
     {10, 20}},
    {"held, then refused for good",
     {TryResult::Busy, TryResult::Failed},
     milliseconds(3000),
     false,
     {10}},
    {"held for good: pauses double to 250 ms and stop at the patience",
     {TryResult::Busy},
     milliseconds(3000),
     false,
     {10, 20, 40, 80, 160, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 190}},
    {"free on the last try",
     std::vector<TryResult>(16, TryResult::Busy),
     milliseconds(3000),
     false,
     {10, 20, 40, 80, 160, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 190}},
    {"no patience: one try only", {TryResult::Busy}, milliseconds(0), false, {}},
};

TEST(RetryWhileBusy, PausesGrowAndAddUpToThePatience) {
  for (const RetryCase& c : kRetries) {
    SCOPED_TRACE(c.name);
    std::size_t tries = 0;
    std::vector<int> pauses;
    // The index is held at the last answer, so a row with a single Busy stays busy for as long as
    // the function keeps asking. The second callback stands in for the sleep and only records.
    const bool done = platform::RetryWhileBusy(
        [&] { return c.answers[std::min(tries++, c.answers.size() - 1)]; },
        [&](milliseconds d) { pauses.push_back(static_cast<int>(d.count())); }, c.patience);
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(pauses, c.pauses);
    // Every pause is followed by one more try.
    EXPECT_EQ(tries, pauses.size() + 1);
  }
}

// Sixteen pauses use up 3000 ms, and the seventeenth try, made after the last of them, still
// counts. No patience is passed, so this also pins the default at 3000 ms. The answers are indexed
// without a clamp: an eighteenth try would read past the end of the vector.
TEST(RetryWhileBusy, AHolderThatLetsGoOnTheLastTryCostsNothing) {
  std::vector<TryResult> answers(16, TryResult::Busy);
  answers.push_back(TryResult::Done);
  std::size_t tries = 0;
  int waited = 0;
  EXPECT_TRUE(
      platform::RetryWhileBusy([&] { return answers[tries++]; },
                               [&](milliseconds d) { waited += static_cast<int>(d.count()); }));
  EXPECT_EQ(waited, 3000);
}

TEST(FilePause, TestsCanPutInTheirOwnAndRestoreTheSleep) {
  std::vector<int> seen;
  // The exchange hands back the previous pause, which has to be put back because FilePause is
  // shared by the whole program. The lambda also refers to the local vector seen, so it must not
  // stay installed after this test.
  const platform::Pause old = platform::ExchangeFilePause(
      [&](milliseconds d) { seen.push_back(static_cast<int>(d.count())); });
  platform::FilePause()(milliseconds(7));
  platform::ExchangeFilePause(old);
  EXPECT_EQ(seen, std::vector<int>{7});
  platform::FilePause()(milliseconds(0));  // the real one again: returns at once
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
