// Command lines built apart from a TJGdata, on any thread, and appended to its
// buffer later in one step (TJGdata::SendBatch): the buffer then holds exactly
// what the same S_ calls would have put there. Only commands made of numbers
// are offered, so every line is ASCII and goes in as its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TCommandBatch {
 public:
  // As TJGdata::S_Circle: nothing for a radius of 1e-10 or less (or NaN).
  void S_Circle(double x, double y, double r);

  // The lines back to back, each with its CR LF, and each one's length.
  std::string_view Bytes() const { return bytes_; }
  const std::vector<std::uint32_t>& LineLengths() const { return lengths_; }
  // Forgets the lines and keeps the memory for the next ones.
  void clear();

 private:
  std::string bytes_;
  std::vector<std::uint32_t> lengths_;
  // One radius serves every circle of a run: its text is made once.
  double lastRadius_ = 0;
  std::string lastRadiusText_;
};
