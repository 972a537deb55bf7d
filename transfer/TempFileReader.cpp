// Loading the transfer file and splitting its lines into fields.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <new>
#include <optional>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "transfer/JwwGaibu.h"
#include "transfer/TempLineReader.h"
#include "util/MyFunc.h"

namespace {

// The lines of a file whose lines end at LF: one more than its LF bytes, which
// a LF in any of our encodings contains. Files with CR alone as line end count
// low; the arrays then grow as they would without this count.
std::size_t LinesAtMost(std::string_view bytes) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
}

}  // namespace

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
  if (!FileThere(fn)) return false;

  std::optional<std::string> bytes;
  try {
    bytes = platform::ReadWholeFile(fn);
  } catch (const std::bad_alloc&) {
    throw;  // exhausted memory ends the program like any other allocation
  } catch (...) {
    // An unreadable file is treated as a missing one: nothing is interpreted.
    return false;
  }
  if (!bytes) return false;

  r_LineNo = 0;
  r_Lines = LinesAtMost(*bytes);
  // Lines are decoded piece by piece and interpreted in place: a large file is
  // never held decoded in full, and no line is copied.
  const platform::TextEncoding encoding = platform::ForEachDecodedLine(
      *bytes, [this](std::u16string_view line) { ReadTempLine(line); });
  MojiCode = encoding == platform::TextEncoding::Utf8;
  return true;
}

void TJGdata::ReadTempLine(std::u16string_view line) {
  ++r_LineNo;
  // One table for all lines keeps the strings' capacity; the reader runs only
  // on the GUI thread.
  static TempFields fields;
  if (!TempLineReader::Tokenize(line, fields)) return;
  if (!TempLineReader::HeaderRecord(*this, fields)) TempLineReader::EntityRecord(*this, fields);
}

namespace {

// A character that goes into the current field as it is, whatever comes
// around it: neither a control character nor one of the splitting marks.
bool Plain(char16_t c) { return c > u' ' && c != u'"' && c != u'='; }

}  // namespace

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
    size_t run = p;
    if (splitting) {
      while (run < len && Plain(line[run])) ++run;
    } else {
      while (run < len && line[run] >= u' ') ++run;
    }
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
