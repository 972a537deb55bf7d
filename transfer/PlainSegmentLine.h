// Internal to the transfer-file reader: the line that nearly every line of a
// large file is, a segment's four plain numbers, read without the field
// table. Shared by the reader's own thread and the read-ahead's parsers.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "util/MyFunc.h"

namespace plain_segment {

// What a unit is to a line of plain numbers, by table: most lines of a
// large file are read through it.
enum SegmentUnit : unsigned char { kOther, kNumberStart, kNumberInside };
inline constexpr auto kSegmentUnits = [] {
  std::array<SegmentUnit, 128> units{};
  for (char c = '0'; c <= '9'; ++c) units[static_cast<size_t>(c)] = kNumberStart;
  for (const char c : {'-', '+', '.'}) units[static_cast<size_t>(c)] = kNumberStart;
  units['e'] = units['E'] = kNumberInside;
  return units;
}();
inline SegmentUnit SegmentUnitOf(char16_t c) { return c < 128 ? kSegmentUnits[c] : kOther; }
inline bool NumberStart(char16_t c) { return SegmentUnitOf(c) == kNumberStart; }
inline bool NumberUnit(char16_t c) {
  const SegmentUnit u = SegmentUnitOf(c);
  return u == kNumberStart || u == kNumberInside;
}

}  // namespace plain_segment

// A line of exactly four fields, each beginning with a digit, a sign or a
// point and made of those and 'e' or 'E' only, parted by U+0020 blanks and
// not ended by one: its numbers into v, read as the tokenizer and the entity
// records read them (such a line can be nothing but a segment). False, with
// v undefined, for any other line. Inline: it is called for nearly every line
// of a large file, from the reader's loop and the parsers' alike.
inline bool PlainSegmentNumbers(std::u16string_view line, double v[4]) {
  using plain_segment::NumberStart, plain_segment::NumberUnit;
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
