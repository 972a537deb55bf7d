// The whole run of the tool's logic on a generated plan: load JWC_TEMP.TXT,
// show the dialog (headless), OK with one radius: scan, circles, save. The
// input file is put back before every run; only the run itself is timed.
// The file carries the plan's polyline groups and dimension segments, so the
// scan is the one Fast/ measures on the same plan (CrossScanBench.cpp).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BenchSets.h"
#include "FormRun.h"
#include "ManualTime.h"
#include "ShapeSets.h"
#include "app/crossing/CrossPointSet.h"
#include "app/crossing/CrossScan.h"
#include "app/crossing/CrossScanSets.h"
#include "platform/ThreadPlan.h"
#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

namespace fs = std::filesystem;

std::string Ascii(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// The plan as the host writes it: a header, then one record per segment. A
// polyline's segments follow its "pl" record, and "#" ends the group before a
// segment of none; a dimension segment follows "z3". The reader numbers the
// groups in the order of their "pl" records, as the generated plan does.
std::string TransferFile(const std::vector<TJwwEntLine>& lines) {
  std::string text = "hq\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\nlc1\r\nlt1\r\n";
  int group = 0;
  for (const TJwwEntLine& l : lines) {
    if (l.CrvNo != group) {
      text += l.CrvNo != 0 ? "pl\r\n" : "#\r\n";
      group = l.CrvNo;
    }
    if ((l.att.Attr & 4) != 0) text += "z3\r\n";
    text += ' ' + Ascii(FloatToText(l.x1)) + ' ' + Ascii(FloatToText(l.y1)) + ' ' +
            Ascii(FloatToText(l.x2)) + ' ' + Ascii(FloatToText(l.y2)) + "\r\n";
  }
  return text;
}

// Whether the file reads back as the plan: every segment, with its polyline
// group and its dimension attribute, so that the run scans what Fast/ scans.
bool ReadsAsPlan(const fs::path& temp, const std::vector<TJwwEntLine>& plan) {
  TJGdata g;
  g.OpenTempFile(temp.u16string());
  if (g.EntLineN != static_cast<int>(plan.size())) return false;
  for (size_t k = 0; k < plan.size(); ++k) {
    if (g.EntLine[k].CrvNo != plan[k].CrvNo || g.EntLine[k].att.Attr != plan[k].att.Attr) {
      return false;
    }
  }
  return true;
}

// The run as it was written first: every pair tested, every earlier point
// searched for a duplicate. The same file comes out (answer_fnv).
void LiteralRun(const fs::path& temp) {
  TJGdata g;
  g.OpenTempFile(temp.u16string());
  g.S_Init();
  const double r = 0.1 * g.LGrpScale[static_cast<size_t>(g.CurLGrp)];
  g.S_LGrp(g.CurLGrp);
  g.S_Lay(g.CurLay);
  g.S_Col(1, 1);
  g.S_Ltp(1, 1);
  g.S_Wid(0);
  std::vector<T1pField> pnt;
  int pnn = 0;
  ScanCrossingsLiteral(
      g.EntLine, g.EntLineN, [](int) {},
      [&](double px, double py) {
        if (!std::isfinite(px) || !std::isfinite(py) || NearAnyLinear(pnt, pnn, px, py)) return;
        T1pField& p = AppendGrowing(pnt, pnn, 100);
        p.x = px;
        p.y = py;
        g.S_Circle(px, py, r);
      });
  g.SaveTempFile(temp.u16string());
}

// A short fingerprint of the answer, so that the two runs can be seen to
// agree, and the number of circles in it.
struct Answer {
  double fnv = 0;
  double circles = 0;
};
Answer ReadAnswer(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::uint32_t h = 2166136261u;
  Answer a;
  std::string line;
  while (std::getline(in, line)) {
    line += '\n';
    for (const char c : line) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    if (line.starts_with("ci ")) ++a.circles;
  }
  a.fnv = static_cast<double>(h % 1000);  // shown in full beside the size
  return a;
}

void TimeRuns(benchmark::State& state, const std::vector<TJwwEntLine>& plan, bool literal) {
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("kx38-run-" + std::to_string(rd()));
  fs::create_directories(dir);
  const fs::path temp = dir / "JWC_TEMP.TXT";
  const std::string input = TransferFile(plan);
  std::ofstream(temp, std::ios::binary) << input;
  if (!ReadsAsPlan(temp, plan)) {
    state.SkipWithError("the transfer file does not read back as the plan");
  } else {
    TimeEachIteration(
        state, [&] { std::ofstream(temp, std::ios::binary) << input; },
        [&] {
          if (literal) {
            LiteralRun(temp);
          } else {
            RunWithOk(dir);
          }
        });
    const Answer answer = ReadAnswer(temp);
    state.counters["segs"] = static_cast<double>(plan.size());
    state.counters["input_MB"] = static_cast<double>(input.size()) / 1e6;
    state.counters["answer_MB"] = static_cast<double>(fs::file_size(temp)) / 1e6;
    state.counters["answer_fnv"] = answer.fnv;
    state.counters["circles"] = answer.circles;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void BM_WholeRun(benchmark::State& state, size_t segments, uint64_t seed) {
  TimeRuns(state, crossscan_sets::BuildingPlan(segments, seed), false);
}
// The whole run with the plan for the given number of cores, whatever this
// process may use: pinned with taskset, it shows which plan suits a machine.
void TimeRunsWithPlan(benchmark::State& state, const std::vector<TJwwEntLine>& plan,
                      int64_t cores) {
  platform::PlanForCores(static_cast<unsigned>(cores));
  TimeRuns(state, plan, false);
  platform::PlanForCores(0);
}
void BM_WholeRunWithPlan(benchmark::State& state, size_t segments, uint64_t seed) {
  TimeRunsWithPlan(state, crossscan_sets::BuildingPlan(segments, seed), state.range(0));
}
// Other shares of the threads beside the program's own for four cores or
// more, to show on a pinned machine whether fewer or more would do better.
platform::ThreadPlan Share(int64_t share) {
  // Half of each is the program's share for two cores.
  platform::ThreadPlan plan = platform::PlanThreads(share == 1 || share == 4 ? 2 : 8);
  if (share == 2) {  // twice as many
    plan.readParsers = 8;
    plan.scanThreads = plan.treeThreads = 8;
    plan.dedupThreads = 6;
    plan.circleHelpers = 4;
    plan.helpersAfterScan = 2;
  } else if (share == 3 || share == 4) {  // no deciding threads: the duplicate test on the caller
    plan.dedupThreads = plan.circleHelpers = 0;
  }
  return plan;
}
void BM_WholeRunWithShare(benchmark::State& state, size_t segments, uint64_t seed) {
  const platform::ThreadPlan plan = Share(state.range(0));
  platform::PlanExactly(&plan);
  TimeRuns(state, crossscan_sets::BuildingPlan(segments, seed), false);
  platform::PlanExactly(nullptr);
}
// Few segments and many crossings: lines by lines, every pair crossing once.
void BM_WholeRunOnGridWithPlan(benchmark::State& state) {
  const auto lines = static_cast<int>(state.range(0));
  TimeRunsWithPlan(state, crossscan_sets::LineGrid(lines, lines, 1.0), state.range(1));
}
// Every shape of the matrix below on the plan of 1, 2, 4 and 8 cores.
void BM_WholeRunOnShapeWithPlan(benchmark::State& state, const char* shape) {
  TimeRunsWithPlan(state, Shape(shape), state.range(0));
}
// Stacks of one segment (kind 0) or of zero-length segments at one point
// (kind 1), each with one segment across.
void BM_WholeRunOnStackWithPlan(benchmark::State& state) {
  const auto copies = static_cast<size_t>(state.range(1));
  TimeRunsWithPlan(state, state.range(0) == 0 ? StackOfCopies(copies) : StackAtOnePoint(copies),
                   state.range(2));
}
// A named set of BenchSets.h, with the plan for the given number of cores.
void BM_WholeRunOnSetWithPlan(benchmark::State& state, const char* name) {
  TimeRunsWithPlan(state, Cached(name), state.range(0));
}
void BM_WholeRunLiteral(benchmark::State& state, size_t segments, uint64_t seed) {
  TimeRuns(state, crossscan_sets::BuildingPlan(segments, seed), true);
}

// Selections as small as a user's usual one: below the size where the run
// starts threads, and just above it.
BENCHMARK_CAPTURE(BM_WholeRun, plan100, 100, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_WholeRun, plan5k, 5000, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_WholeRun, plan10k, 10000, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_WholeRun, plan100k, 100000, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_WholeRun, plan1M, 1000000, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_WholeRunWithPlan, plan5k, 5000, 5)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_WholeRunWithPlan, plan10k, 10000, 1)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_WholeRunWithPlan, plan20k, 20000, 1)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_WholeRunWithPlan, plan100k, 100000, 2)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_WholeRunWithPlan, plan1M, 1000000, 3)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();
// 0: the program's share for four cores or more, 1: half of it (its share
// for two), 2: twice, 3: no deciding threads, 4: half without them.
BENCHMARK_CAPTURE(BM_WholeRunWithShare, plan1M, 1000000, 3)
    ->ArgName("share")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();
// 1,000 crossings (40 lines), 16,900 (130: about where the run moves onto
// threads), 40,000 and a million.
BENCHMARK(BM_WholeRunOnGridWithPlan)
    ->ArgNames({"lines", "cores"})
    ->ArgsProduct({{40, 130, 200, 300, 450, 700, 1000}, {1, 2, 8}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();
// The matrix of shapes by cores: no shape may be slower on more cores than
// on one. Pinned with taskset -c to as many cores as the plan.
#define KX38_SHAPE(shape, iterations)                          \
  BENCHMARK_CAPTURE(BM_WholeRunOnShapeWithPlan, shape, #shape) \
      ->ArgName("cores")                                       \
      ->Arg(1)                                                 \
      ->Arg(2)                                                 \
      ->Arg(4)                                                 \
      ->Arg(8)                                                 \
      ->Unit(benchmark::kMillisecond)                          \
      ->Iterations(iterations)                                 \
      ->UseManualTime()
KX38_SHAPE(plan1M, 2);
KX38_SHAPE(hatch40k, 5);
KX38_SHAPE(hatch100k, 5);
KX38_SHAPE(grid1000, 3);
KX38_SHAPE(grid1M, 2);
KX38_SHAPE(dense100k, 3);
KX38_SHAPE(hubs100k, 3);
KX38_SHAPE(common100k, 3);
KX38_SHAPE(common1M, 2);
KX38_SHAPE(plan100kx2, 3);
KX38_SHAPE(plan100kx10, 2);
#undef KX38_SHAPE
// Stacks cost the square of their height until copies are told apart, so
// the default run takes heights of 3,000 and 10,000; KX38_BENCH_BIG_STACKS=1
// adds 10^5 and 10^6 (alone: --benchmark_filter=BM_WholeRunOnStack).
BENCHMARK(BM_WholeRunOnStackWithPlan)
    ->ArgNames({"kind", "copies", "cores"})
    ->ArgsProduct({{0, 1}, {3000, 10000}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();
const bool bigStacks = [] {
  const char* big = std::getenv("KX38_BENCH_BIG_STACKS");
  if (big == nullptr || std::string(big) != "1") return false;
  benchmark::RegisterBenchmark("BM_WholeRunOnStackWithPlan", BM_WholeRunOnStackWithPlan)
      ->ArgNames({"kind", "copies", "cores"})
      ->ArgsProduct({{0, 1}, {100000, 1000000}, {1, 2, 4, 8}})
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseManualTime();
  return true;
}();

// Every shape on one core and four: plans, the 1,000-line grid, dense
// segments, common points; stacked segments, against the plans of as many
// distinct segments (the same plans side by side, plan200k, plan1M);
// collinear segments that are no copies.
#define KX38_SET_RUN(set, iterations)                    \
  BENCHMARK_CAPTURE(BM_WholeRunOnSetWithPlan, set, #set) \
      ->ArgName("cores")                                 \
      ->Arg(1)                                           \
      ->Arg(4)                                           \
      ->Unit(benchmark::kMillisecond)                    \
      ->Iterations(iterations)                           \
      ->UseManualTime()
KX38_SET_RUN(plan100k, 3);
KX38_SET_RUN(plan1M, 2);
KX38_SET_RUN(grid1000, 3);
KX38_SET_RUN(dense100k, 3);
KX38_SET_RUN(common100k, 3);
KX38_SET_RUN(stack1M, 2);
KX38_SET_RUN(zero1M, 2);
KX38_SET_RUN(stacks1000, 2);
KX38_SET_RUN(plan100kx2, 3);
KX38_SET_RUN(plan100kx2apart, 3);
KX38_SET_RUN(plan200k, 3);
KX38_SET_RUN(plan100kx10, 2);
KX38_SET_RUN(plan100kx10apart, 2);
KX38_SET_RUN(collinear10k, 2);
KX38_SET_RUN(collinear30k, 1);
#undef KX38_SET_RUN
// The literal run where it ends within minutes (100k takes about a minute).
BENCHMARK_CAPTURE(BM_WholeRunLiteral, plan10k, 10000, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_WholeRunLiteral, plan100k, 100000, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace
