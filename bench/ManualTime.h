// Manual timing for benchmarks whose iterations need untimed preparation
// (putting an input file back, for instance). Google Benchmark divides the
// manual times it is given by the iteration count itself, so each iteration
// reports its own time; reporting a sum or an average once would be divided
// again. bench/ManualTimeCheck.cpp checks a known duration end to end.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// Runs prepare() untimed and run() timed in each iteration of state.
template <class Prepare, class Run>
void TimeEachIteration(benchmark::State& state, Prepare&& prepare, Run&& run) {
  for (auto _ : state) {
    prepare();
    const auto t0 = std::chrono::steady_clock::now();
    run();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}
