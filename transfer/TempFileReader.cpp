// Loading the transfer file and splitting its lines into fields.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "platform/TextScan.h"
#include "platform/ThreadPlan.h"
#include "transfer/JwwGaibu.h"
#include "transfer/PlainSegmentLine.h"
#include "transfer/TempLineReader.h"
#include "transfer/TempReadAhead.h"
#include "util/MyFunc.h"

namespace {

// Measured on two cores, 1,000 segment lines (30 kB) load in 0.08 ms on this
// thread and 0.38 ms with the read-ahead's threads, 5,000 (150 kB) in about
// 1.1 ms and 0.6-0.9 ms. Whole runs gain nothing from that below about
// 10,000 segments (500 kB): the threads' start and the caches they leave
// cold cost as much as the load saves.
constexpr std::uint64_t kReadAheadFrom = std::uint64_t{512} << 10;

}  // namespace

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  // A small file is read on this thread: threads would cost more than they
  // save.
  const bool large = platform::FileBytes(fn) >= kReadAheadFrom;
  return LoadTempFile(fn, large ? platform::PlanThreads().readParsers : -1);
}

bool TJGdata::LoadTempFile(const std::u16string& fn, int parsers) {
  MojiCode = false;
  if (!FileThere(fn)) return false;

  r_LineNo = 0;
  platform::TextEncoding encoding = platform::TextEncoding::Ansi;
  // Whatever the reading took in before it failed is given up, and the
  // object is a new one again. Everything is released before the defaults
  // are made, so that the memory of a large drawing is back before anything
  // is allocated.
  const auto renew = [this] {
    DataFree();
    DataInit();
  };
  bool read = false;
  try {
    read = TempLineReader::ReadFile(*this, fn, parsers, encoding);
  } catch (const std::bad_alloc&) {
    // Exhausted memory ends the program like any other allocation.
    renew();
    throw;
  } catch (...) {
    read = false;
  }
  // An unreadable file is treated as a missing one.
  if (!read) {
    renew();
    return false;
  }
  r_Fields.reset();  // a long line may have left its fields large
  MojiCode = encoding == platform::TextEncoding::Utf8;
  return true;
}

bool TempLineReader::ReadFile(TJGdata& g, const std::u16string& fn, int parsers,
                              platform::TextEncoding& encoding) {
  // The first pass counts the file's LF bytes: its lines number one more at
  // most (a LF in any of our encodings contains that byte; a file with CR
  // alone as line end counts low, and the arrays then grow as they would
  // without the count). The second decodes the lines piece by piece, so the
  // file is never held whole, in bytes or decoded. Where the machine has a
  // core to spare, threads of their own read and decode the file, split it
  // into batches of lines and read the numbers of its plain segment lines, a
  // few batches ahead of this thread, which takes the records in, in order;
  // otherwise this thread interprets each line in place as it is decoded.
  if (parsers >= 0) {
    TTempReadAhead ahead(fn, parsers);
    if (ahead.Started()) {
      while (const TempLineBatch* batch = ahead.Next()) {
        g.r_Lines = ahead.LineFeeds() + 1;
        for (std::size_t k = 0; k < batch->size(); ++k) {
          ++g.r_LineNo;
          const PlainNumbers& n = batch->numbers[k];
          if (n.plain) {
            SegmentRecord(g, n.v[0], n.v[1], n.v[2], n.v[3]);
          } else {
            GeneralLine(g, batch->Line(k));
          }
        }
      }
      if (!ahead.Read()) return false;
      encoding = ahead.Encoding();
      return true;
    }
  }
  return ReadDecodedLines(
      fn, [&g](std::size_t lineFeeds) { g.r_Lines = lineFeeds + 1; },
      [&g](std::u16string_view line) { g.ReadTempLine(line); }, encoding);
}

void TJGdata::ReadTempLine(std::u16string_view line) {
  ++r_LineNo;
  // Nearly every line of a large file is a segment's four numbers.
  if (TempLineReader::PlainSegment(*this, line)) return;
  TempLineReader::GeneralLine(*this, line);
}

void TempLineReader::GeneralLine(TJGdata& g, std::u16string_view line) {
  if (!g.r_Fields) g.r_Fields = std::make_unique<TempFields>();
  TempFields& fields = *g.r_Fields;
  if (!Tokenize(line, fields)) return;
  if (!HeaderRecord(g, fields)) EntityRecord(g, fields);
}

namespace {

// A character that goes into the current field as it is, whatever comes
// around it: neither a control character nor one of the splitting marks.
bool Plain(char16_t c) { return c > u' ' && c != u'"' && c != u'='; }

// The end of the run of Plain units from p, four at a time where it can.
std::size_t PlainRunEnd(const char16_t* s, std::size_t p, std::size_t len) {
  using platform::AnyLaneBelow, platform::AnyLaneEquals, platform::FourUnits;
  for (; p + 4 <= len; p += 4) {
    const std::uint64_t w = FourUnits(s + p);
    if ((AnyLaneBelow(w, u' ' + 1) | AnyLaneEquals(w, u'"') | AnyLaneEquals(w, u'=')) != 0) break;
  }
  while (p < len && Plain(s[p])) ++p;
  return p;
}

// The end of the run of units that are no control character, likewise.
std::size_t TextRunEnd(const char16_t* s, std::size_t p, std::size_t len) {
  for (; p + 4 <= len; p += 4) {
    if (platform::AnyLaneBelow(platform::FourUnits(s + p), u' ') != 0) break;
  }
  while (p < len && s[p] >= u' ') ++p;
  return p;
}

}  // namespace

bool TempLineReader::PlainSegment(TJGdata& g, std::u16string_view line) {
  double v[4];
  if (!PlainSegmentNumbers(line, v)) return false;
  SegmentRecord(g, v[0], v[1], v[2], v[3]);
  return true;
}

bool TempLineReader::Tokenize(std::u16string_view line, TempFields& t) {
  for (int k = 0; k < t.n; ++k) t.f[static_cast<size_t>(k)].clear();
  t.n = 0;
  if (line.empty()) return false;

  int i = 0;
  bool splitting = true;
  const size_t len = line.size();
  size_t p = 0;
  while (p < len) {
    std::u16string& field = t.f[static_cast<size_t>(i)];
    // Runs of plain characters are copied whole. After a quote or an equals
    // sign only control characters are left out.
    const size_t run =
        splitting ? PlainRunEnd(line.data(), p, len) : TextRunEnd(line.data(), p, len);
    if (run > p) {
      field.append(line.data() + p, run - p);
      p = run;
      continue;
    }
    const char16_t c = line[p++];
    if (!splitting) continue;  // a control character
    if (c == u'"') {
      splitting = false;
    } else if (c == u'=') {
      field.push_back(c);
      splitting = false;
    } else if ((c == u' ' || c == u'\t') && !field.empty()) {
      // The table has no place for more fields: whatever follows the last
      // one is dropped rather than merged into it, so that no stored field
      // ever holds text from a neighbouring one.
      if (i + 1 == TempFields::kMax) break;
      ++i;
    }
  }
  t.n = i + 1;
  return !(t.n == 1 && t.f[0].empty());
}
