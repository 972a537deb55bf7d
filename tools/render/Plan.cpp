#include "tools/render/Plan.h"

#include <cstdint>

#include "util/MyFunc.h"

namespace render {

namespace {

constexpr double kRoomW = 3600, kRoomD = 2700, kDoor = 900;

class PlanWriter {
 public:
  void Record(const std::string& line) { text_ += line + "\r\n"; }
  void Segment(double x1, double y1, double x2, double y2) {
    text_ += ' ' + Number(x1) + ' ' + Number(y1) + ' ' + Number(x2) + ' ' + Number(y2) + "\r\n";
  }
  // A wall from a to b along one axis, with a door opening in it when asked;
  // the opening keeps clear of both ends, so that walls still meet there.
  void Wall(bool vertical, double along, double a, double b, int door) {
    auto seg = [&](double s, double e) {
      if (vertical)
        Segment(along, s, along, e);
      else
        Segment(s, along, e, along);
    };
    if (door < 0) {
      seg(a, b);
      return;
    }
    const double length = b - a, free = length - kDoor - 1200;
    const double start = a + 600 + free * door / 2;  // door 0, 1, 2: near a, middle, near b
    seg(a, start);
    seg(start + kDoor, b);
  }
  std::string Text() && { return std::move(text_); }

 private:
  static std::string Number(double v) {
    const std::u16string t = FloatToText(v);
    return std::string(t.begin(), t.end());  // digits, sign, point and E only
  }
  std::string text_;
};

}  // namespace

std::string PlanTransferFile(int columns, int rows) {
  PlanWriter w;
  w.Record("hk 0");
  w.Record("hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100");
  w.Record("hzs 420 297");
  w.Record("lg0");
  w.Record("ly0");
  w.Record("lc2");
  w.Record("lt1");
  w.Record("lw0");

  // Door openings from a fixed pseudo-random sequence: -1 none, else where.
  std::uint32_t state = 20240611u;
  auto door = [&state]() {
    state = state * 1664525u + 1013904223u;
    const int pick = static_cast<int>((state >> 16) % 5);
    return pick < 2 ? -1 : pick - 2;
  };
  const double width = columns * kRoomW, depth = rows * kRoomD;
  for (int j = 0; j <= rows; ++j) {
    const bool outside = j == 0 || j == rows;
    for (int i = 0; i < columns; ++i)
      w.Wall(false, j * kRoomD, i * kRoomW, (i + 1) * kRoomW, outside ? -1 : door());
  }
  for (int i = 0; i <= columns; ++i) {
    const bool outside = i == 0 || i == columns;
    for (int j = 0; j < rows; ++j)
      w.Wall(true, i * kRoomW, j * kRoomD, (j + 1) * kRoomD, outside ? -1 : door());
  }

  // Stairs in the first room: treads across it, the arrow up through them
  // one polyline with a bend, which gets no circle of its own.
  w.Record("ly1");
  w.Record("lc3");
  const double treadX1 = 300, treadX2 = kRoomW - 300;
  for (int k = 1; k <= 8; ++k) w.Segment(treadX1, k * 300, treadX2, k * 300);
  w.Record("lc7");
  w.Record("pl");
  const double mid = (treadX1 + treadX2) / 2;
  w.Segment(mid - 900, 150, mid + 600, 1350);
  w.Segment(mid + 600, 1350, mid - 600, 2550);
  w.Record("lc6");  // ends the polyline

  w.Record("ly2");
  w.Segment(0, 0, width, depth);
  w.Segment(0, depth, width, 0);

  // Dimension line and extension lines: they cross, but carry the
  // dimension attribute, which the tool passes over.
  w.Record("ly3");
  w.Record("lc1");
  w.Record("z3");
  w.Segment(-300, depth + 1200, width + 300, depth + 1200);
  w.Record("z3");
  w.Segment(0, depth + 300, 0, depth + 1500);
  w.Record("z3");
  w.Segment(width, depth + 300, width, depth + 1500);
  return std::move(w).Text();
}

}  // namespace render
