// The crossing scan with CGAL's box intersection as its broad phase, on the
// drawings of the crossing-scan benchmarks, beside the program's own scan
// (kx38_bench's Fast/ and FastOne/).
//
// CGAL::box_self_intersection_d (one thread, closed boxes) proposes every pair
// whose widened boxes overlap, the boxes formed exactly as the program's scan
// forms them; CrossSegments and the polyline-vertex rule decide each pair;
// the accepted pairs are sorted by (i, j) and their points fed through the
// program's duplicate test. The time covers all of it. Each run's sequence of
// points must be the program's scan's, bit for bit, or the case fails.
//
// Counters: segs, crossings, distinct; mem_MB = peak resident memory of the run
// above the input.
#include <CGAL/box_intersection_d.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BenchSets.h"
#include "PeakMemory.h"
#include "app/crossing/CrossPointSet.h"
#include "app/crossing/CrossRules.h"
#include "app/crossing/CrossScan.h"
#include "util/MyFunc.h"

namespace {

// The slack of CrossSegments' bounds test, which the boxes are widened by.
constexpr double kSlack = 1e-8;

// lo - e and hi + e with the bounds test's own expressions, so that the boxes
// overlap exactly where the test can accept.
CGAL::Bbox_2 WidenedBox(const TJwwEntLine& s) {
  const double loX = s.x1 < s.x2 ? s.x1 : s.x2;
  const double hiX = s.x1 < s.x2 ? s.x2 : s.x1;
  const double loY = s.y1 < s.y2 ? s.y1 : s.y2;
  const double hiY = s.y1 < s.y2 ? s.y2 : s.y1;
  return {loX - kSlack, loY - kSlack, hiX + kSlack, hiY + kSlack};
}

// A box knows its segment by address; the address is also its id.
using SegmentBox = CGAL::Box_intersection_d::Box_with_handle_d<double, 2, const TJwwEntLine*>;

struct Accepted {
  uint64_t ij;  // i << 32 | j
  double px, py;
};

struct PeerRun {
  std::vector<Accepted> accepted;  // in (i, j) order
  int distinct = 0;
};

PeerRun CgalScanAndDedup(const std::vector<TJwwEntLine>& lines) {
  PeerRun r;
  std::vector<SegmentBox> boxes;
  boxes.reserve(lines.size());
  for (const TJwwEntLine& s : lines) {
    if (!IsDimension(s) && !HasNaN(s)) boxes.emplace_back(WidenedBox(s), &s);
  }
  const TJwwEntLine* first = lines.data();
  auto decide = [&](const SegmentBox& p, const SegmentBox& q) {
    const TJwwEntLine* pa = p.handle();
    const TJwwEntLine* pb = q.handle();
    // The earlier segment first, as the scan passes them: the order decides
    // the last bits of the point.
    if (pb < pa) std::swap(pa, pb);
    const TJwwEntLine& a = *pa;
    const TJwwEntLine& b = *pb;
    double px = 0, py = 0;
    if (CrossSegments(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, px, py) != 1) return;
    if (IsPolylineVertex(a, b, px, py)) return;
    const auto i = static_cast<uint64_t>(pa - first);
    const auto j = static_cast<uint64_t>(pb - first);
    r.accepted.push_back({i << 32 | j, px, py});
  };
  CGAL::box_self_intersection_d(boxes.begin(), boxes.end(), decide, std::ptrdiff_t{10},
                                CGAL::Box_intersection_d::CLOSED);
  boxes = {};
  std::sort(r.accepted.begin(), r.accepted.end(),
            [](const Accepted& x, const Accepted& y) { return x.ij < y.ij; });
  TCrossPointSet pnt;
  for (const Accepted& c : r.accepted) {
    if (pnt.AddIfNew(c.px, c.py)) ++r.distinct;
  }
  return r;
}

// FNV-1a over the bytes of px and py of every point, in order.
class SequenceHash {
 public:
  void Add(double px, double py) {
    AddBytes(px);
    AddBytes(py);
  }
  uint64_t value() const { return h_; }

 private:
  void AddBytes(double v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (const unsigned char b : bytes) h_ = (h_ ^ b) * 0x100000001b3ull;
  }
  uint64_t h_ = 0xcbf29ce484222325ull;
};

// The program's scan of a set: its sequence of points (kept whole only where
// asked, else its length and hash), computed once per set.
struct Reference {
  size_t count = 0;
  uint64_t hash = 0;
  std::vector<TCrossPointSet::Point> points;
};

const Reference& ProgramScan(const std::string& name, bool keepPoints) {
  static std::map<std::string, Reference> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  const std::vector<TJwwEntLine>& lines = Cached(name);
  Reference ref;
  SequenceHash hash;
  ScanCrossings(
      lines, static_cast<int>(lines.size()), [](int) {},
      [&](double px, double py) {
        ++ref.count;
        hash.Add(px, py);
        if (keepPoints) ref.points.push_back({px, py});
      });
  ref.hash = hash.value();
  return cache.emplace(name, std::move(ref)).first->second;
}

bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// Empty when the run's points are the program's scan's, bit for bit; else
// where they part (the first point that differs, where ref kept its points).
std::string Mismatch(const PeerRun& run, const Reference& ref) {
  const size_t common = std::min(run.accepted.size(), ref.points.size());
  for (size_t k = 0; k < common; ++k) {
    const Accepted& c = run.accepted[k];
    if (!SameBits(c.px, ref.points[k].x) || !SameBits(c.py, ref.points[k].y)) {
      return "crossing " + std::to_string(k) + " (segments " + std::to_string(c.ij >> 32) + ", " +
             std::to_string(c.ij & 0xffffffffu) + ") differs from the program's scan";
    }
  }
  SequenceHash hash;
  for (const Accepted& c : run.accepted) hash.Add(c.px, c.py);
  if (run.accepted.size() != ref.count || hash.value() != ref.hash) {
    return std::to_string(run.accepted.size()) + " crossings, the program's scan " +
           std::to_string(ref.count) + (run.accepted.size() == ref.count ? ", other points" : "");
  }
  return {};
}

// keepPoints: compare point by point (the smaller sets), else by length and hash.
void BM_Cgal(benchmark::State& state, const std::string& name, bool keepPoints) {
  const std::vector<TJwwEntLine>& lines = Cached(name);
  const Reference& ref = ProgramScan(name, keepPoints);
  // The memory the reference scan freed goes back to the system, so that the
  // first run's peak counts what it needs itself.
  malloc_trim(0);
  size_t crossings = 0;
  int distinct = 0;
  int64_t peak = 0;
  for (auto _ : state) {
    const int64_t base = StartPeak();
    const PeerRun run = CgalScanAndDedup(lines);
    state.PauseTiming();
    peak = std::max(peak, PeakSince(base));
    crossings = run.accepted.size();
    distinct = run.distinct;
    const std::string mismatch = Mismatch(run, ref);
    state.ResumeTiming();
    if (!mismatch.empty()) {
      state.SkipWithError(mismatch.c_str());
      break;
    }
  }
  state.counters["segs"] = static_cast<double>(lines.size());
  state.counters["crossings"] = static_cast<double>(crossings);
  state.counters["distinct"] = distinct;
  state.counters["mem_MB"] = static_cast<double>(peak) / 1e6;
}

void Register() {
  const auto unit = benchmark::kMillisecond;
  for (const char* name : {"plan10k", "random10k", "plan100k", "random100k", "plan100k+far",
                           "dense100k", "common100k", "pieces224"}) {
    benchmark::RegisterBenchmark((std::string("Cgal/") + name).c_str(), BM_Cgal, name, true)
        ->Unit(unit)
        ->MinTime(0.5)
        ->UseRealTime();
  }
  for (const char* name :
       {"plan1M", "random1M", "dense1M", "common1M", "grid1000", "pieces1000", "grid3163"}) {
    benchmark::RegisterBenchmark((std::string("Cgal/") + name).c_str(), BM_Cgal, name, false)
        ->Unit(unit)
        ->Iterations(2)
        ->UseRealTime();
  }
}

const int kRegistered = (Register(), 0);

}  // namespace

BENCHMARK_MAIN();
