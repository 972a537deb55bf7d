// Helpers for the command writer's tests: the buffered lines in a form that
// assertion messages can show.
#pragma once

#include <string>
#include <vector>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"

namespace writer_test {

// The lines in use, narrowed (non-ASCII shown as \uXXXX).
inline std::vector<std::string> Lines(const TJGdata& g) {
  std::vector<std::string> out;
  for (int i = 0; i < g.t_MemN; ++i) out.push_back(testing_support::Narrow(g.t_Mem[i]));
  return out;
}

// Lines appended since the buffer held `from` lines.
inline std::vector<std::string> LinesFrom(const TJGdata& g, int from) {
  std::vector<std::string> all = Lines(g);
  return std::vector<std::string>(all.begin() + from, all.end());
}

}  // namespace writer_test
