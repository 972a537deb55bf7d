// Failures injected where work crosses threads: the n-th time (from 0) a
// crew passes the given place, the hook throws what a starved system would.
#pragma once

#include <atomic>
#include <new>
#include <system_error>

#include "platform/WorkCrew.h"

namespace platform_test {

enum class Fault { NoThread, NoMemory };

// Every kind of failure a crew can meet: a thread that cannot start for want
// of resources or of memory, an allocation failing on a crew's thread before
// a job, and one failing as a job is handed over or taken back.
struct CrewFault {
  platform::CrewSite site;
  Fault fault;
};
inline constexpr CrewFault kEveryCrewFault[] = {
    {platform::CrewSite::Start, Fault::NoThread},
    {platform::CrewSite::Start, Fault::NoMemory},
    {platform::CrewSite::Job, Fault::NoMemory},
    {platform::CrewSite::HandOver, Fault::NoMemory},
};

class CrewFaultAt {
 public:
  CrewFaultAt(platform::CrewSite site, int at, Fault fault) {
    Site() = site;
    Left() = at;
    Kind() = fault;
    platform::SetCrewHook(&Hook);
  }
  ~CrewFaultAt() { platform::SetCrewHook(nullptr); }
  CrewFaultAt(const CrewFaultAt&) = delete;
  CrewFaultAt& operator=(const CrewFaultAt&) = delete;

  // Whether the fault has been thrown.
  static bool Thrown() { return Left().load() < 0; }

 private:
  static std::atomic<platform::CrewSite>& Site() {
    static std::atomic<platform::CrewSite> site{platform::CrewSite::Start};
    return site;
  }
  static std::atomic<int>& Left() {
    static std::atomic<int> left{-1};
    return left;
  }
  static std::atomic<Fault>& Kind() {
    static std::atomic<Fault> kind{Fault::NoMemory};
    return kind;
  }
  static void Hook(platform::CrewSite site) {
    if (site != Site().load()) return;
    if (Left().fetch_sub(1) != 0) return;
    if (Kind().load() == Fault::NoThread)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    throw std::bad_alloc();
  }
};

}  // namespace platform_test
