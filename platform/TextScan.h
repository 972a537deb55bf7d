// Finding the end of a run of ordinary characters a machine word at a time:
// the transfer file is millions of short lines of digits and blanks, and
// testing them one unit at a time dominated loading it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

// The first index from i on where bytes[index] >= 0x80, or n.
inline std::size_t AsciiRunEnd(const char* bytes, std::size_t i, std::size_t n) {
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, bytes + i, sizeof w);
    if ((w & 0x8080808080808080u) != 0) break;
  }
  while (i < n && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

// How many of the bytes are LF, a word at a time: a zero byte of w ^ LFs
// gets its top bit from the sum below, exactly, with no carry across bytes;
// the product adds up those bits in the top byte (no bit-count instruction
// in the baseline instruction set).
inline std::size_t CountLineFeeds(const char* bytes, std::size_t n) {
  constexpr std::uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0Au;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, bytes + i, sizeof w);
    const std::uint64_t x = w ^ kLineFeeds;
    const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
    count += static_cast<std::size_t>(((zero >> 7) * 0x0101010101010101u) >> 56);
  }
  for (; i < n; ++i) count += bytes[i] == '\n' ? 1 : 0;
  return count;
}

// Four UTF-16 units as the 16-bit lanes of one word (their order in it does
// not matter to the tests below).
inline std::uint64_t FourUnits(const char16_t* units) {
  std::uint64_t w = 0;
  std::memcpy(&w, units, sizeof w);
  return w;
}

constexpr std::uint64_t kLanes = 0x0001000100010001u;

// Nonzero when some lane of w is below v (1 <= v <= 0x8000). Never nonzero
// without such a lane; with one, lanes above it may be reported too.
constexpr std::uint64_t AnyLaneBelow(std::uint64_t w, std::uint64_t v) {
  return (w - v * kLanes) & ~w & (0x8000 * kLanes);
}
// Nonzero when some lane of w equals v (v <= 0xFFFF).
constexpr std::uint64_t AnyLaneEquals(std::uint64_t w, std::uint64_t v) {
  return AnyLaneBelow(w ^ (v * kLanes), 1);
}

}  // namespace platform
