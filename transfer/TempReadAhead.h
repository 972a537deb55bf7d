// Internal to the transfer-file reader: reading a large file ahead of the
// thread that takes in its records, and decoding it, splitting it into lines
// and reading the numbers of its plain segment lines meanwhile, on threads
// of their own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/WorkCrew.h"

// A line's four numbers where it is a plain segment line
// (PlainSegmentNumbers); plain is false for any other line.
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

  std::size_t size() const { return ends.size(); }
  // Empty, for the next lines; the room is kept.
  void Clear() {
    bytes.clear();
    text.clear();
    begins.clear();
    ends.clear();
    numbers.clear();
    endsText = false;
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

  bool Started() const { return reader_->Started(); }
  // The next lines in file order, the ones given before released; nullptr
  // after the last. Rethrows what a thread threw.
  const TempLineBatch* Next();
  // Once a batch or nullptr came from Next: the LF bytes the first pass
  // counted.
  std::size_t LineFeeds() const { return lineFeeds_.load(); }
  // Once Next gave nullptr: whether the file was read to its end (a file
  // that could not be read gives no lines of its last piece), and the
  // encoding its mark chose.
  bool Read() const { return read_; }
  platform::TextEncoding Encoding() const { return encoding_; }

 private:
  using Batch = std::unique_ptr<TempLineBatch>;

  void ReadFile(const std::u16string& path);
  // Takes the next bytes of the text (after its mark) into the batch being
  // filled, and hands it to the parsers once it is large enough and can be cut.
  void Take(std::string_view bytes);
  // An empty batch to fill, a spare one where there is one.
  void StartBatch();
  void Publish();
  void ParseBatch(TempLineBatch& batch) const;

  Batch filling_;             // the reading thread's
  std::size_t searched_ = 0;  // bytes of filling_ known to hold no cut
  // Chosen by the mark before the first batch is handed over.
  platform::TextEncoding textEncoding_ = platform::TextEncoding::Ansi;
  // Set by the reading thread before the crew hears of its end.
  bool read_ = false;
  platform::TextEncoding encoding_ = platform::TextEncoding::Ansi;
  std::atomic<std::size_t> lineFeeds_{0};
  Batch taken_;             // the batch Next gave last, until the next call
  bool textEnded_ = false;  // Next has given the batch a NUL ended
  // Batches given back, for the reading thread to fill again.
  std::mutex spareMutex_;
  std::vector<Batch> spare_;
  // The parsers, fed in file order by the reading thread, taken from in that
  // order by Next; then the reading thread, which ends first.
  std::unique_ptr<platform::TWorkCrew<Batch>> parsers_;
  std::unique_ptr<platform::TWorker> reader_;
};
