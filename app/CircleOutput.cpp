/*
 * Turns a stream of crossing points into circle commands, formatted on helper threads yet appended
 * in the order the points came. Add collects points until a slice is full, and Submit queues it.
 * Helpers, or the calling thread when too many slices are waiting, format slices outside the lock;
 * whichever thread finds the front slice done appends it. The queue, its claim index and the flags
 * are shared under one mutex. Finish must be called after the last Add, since destruction does not
 * write what is still queued.
 */
#include "app/CircleOutput.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

#include "app/CrossScan.h"

namespace {

// Points to a slice: about 300 kB of lines for one radius, so the slices in
// flight stay small beside the buffer itself.
constexpr std::size_t kSlicePoints = std::size_t{1} << 13;
// Slices submitted and not yet taken in, per helper, before the caller waits.
constexpr std::size_t kSlicesPerHelper = 3;

void Format(const std::vector<TCrossPointSet::Point>& points, const std::vector<double>& radii,
            TCommandBatch& batch) {
  batch.clear();
  for (const TCrossPointSet::Point& p : points) {
    for (const double r : radii) batch.S_Circle(p.x, p.y, r);
  }
}

}  // namespace

// R1 is only tested for being finite, so zero passes, while R2 and R3 must also be positive and
// distinct: 5, 5, 3 gives {5, 3}.
std::vector<double> CircleRadii(double R1, double R2, double R3) {
  std::vector<double> radii;
  if (std::isfinite(R1)) radii.push_back(R1);
  if (std::isfinite(R2) && R2 > 1e-10 && std::fabs(R1 - R2) > 1e-10) radii.push_back(R2);
  if (std::isfinite(R3) && R3 > 1e-10 && std::fabs(R1 - R3) > 1e-10 && std::fabs(R2 - R3) > 1e-10)
    radii.push_back(R3);
  return radii;
}

ThreadPlan PlanThreads(unsigned cores) {
  ThreadPlan plan;
  // The cores the scan leaves go to the duplicate test first, then to the
  // circles, then to a third deciding thread.
  const int spare = static_cast<int>(cores) - ScanThreadsFor(cores);
  // With cores >= 3, a spare of 3 gives 2 duplicate-test threads and 1 helper; a spare of 5 gives
  // 2 and 2, and the one left over makes the former 3. The clamps keep a negative spare from
  // giving negative counts.
  plan.dedupThreads = cores >= 3 ? std::clamp(spare, 1, 2) : 0;
  plan.circleHelpers = std::clamp(spare - plan.dedupThreads, 0, 2);
  if (spare > plan.dedupThreads + plan.circleHelpers) ++plan.dedupThreads;
  plan.helpersAfterScan = cores >= 2 ? 1 : 0;
  return plan;
}

ThreadPlan PlanThreads() { return PlanThreads(std::thread::hardware_concurrency()); }

TCircleWriter::TCircleWriter(TJGdata& g, std::vector<double> radii, int helpers,
                             TStreamedSave* stream)
    : g_(g), stream_(stream), radii_(std::move(radii)) {
  filling_.reserve(kSlicePoints);
  for (int k = 0; k < helpers; ++k) {
    try {
      helpers_.emplace_back([this] { Help(); });
    } catch (const std::system_error&) {
      break;  // fewer helpers, or none: the caller formats the rest
    }
  }
}

TCircleWriter::~TCircleWriter() { StopHelpers(); }

void TCircleWriter::StopHelpers() {
  {
    // Set under the mutex so that a helper between testing its condition and going to sleep cannot
    // miss the wake-up.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& h : helpers_) h.join();
  helpers_.clear();
}

void TCircleWriter::Add(double x, double y) {
  filling_.push_back({x, y});
  if (filling_.size() == kSlicePoints) Submit();
}

void TCircleWriter::Add(const TCrossPointSet& points) {
  for (std::size_t k = 0; k < points.size(); ++k) Add(points[k].x, points[k].y);
}

void TCircleWriter::Submit() {
  if (filling_.empty() || radii_.empty()) {
    filling_.clear();
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    std::unique_ptr<Slice> slice;
    if (spare_.empty()) {
      slice = std::make_unique<Slice>();
    } else {
      slice = std::move(spare_.back());
      spare_.pop_back();
    }
    // filling_ takes the spare slice's points, keeping their room.
    slice->points.swap(filling_);
    slice->done = false;
    queue_.push_back(std::move(slice));
  }
  changed_.notify_all();
  filling_.clear();
  filling_.reserve(kSlicePoints);
  TakeFinished(false);
}

void TCircleWriter::Help() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || next_ < queue_.size(); });
    if (stopping_) return;
    // The reference outlives the unlock: the queue holds pointers, and a slice leaves it only once
    // done, which only the thread that claimed it sets.
    Slice& slice = *queue_[next_++];
    lock.unlock();
    std::exception_ptr error;
    try {
      Format(slice.points, radii_, slice.batch);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    slice.done = true;
    if (!error) {
      try {
        AppendFinished(lock);
      } catch (...) {
        error = std::current_exception();
      }
    }
    if (error && !error_) error_ = error;
    changed_.notify_all();
  }
}

// Called with the lock held, and returns or throws with it held. appending_ lets one thread at a
// time write unlocked, which keeps the order; a slice finished meanwhile is picked up by that
// thread's next pass.
void TCircleWriter::AppendFinished(std::unique_lock<std::mutex>& lock) {
  while (!appending_ && !error_ && !queue_.empty() && queue_.front()->done) {
    std::unique_ptr<Slice> slice = std::move(queue_.front());
    queue_.erase(queue_.begin());
    // Erasing the front shifts every index down by one; a done slice was claimed, so next_ is at
    // least 1 here.
    --next_;
    appending_ = true;
    lock.unlock();
    std::exception_ptr error;
    try {
      g_.SendBatch(slice->batch);
      if (stream_) stream_->Add(slice->batch);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    appending_ = false;
    spare_.push_back(std::move(slice));
    changed_.notify_all();
    if (error) std::rethrow_exception(error);
  }
}

void TCircleWriter::TakeFinished(bool wait) {
  const std::size_t most = kSlicesPerHelper * helpers_.size();
  std::unique_lock lock(mutex_);
  for (;;) {
    if (error_) std::rethrow_exception(error_);
    AppendFinished(lock);
    // With wait, returns only when the queue is empty and no append is under way. Without it, up
    // to `most` slices may stay queued: 6 for two helpers, 0 for none, so the caller then formats
    // each slice itself.
    if (queue_.empty() ? !appending_ || !wait : !wait && queue_.size() <= most) return;
    if (next_ < queue_.size()) {
      // Rather than wait, this thread formats the next slice itself.
      Slice& slice = *queue_[next_++];
      lock.unlock();
      Format(slice.points, radii_, slice.batch);
      lock.lock();
      slice.done = true;
      continue;
    }
    changed_.wait(lock);
  }
}

void TCircleWriter::Finish() {
  Submit();
  TakeFinished(true);
}
