// The one way work crosses threads in this program. A TWorkCrew takes jobs
// in the order they are handed over, runs them on threads of its own (or,
// with none, on the thread that hands them over) and gives them back in that
// order; the first exception any of its threads throws is thrown again, the
// same object, to whoever hands over or takes back next, and every thread is
// joined on every path, a failed start included. A TWorker runs one long
// body on a thread of its own on the same terms. Nothing else here starts a
// thread or waits on a condition variable.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// Thrown to a thread that hands work over to a crew that has been stopped.
struct CrewStopped {};

// Where a crew lets a test's hook throw: on the thread about to start one of
// its threads, on its thread before each job, and on the caller's thread
// as it hands a job over or takes one back.
enum class CrewSite { Start, Job, HandOver };
using CrewHook = void (*)(CrewSite);
// For tests only: nullptr takes the hook away.
void SetCrewHook(CrewHook hook);
void CallCrewHook(CrewSite site);

// Threads of one crew: started together, joined together.
class TCrewThreads {
 public:
  TCrewThreads() = default;
  // Joins whatever still runs: its owner has told the bodies to end first.
  ~TCrewThreads() { Join(); }
  TCrewThreads(const TCrewThreads&) = delete;
  TCrewThreads& operator=(const TCrewThreads&) = delete;

  // Starts up to n threads running body(k); a thread that cannot be started
  // (no resources, no memory) ends the starting and the rest run on without
  // it. body must not throw.
  void Start(int n, const std::function<void(int)>& body);
  void Join();
  int Count() const { return static_cast<int>(threads_.size()); }

 private:
  std::vector<std::thread> threads_;
};

// One body on a thread of its own. Where no thread can be started, Started()
// is false and the body has not run.
class TWorker {
 public:
  explicit TWorker(std::function<void()> body);
  // Joins; the owner has made the body end first.
  ~TWorker() = default;
  TWorker(const TWorker&) = delete;
  TWorker& operator=(const TWorker&) = delete;

  bool Started() const { return threads_.Count() > 0; }
  // Waits for the body to end; throws what it threw.
  void Join();

 private:
  std::function<void()> body_;
  std::exception_ptr error_;
  TCrewThreads threads_;
};

template <class Job>
class TWorkCrew {
 public:
  // lane tells which thread runs the work: 0 .. Threads() - 1 the crew's,
  // Threads() the one that hands over or takes back; scratch kept per lane
  // is never shared.
  using WorkFn = std::function<void(Job&, int lane)>;
  using DeliverFn = std::function<void(Job&)>;

  // Up to threads threads run work on the jobs, at most inFlight handed over
  // and not yet taken back. deliver, where given, runs once for each job done,
  // in the order of the jobs, one at a time, on whichever thread finds it
  // next in line: a crew thread, or the one that takes jobs back.
  TWorkCrew(int threads, std::size_t inFlight, WorkFn work, DeliverFn deliver = {})
      : work_(std::move(work)), deliver_(std::move(deliver)), inFlight_(inFlight ? inFlight : 1) {
    threads_.Start(threads, [this](int lane) { Serve(lane); });
    threadCount_ = threads_.Count();
  }
  // Stops the threads and joins them; jobs not yet done are dropped.
  ~TWorkCrew() {
    Stop();
    threads_.Join();
  }
  TWorkCrew(const TWorkCrew&) = delete;
  TWorkCrew& operator=(const TWorkCrew&) = delete;

  // How many threads run the work (0: the thread that hands it over).
  int Threads() const { return threadCount_; }
  // No room for another job until one is taken back.
  bool Full() {
    const std::lock_guard lock(mutex_);
    return queue_.size() >= inFlight_;
  }

  // Hands job over once there is room; without threads, does it (and
  // delivers it) here first. Throws the first failure, or CrewStopped.
  void Submit(Job job) {
    CallCrewHook(CrewSite::HandOver);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopped_ || error_ || queue_.size() < inFlight_; });
    ThrowIfEnded();
    if (threadCount_ == 0) {
      lock.unlock();
      try {
        work_(job, 0);
        if (deliver_) deliver_(job);
      } catch (...) {
        lock.lock();
        Record(std::current_exception());
        changed_.notify_all();
        throw;
      }
      lock.lock();
      ThrowIfEnded();
      queue_.push_back({std::move(job), State::Final});
      ++started_;
      if (deliver_) ++delivered_;
    } else {
      queue_.push_back({std::move(job), State::Waiting});
    }
    changed_.notify_all();
  }

  // The oldest job handed over, once done and delivered; nullopt when none is
  // left (and, after KeepOpen, once Close has been called). With help, a job
  // that no thread has started is done here rather than waited for. Throws
  // the first failure.
  std::optional<Job> Take(bool help = true) { return TakeFront(true, help); }
  // The same without waiting: nullopt when the oldest job is not ready.
  std::optional<Job> TakeReady() { return TakeFront(false, false); }
  // Jobs handed over that no thread has started.
  std::size_t Waiting() {
    const std::lock_guard lock(mutex_);
    return queue_.size() - started_;
  }
  // Jobs done and not yet taken back.
  std::size_t Ready() {
    const std::lock_guard lock(mutex_);
    std::size_t k = 0;
    while (k < queue_.size() && queue_[k].state == State::Final) ++k;
    return k;
  }

  // From KeepOpen to Close, Take waits for jobs yet to be handed over (by
  // another thread) rather than give nullopt.
  void KeepOpen() {
    const std::lock_guard lock(mutex_);
    open_ = true;
  }
  void Close() {
    {
      const std::lock_guard lock(mutex_);
      open_ = false;
    }
    changed_.notify_all();
  }
  // Makes the next Submit or Take throw error: the failure of a thread that
  // feeds the crew from outside.
  void Fail(std::exception_ptr error) {
    {
      const std::lock_guard lock(mutex_);
      if (!error_) error_ = std::move(error);
      stopping_.store(true, std::memory_order_relaxed);
    }
    changed_.notify_all();
  }
  // Tells the threads to end after their job; Submit and Take then throw
  // CrewStopped.
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
      stopping_.store(true, std::memory_order_relaxed);
    }
    changed_.notify_all();
  }
  // For long work: true once the crew has failed or been stopped.
  bool Stopping() const { return stopping_.load(std::memory_order_relaxed); }

 private:
  enum class State { Waiting, Running, Done, Final };
  struct Entry {
    Job job;
    State state;
  };

  void ThrowIfEnded() {
    if (error_) std::rethrow_exception(error_);
    if (stopped_) throw CrewStopped{};
  }

  void Record(std::exception_ptr error) {
    if (!error_) error_ = std::move(error);
    stopping_.store(true, std::memory_order_relaxed);
  }

  // A crew thread: takes the next waiting job until stopped or failed.
  void Serve(int lane) {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopped_ || error_ || started_ < queue_.size(); });
      if (stopped_ || error_) return;
      RunNext(lock, lane);
    }
  }

  // Runs the first waiting job; lock held on entry and on return. A failure
  // is recorded, and off the crew's threads also thrown.
  void RunNext(std::unique_lock<std::mutex>& lock, int lane) {
    const bool onCrewThread = lane < threadCount_;
    Entry& e = queue_[started_++];
    e.state = State::Running;
    lock.unlock();
    std::exception_ptr error;
    try {
      if (onCrewThread) CallCrewHook(CrewSite::Job);
      work_(e.job, lane);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (!error) {
      e.state = deliver_ ? State::Done : State::Final;
      error = DeliverInOrder(lock);
    }
    if (error) Record(error);
    changed_.notify_all();
    if (error && !onCrewThread) std::rethrow_exception(error);
  }

  // Delivers the done jobs next in line unless another thread is delivering;
  // lock held on entry and on return.
  std::exception_ptr DeliverInOrder(std::unique_lock<std::mutex>& lock) {
    while (deliver_ && !delivering_ && !error_ && delivered_ < queue_.size() &&
           queue_[delivered_].state == State::Done) {
      Entry& e = queue_[delivered_];
      delivering_ = true;
      lock.unlock();
      std::exception_ptr error;
      try {
        deliver_(e.job);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      delivering_ = false;
      if (error) return error;
      e.state = State::Final;
      ++delivered_;
      changed_.notify_all();
    }
    return nullptr;
  }

  std::optional<Job> TakeFront(bool wait, bool help) {
    CallCrewHook(CrewSite::HandOver);
    std::unique_lock lock(mutex_);
    for (;;) {
      if (error_) std::rethrow_exception(error_);
      if (stopped_) throw CrewStopped{};
      if (!queue_.empty() && queue_.front().state == State::Final) {
        std::optional<Job> job(std::move(queue_.front().job));
        queue_.pop_front();
        --started_;
        if (deliver_) --delivered_;
        changed_.notify_all();
        return job;
      }
      if (queue_.empty() && !open_) return std::nullopt;
      if (std::exception_ptr error = DeliverInOrder(lock)) {
        Record(error);
        changed_.notify_all();
        std::rethrow_exception(error);
      }
      if (!queue_.empty() && queue_.front().state == State::Final) continue;
      if (!wait) return std::nullopt;
      if (help && started_ < queue_.size()) {
        RunNext(lock, threadCount_);
      } else {
        changed_.wait(lock);
      }
    }
  }

  const WorkFn work_;
  const DeliverFn deliver_;
  const std::size_t inFlight_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Jobs handed over and not taken back, oldest first: the first started_
  // have been started, the first delivered_ delivered (where there is
  // delivering).
  std::deque<Entry> queue_;
  std::size_t started_ = 0;
  std::size_t delivered_ = 0;
  bool delivering_ = false;
  bool open_ = false;
  bool stopped_ = false;
  std::exception_ptr error_;
  std::atomic<bool> stopping_{false};
  int threadCount_ = 0;
  TCrewThreads threads_;  // last: joined before the rest goes
};

}  // namespace platform
