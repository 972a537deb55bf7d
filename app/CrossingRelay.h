// Hands the scan's crossings, in the order they are reported, to one thread
// of their own, where the duplicate test and the circles take them: the
// reporting thread then only reports, and the two kinds of work overlap.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "app/CrossPointSet.h"

class TCrossingRelay {
 public:
  struct Crossing {
    double x, y;
    TCrossPointSet::Key key;
  };
  using TakeFn = std::function<void(const Crossing&)>;
  // How many crossings before its take a crossing is announced to ahead.
  static constexpr std::size_t kAhead = 16;

  // take(c) runs for every crossing added, in order, on the relay's thread;
  // ahead(c) runs before it, on the same thread, for the crossings kAhead
  // further on where they are at hand. Without a thread (threaded false, or
  // none could be started) Add calls take at once.
  TCrossingRelay(TakeFn ahead, TakeFn take, bool threaded);
  // Stops and joins the thread; what it had not taken is dropped.
  ~TCrossingRelay();
  TCrossingRelay(const TCrossingRelay&) = delete;
  TCrossingRelay& operator=(const TCrossingRelay&) = delete;

  // Whether crossings go to a thread of their own.
  bool Threaded() const { return worker_.joinable(); }
  // Rethrows, on the calling thread, what take or ahead threw.
  void Add(double x, double y, const TCrossPointSet::Key& key);
  // Returns once every crossing added has been taken; rethrows as Add.
  void Finish();

 private:
  void Hand();
  void Work();
  void TakeChunk(const std::vector<Crossing>& chunk);
  void Stop();

  const TakeFn ahead_;
  const TakeFn take_;
  std::vector<Crossing> filling_;
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Chunks handed over and not yet taken, oldest first, and spare ones whose
  // room is used again.
  std::vector<std::vector<Crossing>> queue_;
  std::vector<std::vector<Crossing>> spare_;
  bool busy_ = false;  // the thread is taking a chunk
  bool stopping_ = false;
  std::exception_ptr error_;
};
