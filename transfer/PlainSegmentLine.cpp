#include "transfer/PlainSegmentLine.h"

#include <array>
#include <cstddef>

#include "util/MyFunc.h"

namespace {

// What a unit is to a line of plain numbers, by table: most lines of a
// large file are read through it.
enum SegmentUnit : unsigned char { kOther, kNumberStart, kNumberInside };
constexpr auto kSegmentUnits = [] {
  std::array<SegmentUnit, 128> units{};
  for (char c = '0'; c <= '9'; ++c) units[static_cast<size_t>(c)] = kNumberStart;
  for (const char c : {'-', '+', '.'}) units[static_cast<size_t>(c)] = kNumberStart;
  units['e'] = units['E'] = kNumberInside;
  return units;
}();
SegmentUnit SegmentUnitOf(char16_t c) { return c < 128 ? kSegmentUnits[c] : kOther; }
bool NumberStart(char16_t c) { return SegmentUnitOf(c) == kNumberStart; }
bool NumberUnit(char16_t c) {
  const SegmentUnit u = SegmentUnitOf(c);
  return u == kNumberStart || u == kNumberInside;
}

}  // namespace

bool PlainSegmentNumbers(std::u16string_view line, double v[4]) {
  int n = 0;
  const size_t len = line.size();
  size_t p = 0;
  while (p < len && line[p] == u' ') ++p;
  while (p < len) {
    if (n == 4 || !NumberStart(line[p])) return false;
    // The number is read as its units are passed; a field that goes on past
    // a plain decimal ('e', a second point) is read whole the general way.
    size_t used = 0;
    const bool plain = PlainDecimalPrefix(line.substr(p), used, v[n]);
    size_t end = p + used;
    while (end < len && NumberUnit(line[end])) ++end;
    if (!plain || end != p + used) v[n] = TextToFloat(line.substr(p, end - p));
    ++n;
    p = end;
    if (p == len) break;
    if (line[p] != u' ') return false;
    while (p < len && line[p] == u' ') ++p;
    if (p == len) return false;  // a last blank opens an empty fifth field
  }
  return n == 4;
}
