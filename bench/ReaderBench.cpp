// Reading the transfer file: a million line records should load well under a
// second, which keeps the dialog's start instant for any real selection.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "transfer/JwwGaibu.h"

namespace {

// A transfer file of `lines` segment records, with a short header.
std::filesystem::path WriteLineFile(int lines) {
  // A random number in the name keeps runs that overlap from writing to each other's file.
  std::random_device rd;
  const auto path = std::filesystem::temp_directory_path() /
                    ("kx38-bench-" + std::to_string(rd()) + "-JWC_TEMP.TXT");
  std::ofstream out(path, std::ios::binary);
  out << "hq\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\nlc1\r\nlt1\r\npl\r\n";
  // The writes below trust snprintf's return value, which counts the untruncated length, so a
  // longer record format must still fit in buf.
  char buf[96];
  for (int k = 0; k < lines; ++k) {
    // For k = 1000 this gives " 1000.125 23.5 1010.25 -61.75": 1000 % 977 is 23 and 1000 % 313 is
    // 61.
    const int n = std::snprintf(buf, sizeof buf, " %d.125 %d.5 %d.25 -%d.75\r\n", k, k % 977,
                                k + 10, k % 313);
    out.write(buf, n);
  }
  // The stream's destructor flushes and closes the file on return, so the caller can load it at
  // once.
  return path;
}

// The same with circle records, which go through the field table.
std::filesystem::path WriteCircleFile(int lines) {
  std::random_device rd;
  const auto path = std::filesystem::temp_directory_path() /
                    ("kx38-bench-" + std::to_string(rd()) + "-JWC_TEMP.TXT");
  std::ofstream out(path, std::ios::binary);
  out << "hq\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\nlc1\r\nlt1\r\n";
  char buf[96];
  for (int k = 0; k < lines; ++k) {
    // The last number runs from 0.25 to 30.25 and so is never zero; k = 1000 gives 8.25.
    const int n = std::snprintf(buf, sizeof buf, "ci %d.125 %d.5 %d.25\r\n", k, k % 977, k % 31);
    out.write(buf, n);
  }
  return path;
}

void BM_OpenTempFileLines(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const auto path = WriteLineFile(lines);
  for (auto _ : state) {
    // A fresh object each time keeps loads independent; its construction and destruction are timed
    // too.
    TJGdata g;
    g.OpenTempFile(path.u16string());
    if (g.EntLineN != lines) state.SkipWithError("not every line was read");
    benchmark::DoNotOptimize(g.EntLine.data());
  }
  // Counting records over all iterations gives a rate that can be compared across the four sizes.
  state.SetItemsProcessed(state.iterations() * lines);
  std::error_code ec;
  std::filesystem::remove(path, ec);
}
BENCHMARK(BM_OpenTempFileLines)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_OpenTempFileCircles(benchmark::State& state) {
  const int circles = static_cast<int>(state.range(0));
  const auto path = WriteCircleFile(circles);
  for (auto _ : state) {
    TJGdata g;
    g.OpenTempFile(path.u16string());
    if (g.EntCircN != circles) state.SkipWithError("not every circle was read");
    benchmark::DoNotOptimize(g.EntCirc.data());
  }
  state.SetItemsProcessed(state.iterations() * circles);
  // With an error code, a failed removal does not throw.
  std::error_code ec;
  std::filesystem::remove(path, ec);
}
BENCHMARK(BM_OpenTempFileCircles)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
