// How soon Escape ends a long run: the key goes down a fixed time into the
// whole run (dialog, OK, scan, circles, save), and the time from then until
// the dialog has closed is what is reported, on every shape of selection and
// thread plan. The input file is put back before every run; a run that ends
// before the key goes down fails the benchmark; "stopped" is the share of
// runs the key stopped (the others ended on their own first).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchSets.h"
#include "app/Unit1.h"
#include "app/crossing/CrossScanSets.h"
#include "platform/Keyboard.h"
#include "platform/ThreadPlan.h"
#include "platform/Toolkit_headless.h"
#include "platform/WorkCrew.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// When the key goes down, in the clock's ticks; the probe reads it.
std::atomic<Clock::rep> pressAt{0};
bool EscapeDown() { return Clock::now().time_since_epoch().count() >= pressAt.load(); }

std::string TransferFile(const std::vector<TJwwEntLine>& lines) {
  std::string text = "hq\r\nlg0\r\nly0\r\nlc1\r\nlt1\r\n";
  char line[128];
  for (const TJwwEntLine& s : lines) {
    std::snprintf(line, sizeof line, " %.17g %.17g %.17g %.17g\r\n", s.x1, s.y1, s.x2, s.y2);
    text += line;
  }
  return text;
}

void BM_EscapeEndsTheRun(benchmark::State& state, const std::vector<TJwwEntLine>& lines) {
  const auto cores = static_cast<unsigned>(state.range(0));
  const auto delay = std::chrono::milliseconds(state.range(1));
  const bool windowReads = state.range(2) != 0;
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("kx38-escape-" + std::to_string(rd()));
  fs::create_directories(dir);
  const fs::path temp = dir / "JWC_TEMP.TXT";
  const std::string input = TransferFile(lines);
  platform::PlanForCores(cores);
  platform::SetEscapeProbe(&EscapeDown);
  double stopped = 0;
  for (auto _ : state) {
    std::ofstream(temp, std::ios::binary) << input;
    pressAt = Clock::time_point::max().time_since_epoch().count();
    tk::HeadlessToolkit toolkit;
    tk::Application app{kAppTitle};
    TForm1 form(toolkit, app, (dir / "kx38.exe").u16string());
    form.ShowAndRun();
    form.Edit2->SetText(u"0.1");
    const Clock::time_point press = Clock::now() + delay;
    pressAt = press.time_since_epoch().count();
    // The window's thread, which reads the key while the run works (on
    // Windows, every 20 ms); without it, only the run's own reads.
    tk::HeadlessFormPeer& window = *toolkit.LastForm();
    platform::TWorker windowThread([&] {
      if (!windowReads) return;
      std::this_thread::sleep_until(press);
      window.SignalStop();
    });
    form.Button1->Click();
    const Clock::time_point end = Clock::now();
    windowThread.Join();
    if (end < press) {
      state.SkipWithError("the run ended before the key went down");
      break;
    }
    // A run that ends between two reads of the key ends unstopped, sooner.
    if (form.RunStopped) ++stopped;
    state.SetIterationTime(std::chrono::duration<double>(end - press).count());
  }
  state.counters["stopped"] = benchmark::Counter(stopped, benchmark::Counter::kAvgIterations);
  platform::SetEscapeProbe(nullptr);
  platform::PlanForCores(0);
  state.counters["segs"] = static_cast<double>(lines.size());
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// Cores, how far into the run (from OK) the key goes down, in ms, and
// whether the window's thread reads it too (1) or only the run (0).
void Plans(benchmark::internal::Benchmark* b, int delayMs) {
  for (const int window : {1, 0}) {
    for (const int cores : {1, 2, 4, 8}) b->Args({cores, delayMs, window});
  }
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK_CAPTURE(BM_EscapeEndsTheRun, plan1M, crossscan_sets::BuildingPlan(1000000, 3))
    ->Apply([](auto* b) { Plans(b, 150); });
BENCHMARK_CAPTURE(BM_EscapeEndsTheRun, grid1000, crossscan_sets::LineGrid(1000, 1000, 1.0))
    ->Apply([](auto* b) { Plans(b, 60); });
BENCHMARK_CAPTURE(BM_EscapeEndsTheRun, grid9Mpoints, crossscan_sets::LineGrid(3000, 3000, 1.0))
    ->Apply([](auto* b) { Plans(b, 500); });
BENCHMARK_CAPTURE(BM_EscapeEndsTheRun, pieces1M, crossscan_sets::PieceGrid(708, 708, 1.0))
    ->Apply([](auto* b) { Plans(b, 150); });
BENCHMARK_CAPTURE(BM_EscapeEndsTheRun, hatch400k, crossscan_sets::Hatch(400000, 4))
    ->Apply([](auto* b) { Plans(b, 60); });
// Long searches between two outer steps: collinear segments, none a copy.
BENCHMARK_CAPTURE(BM_EscapeEndsTheRun, collinear30k, Cached("collinear30k"))->Apply([](auto* b) {
  Plans(b, 500);
});

}  // namespace

BENCHMARK_MAIN();
