// The crossing scan without testing every pair, and the scheduling of its
// blocks over threads.
//
// A pair can only be accepted when the crossing point passes the bounds test
// of both segments, so it lies inside both segments' boxes widened by the
// slack; the two widened boxes therefore overlap (inclusive). The broad phase
// (BoxTree.h) proposes exactly the pairs whose widened boxes overlap,
// computed with the very expressions the bounds test evaluates, and
// CrossSegments decides each proposed pair as the literal scan would
// (BlockSearch.h). Every other pair would have been rejected, so the
// reported sequence is the literal one, bit for bit. Here the blocks are
// found, on one thread or on a crew of workers with the calling thread, and
// replayed in order into the callbacks, which never leave the calling thread.
#include "app/crossing/CrossScan.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/crossing/BlockSearch.h"
#include "app/crossing/BoxTree.h"
#include "platform/ThreadPlan.h"
#include "platform/WorkCrew.h"

namespace crossing_detail {

std::atomic<SearchHook> searchHook{nullptr};
void SetSearchHook(SearchHook hook) { searchHook.store(hook); }

}  // namespace crossing_detail

namespace {

using namespace crossing_detail;

struct Reports {
  const OuterStepFn& onOuterStep;
  const KeyedCrossingFn& onCrossing;
  const KeyedCrossingFn& onAhead;
  bool withKeys;
  const std::atomic<bool>* keysWanted;
  bool KeysNow() const {
    return withKeys && (keysWanted == nullptr || keysWanted->load(std::memory_order_relaxed));
  }
};

// Walks a block's crossings in the order of their outer indices.
class GroupWalk {
 public:
  explicit GroupWalk(const Block& b) : b_(b), i_(b.first) {}
  // The place of the next crossing in b.crossings; false after the last.
  bool Next(size_t& k) {
    while (left_ == 0) {
      if (i_ >= b_.last) return false;
      const Group& g = b_.groups[static_cast<size_t>(i_ - b_.first)];
      at_ = g.start;
      left_ = g.count;
      ++i_;
    }
    k = at_++;
    --left_;
    return true;
  }

 private:
  const Block& b_;
  int i_;
  size_t at_ = 0;
  size_t left_ = 0;
};

// Reports one block in order. Each crossing is announced kAhead crossings
// before its report, the block's first ones before the block starts. Keys
// the worker has not computed are computed here, each once.
void Replay(const Block& b, const Reports& r) {
  const std::vector<Crossing>& c = b.crossings;
  const bool announce = static_cast<bool>(r.onAhead);
  const bool withKeys = r.KeysNow();
  const auto keyAt = [&](size_t k) {
    if (!withKeys) return TCrossPointSet::Key{};
    return b.keyed ? b.keys[k] : KeyOf(c[k]);
  };
  // The announced keys wait in a ring until their crossings are reported.
  TCrossPointSet::Key ring[kAhead] = {};
  GroupWalk ahead(b);
  size_t told = 0;
  const auto tellOne = [&] {
    size_t k = 0;
    if (!ahead.Next(k)) return;
    TCrossPointSet::Key& key = ring[told++ % kAhead];
    key = keyAt(k);
    if (announce) r.onAhead(c[k].px, c[k].py, key);
  };
  for (size_t t = 0; t < kAhead; ++t) tellOne();
  size_t reported = 0;
  for (int i = b.first; i < b.last; ++i) {
    r.onOuterStep(i);
    const Group& g = b.groups[static_cast<size_t>(i - b.first)];
    for (size_t k = g.start; k < g.start + g.count; ++k) {
      const TCrossPointSet::Key key = ring[reported % kAhead];
      ++reported;
      tellOne();
      r.onCrossing(c[k].px, c[k].py, key);
    }
  }
}

// Whether the calling thread is to end the block it searches.
bool CallerStops(const CrossScanOptions& options) {
  return options.stopWanted && options.stopWanted();
}
// Whether a worker is to end the block it searches.
bool WorkerStops(const CrossScanOptions& options) {
  return options.stopSignalled && options.stopSignalled();
}

void ScanHere(const BoxTree& tree, int n, const Reports& reports, int blockSteps,
              int blockCrossings, const CrossScanOptions& options) {
  PairFinder finder(tree);
  Block b;
  int steps = std::min(kFirstBlockSteps, blockSteps);
  for (int i = 0; i < n - 1; i = b.last) {
    const int stepEnd = steps < n - 1 - i ? i + steps : n - 1;
    FillBlock(finder, tree, i, stepEnd, blockCrossings, b, [&] { return CallerStops(options); });
    Replay(b, reports);
    while (b.last < b.end) {
      RefillBlock(finder, tree, blockCrossings, b, [&] { return CallerStops(options); });
      Replay(b, reports);
    }
    steps = NextBlockSteps(b, steps, blockSteps, blockCrossings);
  }
}

constexpr size_t kBlocksInFlight = 12;

// A block to fill: the outer indices first .. end - 1.
struct BlockJob {
  std::unique_ptr<Block> block;
  int first = 0;
  int end = 0;
};

// The calling thread and up to threads - 1 workers on a crew. The caller
// hands the outer indices over in blocks, lowest first, and reports the
// filled blocks in that order; whenever the block it must report next is
// not yet filled it fills a waiting one itself, so neither sits idle while
// there is work. Blocks are handed over only as the workers take them, each
// sized from the density of the blocks filled last; one that fills up with
// crossings early has the rest of its range filled and reported by the
// caller before the next. A fixed number of blocks in flight bounds the
// memory. False when no worker could be started; nothing has been reported
// then.
bool ScanSharedOut(int n, const BoxTree& tree, const Reports& reports, int blockSteps,
                   int blockCrossings, int threads, const CrossScanOptions& options) {
  std::vector<PairFinder> finders(static_cast<size_t>(threads), PairFinder(tree));
  std::atomic<int> steps{std::min(kFirstBlockSteps, blockSteps)};
  platform::TWorkCrew<BlockJob> crew(threads - 1, kBlocksInFlight, [&](BlockJob& job, int lane) {
    Block& b = *job.block;
    const bool worker = lane < crew.Threads();
    FillBlock(finders[static_cast<size_t>(lane)], tree, job.first, job.end, blockCrossings, b, [&] {
      return worker ? crew.Stopping() || WorkerStops(options) : CallerStops(options);
    });
    steps.store(
        NextBlockSteps(b, steps.load(std::memory_order_relaxed), blockSteps, blockCrossings),
        std::memory_order_relaxed);
    // The caller is behind: this thread has time for the keys.
    if (worker && crew.Ready() != 0 && reports.KeysNow()) ComputeKeys(b);
  });
  if (crew.Threads() == 0) return false;
  PairFinder& mine = finders[static_cast<size_t>(crew.Threads())];
  std::vector<std::unique_ptr<Block>> spare;
  int next = 0;  // the first outer index not yet handed over
  // One block waits for each worker and one more for the caller to fill when
  // the block it must replay next is not ready: with only one, the caller
  // took the block the worker was to take next, and the worker sat idle
  // while the caller replayed.
  const auto handOver = [&] {
    while (next < n - 1 && !crew.Full() && crew.Waiting() <= static_cast<size_t>(crew.Threads())) {
      BlockJob job;
      if (spare.empty()) {
        job.block = std::make_unique<Block>();
      } else {
        job.block = std::move(spare.back());
        spare.pop_back();
      }
      const int s = steps.load(std::memory_order_relaxed);
      job.first = next;
      job.end = s < n - 1 - next ? next + s : n - 1;
      next = job.end;
      crew.Submit(std::move(job));
    }
  };
  for (;;) {
    handOver();
    std::optional<BlockJob> job = crew.Take();
    if (!job) break;
    Block& b = *job->block;
    Replay(b, reports);
    // Filled up early: the rest of its range before the next block, while
    // the workers go on with the blocks after it.
    while (b.last < b.end) {
      handOver();
      RefillBlock(mine, tree, blockCrossings, b, [&] { return CallerStops(options); });
      Replay(b, reports);
    }
    spare.push_back(std::move(job->block));
  }
  return true;
}

void Scan(const std::vector<TJwwEntLine>& lines, int n, const Reports& reports,
          const CrossScanOptions& options) {
  if (n < 2) return;
  int threads = options.threads;
  if (threads == 0) threads = DefaultScanThreads(n);
  // The tree is built on several threads where the scan takes several: the
  // threads that will take the scan's work are idle meanwhile.
  const BoxTree tree(lines, n, threads > 1 ? std::max(platform::PlanThreads().treeThreads, 2) : 1,
                     options.copies);
  const int steps = options.blockSteps > 0 ? options.blockSteps : kBlockSteps;
  const bool forced = options.blockCrossings > 0;
  if (threads > 1 &&
      ScanSharedOut(n, tree, reports, steps,
                    forced ? options.blockCrossings : kSharedBlockCrossings, threads, options)) {
    return;
  }
  const auto ownLimit =
      static_cast<int>(std::clamp(int64_t{n} / 4, kLeastBlockCrossings, kMostBlockCrossings));
  ScanHere(tree, n, reports, steps, forced ? options.blockCrossings : ownLimit, options);
}

}  // namespace

int DefaultScanThreads(int n) {
  // Below this many segments a second thread costs more than it saves:
  // measured on two cores, whole runs of a plan of 5,000 segments lose a
  // little to the scan's threads, of 10,000 about break even, of 20,000 gain.
  constexpr int kThreadedFrom = 8192;
  return n >= kThreadedFrom ? platform::PlanThreads().scanThreads : 1;
}

void ScanCrossings(const std::vector<TJwwEntLine>& lines, int n, const OuterStepFn& onOuterStep,
                   const CrossingFn& onCrossing) {
  ScanCrossings(lines, n, onOuterStep, onCrossing, CrossScanOptions{});
}

void ScanCrossings(const std::vector<TJwwEntLine>& lines, int n, const OuterStepFn& onOuterStep,
                   const CrossingFn& onCrossing, const CrossScanOptions& options) {
  const KeyedCrossingFn report = [&](double px, double py, const TCrossPointSet::Key&) {
    onCrossing(px, py);
  };
  Scan(lines, n, Reports{onOuterStep, report, KeyedCrossingFn{}, false, nullptr}, options);
}

void ScanCrossingsKeyed(const std::vector<TJwwEntLine>& lines, int n,
                        const OuterStepFn& onOuterStep, const KeyedCrossingFn& onCrossing,
                        const KeyedCrossingFn& onAhead, const CrossScanOptions& options) {
  Scan(lines, n, Reports{onOuterStep, onCrossing, onAhead, true, options.keysWanted}, options);
}
