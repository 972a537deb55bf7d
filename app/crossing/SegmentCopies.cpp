// Finding the copies: one pass in index order over a hash of the segments,
// each slot one segment's first copy, a short tag of its hash, and how many
// segments that are no copies of earlier ones had been met when its last
// copy came. A later copy is needed when that count has grown since.
#include "app/crossing/SegmentCopies.h"

#include <bit>
#include <cmath>
#include <cstddef>

#include "app/crossing/CrossRules.h"
#include "app/crossing/Prefetch.h"

namespace {

struct Slot {
  uint32_t tag;
  int32_t first;  // kEmpty: a free slot
  uint32_t seen;  // the count of first segments when its last copy came
};
constexpr int32_t kEmpty = -1;
// Hashes are worked out this many segments early and their slots fetched.
constexpr size_t kAhead = 16;

int PolylineOf(const TJwwEntLine& s) { return s.CrvNo >= 1 ? s.CrvNo : 0; }

// Infinite ends may give an infinite crossing, which the duplicate test never
// takes for a repeat: those segments are no one's copies.
bool MayHaveCopies(const TJwwEntLine& s) {
  return std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) && std::isfinite(s.y2);
}

uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t HashOf(const TJwwEntLine& s) {
  uint64_t h =
      Mix(static_cast<uint64_t>(static_cast<uint32_t>(PolylineOf(s))) + 0x9E3779B97F4A7C15ull);
  for (const double v : {s.x1, s.y1, s.x2, s.y2}) h = Mix(h ^ std::bit_cast<uint64_t>(v));
  return h;
}

bool SameCopy(const TJwwEntLine& a, const TJwwEntLine& b) {
  return std::bit_cast<uint64_t>(a.x1) == std::bit_cast<uint64_t>(b.x1) &&
         std::bit_cast<uint64_t>(a.y1) == std::bit_cast<uint64_t>(b.y1) &&
         std::bit_cast<uint64_t>(a.x2) == std::bit_cast<uint64_t>(b.x2) &&
         std::bit_cast<uint64_t>(a.y2) == std::bit_cast<uint64_t>(b.y2) &&
         PolylineOf(a) == PolylineOf(b);
}

}  // namespace

std::vector<uint8_t> CopiesToLeaveOut(const std::vector<TJwwEntLine>& lines, int n) {
  if (n < 2) return {};
  const auto count = static_cast<size_t>(n);
  // At most two thirds full.
  const size_t capacity = std::bit_ceil(count + count / 2);
  const size_t mask = capacity - 1;
  std::vector<Slot> table(capacity, Slot{0, kEmpty, 0});
  std::vector<uint8_t> leaveOut;  // made at the first copy left out
  uint32_t firsts = 0;            // segments met that may cross and are no copies of earlier ones
  uint64_t ahead[kAhead];
  const auto hashAhead = [&](size_t k) {
    const uint64_t h = HashOf(lines[k]);
    ahead[k % kAhead] = h;
    PrefetchForRead(&table[h & mask]);
  };
  for (size_t k = 0; k < kAhead && k < count; ++k) hashAhead(k);
  for (size_t i = 0; i < count; ++i) {
    const uint64_t h = ahead[i % kAhead];
    if (i + kAhead < count) hashAhead(i + kAhead);
    const TJwwEntLine& s = lines[i];
    // Dimension segments and NaN ends cross nothing.
    if (IsDimension(s) || HasNaN(s)) continue;
    if (!MayHaveCopies(s)) {
      ++firsts;
      continue;
    }
    const auto tag = static_cast<uint32_t>(h >> 32);
    for (size_t at = h & mask;; at = (at + 1) & mask) {
      Slot& slot = table[at];
      if (slot.first == kEmpty) {
        slot = Slot{tag, static_cast<int32_t>(i), ++firsts};
        break;
      }
      if (slot.tag != tag || !SameCopy(lines[static_cast<size_t>(slot.first)], s)) continue;
      // Nothing new since the copy before: every crossing repeats one of it.
      if (slot.seen == firsts) {
        if (leaveOut.empty()) leaveOut.assign(count, 0);
        leaveOut[i] = 1;
      }
      slot.seen = firsts;
      break;
    }
  }
  return leaveOut;
}
