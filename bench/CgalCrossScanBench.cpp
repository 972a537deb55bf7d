// The crossing scan with CGAL's box intersection as its broad phase, on the
// drawings of the crossing-scan benchmarks, beside the program's own scan on
// one thread (kx38_bench's FastOne/).
//
// CGAL::box_self_intersection_d, called with its defaults (one thread, cutoff
// 10, closed boxes) on boxes that carry their segment's address as handle and
// id, proposes every pair whose widened boxes overlap, the boxes formed
// exactly as the program's scan forms them; CrossSegments and the
// polyline-vertex rule decide each pair; the program's hashed duplicate test
// decides each point, fed as the program's scan feeds it (each point's key
// computed and its memory fetched some points before it is decided). The time
// covers all of it.
//
// Cgal/: the accepted pairs are sorted by (i, j) before the duplicate test,
// so that the points come as the program's scan gives them: the same answer.
// The run's sequence of points must be the program's scan's, bit for bit, or
// the case fails.
// CgalReportOrder/: the duplicate test takes the points in the order CGAL
// reports the pairs, nothing kept or sorted. The crossings are the same (the
// case fails unless their count and an order-free digest of their points are
// the program's scan's), but the circles come in another order, and of points
// within the tolerance of each other another one may be kept.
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

// A box knows its segment by address; the address is also its id
// (ID_FROM_HANDLE, the default).
using SegmentBox = CGAL::Box_intersection_d::Box_with_handle_d<double, 2, const TJwwEntLine*>;

// The duplicate test as the program's scan feeds it: each point's key is
// computed, and the memory its look-up reads fetched, kAhead points before
// the point is decided.
class DuplicateTest {
 public:
  void Add(double px, double py) {
    const bool finite = std::isfinite(px) && std::isfinite(py);
    const TCrossPointSet::Key key = finite ? TCrossPointSet::KeyOf(px, py) : TCrossPointSet::Key{};
    set_.Prefetch(key);
    Pending& slot = ring_[added_++ % kAhead];
    if (added_ > kAhead) Decide(slot);
    slot = {px, py, key};
  }
  // Decides the points still waiting; returns how many points were new.
  int Finish() {
    for (size_t k = added_ > kAhead ? added_ - kAhead : 0; k < added_; ++k) {
      Decide(ring_[k % kAhead]);
    }
    added_ = 0;
    return distinct_;
  }

 private:
  static constexpr size_t kAhead = 16;
  struct Pending {
    double x, y;
    TCrossPointSet::Key key;
  };
  void Decide(const Pending& p) {
    if (set_.AddIfNew(p.x, p.y, p.key)) ++distinct_;
  }

  TCrossPointSet set_;
  Pending ring_[kAhead] = {};
  size_t added_ = 0;
  int distinct_ = 0;
};

uint64_t Bits(double v) {
  uint64_t b = 0;
  std::memcpy(&b, &v, sizeof v);
  return b;
}

// SplitMix64's finalizer.
uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// The same for the same points in any order.
uint64_t PointDigest(double px, double py) { return Mix(Bits(px) ^ Mix(Bits(py))); }

struct Accepted {
  uint64_t ij;  // i << 32 | j
  double px, py;
};

struct PeerRun {
  std::vector<Accepted> accepted;  // in (i, j) order; empty in report order
  size_t crossings = 0;
  uint64_t digest = 0;  // the sum of PointDigest over the crossings, in report order
  int distinct = 0;
};

std::vector<SegmentBox> Boxes(const std::vector<TJwwEntLine>& lines) {
  std::vector<SegmentBox> boxes;
  boxes.reserve(lines.size());
  for (const TJwwEntLine& s : lines) {
    if (!IsDimension(s) && !HasNaN(s)) boxes.emplace_back(WidenedBox(s), &s);
  }
  return boxes;
}

// Calls found(i, px, py, j) for every pair CGAL reports whose segments cross,
// i < j, under the rules of the program's scan.
template <class Found>
void CgalCrossings(const std::vector<TJwwEntLine>& lines, Found&& found) {
  std::vector<SegmentBox> boxes = Boxes(lines);
  const TJwwEntLine* first = lines.data();
  CGAL::box_self_intersection_d(
      boxes.begin(), boxes.end(), [&](const SegmentBox& p, const SegmentBox& q) {
        const TJwwEntLine* pa = p.handle();
        const TJwwEntLine* pb = q.handle();
        // The earlier segment first, as the scan passes them: the order
        // decides the last bits of the point.
        if (pb < pa) std::swap(pa, pb);
        const TJwwEntLine& a = *pa;
        const TJwwEntLine& b = *pb;
        double px = 0, py = 0;
        if (CrossSegments(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, px, py) != 1) return;
        if (IsPolylineVertex(a, b, px, py)) return;
        found(static_cast<uint64_t>(pa - first), px, py, static_cast<uint64_t>(pb - first));
      });
}

PeerRun CgalInScanOrder(const std::vector<TJwwEntLine>& lines) {
  PeerRun r;
  CgalCrossings(lines, [&](uint64_t i, double px, double py, uint64_t j) {
    r.accepted.push_back({i << 32 | j, px, py});
  });
  std::sort(r.accepted.begin(), r.accepted.end(),
            [](const Accepted& x, const Accepted& y) { return x.ij < y.ij; });
  DuplicateTest pnt;
  for (const Accepted& c : r.accepted) pnt.Add(c.px, c.py);
  r.crossings = r.accepted.size();
  r.distinct = pnt.Finish();
  return r;
}

PeerRun CgalInReportOrder(const std::vector<TJwwEntLine>& lines) {
  PeerRun r;
  DuplicateTest pnt;
  CgalCrossings(lines, [&](uint64_t, double px, double py, uint64_t) {
    ++r.crossings;
    r.digest += PointDigest(px, py);
    pnt.Add(px, py);
  });
  r.distinct = pnt.Finish();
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
  uint64_t digest = 0;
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
        ref.digest += PointDigest(px, py);
        if (keepPoints) ref.points.push_back({px, py});
      });
  ref.hash = hash.value();
  return cache.emplace(name, std::move(ref)).first->second;
}

bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// Empty when the run's points are the program's scan's, bit for bit (in
// report order: as many, and the same digest); else where they part (the
// first point that differs, where ref kept its points).
std::string Mismatch(const PeerRun& run, const Reference& ref, bool reportOrder) {
  if (reportOrder) {
    if (run.crossings == ref.count && run.digest == ref.digest) return {};
    return std::to_string(run.crossings) + " crossings, the program's scan " +
           std::to_string(ref.count) + (run.crossings == ref.count ? ", other points" : "");
  }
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
void BM_Cgal(benchmark::State& state, const std::string& name, bool reportOrder, bool keepPoints) {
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
    const PeerRun run = reportOrder ? CgalInReportOrder(lines) : CgalInScanOrder(lines);
    state.PauseTiming();
    peak = std::max(peak, PeakSince(base));
    crossings = run.crossings;
    distinct = run.distinct;
    const std::string mismatch = Mismatch(run, ref, reportOrder);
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
  for (const auto& [prefix, reportOrder] :
       {std::pair{"Cgal/", false}, std::pair{"CgalReportOrder/", true}}) {
    for (const char* name : {"plan10k", "random10k", "plan100k", "random100k", "plan100k+far",
                             "dense100k", "common100k", "pieces224"}) {
      benchmark::RegisterBenchmark((prefix + std::string(name)).c_str(), BM_Cgal, name, reportOrder,
                                   true)
          ->Unit(unit)
          ->MinTime(0.5)
          ->UseRealTime();
    }
    for (const char* name :
         {"plan1M", "random1M", "dense1M", "common1M", "grid1000", "pieces1000", "grid3163"}) {
      benchmark::RegisterBenchmark((prefix + std::string(name)).c_str(), BM_Cgal, name, reportOrder,
                                   false)
          ->Unit(unit)
          ->Iterations(2)
          ->UseRealTime();
    }
  }
}

const int kRegistered = (Register(), 0);

}  // namespace

BENCHMARK_MAIN();
