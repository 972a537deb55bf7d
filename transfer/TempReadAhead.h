// Internal to the transfer-file reader: reading, decoding and splitting a
// large file ahead of the thread that takes in its records, and reading the
// numbers of its plain segment lines meanwhile, on threads of their own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/TextCodec.h"

// A line's four numbers where it is a plain segment line
// (TempLineReader::PlainSegmentNumbers); plain is false for any other line.
struct PlainNumbers {
  double v[4];
  bool plain;
};

// Consecutive lines of the file, decoded, with their numbers read.
struct TempLineBatch {
  std::u16string text;              // the lines back to back
  std::vector<std::uint32_t> ends;  // where each line ends in text
  std::vector<PlainNumbers> numbers;
  bool parsing = false;  // a parser has it
  bool parsed = false;

  std::size_t size() const { return ends.size(); }
  // Empty, for the next lines; the room is kept.
  void Clear() {
    text.clear();
    ends.clear();
    numbers.clear();
    parsing = false;
    parsed = false;
  }
  std::u16string_view Line(std::size_t k) const {
    const std::uint32_t begin = k == 0 ? 0 : ends[k - 1];
    return std::u16string_view(text).substr(begin, ends[k] - begin);
  }
};

// Reads the file twice over one handle in pieces: the first pass counts its
// LF bytes, which go to counted before the first line; the second decodes it
// and gives every line to line in order. False when the file cannot be opened
// or read, then without the last line; else encoding gets the one its mark
// chose.
bool ReadDecodedLines(const std::u16string& path, const std::function<void(std::size_t)>& counted,
                      const platform::LineFn& line, platform::TextEncoding& encoding);

class TTempReadAhead {
 public:
  // Starts reading path on a thread of its own, with parsers more threads
  // reading numbers (none: the reading thread reads them too). Started()
  // tells whether the thread could be started.
  TTempReadAhead(const std::u16string& path, int parsers);
  // Stops and joins the threads, wherever they are.
  ~TTempReadAhead();
  TTempReadAhead(const TTempReadAhead&) = delete;
  TTempReadAhead& operator=(const TTempReadAhead&) = delete;

  bool Started() const { return reader_.joinable(); }
  // The next lines in file order, the ones given before released; nullptr
  // after the last. Rethrows what a thread threw.
  const TempLineBatch* Next();
  // Once a batch or nullptr came from Next: the LF bytes the first pass
  // counted.
  std::size_t LineFeeds();
  // Once Next gave nullptr: whether the file was read to its end, and the
  // encoding its mark chose.
  bool Read();
  platform::TextEncoding Encoding();

  // How many parsers a machine with this many cores gets beside the reading
  // thread; -1 where even that thread would not pay (a single core).
  static int ParsersFor(unsigned cores);

 private:
  struct Stopped {};

  void ReadFile(const std::u16string& path);
  void Parse();
  void Publish();
  static void ParseBatch(TempLineBatch& batch);

  std::thread reader_;
  std::vector<std::thread> parsers_;
  std::unique_ptr<TempLineBatch> filling_;  // the reading thread's

  std::mutex mutex_;
  std::condition_variable changed_;
  // Batches published and not yet taken, oldest first; the one taken last
  // by Next, until the next call; room for reuse.
  std::vector<std::unique_ptr<TempLineBatch>> queue_;
  std::unique_ptr<TempLineBatch> taken_;
  std::vector<std::unique_ptr<TempLineBatch>> spare_;
  std::size_t lineFeeds_ = 0;
  bool ended_ = false;  // the reading thread has published its last batch
  bool read_ = false;
  platform::TextEncoding encoding_ = platform::TextEncoding::Ansi;
  bool stopping_ = false;
  // What the reading thread threw, passed on after the batches before it;
  // what a parser threw, passed on at once.
  std::exception_ptr readError_;
  std::exception_ptr parseError_;
  bool parseHere_ = true;  // set before the reading thread starts
};
