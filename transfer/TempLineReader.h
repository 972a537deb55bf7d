// Internal to the transfer-file reader: the field table of one line and the
// record handlers shared by TempFileReader.cpp, HeaderRecords.cpp and
// EntityRecords.cpp.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextCodec.h"
#include "transfer/JwwGaibu.h"

// The fields of one line. The strings are reused from line to line so that
// their capacity survives; only the first n are meaningful, the rest are
// kept empty so that a field beyond n reads as empty (and as the number 0).
struct TempFields {
  static constexpr int kMax = 400;
  std::array<std::u16string, kMax> f;
  int n = 0;

  const std::u16string& operator[](int i) const {
    static const std::u16string empty;
    return (i >= 0 && i < kMax) ? f[static_cast<size_t>(i)] : empty;
  }
};

class TempLineReader {
 public:
  // Splits line into fields. False when the line carries nothing (empty,
  // blanks only, or a lone double quote).
  static bool Tokenize(std::u16string_view line, TempFields& t);

  // Header, layer and attribute records: true when the line was one of them.
  static bool HeaderRecord(TJGdata& g, const TempFields& t);
  // Entity records, line segments last; anything else is ignored.
  static void EntityRecord(TJGdata& g, const TempFields& t);
  // The record of a line of four numbers: a segment, or the pending
  // dimension's line.
  static void SegmentRecord(TJGdata& g, double x1, double y1, double x2, double y2);
  // A plain segment line (PlainSegmentNumbers) taken as its segment, without
  // the field table. False, having done nothing, for any other line.
  static bool PlainSegment(TJGdata& g, std::u16string_view line);
  // Any line but such a one: split into fields and taken as its record.
  static void GeneralLine(TJGdata& g, std::u16string_view line);
  // Reads the lines of the file fn into g in order: with read-ahead threads
  // (TTempReadAhead, with parsers number readers beside its reading thread)
  // when parsers >= 0 and they can be started, else on this thread alone.
  // False when the file cannot be opened or read; encoding gets the one its
  // mark chose.
  static bool ReadFile(TJGdata& g, const std::u16string& fn, int parsers,
                       platform::TextEncoding& encoding);

 private:
  // The shared steps of storing one entity: index entry, growth, attributes.
  // Returns the new element; the caller fills the rest and ends the record.
  template <class T>
  static T& StoreEntity(TJGdata& g, std::vector<T>& array, int& count, int kind);
  // The end of every entity record: its one-record attributes are spent.
  static void EndRecord(TJGdata& g, bool segment);
};
