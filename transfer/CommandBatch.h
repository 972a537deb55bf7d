// Command lines built apart from a TJGdata, on any thread, and appended to its
// buffer later in one step (TJGdata::SendBatch): the buffer then holds exactly
// what the same S_ calls would have put there. Only commands made of numbers
// are offered, so every line is ASCII and goes in as its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A circle radius with its text, made once: a run draws every circle with
// one of at most three radii, so its circles need never format one again.
class TCircleRadius {
 public:
  explicit TCircleRadius(double r);
  // False for a radius of 1e-10 or less (or NaN): S_Circle writes no circle.
  bool Written() const { return written_; }
  std::string_view Text() const { return text_; }

 private:
  bool written_ = false;
  std::string text_;
};

class TCommandBatch {
 public:
  // As TJGdata::S_Circle: nothing for a radius of 1e-10 or less (or NaN).
  void S_Circle(double x, double y, double r);
  // The same, with the radius's text made beforehand.
  void S_Circle(double x, double y, const TCircleRadius& r);

  // The lines back to back, each with its CR LF, and each one's length.
  std::string_view Bytes() const { return bytes_; }
  const std::vector<std::uint32_t>& LineLengths() const { return lengths_; }
  // Forgets the lines and keeps the memory for the next ones.
  void clear();

 private:
  std::string bytes_;
  std::vector<std::uint32_t> lengths_;
  void AppendCircle(double x, double y, std::string_view radiusText);

  // Where the caller passes plain radii, the text of the last one is kept
  // for the next circle; callers with several radii pass TCircleRadius.
  double lastRadius_ = 0;
  std::string lastRadiusText_;
};
