#include "app/crossing/CircleOutput.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/crossing/CrossingCircles.h"

namespace {

// Points to a slice: about 300 kB of lines for one radius, so the slices in
// flight stay small beside the buffer itself.
constexpr std::size_t kSlicePoints = std::size_t{1} << 13;
// Slices submitted and not yet taken in, per helper, before the caller waits.
constexpr std::size_t kSlicesPerHelper = 3;

void Format(const std::vector<TCrossPointSet::Point>& points,
            const std::vector<TCircleRadius>& radii, TCommandBatch& batch) {
  batch.clear();
  for (const TCrossPointSet::Point& p : points) {
    for (const TCircleRadius& r : radii) batch.S_Circle(p.x, p.y, r);
  }
}

std::vector<TCircleRadius> RadiusTexts(const std::vector<double>& radii) {
  std::vector<TCircleRadius> texts;
  texts.reserve(radii.size());
  for (const double r : radii) texts.emplace_back(r);
  return texts;
}

}  // namespace

std::vector<double> CircleRadii(double R1, double R2, double R3) {
  std::vector<double> radii;
  if (std::isfinite(R1)) radii.push_back(R1);
  if (std::isfinite(R2) && R2 > 1e-10 && std::fabs(R1 - R2) > 1e-10) radii.push_back(R2);
  if (std::isfinite(R3) && R3 > 1e-10 && std::fabs(R1 - R3) > 1e-10 && std::fabs(R2 - R3) > 1e-10)
    radii.push_back(R3);
  return radii;
}

TCircleWriter::TCircleWriter(TJGdata& g, const std::vector<double>& radii, int helpers,
                             TStreamedSave* stream, std::size_t streamFrom,
                             std::function<void()> beforeSlice)
    : g_(g),
      stream_(stream),
      streamFrom_(streamFrom),
      beforeSlice_(std::move(beforeSlice)),
      radii_(RadiusTexts(radii)),
      crew_(
          helpers, kSlicesPerHelper * static_cast<std::size_t>(std::max(helpers, 1)),
          [this](Slice& slice, int) { Format(slice.points, radii_, slice.batch); },
          [this](Slice& slice) { Put(slice); }) {
  filling_.reserve(kSlicePoints);
}

// One thread at a time, in the order of the slices.
void TCircleWriter::Put(const Slice& slice) {
  g_.SendBatch(slice.batch);
  pointsPut_ += slice.points.size();
  if (!stream_) return;
  if (streaming_) {
    stream_->Add(slice.batch);
  } else if (pointsPut_ >= streamFrom_) {
    // The stream takes what g holds now, this slice included.
    stream_->Start();
    streaming_ = true;
  }
}

void TCircleWriter::Add(double x, double y) {
  filling_.push_back({x, y});
  if (filling_.size() == kSlicePoints) Submit();
}

void TCircleWriter::Add(const TCrossPointSet& points) {
  for (std::size_t k = 0; k < points.size(); ++k) Add(points[k].x, points[k].y);
}

void TCircleWriter::Keep(Slice slice) {
  if (spare_.size() < kSlicesPerHelper) spare_.push_back(std::move(slice));
}

void TCircleWriter::Submit() {
  if (filling_.empty() || radii_.empty()) {
    filling_.clear();
    return;
  }
  if (beforeSlice_) beforeSlice_();
  // Rather than wait for room, this thread formats a slice itself.
  while (crew_.Full()) Keep(std::move(*crew_.Take()));
  Slice slice;
  if (!spare_.empty()) {
    slice = std::move(spare_.back());
    spare_.pop_back();
  }
  // filling_ takes the spare slice's points, keeping their room.
  slice.points.swap(filling_);
  filling_.clear();
  crew_.Submit(std::move(slice));
  filling_.reserve(kSlicePoints);
  while (std::optional<Slice> done = crew_.TakeReady()) Keep(std::move(*done));
}

void TCircleWriter::Finish() {
  Submit();
  for (;;) {
    if (beforeSlice_) beforeSlice_();
    std::optional<Slice> done = crew_.Take();
    if (!done) break;
    Keep(std::move(*done));
  }
}
