// The status repaints of a run are spaced out by a clock the tests drive, so
// no test sleeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/DialogRun.h"
#include "app/RepaintThrottle.h"
#include "util/MyFunc.h"

namespace {

using app_test::DialogRun;

// Each reading of the clock moves it on by step milliseconds.
TRepaintThrottle::Clock Ticking(int64_t step) {
  return [t = int64_t{0}, step]() mutable {
    const int64_t now = t;
    t += step;
    return now;
  };
}

struct ThrottleCase {
  const char* name;
  int64_t step;
  std::vector<bool> always;  // one call each
  std::vector<bool> due;
};

void PrintTo(const ThrottleCase& c, std::ostream* os) { *os << c.name; }

class ThrottleDue : public testing::TestWithParam<ThrottleCase> {};

TEST_P(ThrottleDue, LetsTextsThroughByInterval) {
  const ThrottleCase& c = GetParam();
  TRepaintThrottle throttle(Ticking(c.step));
  std::vector<bool> due;
  for (bool a : c.always) due.push_back(throttle.Due(a));
  EXPECT_EQ(due, c.due);
}

const ThrottleCase kThrottleCases[] = {
    {"the very first text passes unasked", 0, {false, false, false}, {true, false, false}},
    {"a frozen clock lets only forced texts through",
     0,
     {true, false, false, true, false},
     {true, false, false, true, false}},
    {"exactly the interval is enough", 50, {true, false, false, false}, {true, true, true, true}},
    {"one millisecond short is not", 49, {true, false, false}, {true, false, true}},
    {"a forced text restarts the interval",
     30,
     {false, true, false, false},
     {true, true, false, true}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ThrottleDue, testing::ValuesIn(kThrottleCases));

// Twelve segments, no crossings needed: only the status line is looked at.
std::string TwelveSegments() {
  std::string in;
  for (int k = 0; k < 12; ++k) in += "0 " + std::to_string(k) + " 10 " + std::to_string(k) + "\r\n";
  return in;
}

std::u16string Step(int i) { return u"線分データ交点計算中(" + IntToText(i) + u"／12)"; }

TEST(StatusThrottle, RunPaintsFirstLastAndOneStepPerInterval) {
  DialogRun run;
  run.WriteTemp(TwelveSegments());
  TForm1& form = run.Show();
  // 20 ms per reading: after the first step every third one is due.
  form.StatusThrottle.SetClock(Ticking(20));
  run.Ok(u"3");
  const std::vector<std::u16string> expected = {
      u"線分：12", u"線分データ参照中です", Step(1), Step(4), Step(7), Step(10),
      Step(11),    u"ファイル生成中です"};
  EXPECT_EQ(run.PeerOf(form.LabelM).TextsPainted(), expected);
}

TEST(StatusThrottle, SlowStepsAreAllPainted) {
  DialogRun run;
  run.WriteTemp(TwelveSegments());
  TForm1& form = run.Show();
  form.StatusThrottle.SetClock(Ticking(TRepaintThrottle::kIntervalMs));
  run.Ok(u"3");
  std::vector<std::u16string> expected = {u"線分：12", u"線分データ参照中です"};
  for (int i = 1; i <= 11; ++i) expected.push_back(Step(i));
  expected.push_back(u"ファイル生成中です");
  EXPECT_EQ(run.PeerOf(form.LabelM).TextsPainted(), expected);
}

// Steps within a millisecond read the clock ever more rarely; once steps
// slow down, the clock is read again at every one within a stride.
TEST(TRepaintThrottle, StepDueReadsTheClockRarelyOnlyForFastSteps) {
  int64_t now = 0;
  int64_t tick = 0;  // what each reading adds
  int reads = 0;
  TRepaintThrottle t([&] {
    ++reads;
    return now += tick;
  });
  int due = 0;
  for (int i = 0; i < 10000; ++i) due += t.StepDue(i == 0) ? 1 : 0;
  EXPECT_LE(reads, 10000 / TRepaintThrottle::kMostStride + 8);
  EXPECT_EQ(due, 1);

  tick = TRepaintThrottle::kIntervalMs;
  int steps = 0;
  while (!t.StepDue(false)) ++steps;
  EXPECT_LT(steps, TRepaintThrottle::kMostStride);
  reads = 0;
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(t.StepDue(false)) << i;
  EXPECT_EQ(reads, 20);
}

// A stride held short: after fast steps, a slow one waits at most that many
// steps for the clock to be read.
TEST(TRepaintThrottle, AStrideHeldShortReadsTheClockWithinItsSteps) {
  for (const int most : {1, 8, TRepaintThrottle::kMostStride}) {
    SCOPED_TRACE(most);
    int64_t now = 0;
    int reads = 0;
    TRepaintThrottle t(most);
    t.SetClock([&] {
      ++reads;
      return now;
    });
    for (int i = 0; i < 1000; ++i) t.StepDue(false);
    EXPECT_LE(reads, 1000 / most + 8);
    EXPECT_GE(reads, 1000 / most);
    now += 1000;  // the steps slow down
    reads = 0;
    int steps = 0;
    while (reads == 0) {
      t.StepDue(false);
      ++steps;
    }
    EXPECT_LE(steps, most);
  }
}

}  // namespace
