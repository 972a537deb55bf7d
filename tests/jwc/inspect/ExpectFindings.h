// The findings of jwc check held against a table's expectations: the same
// count, each at its line, its reason naming the mistake on one line, and a
// Japanese reason beside it for a user whose Windows is Japanese.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/jwc/inspect/Finding.h"

namespace jwc_test {

struct Expected {
  std::size_t line;
  std::string_view phrase;  // a part of the reason that names the mistake
};

inline std::string Show(const jwc::Findings& found) {
  std::string s;
  for (const auto& f : found) s += "  " + std::to_string(f.line) + ": " + f.reason + "\n";
  return s;
}

inline void ExpectFindings(const jwc::Findings& found, const std::vector<Expected>& expected,
                           const char* name) {
  ASSERT_EQ(found.size(), expected.size()) << name << "\n" << Show(found);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(found[i].line, expected[i].line) << name << "\n" << Show(found);
    EXPECT_NE(found[i].reason.find(expected[i].phrase), std::string::npos)
        << name << ": expected '" << expected[i].phrase << "'\n"
        << Show(found);
    EXPECT_NE(found[i].japanese.find_first_of("\xE3\xE4\xE5\xE6\xE7\xE8\xE9"), std::string::npos)
        << name << ": " << found[i].reason;
    EXPECT_EQ(found[i].reason.find('\n'), std::string::npos) << name;
  }
}

}  // namespace jwc_test
