#include "transfer/StreamedSave.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/TextCodec.h"

namespace {

// Pieces (a batch of circles is a few hundred kB) waiting for the writing
// thread before the adding one waits: a disk slower than the answer holds
// the answer back rather than fill memory.
constexpr std::size_t kMostQueuedPieces = 32;

}  // namespace

TStreamedSave::TStreamedSave(TJGdata& g, std::u16string fn, bool startNow)
    : g_(g),
      fn_(std::move(fn)),
      utf8_(g.MojiCode),
      startCount_(g.t_MemN),
      startRewrites_(g.t_Mem.Rewrites()),
      pieces_(0, kMostQueuedPieces, [](Piece&, int) {}) {
  if (startNow) Start();
}

void TStreamedSave::Start() {
  if (writer_ || fn_.empty()) return;
  startCount_ = g_.t_MemN;
  startRewrites_ = g_.t_Mem.Rewrites();
  added_ = 0;
  if (startCount_ < 0) return;
  pieces_.KeepOpen();
  writer_.emplace([this] {
    // However the writing ends, the adding thread hands nothing more over,
    // and a Commit that waits hears of it.
    struct StopPieces {
      platform::TWorkCrew<Piece>& pieces;
      std::atomic<bool>& done;
      ~StopPieces() {
        pieces.Stop();
        done.store(true, std::memory_order_release);
      }
    } stop{pieces_, done_};
    replaced_ = platform::ReplaceFileContentWith(
        fn_, [this](const platform::ContentSink& write) { return Produce(write); });
    fault_ = platform::LastWriteFault();  // this thread's, passed on by Commit
  });
  if (!writer_->Started()) return;  // no thread: Commit saves the usual way
  streaming_ = true;
  // The lines held at the start, copied now: the buffer grows while they are
  // written.
  if (startCount_ <= 0) return;
  try {
    g_.t_Mem.ForEachPiece(
        static_cast<std::size_t>(startCount_),
        [this](std::string_view ascii) {
          Hand({std::string(ascii), {}, false});
        },
        [this](std::u16string_view line) {
          Hand({{}, std::u16string(line), true});
        });
  } catch (...) {
    EndWriting(false);  // a constructor that throws has no destructor to follow
    throw;
  }
}

TStreamedSave::~TStreamedSave() { EndWriting(false); }

void TStreamedSave::Add(const TCommandBatch& batch) {
  added_ += batch.LineLengths().size();
  if (!streaming_ || batch.Bytes().empty()) return;
  Hand({std::string(batch.Bytes()), {}, false});
}

void TStreamedSave::Hand(Piece piece) {
  if (!streaming_) return;
  try {
    pieces_.Submit(std::move(piece));
  } catch (const platform::CrewStopped&) {
    streaming_ = false;  // the writing thread gave up: Commit saves the usual way
  }
}

bool TStreamedSave::Produce(const platform::ContentSink& write) {
  platform::LineEncoder encoder(utf8_, write);
  try {
    while (std::optional<Piece> piece = pieces_.Take(false)) {
      if (piece->wide) {
        encoder.Line(piece->line);
      } else {
        encoder.AsciiLines(piece->ascii);
      }
    }
  } catch (const platform::CrewStopped&) {
    return false;  // abandoned: the temporary file goes
  }
  return encoder.Finish();
}

bool TStreamedSave::EndWriting(bool commit, const std::function<bool()>& stopWanted) {
  if (!writer_) return false;
  if (commit && streaming_) {
    pieces_.Close();
    // The last pieces, the flush and the rename may take a while on a slow
    // disk; until the file is complete the answer may still be dropped.
    if (stopWanted) {
      while (!done_.load(std::memory_order_acquire)) {
        if (stopWanted()) {
          stopped_ = true;
          pieces_.Stop();
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  } else {
    pieces_.Stop();
  }
  bool replaced = false;
  try {
    writer_->Join();
    replaced = replaced_;
  } catch (...) {
    // The writing thread failed (its memory, say): the usual save follows.
  }
  writer_.reset();
  streaming_ = false;
  return replaced;
}

bool TStreamedSave::Commit(const std::function<bool()>& stopWanted) {
  // Only a buffer that holds just what was streamed may be replaced by it;
  // an empty one is saved as "hq", as SaveTempFile writes it.
  const bool asStreamed =
      startCount_ >= 0 &&
      static_cast<std::size_t>(g_.t_MemN) == static_cast<std::size_t>(startCount_) + added_ &&
      g_.t_Mem.Rewrites() == startRewrites_ && g_.t_MemN > 0;
  const bool replaced = EndWriting(asStreamed, stopWanted);
  if (stopped_ && !replaced) {
    platform::SetLastWriteFault(platform::WriteFault::None);
    return false;
  }
  stopped_ = false;  // the answer was in place before the stop was seen
  if (replaced || (asStreamed && fault_ == platform::WriteFault::InUse)) {
    platform::SetLastWriteFault(fault_);
    return replaced;
  }
  return g_.SaveTempFile(fn_);
}
