/*
 * Crossings gather in filling_ on the adding thread until Submit queues them as a chunk. Every
 * worker scans the whole chunk but decides just its own shard's crossings, and Emit merges the
 * shards' flags back into arrival order. kept_ is called by the adding thread, without the mutex
 * held. The sets have no lock of their own: a worker touches its own shard's set, and the adding
 * thread touches them only while no chunk is queued.
 */
#include "app/DuplicateFilter.h"

#include <cmath>
#include <system_error>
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
  filling_ = std::make_unique<Chunk>();
  if (threads < 1) return;
  filling_->crossings.reserve(kChunkCrossings);
  // sets_ and next_ get their full size before the first thread starts, because the workers index
  // into both.
  next_.assign(sets_.size(), 0);
  for (std::size_t s = 0; s < sets_.size(); ++s) {
    try {
      workers_.emplace_back([this, s] { Work(s); });
    } catch (const std::system_error&) {
      // Every shard needs its thread: without them all, decide here.
      Stop();
      // No crossing has been added yet, so no point is lost; with one set, ShardOf gives 0 for
      // every region.
      sets_.resize(1);
      next_.clear();
      return;
    }
  }
}

TDuplicateFilter::~TDuplicateFilter() { Stop(); }

void TDuplicateFilter::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& w : workers_) w.join();
  // An empty workers_ is what switches Add and Finish to deciding on the calling thread.
  workers_.clear();
}

void TDuplicateFilter::Add(double x, double y) {
  if (!Finite(x, y)) return;
  const TCrossPointSet::Placement place = TCrossPointSet::PlacementOf(x, y);
  const Crossing c{x, y, place.region};
  if (workers_.empty()) {
    DecideHere(c);
    return;
  }
  if (place.spansRegions && sets_.size() > 1) {
    // Every earlier crossing is decided first, and this one against every
    // shard, before anything after it.
    if (filling_->crossings.size() >= kHandOverFrom) Submit();
    {
      std::unique_lock lock(mutex_);
      TakeDecided(lock, true);
    }
    // The queue is drained first because its crossings came earlier. With 300 waiting they go to
    // the workers and this loop finds none; with 100 they are decided here.
    for (const Crossing& earlier : filling_->crossings) DecideHere(earlier);
    filling_->crossings.clear();
    DecideHere(c);
    return;
  }
  filling_->crossings.push_back(c);
  if (filling_->crossings.size() == kChunkCrossings) Submit();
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
  std::unique_ptr<Chunk> next;
  {
    std::unique_lock lock(mutex_);
    for (;;) {
      TakeDecided(lock, false);
      if (queue_.size() < kChunksInFlight) break;
      changed_.wait(lock);
    }
    filling_->pending = static_cast<int>(sets_.size());
    // Sized before the workers see the chunk, so each then writes its own element and none resizes
    // the outer vector.
    filling_->kept.resize(sets_.size());
    queue_.push_back(std::move(filling_));
    if (!spare_.empty()) {
      next = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  changed_.notify_all();
  filling_ = next ? std::move(next) : std::make_unique<Chunk>();
  filling_->crossings.clear();
  filling_->crossings.reserve(kChunkCrossings);
}

void TDuplicateFilter::TakeDecided(std::unique_lock<std::mutex>& lock, bool wait) {
  for (;;) {
    if (error_) std::rethrow_exception(error_);
    while (!queue_.empty() && queue_.front()->pending == 0) {
      std::unique_ptr<Chunk> chunk = std::move(queue_.front());
      queue_.pop_front();
      // Moves together with the pop, or the workers' next_ - first_ would point at the wrong
      // chunk.
      ++first_;
      lock.unlock();
      Emit(*chunk);
      lock.lock();
      spare_.push_back(std::move(chunk));
    }
    if (!wait || queue_.empty()) return;
    changed_.wait(lock);
  }
}

void TDuplicateFilter::Emit(const Chunk& chunk) {
  std::vector<std::size_t> at(sets_.size(), 0);
  for (const Crossing& c : chunk.crossings) {
    const std::size_t s = ShardOf(c.region);
    // With two shards, regions 4, 5, 6 read kept[0][0], kept[1][0], kept[0][1].
    if (chunk.kept[s][at[s]++] != 0) kept_(c.x, c.y);
  }
}

void TDuplicateFilter::Finish() {
  if (workers_.empty()) return;
  if (!filling_->crossings.empty()) Submit();
  std::unique_lock lock(mutex_);
  TakeDecided(lock, true);
}

void TDuplicateFilter::Work(std::size_t shard) {
  std::vector<Keyed> mine;  // this shard's crossings of a chunk
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock,
                  [&] { return stopping_ || error_ || next_[shard] - first_ < queue_.size(); });
    if (stopping_ || error_) return;
    // With first_ 5 and next_ 7 this is queue_[2]. The chunk outlives the unlock because it stays
    // queued until this shard lowers pending.
    Chunk& chunk = *queue_[next_[shard] - first_];
    lock.unlock();
    std::exception_ptr error;
    try {
      Decide(shard, chunk, mine);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    ++next_[shard];
    --chunk.pending;
    if (error && !error_) error_ = error;
    changed_.notify_all();
  }
}

void TDuplicateFilter::Decide(std::size_t shard, Chunk& chunk, std::vector<Keyed>& mine) {
  std::vector<uint8_t>& kept = chunk.kept[shard];
  kept.clear();
  mine.clear();
  for (const Crossing& c : chunk.crossings) {
    if (ShardOf(c.region) == shard) mine.push_back({c.x, c.y, TCrossPointSet::KeyOf(c.x, c.y)});
  }
  TCrossPointSet& set = sets_[shard];
  const std::size_t n = mine.size();
  for (std::size_t k = 0; k < kLead && k < n; ++k) set.Prefetch(mine[k].key);
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kLead < n) set.Prefetch(mine[k + kLead].key);
    const Keyed& c = mine[k];
    const bool isNew = !set.Contains(c.x, c.y, c.key);
    // Added at once, so that a duplicate later in the same chunk is found.
    if (isNew) set.Add(c.x, c.y, c.key);
    // Dropped crossings get a flag too, since Emit steps through the flags one per crossing.
    kept.push_back(isNew ? 1 : 0);
  }
}
