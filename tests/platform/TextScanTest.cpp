// The word-at-a-time LF count gives what a byte-by-byte count gives, for
// every byte value, next to LF and at every offset of a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/TextScan.h"

namespace {

TEST(CountLineFeeds, CountsWhatAByteByByteCountCounts) {
  std::mt19937 rng(3);
  // Bytes one bit away from LF, the other controls, high bytes and NUL,
  // in runs of every length up to a few words.
  const std::string near = {'\n', '\x0B', '\x08', '\x0E', '\x8A', '\x2A', '\x00', '\xFF', '\r'};
  for (int length = 0; length <= 40; ++length) {
    for (int trial = 0; trial < 200; ++trial) {
      std::string bytes;
      for (int k = 0; k < length; ++k) {
        bytes += trial % 2 == 0 ? near[rng() % near.size()] : static_cast<char>(rng() % 256);
      }
      const auto want = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
      ASSERT_EQ(platform::CountLineFeeds(bytes.data(), bytes.size()), want) << length;
    }
  }
  const std::string all(64, '\n');
  EXPECT_EQ(platform::CountLineFeeds(all.data(), all.size()), 64u);
}

}  // namespace
