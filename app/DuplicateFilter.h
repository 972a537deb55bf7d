// The duplicate test over a stream of crossings, shared out among threads:
// each thread keeps the points of some of the regions
// (TCrossPointSet::Placement) and decides the crossings whose own cell lies in them. The points
// come out in the order they went in, exactly those a single TCrossPointSet would keep: a crossing
// that spans no regions can only be near points of its own region, and the rare one that spans
// regions is decided once every earlier crossing has been, against all the threads' points.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/CrossPointSet.h"

class TDuplicateFilter {
 public:
  // Called for every point kept, in order, on the thread that adds.
  using KeptFn = std::function<void(double x, double y)>;

  // threads deciding threads at most; with none (or none could be started)
  // each crossing is decided as it is added.
  TDuplicateFilter(int threads, KeptFn kept);
  // Stops and joins the threads; what was not decided is dropped.
  ~TDuplicateFilter();
  TDuplicateFilter(const TDuplicateFilter&) = delete;
  TDuplicateFilter& operator=(const TDuplicateFilter&) = delete;

  // A crossing that is not finite is never kept. Rethrows, on the adding
  // thread, what a deciding thread threw.
  void Add(double x, double y);
  // Returns once every crossing added has been decided and every point kept
  // has gone to kept; rethrows as Add.
  void Finish();
  // How many threads decide.
  int Threads() const { return static_cast<int>(workers_.size()); }

 private:
  struct Crossing {
    double x, y;
    uint16_t region;
  };
  // One of a shard's crossings with its key, while the shard decides.
  struct Keyed {
    double x, y;
    TCrossPointSet::Key key;
  };
  struct Chunk {
    std::vector<Crossing> crossings;
    std::vector<std::vector<uint8_t>> kept;  // per shard, its crossings in order
    int pending = 0;                         // shards that have not yet decided
  };

  std::size_t ShardOf(uint16_t region) const { return region % sets_.size(); }
  void Submit();
  void Work(std::size_t shard);
  void Decide(std::size_t shard, Chunk& chunk, std::vector<Keyed>& mine);
  // Passes on the decided chunks at the front; with wait, every chunk handed
  // over. Lock held on entry and on return.
  void TakeDecided(std::unique_lock<std::mutex>& lock, bool wait);
  void Emit(const Chunk& chunk);
  // Decides here, against every shard: only with nothing handed over.
  void DecideHere(const Crossing& c);
  void Stop();

  const KeptFn kept_;
  std::vector<TCrossPointSet> sets_;  // one per shard
  std::unique_ptr<Chunk> filling_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Chunks handed over, oldest first; chunk number first_ + k is queue_[k].
  std::deque<std::unique_ptr<Chunk>> queue_;
  uint64_t first_ = 0;
  std::vector<uint64_t> next_;  // per shard, the next chunk number to decide
  std::vector<std::unique_ptr<Chunk>> spare_;
  bool stopping_ = false;
  std::exception_ptr error_;
};
