// Re-emitting a store with many polylines: 100,000 lines in 10,000 curves,
// each curve's lines spread over the whole store, should take well under a
// second. A walk of the whole index per curve number would take minutes.
#include <benchmark/benchmark.h>

#include "transfer/JwwGaibu.h"

namespace {

constexpr int kLines = 100000;
constexpr int kCurves = 10000;

// Lines of curve 1 + i % kCurves, so every curve's lines are far apart.
void FillCurves(TJGdata& g) {
  for (int i = 0; i < kLines; ++i) {
    const double x = i;
    g.A_Line(x, 0, x + 1, 1);
    g.EntLine[static_cast<size_t>(i)].CrvNo = 1 + i % kCurves;
  }
}

void BM_EntAllpManyCurves(benchmark::State& state) {
  TJGdata g;
  FillCurves(g);
  for (auto _ : state) {
    g.StopJwwGaibu();
    g.S_Init();
    g.S_EntAllp(16, 16, -1, -1, -1, -1, -1, -1);
    benchmark::DoNotOptimize(g.t_MemN);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_EntAllpManyCurves)->Unit(benchmark::kMillisecond);

void BM_EntAllLines(benchmark::State& state) {
  TJGdata g;
  FillCurves(g);
  for (auto _ : state) {
    g.StopJwwGaibu();
    g.S_Init();
    g.S_EntAll(16, 16, -1, -1, -1, -1, -1, -1);
    benchmark::DoNotOptimize(g.t_MemN);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_EntAllLines)->Unit(benchmark::kMillisecond);

}  // namespace
