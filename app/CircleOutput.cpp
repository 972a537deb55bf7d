#include "app/CircleOutput.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>

#include "transfer/CommandBatch.h"

namespace {

// Points a thread formats in one round: about 1.2 MB of lines for one
// radius, so the slices in flight stay small beside the buffer itself.
constexpr std::size_t kSlicePoints = std::size_t{1} << 15;

void FormatSlice(const TCrossPointSet& points, std::size_t begin, std::size_t end,
                 const std::vector<double>& radii, TCommandBatch& batch) {
  batch.clear();
  for (std::size_t k = begin; k < end; ++k) {
    const TCrossPointSet::Point& p = points[k];
    for (const double r : radii) batch.S_Circle(p.x, p.y, r);
  }
}

}  // namespace

int CircleThreads() { return std::thread::hardware_concurrency() >= 2 ? 2 : 1; }

std::vector<double> CircleRadii(double R1, double R2, double R3) {
  std::vector<double> radii;
  if (std::isfinite(R1)) radii.push_back(R1);
  if (std::isfinite(R2) && R2 > 1e-10 && std::fabs(R1 - R2) > 1e-10) radii.push_back(R2);
  if (std::isfinite(R3) && R3 > 1e-10 && std::fabs(R1 - R3) > 1e-10 && std::fabs(R2 - R3) > 1e-10)
    radii.push_back(R3);
  return radii;
}

void WriteCircles(TJGdata& g, const TCrossPointSet& points, const std::vector<double>& radii,
                  int threads) {
  const std::size_t n = points.size();
  if (n == 0 || radii.empty()) return;
  const auto t = static_cast<std::size_t>(std::max(1, threads));
  std::vector<TCommandBatch> batches(t);
  for (std::size_t begin = 0; begin < n; begin += t * kSlicePoints) {
    const std::size_t roundEnd = std::min(n, begin + t * kSlicePoints);
    const std::size_t share = (roundEnd - begin + t - 1) / t;
    auto sliceOf = [&](std::size_t i, std::size_t& from, std::size_t& to) {
      from = std::min(roundEnd, begin + i * share);
      to = std::min(roundEnd, from + share);
    };
    // The other threads' slices; the calling thread formats the first, and
    // any slice whose thread could not be started.
    std::vector<std::thread> helpers;
    std::vector<std::exception_ptr> failures(t);
    std::vector<bool> here(t, false);
    here[0] = true;
    try {
      for (std::size_t i = 1; i < t; ++i) {
        std::size_t from = 0, to = 0;
        sliceOf(i, from, to);
        batches[i].clear();
        if (from == to) continue;
        try {
          helpers.emplace_back([&, i, from, to] {
            try {
              FormatSlice(points, from, to, radii, batches[i]);
            } catch (...) {
              failures[i] = std::current_exception();
            }
          });
        } catch (const std::system_error&) {
          here[i] = true;
        }
      }
      for (std::size_t i = 0; i < t; ++i) {
        if (!here[i]) continue;
        std::size_t from = 0, to = 0;
        sliceOf(i, from, to);
        FormatSlice(points, from, to, radii, batches[i]);
      }
    } catch (...) {
      for (std::thread& h : helpers) h.join();
      throw;
    }
    for (std::thread& h : helpers) h.join();
    for (const std::exception_ptr& f : failures) {
      if (f) std::rethrow_exception(f);
    }
    for (const TCommandBatch& batch : batches) g.SendBatch(batch);
  }
}
