// The circles of one run: for every crossing point, in the order the points
// came, one circle command per radius.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "app/crossing/CrossPointSet.h"
#include "platform/WorkCrew.h"
#include "transfer/CommandBatch.h"
#include "transfer/JwwGaibu.h"
#include "transfer/StreamedSave.h"

// Appends S_Circle(x, y, r) for every point added and every radius, point by
// point, exactly as those calls would one after another. Points are taken in
// slices; with helper threads a slice is formatted on one of them while the
// adding thread goes on (with the scan, say), and the finished slices go
// into the buffer in order by whichever thread finishes the one next in line,
// so that the copying and the buffer's fresh memory keep off the adding
// thread where they can. Nothing else may touch g until Finish has returned.
// Where it would wait for a helper, the adding thread formats the next slice
// itself, and without helpers it formats each slice as it fills. Only a few
// slices are held at a time beside the buffer. Each radius's text is made
// once, here.
class TCircleWriter {
 public:
  // stream, where given, is started once streamFrom points have gone into g
  // (the answer is then known to be large), and from then on takes each
  // slice right after g does. beforeSlice runs on the adding thread before
  // each slice it hands over or waits for; what it throws leaves Add or
  // Finish, the helpers stopped.
  TCircleWriter(TJGdata& g, const std::vector<double>& radii, int helpers,
                TStreamedSave* stream = nullptr, std::size_t streamFrom = 0,
                std::function<void()> beforeSlice = {});
  // Stops and joins the helpers; what was not finished is not written.
  ~TCircleWriter() = default;
  TCircleWriter(const TCircleWriter&) = delete;
  TCircleWriter& operator=(const TCircleWriter&) = delete;

  void Add(double x, double y);
  // Every point of the set, in its order.
  void Add(const TCrossPointSet& points);
  // Writes every point added so far; passes on a helper's exception.
  void Finish();

 private:
  struct Slice {
    std::vector<TCrossPointSet::Point> points;
    TCommandBatch batch;
  };

  void Submit();
  void Keep(Slice slice);

  void Put(const Slice& slice);

  TJGdata& g_;
  TStreamedSave* const stream_;
  const std::size_t streamFrom_;
  std::size_t pointsPut_ = 0;
  bool streaming_ = false;
  const std::function<void()> beforeSlice_;
  const std::vector<TCircleRadius> radii_;
  std::vector<TCrossPointSet::Point> filling_;
  std::vector<Slice> spare_;
  platform::TWorkCrew<Slice> crew_;  // last: its threads end first
};
