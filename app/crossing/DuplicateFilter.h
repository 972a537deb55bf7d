// The duplicate test over a stream of crossings, shared out among threads:
// each thread keeps the points of some of the regions
// (TCrossPointSet::Placement) and decides the crossings whose own cell lies in them. The points
// come out in the order they went in, exactly those a single TCrossPointSet would keep: a crossing
// that spans no regions can only be near points of its own region, and the rare one that spans
// regions is decided once every earlier crossing has been, against all the threads' points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/crossing/CrossPointSet.h"
#include "platform/WorkCrew.h"

class TDuplicateFilter {
 public:
  // Called for every point kept, in order, on the thread that adds.
  using KeptFn = std::function<void(double x, double y)>;

  // threads deciding threads at most; with none (or none could be started)
  // each crossing is decided as it is added.
  TDuplicateFilter(int threads, KeptFn kept);
  // Stops and joins the threads; what was not decided is dropped.
  ~TDuplicateFilter() = default;
  TDuplicateFilter(const TDuplicateFilter&) = delete;
  TDuplicateFilter& operator=(const TDuplicateFilter&) = delete;

  // Takes earlier's points as kept already: none goes to kept, and no
  // crossing near one is kept. Only before the first Add (a run that moves
  // onto threads part of the way through hands over what it has kept).
  void Seed(const TCrossPointSet& earlier);
  // A crossing that is not finite is never kept. Throws, on the adding
  // thread, what a deciding thread threw.
  void Add(double x, double y);
  // Returns once every crossing added has been decided and every point kept
  // has gone to kept; throws as Add.
  void Finish();
  // How many threads decide.
  int Threads() const;

 private:
  struct Crossing {
    double x, y;
    uint16_t region;
  };
  using Crossings = std::vector<Crossing>;
  // One of a shard's crossings with its key, while the shard decides.
  struct Keyed {
    double x, y;
    TCrossPointSet::Key key;
  };
  // A chunk as one shard decides it: its own crossings' verdicts, in order.
  struct Share {
    std::shared_ptr<const Crossings> crossings;
    std::vector<uint8_t> kept;
  };

  std::size_t ShardOf(uint16_t region) const { return region % sets_.size(); }
  void Submit();
  void Decide(std::size_t shard, Share& share);
  // Passes on the chunks handed over, oldest first: with wait every one,
  // else those every shard has decided.
  void EmitDecided(bool wait);
  // Waits for every shard's share of the oldest chunk and passes it on.
  void EmitOldest();
  void Emit(const Crossings& chunk);
  // Decides here, against every shard: only with nothing handed over.
  void DecideHere(const Crossing& c);

  const KeptFn kept_;
  std::vector<TCrossPointSet> sets_;      // one per shard
  std::vector<std::vector<Keyed>> mine_;  // per shard, its scratch
  std::shared_ptr<Crossings> filling_;
  std::deque<std::shared_ptr<Crossings>> handedOver_;  // oldest first
  std::vector<std::optional<Share>> front_;            // per shard, the oldest's share
  std::vector<std::shared_ptr<Crossings>> spare_;
  // One crew of one thread per shard, so that each shard decides its
  // crossings in order; declared last, so its threads end first.
  std::vector<std::unique_ptr<platform::TWorkCrew<Share>>> shards_;
};
