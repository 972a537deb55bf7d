// Checks that a manually timed benchmark reports what one iteration really
// takes: each iteration sleeps 200 ms untimed, then 40 ms timed, and the
// figure Google Benchmark reports must be the 40 ms (neither divided by the
// iteration count nor including the untimed part), for several iteration
// counts. Sleeps only ever last at least as long as asked, so the lower bound
// is firm; the upper one leaves room for a busy machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ManualTime.h"

namespace {

using namespace std::chrono_literals;

constexpr double kTimedMs = 40;
constexpr double kUntimedMs = 200;

void BM_Sleeps(benchmark::State& state) {
  TimeEachIteration(
      state, [] { std::this_thread::sleep_for(200ms); }, [] { std::this_thread::sleep_for(40ms); });
}

// Keeps the per-iteration real time of every run, in milliseconds.
class Collect : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        reported.push_back({run.benchmark_name(), run.iterations, run.GetAdjustedRealTime()});
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  struct Figure {
    std::string name;
    benchmark::IterationCount iterations;
    double ms;
  };
  std::vector<Figure> reported;
};

}  // namespace

int main(int argc, char** argv) {
  for (const int iterations : {1, 2, 3, 5}) {
    benchmark::RegisterBenchmark(("Sleeps/" + std::to_string(iterations)).c_str(), BM_Sleeps)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  Collect reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  int failures = 0;
  for (const Collect::Figure& f : reporter.reported) {
    const bool right = f.ms >= kTimedMs * 0.95 && f.ms < kTimedMs + kUntimedMs * 0.5;
    if (!right) {
      std::printf("%s: %lld iterations reported %.1f ms each, but each took %.0f ms timed\n",
                  f.name.c_str(), static_cast<long long>(f.iterations), f.ms, kTimedMs);
      ++failures;
    }
  }
  if (reporter.reported.size() != 4) {
    std::printf("expected 4 runs, got %zu\n", reporter.reported.size());
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
