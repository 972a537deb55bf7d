// Spaces out the status label's repaints during a long scan: painting a text
// per outer step would dominate a run over a million segments.
#pragma once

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
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // True when a text should be painted now: always when `always` is set (the
  // first and last text of a phase), otherwise once kIntervalMs have passed
  // since the last text let through.
  bool Due(bool always) {
    const int64_t now = clock_();
    if (!always && started_ && now - last_ < kIntervalMs) return false;
    started_ = true;
    last_ = now;
    return true;
  }

 private:
  static int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }

  Clock clock_;
  bool started_ = false;
  int64_t last_ = 0;
};
