#include "transfer/TempReadAhead.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/TextScan.h"
#include "transfer/PlainSegmentLine.h"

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

TTempReadAhead::TTempReadAhead(const std::u16string& path, int parsers)
    : parsers_(std::make_unique<platform::TWorkCrew<Batch>>(
          parsers, kBatchesInFlight, [this](Batch& b, int) { ParseBatch(*b); })) {
  parsers_->KeepOpen();
  // Without parsers the reading thread parses each batch as it hands it over.
  reader_ = std::make_unique<platform::TWorker>([this, path] { ReadFile(path); });
}

TTempReadAhead::~TTempReadAhead() {
  parsers_->Stop();
  reader_.reset();
  parsers_.reset();
}

void TTempReadAhead::ReadFile(const std::u16string& path) {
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
    read_ = ReadCounted(
        path, [this](std::size_t lineFeeds) { lineFeeds_.store(lineFeeds); },
        [&](std::string_view piece) { take(mark.Feed(piece)); });
    // A read that failed may have cut the last line short: nothing of it is
    // handed over.
    if (read_) {
      take(mark.Finish());
      Publish();
    }
    encoding_ = textEncoding_;
    parsers_->Close();
  } catch (const platform::CrewStopped&) {
    // Next's caller has gone.
  } catch (...) {
    parsers_->Fail(std::current_exception());
  }
}

void TTempReadAhead::StartBatch() {
  {
    const std::lock_guard lock(spareMutex_);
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
  parsers_->Submit(std::move(filling_));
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
    n.plain = PlainSegmentNumbers(batch.Line(k), n.v);
  }
}

const TempLineBatch* TTempReadAhead::Next() {
  for (;;) {
    if (taken_) {
      const std::lock_guard lock(spareMutex_);
      spare_.push_back(std::move(taken_));
    }
    // Parsed in order; a failure of the reading thread or of a parser comes
    // out here.
    std::optional<Batch> next = parsers_->Take(false);
    if (!next) return nullptr;
    taken_ = std::move(*next);
    // A NUL ends the whole text: what comes after it is read, not taken in.
    if (textEnded_) continue;
    textEnded_ = taken_->endsText;
    return taken_.get();
  }
}
