#include "app/CrossingRelay.h"

#include <system_error>
#include <utility>

namespace {

// Crossings to a chunk: one hand-over per chunk keeps the locking rare, and
// a few chunks in flight (about 200 kB each) let either side run ahead of
// the other for a while.
constexpr std::size_t kChunkCrossings = std::size_t{1} << 12;
constexpr std::size_t kChunksInFlight = 4;

}  // namespace

TCrossingRelay::TCrossingRelay(TakeFn ahead, TakeFn take, bool threaded)
    : ahead_(std::move(ahead)), take_(std::move(take)) {
  if (!threaded) return;
  filling_.reserve(kChunkCrossings);
  try {
    worker_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // No thread: Add takes each crossing itself.
  }
}

TCrossingRelay::~TCrossingRelay() { Stop(); }

void TCrossingRelay::Stop() {
  if (!worker_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void TCrossingRelay::Add(double x, double y, const TCrossPointSet::Key& key) {
  if (!worker_.joinable()) {
    take_({x, y, key});
    return;
  }
  filling_.push_back({x, y, key});
  if (filling_.size() == kChunkCrossings) Hand();
}

void TCrossingRelay::Hand() {
  std::vector<Crossing> next;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return error_ || queue_.size() < kChunksInFlight; });
    if (error_) std::rethrow_exception(error_);
    queue_.push_back(std::move(filling_));
    if (!spare_.empty()) {
      next = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  changed_.notify_all();
  filling_ = std::move(next);
  filling_.clear();
  filling_.reserve(kChunkCrossings);
}

void TCrossingRelay::Finish() {
  if (!worker_.joinable()) return;
  if (!filling_.empty()) Hand();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return error_ || (queue_.empty() && !busy_); });
  if (error_) std::rethrow_exception(error_);
}

void TCrossingRelay::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    std::vector<Crossing> chunk = std::move(queue_.front());
    queue_.erase(queue_.begin());
    busy_ = true;
    lock.unlock();
    changed_.notify_all();  // room for the next chunk
    std::exception_ptr error;
    try {
      TakeChunk(chunk);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    busy_ = false;
    spare_.push_back(std::move(chunk));
    // After a failure nothing more is taken: a crossing taken after the
    // failed one could make a circle that the failed one should precede.
    if (error) error_ = error;
    changed_.notify_all();
    if (error) return;
  }
}

void TCrossingRelay::TakeChunk(const std::vector<Crossing>& chunk) {
  const std::size_t n = chunk.size();
  if (ahead_) {
    for (std::size_t k = 0; k < kAhead && k < n; ++k) ahead_(chunk[k]);
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (ahead_ && k + kAhead < n) ahead_(chunk[k + kAhead]);
    take_(chunk[k]);
  }
}
