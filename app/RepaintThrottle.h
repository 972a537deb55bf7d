// Spaces out the status label's repaints during a long scan: painting a text
// per outer step would dominate a run over a million segments.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

class TRepaintThrottle {
 public:
  // Milliseconds since any fixed start, never going back.
  using Clock = std::function<int64_t()>;
  static constexpr int64_t kIntervalMs = 50;

  TRepaintThrottle() : clock_(SteadyMs) {}
  explicit TRepaintThrottle(Clock clock) : clock_(std::move(clock)) {}
  // With StepDue's stride held to mostStride steps: where a step may take
  // long after fast ones, a read of the clock waits at most that many.
  explicit TRepaintThrottle(int mostStride) : clock_(SteadyMs), mostStride_(mostStride) {}
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // True when a text should be painted now: always when `always` is set (the
  // first and last text of a phase), otherwise once kIntervalMs have passed
  // since the last text let through.
  bool Due(bool always) { return DueAt(clock_(), always); }

  // Due for one of a run of steps, reading the clock only every so many of
  // them: twice as many after steps that all passed within a millisecond
  // (up to kMostStride), and every step again after a slower one. Fast
  // steps then cost no clock read each, and slow ones are each looked at.
  static constexpr int kMostStride = 64;
  bool StepDue(bool always) {
    if (!always && ++skipped_ < stride_) return false;
    skipped_ = 0;
    const int64_t now = clock_();
    stride_ = read_ && now - lastRead_ < 1 ? std::min(stride_ * 2, mostStride_) : 1;
    read_ = true;
    lastRead_ = now;
    return DueAt(now, always);
  }

 private:
  static int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }

  bool DueAt(int64_t now, bool always) {
    if (!always && started_ && now - last_ < kIntervalMs) return false;
    started_ = true;
    last_ = now;
    return true;
  }

  Clock clock_;
  int mostStride_ = kMostStride;
  bool started_ = false;
  int64_t last_ = 0;
  // StepDue's: steps since the clock was last read, and how many to skip.
  int skipped_ = 0;
  int stride_ = 1;
  bool read_ = false;
  int64_t lastRead_ = 0;
};
