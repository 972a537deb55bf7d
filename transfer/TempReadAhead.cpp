#include "transfer/TempReadAhead.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/TextScan.h"
#include "transfer/TempLineReader.h"

namespace {

// The file is read in pieces of this size through one buffer.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
// Bytes to a batch: about 1,500 segment lines, 200 kB once decoded; a few
// in flight keep the memory beside the entities small.
constexpr std::size_t kBatchBytes = std::size_t{1} << 16;
// Batches read and not yet taken in before the reading thread waits.
constexpr std::size_t kBatchesInFlight = 8;

}  // namespace

namespace {

// Reads the file twice over one handle in pieces: the first pass counts its
// LF bytes, which go to counted before the second pass's first piece goes to
// piece.
bool ReadCounted(const std::u16string& path, const std::function<void(std::size_t)>& counted,
                 const platform::PieceFn& piece) {
  std::size_t lineFeeds = 0;
  bool first = true;
  return platform::ReadFileTwice(
      path, kPieceBytes,
      [&lineFeeds](std::string_view p) {
        lineFeeds += platform::CountLineFeeds(p.data(), p.size());
      },
      [&](std::string_view p) {
        if (first) counted(lineFeeds);
        first = false;
        piece(p);
      });
}

}  // namespace

bool ReadDecodedLines(const std::u16string& path, const std::function<void(std::size_t)>& counted,
                      const platform::LineFn& line, platform::TextEncoding& encoding) {
  platform::LineDecoder decoder(line);
  if (!ReadCounted(path, counted, [&decoder](std::string_view piece) { decoder.Feed(piece); }))
    return false;
  encoding = decoder.Finish();
  return true;
}

int TTempReadAhead::ParsersFor(unsigned cores) {
  if (cores <= 1) return -1;
  return static_cast<int>(std::min(4u, cores - 2));
}

TTempReadAhead::TTempReadAhead(const std::u16string& path, int parsers) {
  for (int k = 0; k < parsers; ++k) {
    try {
      parsers_.emplace_back([this] { Parse(); });
    } catch (const std::system_error&) {
      break;  // fewer parsers, or none: the reading thread parses
    }
  }
  parseHere_ = parsers_.empty();
  try {
    reader_ = std::thread([this, path] { ReadFile(path); });
  } catch (const std::system_error&) {
    // Not started: the caller reads the file itself.
  }
}

TTempReadAhead::~TTempReadAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (reader_.joinable()) reader_.join();
  for (std::thread& t : parsers_) t.join();
}

void TTempReadAhead::ReadFile(const std::u16string& path) {
  bool read = false;
  std::exception_ptr error;
  try {
    // The bytes after the mark are taken once it is known; the encoding is
    // set before the first batch, and never again while parsers read it.
    platform::MarkReader mark;
    bool marked = false;
    const auto take = [&](std::string_view text) {
      if (!mark.Encoding()) return;
      if (!marked) textEncoding_ = *mark.Encoding();
      marked = true;
      Take(text);
    };
    read = ReadCounted(
        path,
        [this](std::size_t lineFeeds) {
          const std::lock_guard lock(mutex_);
          lineFeeds_ = lineFeeds;
        },
        [&](std::string_view piece) { take(mark.Feed(piece)); });
    // A failed read may have cut the last line anywhere: what follows the
    // last batch published is never interpreted.
    if (read) take(mark.Finish());
  } catch (const Stopped&) {
    return;
  } catch (...) {
    error = std::current_exception();
  }
  try {
    if (read) Publish();
  } catch (const Stopped&) {
    return;
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  {
    const std::lock_guard lock(mutex_);
    read_ = read;
    encoding_ = textEncoding_;
    readError_ = error;
    ended_ = true;
  }
  changed_.notify_all();
}

void TTempReadAhead::StartBatch() {
  {
    const std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      filling_ = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  if (!filling_) filling_ = std::make_unique<TempLineBatch>();
  filling_->Clear();
  searched_ = 0;
}

void TTempReadAhead::Take(std::string_view bytes) {
  const auto noCutIn = [this](std::size_t held) {
    return platform::IsUtf16(textEncoding_) ? held & ~std::size_t{1} : held;
  };
  while (!bytes.empty()) {
    if (!filling_) StartBatch();
    std::string& b = filling_->bytes;
    // Up to the batch's size; past it only while a long line has no cut yet.
    const std::size_t room = b.size() < kBatchBytes ? kBatchBytes - b.size() : bytes.size();
    const std::size_t taken = std::min(room, bytes.size());
    b.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (b.size() < kBatchBytes) return;
    const std::size_t cut = platform::LastLineCut(b, searched_, textEncoding_);
    if (cut == 0) {
      searched_ = noCutIn(b.size());  // a long line is searched once
      continue;
    }
    // What follows the last cut, the start of a line, begins the next batch;
    // it holds no cut.
    std::string rest = b.substr(cut);
    b.resize(cut);
    Publish();
    StartBatch();
    filling_->bytes = std::move(rest);
    searched_ = noCutIn(filling_->bytes.size());
  }
}

void TTempReadAhead::Publish() {
  if (!filling_ || filling_->bytes.empty()) return;
  if (parseHere_) {
    ParseBatch(*filling_);
    filling_->parsed = true;
  }
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopping_ || queue_.size() < kBatchesInFlight; });
    if (stopping_) throw Stopped{};
    queue_.push_back(std::move(filling_));
  }
  changed_.notify_all();
}

void TTempReadAhead::Parse() {
  std::unique_lock lock(mutex_);
  for (;;) {
    TempLineBatch* batch = nullptr;
    changed_.wait(lock, [&] {
      if (stopping_ || parseError_) return true;
      for (const std::unique_ptr<TempLineBatch>& b : queue_) {
        if (!b->parsed && !b->parsing) {
          batch = b.get();
          return true;
        }
      }
      return false;
    });
    if (stopping_ || parseError_) return;
    batch->parsing = true;
    lock.unlock();
    std::exception_ptr error;
    try {
      ParseBatch(*batch);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    batch->parsing = false;
    batch->parsed = !error;
    if (error) parseError_ = error;
    changed_.notify_all();
  }
}

void TTempReadAhead::ParseBatch(TempLineBatch& batch) const {
  batch.text = platform::DecodeAs(textEncoding_, batch.bytes);
  // The bytes are done with: a batch that a long line made large gives them
  // back now rather than hold them beside the text until it is released.
  if (batch.bytes.capacity() > 4 * kBatchBytes) {
    std::string().swap(batch.bytes);
  } else {
    batch.bytes.clear();
  }
  batch.begins.clear();
  batch.ends.clear();
  const char16_t* const start = batch.text.data();
  batch.endsText = platform::ForEachLine(batch.text, [&](std::u16string_view line) {
    const auto begin = static_cast<std::uint32_t>(line.data() - start);
    batch.begins.push_back(begin);
    batch.ends.push_back(begin + static_cast<std::uint32_t>(line.size()));
  });
  batch.numbers.resize(batch.size());
  for (std::size_t k = 0; k < batch.size(); ++k) {
    PlainNumbers& n = batch.numbers[k];
    n.plain = TempLineReader::PlainSegmentNumbers(batch.Line(k), n.v);
  }
}

const TempLineBatch* TTempReadAhead::Next() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (taken_) spare_.push_back(std::move(taken_));
    changed_.wait(lock, [&] {
      return parseError_ || (!queue_.empty() && queue_.front()->parsed) ||
             (ended_ && queue_.empty());
    });
    if (!queue_.empty() && queue_.front()->parsed) {
      taken_ = std::move(queue_.front());
      queue_.erase(queue_.begin());
      changed_.notify_all();  // room for the reading thread
      // A NUL ends the whole text: what comes after it is read, not taken in.
      if (textEnded_) continue;
      textEnded_ = taken_->endsText;
      return taken_.get();
    }
    if (parseError_) std::rethrow_exception(parseError_);
    // Every batch before a failure of the reading thread has been taken in.
    if (readError_) std::rethrow_exception(readError_);
    return nullptr;
  }
}

std::size_t TTempReadAhead::LineFeeds() {
  const std::lock_guard lock(mutex_);
  return lineFeeds_;
}

bool TTempReadAhead::Read() {
  const std::lock_guard lock(mutex_);
  return read_;
}

platform::TextEncoding TTempReadAhead::Encoding() {
  const std::lock_guard lock(mutex_);
  return encoding_;
}
