// The crossing scan plus the duplicate test, as RunGaibuProc runs them, on
// generated drawings from 10k to 1M segments and grids up to 10M points, and
// the literal algorithm (every pair, linear duplicate search) where it
// finishes in reasonable time.
//
// Counters: segs, crossings, distinct; ns_per_pt = time per distinct point;
// faults = page faults per run (fresh memory touched, 4 KiB each);
// mem_MB = peak resident memory of scan + dedup above the input; mem_pct = that peak plus
// the input (64 bytes a segment) against 200 bytes a segment + 100 bytes a
// distinct point; literal_s = the literal scan's time, measured on the 10k
// plan per pair and extrapolated to N(N-1)/2 pairs (its linear duplicate
// search left out, so the true literal time is longer); speedup against it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BenchSets.h"
#include "PeakMemory.h"
#include "app/Unit1.h"
#include "app/crossing/CrossPointSet.h"
#include "app/crossing/CrossScan.h"
#include "app/crossing/DuplicateFilter.h"
#include "platform/ThreadPlan.h"

namespace {

struct RunResult {
  size_t crossings = 0;
  int distinct = 0;
};

// The fast path exactly as RunGaibuProc drives it: the set is its pnt.
RunResult ScanAndDedup(const std::vector<TJwwEntLine>& lines, const CrossScanOptions& options) {
  RunResult r;
  TCrossPointSet pnt;
  ScanCrossingsKeyed(
      lines, static_cast<int>(lines.size()), [](int) {},
      [&](double px, double py, const TCrossPointSet::Key& key) {
        ++r.crossings;
        if (pnt.AddIfNew(px, py, key)) ++r.distinct;
      },
      [&](double, double, const TCrossPointSet::Key& key) { pnt.Prefetch(key); }, options);
  return r;
}

// The program's other road, where a core is spare: the crossings handed to
// the duplicate test's deciding threads, as many as PlanThreads gives this
// machine (TDuplicateFilter, as RunGaibuProc drives it).
RunResult ScanAndFilter(const std::vector<TJwwEntLine>& lines) {
  RunResult r;
  TDuplicateFilter dedup(platform::PlanThreads().dedupThreads,
                         [&](double, double) { ++r.distinct; });
  ScanCrossings(
      lines, static_cast<int>(lines.size()), [](int) {},
      [&](double px, double py) {
        ++r.crossings;
        dedup.Add(px, py);
      });
  dedup.Finish();
  return r;
}

// The old path: every pair, linear duplicate search over pnt.
RunResult LiteralScanAndDedup(const std::vector<TJwwEntLine>& lines) {
  RunResult r;
  std::vector<T1pField> pnt;
  ScanCrossingsLiteral(
      lines, static_cast<int>(lines.size()), [](int) {},
      [&](double px, double py) {
        ++r.crossings;
        if (!NearAnyLinear(pnt, r.distinct, px, py)) {
          T1pField& p = AppendGrowing(pnt, r.distinct, 100);
          p.x = px;
          p.y = py;
        }
      });
  return r;
}

// Nanoseconds per pair of the literal scan alone, measured once on the 10k plan.
double LiteralNsPerPair() {
  static const double ns = [] {
    const std::vector<TJwwEntLine>& lines = Cached("plan10k");
    size_t count = 0;
    const auto t0 = std::chrono::steady_clock::now();
    ScanCrossingsLiteral(
        lines, static_cast<int>(lines.size()), [](int) {}, [&](double, double) { ++count; });
    const std::chrono::duration<double, std::nano> dt = std::chrono::steady_clock::now() - t0;
    benchmark::DoNotOptimize(count);
    const double n = static_cast<double>(lines.size());
    return dt.count() / (n * (n - 1) / 2);
  }();
  return ns;
}

void Report(benchmark::State& state, const std::vector<TJwwEntLine>& lines, const RunResult& r,
            int64_t peak, double seconds) {
  const double n = static_cast<double>(lines.size());
  state.counters["segs"] = n;
  state.counters["crossings"] = static_cast<double>(r.crossings);
  state.counters["distinct"] = r.distinct;
  state.counters["ns_per_pt"] = r.distinct > 0 ? seconds * 1e9 / r.distinct : 0.0;
  state.counters["mem_MB"] = static_cast<double>(peak) / 1e6;
  const double input = n * static_cast<double>(sizeof(TJwwEntLine));
  state.counters["mem_pct"] =
      100.0 * (static_cast<double>(peak) + input) / (200.0 * n + 100.0 * r.distinct);
}

// threads as in CrossScanOptions: 0 as the program runs, 1 on one thread;
// filter: the duplicate test on deciding threads (threads 0 only).
void BM_Fast(benchmark::State& state, const std::string& name, int threads, bool filter) {
  const std::vector<TJwwEntLine>& lines = Cached(name);
  RunResult r;
  int64_t peak = 0;
  double total = 0;
  int64_t faults = 0;
  CrossScanOptions options;
  options.threads = threads;
  for (auto _ : state) {
    const int64_t base = StartPeak();
    const int64_t faultsBefore = PageFaults();
    const auto t0 = std::chrono::steady_clock::now();
    r = filter ? ScanAndFilter(lines) : ScanAndDedup(lines, options);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    faults += PageFaults() - faultsBefore;
    peak = std::max(peak, PeakSince(base));
  }
  const double seconds = total / static_cast<double>(state.iterations());
  Report(state, lines, r, peak, seconds);
  state.counters["faults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
  if (filter) state.counters["deciding"] = platform::PlanThreads().dedupThreads;
  const double n = static_cast<double>(lines.size());
  const double literal = LiteralNsPerPair() * n * (n - 1) / 2 * 1e-9;
  state.counters["literal_s"] = literal;
  state.counters["speedup"] = literal / seconds;
}

void BM_Literal(benchmark::State& state, const std::string& name) {
  const std::vector<TJwwEntLine>& lines = Cached(name);
  RunResult r;
  int64_t peak = 0;
  double total = 0;
  for (auto _ : state) {
    const int64_t base = StartPeak();
    const auto t0 = std::chrono::steady_clock::now();
    r = LiteralScanAndDedup(lines);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    peak = std::max(peak, PeakSince(base));
  }
  Report(state, lines, r, peak, total / static_cast<double>(state.iterations()));
}

void Register() {
  const auto unit = benchmark::kMillisecond;
  for (const char* name : {"plan10k", "random10k"}) {
    benchmark::RegisterBenchmark((std::string("Literal/") + name).c_str(), BM_Literal, name)
        ->Unit(unit)
        ->Iterations(1)
        ->UseRealTime();
  }
  // Fast/ as the program runs without a core to spare (a second thread where
  // there is a core for it, the duplicate test on the calling thread),
  // FastOne/ on the calling thread alone, Filter/ as the program runs with
  // cores to spare (the duplicate test on deciding threads). The CPU time is
  // the process's, beside the wall time: their ratio tells how many threads
  // worked.
  struct Road {
    const char* prefix;
    int threads;
    bool filter;
  };
  for (const auto& [prefix, threads, filter] :
       {Road{"Fast/", 0, false}, Road{"FastOne/", 1, false}, Road{"Filter/", 0, true}}) {
    for (const char* name : {"plan10k", "random10k", "plan100k", "random100k", "plan100k+far",
                             "dense100k", "common100k", "pieces224"}) {
      benchmark::RegisterBenchmark((std::string(prefix) + name).c_str(), BM_Fast, name, threads,
                                   filter)
          ->Unit(unit)
          ->MinTime(0.5)
          ->MeasureProcessCPUTime()
          ->UseRealTime();
    }
    for (const char* name :
         {"plan1M", "random1M", "dense1M", "common1M", "grid1000", "pieces1000", "grid3163"}) {
      benchmark::RegisterBenchmark((std::string(prefix) + name).c_str(), BM_Fast, name, threads,
                                   filter)
          ->Unit(unit)
          ->Iterations(2)
          ->MeasureProcessCPUTime()
          ->UseRealTime();
    }
  }
}

const int kRegistered = (Register(), 0);

}  // namespace
