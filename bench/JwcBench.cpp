// jwc beside the library on the 1M-segment plan: `jwc read` against the
// library's load, `jwc write` against its re-emission and save. Run on one
// core (taskset -c 0) to compare with the load's one-thread road:
//   taskset -c 0 build-bench/bench/kx38_bench --benchmark_filter=Jwc
// peak_MB is the resident peak above the start of each iteration.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "app/crossing/CrossScanSets.h"
#include "tools/jwc/JwcCommand.h"
#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

namespace fs = std::filesystem;

// Streams for a run of jwc that writes only to files.
class QuietIo : public JwcIo {
 public:
  bool Out(std::string_view) override { return true; }
  void Err(std::string_view line) override { said = line; }
  std::size_t In(char*, std::size_t) override { return 0; }
  bool Japanese() const override { return false; }
  std::string said;
};

// The plan as the host writes it (kx38_diffgen --plan), with the JSON that
// `jwc read` makes of it, once per process.
struct PlanFiles {
  fs::path folder, transfer, json, answer;
  PlanFiles() {
    std::random_device rd;
    folder = fs::temp_directory_path() / ("kx38-jwc-bench-" + std::to_string(rd()));
    fs::create_directories(folder);
    transfer = folder / "JWC_TEMP.TXT";
    json = folder / "plan.json";
    answer = folder / "answer.txt";
    std::ofstream out(transfer, std::ios::binary);
    out << "hq\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\nlc1\r\nlt1\r\n";
    std::string line;
    for (const TJwwEntLine& l : crossscan_sets::BuildingPlan(1000000, 3)) {
      line = " ";
      AppendFloatText(line, l.x1), line += ' ', AppendFloatText(line, l.y1), line += ' ';
      AppendFloatText(line, l.x2), line += ' ', AppendFloatText(line, l.y2), line += "\r\n";
      out << line;
    }
    out.close();
    QuietIo io;
    RunJwc({u"read", transfer.u16string(), u"-o", json.u16string()}, io);
  }
  ~PlanFiles() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

const PlanFiles& Plan() {
  static const PlanFiles files;
  return files;
}

void Remove(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

void Report(benchmark::State& state, int64_t peak, const fs::path& input) {
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["input_MB"] = static_cast<double>(fs::file_size(input)) / 1e6;
}

void BM_JwcPlan_LibraryLoad(benchmark::State& state) {
  const PlanFiles& p = Plan();
  int64_t peak = 0;
  for (auto _ : state) {
    const int64_t start = StartPeak();
    const auto g = std::make_unique<TJGdata>();
    if (!g->OpenTempFile(p.transfer.u16string())) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(g->EntLine.data());
    peak = std::max(peak, PeakSince(start));
  }
  Report(state, peak, p.transfer);
}
BENCHMARK(BM_JwcPlan_LibraryLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JwcPlan_Read(benchmark::State& state) {
  const PlanFiles& p = Plan();
  const fs::path out = p.folder / "read.json";
  int64_t peak = 0;
  for (auto _ : state) {
    // The last run's output goes first, untimed: letting the system drop 167 MB
    // of it is no part of making the JSON.
    state.PauseTiming();
    Remove(out);
    state.ResumeTiming();
    const int64_t start = StartPeak();
    QuietIo io;
    if (RunJwc({u"read", p.transfer.u16string(), u"-o", out.u16string()}, io) != 0) {
      state.SkipWithError(io.said.c_str());
    }
    peak = std::max(peak, PeakSince(start));
  }
  Report(state, peak, p.transfer);
}
BENCHMARK(BM_JwcPlan_Read)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same to standard output, here a stream that drops the bytes: the JSON
// made without the file system's cost of taking 167 MB in.
void BM_JwcPlan_ReadToStream(benchmark::State& state) {
  const PlanFiles& p = Plan();
  int64_t peak = 0;
  for (auto _ : state) {
    const int64_t start = StartPeak();
    QuietIo io;
    if (RunJwc({u"read", p.transfer.u16string()}, io) != 0) state.SkipWithError(io.said.c_str());
    peak = std::max(peak, PeakSince(start));
  }
  Report(state, peak, p.transfer);
}
BENCHMARK(BM_JwcPlan_ReadToStream)->Unit(benchmark::kMillisecond)->Iterations(3);

// The library's half of a transformation's answer: the store re-emitted and
// saved (the load before it is not timed).
void BM_JwcPlan_LibraryEntAllSave(benchmark::State& state) {
  const PlanFiles& p = Plan();
  int64_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<TJGdata>();
    g->OpenTempFile(p.transfer.u16string());
    Remove(p.answer);
    const int64_t start = StartPeak();
    state.ResumeTiming();
    g->S_Init();
    g->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    if (!g->SaveTempFile(p.answer.u16string())) state.SkipWithError("save failed");
    state.PauseTiming();
    peak = std::max(peak, PeakSince(start));
    g.reset();
    state.ResumeTiming();
  }
  Report(state, peak, p.transfer);
}
BENCHMARK(BM_JwcPlan_LibraryEntAllSave)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JwcPlan_Write(benchmark::State& state) {
  const PlanFiles& p = Plan();
  int64_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Remove(p.answer);
    state.ResumeTiming();
    const int64_t start = StartPeak();
    QuietIo io;
    if (RunJwc({u"write", p.json.u16string(), u"-o", p.answer.u16string()}, io) != 0) {
      state.SkipWithError(io.said.c_str());
    }
    peak = std::max(peak, PeakSince(start));
  }
  Report(state, peak, p.json);
}
BENCHMARK(BM_JwcPlan_Write)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
