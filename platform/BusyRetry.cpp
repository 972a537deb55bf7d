/*
 * Repeats an operation for as long as it reports busy, waiting longer each time, and keeps the one
 * replaceable pause shared by the whole process.
 */
#include "platform/BusyRetry.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace platform {

bool RetryWhileBusy(const std::function<TryResult()>& op, const Pause& pause,
                    std::chrono::milliseconds patience) {
  using std::chrono::milliseconds;
  constexpr milliseconds kFirst{10};
  constexpr milliseconds kLongest{250};
  milliseconds next = kFirst;
  milliseconds waited{0};
  for (;;) {
    switch (op()) {
      case TryResult::Done:
        return true;
      case TryResult::Failed:
        return false;
      case TryResult::Busy:
        break;
    }
    if (waited >= patience) return false;
    // Clipping the step makes the waits total exactly patience: for 3000 ms, 10 to 160 give 310,
    // ten of 250 reach 2810, the last is 190.
    const milliseconds step = std::min(next, patience - waited);
    pause(step);
    waited += step;
    next = std::min(next * 2, kLongest);
  }
}

Pause SleepingPause() {
  return [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
}

namespace {

Pause& CurrentFilePause() {
  static Pause pause = SleepingPause();
  return pause;
}

}  // namespace

Pause ExchangeFilePause(Pause pause) {
  Pause old = std::move(CurrentFilePause());
  // Calling an empty std::function throws, so the stored pause is never left empty.
  CurrentFilePause() = pause ? std::move(pause) : SleepingPause();
  return old;
}

const Pause& FilePause() { return CurrentFilePause(); }

}  // namespace platform
