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
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/CrossPointSet.h"
#include "app/CrossScan.h"
#include "app/CrossScanSets.h"
#include "app/Unit1.h"

// --- peak memory -------------------------------------------------------------
// The resident peak of the process, reset before each run (Linux /proc; where
// it is missing the figures read 0).

namespace {

int64_t ProcKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + key.size());
  }
  return 0;
}

// Resets the peak to the present resident size and returns that size in bytes.
int64_t StartPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return ProcKb("VmRSS") * 1024;
}

int64_t PeakSince(int64_t start) { return ProcKb("VmHWM") * 1024 - start; }

// Page faults so far: on this machine each costs about 10 us, so the fresh
// memory a run touches shows in its time.
int64_t PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

}  // namespace

namespace {

namespace sets = crossscan_sets;

const std::vector<TJwwEntLine>& Cached(const std::string& name) {
  static std::map<std::string, std::vector<TJwwEntLine>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::vector<TJwwEntLine> v;
  if (name == "plan10k") v = sets::BuildingPlan(10000, 1);
  if (name == "plan100k") v = sets::BuildingPlan(100000, 2);
  if (name == "plan1M") v = sets::BuildingPlan(1000000, 3);
  if (name == "random10k") v = sets::RandomSegments(10000, 4, 3000, 40);
  if (name == "random100k") v = sets::RandomSegments(100000, 5, 10000, 40);
  if (name == "random1M") v = sets::RandomSegments(1000000, 6, 30000, 40);
  // Dense: 66M pairs of overlapping boxes, 25.5M distinct crossings.
  if (name == "dense1M") v = sets::RandomSegments(1000000, 8, 5000, 90);
  if (name == "common1M") v = sets::CommonPoints(1000000, 10000, 7, 1.0);
  if (name == "grid1000") v = sets::LineGrid(1000, 1000, 1.0);
  if (name == "grid3163") v = sets::LineGrid(3163, 3163, 1.0);
  if (name == "pieces1000") v = sets::PieceGrid(1000, 1000, 1.0);
  if (name == "plan100k+far") {
    // One segment out at 1e300, lines across the whole plane, infinite ends.
    v = sets::BuildingPlan(100000, 2);
    const double inf = std::numeric_limits<double>::infinity();
    v.insert(v.begin() + 50000, sets::Seg(1e300, 1e300, 1e300 + 1e290, 1e300));
    v.insert(v.begin() + 100, sets::Seg(-1e300, 12345.5, 1e300, 12345.5));
    v.insert(v.begin() + 70000, sets::Seg(23456.25, -inf, 23456.25, inf));
  }
  return cache.emplace(name, std::move(v)).first->second;
}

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

// threads as in CrossScanOptions: 0 as the program runs, 1 on one thread.
void BM_Fast(benchmark::State& state, const std::string& name, int threads) {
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
    r = ScanAndDedup(lines, options);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    faults += PageFaults() - faultsBefore;
    peak = std::max(peak, PeakSince(base));
  }
  const double seconds = total / static_cast<double>(state.iterations());
  Report(state, lines, r, peak, seconds);
  state.counters["faults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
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
  // Fast/ as the program runs (a second thread where there is a core for it),
  // FastOne/ on the calling thread alone.
  for (const auto& [prefix, threads] : {std::pair{"Fast/", 0}, std::pair{"FastOne/", 1}}) {
    for (const char* name : {"plan10k", "random10k", "plan100k", "random100k", "plan100k+far"}) {
      benchmark::RegisterBenchmark((prefix + std::string(name)).c_str(), BM_Fast, name, threads)
          ->Unit(unit)
          ->MinTime(0.5)
          ->UseRealTime();
    }
    for (const char* name :
         {"plan1M", "random1M", "dense1M", "common1M", "grid1000", "pieces1000", "grid3163"}) {
      benchmark::RegisterBenchmark((prefix + std::string(name)).c_str(), BM_Fast, name, threads)
          ->Unit(unit)
          ->Iterations(2)
          ->UseRealTime();
    }
  }
}

const int kRegistered = (Register(), 0);

}  // namespace
