// The circles of one run: for every crossing point, in the order the points
// came, one circle command per radius.
#pragma once

#include <cstddef>
#include <vector>

#include "app/crossing/CrossPointSet.h"
#include "platform/WorkCrew.h"
#include "transfer/CommandBatch.h"
#include "transfer/JwwGaibu.h"
#include "transfer/StreamedSave.h"

// The radii each point gets, in order: R1 when it can be written at all (an
// overflowed, infinite radius cannot); R2 and R3 likewise when they exceed
// 1e-10 and differ by more than 1e-10 from the radii before them.
std::vector<double> CircleRadii(double R1, double R2, double R3);

// Appends S_Circle(x, y, r) for every point added and every radius, point by
// point, exactly as those calls would one after another. Points are taken in
// slices; with helper threads a slice is formatted on one of them while the
// adding thread goes on (with the scan, say), and the finished slices go
// into the buffer in order by whichever thread finishes the one next in line,
// so that the copying and the buffer's fresh memory keep off the adding
// thread where they can. Nothing else may touch g until Finish has returned.
// Where it would wait for a helper, the adding thread formats the next slice
// itself, and without helpers it formats each slice as it fills. Only a few
// slices are held at a time beside the buffer.
class TCircleWriter {
 public:
  // stream, where given, takes each slice right after g does.
  TCircleWriter(TJGdata& g, std::vector<double> radii, int helpers,
                TStreamedSave* stream = nullptr);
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

  TJGdata& g_;
  TStreamedSave* const stream_;
  const std::vector<double> radii_;
  std::vector<TCrossPointSet::Point> filling_;
  std::vector<Slice> spare_;
  platform::TWorkCrew<Slice> crew_;  // last: its threads end first
};
