#include "platform/WorkCrew.h"

namespace platform {

namespace {

std::atomic<CrewHook> crewHook{nullptr};

}  // namespace

void SetCrewHook(CrewHook hook) { crewHook.store(hook); }

void CallCrewHook(CrewSite site) {
  if (const CrewHook hook = crewHook.load(std::memory_order_relaxed)) hook(site);
}

void TCrewThreads::Start(int n, const std::function<void(int)>& body) {
  for (int k = 0; k < n; ++k) {
    try {
      CallCrewHook(CrewSite::Start);
      threads_.emplace_back(body, k);
    } catch (...) {
      // No thread, or no memory for one: fewer threads do the work (the
      // caller's own thread where none could start).
      return;
    }
  }
}

void TCrewThreads::Join() {
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

TWorker::TWorker(std::function<void()> body) : body_(std::move(body)) {
  threads_.Start(1, [this](int) {
    try {
      body_();
    } catch (...) {
      error_ = std::current_exception();
    }
  });
}

void TWorker::Join() {
  threads_.Join();
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

}  // namespace platform
