#include "app/crossing/DuplicateFilter.h"

#include <cmath>
#include <utility>

namespace {

// Crossings to a chunk: one hand-over per chunk keeps the locking rare, and
// a few chunks in flight (about 100 kB each) let the threads run ahead of
// one another for a while.
constexpr std::size_t kChunkCrossings = std::size_t{1} << 12;
constexpr std::size_t kChunksInFlight = 8;
// Before a crossing that spans regions, a chunk this short is decided here
// rather than handed over and waited for.
constexpr std::size_t kHandOverFrom = 256;
// How many of its crossings ahead a deciding thread fetches the table.
constexpr std::size_t kLead = 16;

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

}  // namespace

TDuplicateFilter::TDuplicateFilter(int threads, KeptFn kept)
    : kept_(std::move(kept)), sets_(static_cast<std::size_t>(threads > 1 ? threads : 1)) {
  if (threads < 1) return;
  mine_.resize(sets_.size());
  front_.resize(sets_.size());
  filling_ = std::make_shared<Crossings>();
  filling_->reserve(kChunkCrossings);
  for (std::size_t s = 0; s < sets_.size(); ++s) {
    // A shard whose thread cannot start decides its share as it is handed
    // over, in order all the same.
    shards_.push_back(std::make_unique<platform::TWorkCrew<Share>>(
        1, kChunksInFlight, [this, s](Share& share, int) { Decide(s, share); }));
  }
}

int TDuplicateFilter::Threads() const {
  int n = 0;
  for (const auto& shard : shards_) n += shard->Threads();
  return n;
}

void TDuplicateFilter::Seed(const TCrossPointSet& earlier) {
  // No chunk has been handed over: the deciding threads hold no set yet.
  for (std::size_t k = 0; k < earlier.size(); ++k) {
    const TCrossPointSet::Point& p = earlier[k];
    const uint16_t region = TCrossPointSet::PlacementOf(p.x, p.y).region;
    sets_[ShardOf(region)].Add(p.x, p.y, TCrossPointSet::KeyOf(p.x, p.y));
  }
}

void TDuplicateFilter::Add(double x, double y) {
  if (!Finite(x, y)) return;
  const TCrossPointSet::Placement place = TCrossPointSet::PlacementOf(x, y);
  const Crossing c{x, y, place.region};
  if (shards_.empty()) {
    DecideHere(c);
    return;
  }
  if (place.spansRegions && sets_.size() > 1) {
    // Every earlier crossing is decided first, and this one against every
    // shard, before anything after it.
    if (filling_->size() >= kHandOverFrom) Submit();
    EmitDecided(true);
    for (const Crossing& earlier : *filling_) DecideHere(earlier);
    filling_->clear();
    DecideHere(c);
    return;
  }
  filling_->push_back(c);
  if (filling_->size() == kChunkCrossings) Submit();
}

void TDuplicateFilter::DecideHere(const Crossing& c) {
  const TCrossPointSet::Key key = TCrossPointSet::KeyOf(c.x, c.y);
  for (const TCrossPointSet& set : sets_) {
    if (set.Contains(c.x, c.y, key)) return;
  }
  sets_[ShardOf(c.region)].Add(c.x, c.y, key);
  kept_(c.x, c.y);
}

void TDuplicateFilter::Submit() {
  EmitDecided(false);
  // The oldest must go before another is handed over.
  if (handedOver_.size() >= kChunksInFlight) EmitOldest();
  std::shared_ptr<Crossings> chunk = std::move(filling_);
  handedOver_.push_back(chunk);
  for (auto& shard : shards_) shard->Submit({chunk, {}});
  if (!spare_.empty()) {
    filling_ = std::move(spare_.back());
    spare_.pop_back();
  } else {
    filling_ = std::make_shared<Crossings>();
  }
  filling_->clear();
  filling_->reserve(kChunkCrossings);
}

void TDuplicateFilter::EmitOldest() {
  for (std::size_t s = 0; s < shards_.size(); ++s) {
    if (!front_[s]) front_[s] = shards_[s]->Take(false);
  }
  std::shared_ptr<Crossings> chunk = std::move(handedOver_.front());
  handedOver_.pop_front();
  Emit(*chunk);
  for (std::optional<Share>& share : front_) share.reset();
  // Every share has let go of the chunk: its room serves again.
  if (chunk.use_count() == 1) spare_.push_back(std::move(chunk));
}

void TDuplicateFilter::EmitDecided(bool wait) {
  while (!handedOver_.empty()) {
    if (!wait) {
      for (std::size_t s = 0; s < shards_.size(); ++s) {
        if (!front_[s]) front_[s] = shards_[s]->TakeReady();
        if (!front_[s]) return;
      }
    }
    EmitOldest();
  }
}

void TDuplicateFilter::Emit(const Crossings& chunk) {
  std::vector<std::size_t> at(sets_.size(), 0);
  for (const Crossing& c : chunk) {
    const std::size_t s = ShardOf(c.region);
    if (front_[s]->kept[at[s]++] != 0) kept_(c.x, c.y);
  }
}

void TDuplicateFilter::Finish() {
  if (shards_.empty()) return;
  if (!filling_->empty()) Submit();
  EmitDecided(true);
}

void TDuplicateFilter::Decide(std::size_t shard, Share& share) {
  std::vector<uint8_t>& kept = share.kept;
  std::vector<Keyed>& mine = mine_[shard];
  kept.clear();
  mine.clear();
  for (const Crossing& c : *share.crossings) {
    if (ShardOf(c.region) == shard) mine.push_back({c.x, c.y, TCrossPointSet::KeyOf(c.x, c.y)});
  }
  TCrossPointSet& set = sets_[shard];
  const std::size_t n = mine.size();
  for (std::size_t k = 0; k < kLead && k < n; ++k) set.Prefetch(mine[k].key);
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kLead < n) set.Prefetch(mine[k + kLead].key);
    const Keyed& c = mine[k];
    const bool isNew = !set.Contains(c.x, c.y, c.key);
    if (isNew) set.Add(c.x, c.y, c.key);
    kept.push_back(isNew ? 1 : 0);
  }
}
