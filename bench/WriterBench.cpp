// Writing the answer: a million circle commands should be formatted and
// saved within half a second, so even a dense selection closes promptly.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "transfer/JwwGaibu.h"

namespace {

std::filesystem::path AnswerPath() {
  std::random_device rd;
  return std::filesystem::temp_directory_path() /
         ("kx38-bench-" + std::to_string(rd()) + "-JWC_TEMP.TXT");
}

// Crossing points of real drawings mostly carry all fifteen digits; those of
// lines drawn on a grid are short.
void WriteCircles(TJGdata& g, int n, bool shortValues = false) {
  g.S_Init();
  g.S_LGrp(0);
  g.S_Lay(0);
  g.S_Col(2, 0);
  g.S_Ltp(1, 0);
  for (int k = 0; k < n; ++k) {
    if (shortValues) {
      g.S_Circle(k * 0.25, 1000.5 - k * 0.125, 2.5);
      continue;
    }
    const double x = 1234.5678901234 + k * 0.3713;
    const double y = -87.654321098765 - k * 0.1297;
    g.S_Circle(x, y, 2.5);
  }
}

void BM_FormatCircles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TJGdata g;
    WriteCircles(g, n, state.range(1) != 0);
    benchmark::DoNotOptimize(g.t_MemN);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
// Second argument: 0 for fifteen-digit values, 1 for short ones.
BENCHMARK(BM_FormatCircles)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);

void BM_SaveCircles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto path = AnswerPath();
  TJGdata g;
  g.MojiCode = state.range(1) != 0;
  WriteCircles(g, n);
  for (auto _ : state) {
    if (!g.SaveTempFile(path.u16string())) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  std::error_code ec;
  std::filesystem::remove(path, ec);
}
BENCHMARK(BM_SaveCircles)->Args({1000000, 1})->Args({1000000, 0})->Unit(benchmark::kMillisecond);

// The whole answer as the run produces it: format, then save.
void BM_FormatAndSaveCircles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto path = AnswerPath();
  for (auto _ : state) {
    TJGdata g;
    g.MojiCode = true;
    WriteCircles(g, n);
    if (!g.SaveTempFile(path.u16string())) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  std::error_code ec;
  std::filesystem::remove(path, ec);
}
BENCHMARK(BM_FormatAndSaveCircles)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
