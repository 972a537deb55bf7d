// Internal to the transfer-file reader: reading a large file ahead of the
// thread that takes in its records, and decoding it, splitting it into lines
// and reading the numbers of its plain segment lines meanwhile, on threads
// of their own.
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

// Consecutive lines of the file: their bytes as read, cut where they decode
// on their own; once parsed, decoded, split into lines and with their
// numbers read.
struct TempLineBatch {
  std::string bytes;
  std::u16string text;                // the bytes decoded, line ends and all
  std::vector<std::uint32_t> begins;  // where each line starts in text
  std::vector<std::uint32_t> ends;    // and where it ends, before its line end
  std::vector<PlainNumbers> numbers;
  bool endsText = false;  // a NUL ended the text within these lines
  bool parsing = false;   // a parser has it
  bool parsed = false;

  std::size_t size() const { return ends.size(); }
  // Empty, for the next lines; the room is kept.
  void Clear() {
    bytes.clear();
    text.clear();
    begins.clear();
    ends.clear();
    numbers.clear();
    endsText = false;
    parsing = false;
    parsed = false;
  }
  std::u16string_view Line(std::size_t k) const {
    return std::u16string_view(text).substr(begins[k], ends[k] - begins[k]);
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
  // Takes the next bytes of the text (after its mark) into the batch being
  // filled, and publishes it once it is large enough and can be cut.
  void Take(std::string_view bytes);
  // An empty batch to fill, a spare one where there is one.
  void StartBatch();
  void Parse();
  void Publish();
  void ParseBatch(TempLineBatch& batch) const;

  std::thread reader_;
  std::vector<std::thread> parsers_;
  std::unique_ptr<TempLineBatch> filling_;  // the reading thread's
  std::size_t searched_ = 0;                // bytes of filling_ known to hold no cut
  // Chosen by the mark before the first batch is published.
  platform::TextEncoding textEncoding_ = platform::TextEncoding::Ansi;

  std::mutex mutex_;
  std::condition_variable changed_;
  // Batches published and not yet taken, oldest first; the one taken last
  // by Next, until the next call; room for reuse.
  std::vector<std::unique_ptr<TempLineBatch>> queue_;
  std::unique_ptr<TempLineBatch> taken_;
  std::vector<std::unique_ptr<TempLineBatch>> spare_;
  std::size_t lineFeeds_ = 0;
  bool textEnded_ = false;  // Next has given the batch a NUL ended
  bool ended_ = false;      // the reading thread has published its last batch
  bool read_ = false;
  platform::TextEncoding encoding_ = platform::TextEncoding::Ansi;
  bool stopping_ = false;
  // What the reading thread threw, passed on after the batches before it;
  // what a parser threw, passed on at once.
  std::exception_ptr readError_;
  std::exception_ptr parseError_;
  bool parseHere_ = true;  // set before the reading thread starts
};
