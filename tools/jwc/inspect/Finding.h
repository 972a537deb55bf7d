// What jwc check reports: one mistake, where it stands and why it matters.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace jwc {

struct Finding {
  std::size_t line;      // 1-based, as the host counts lines; 0 for the file as a whole
  std::string reason;    // one line, English, no line end
  std::string japanese;  // the same in Japanese

  bool operator==(const Finding&) const = default;
};

using Findings = std::vector<Finding>;

}  // namespace jwc
