#include "transfer/StreamedSave.h"

#include <system_error>
#include <utility>

#include "platform/TextCodec.h"

namespace {

// Bytes waiting for the writing thread before the adding one waits: a disk
// slower than the answer holds the answer back rather than fill memory.
constexpr std::size_t kMostQueuedBytes = std::size_t{8} << 20;

}  // namespace

TStreamedSave::TStreamedSave(TJGdata& g, std::u16string fn)
    : g_(g),
      fn_(std::move(fn)),
      utf8_(g.MojiCode),
      startCount_(g.t_MemN),
      startRewrites_(g.t_Mem.Rewrites()) {
  if (fn_.empty() || startCount_ < 0) return;
  // The lines already held, copied now: the buffer grows while they are written.
  if (startCount_ > 0) {
    g.t_Mem.ForEachPiece(
        static_cast<std::size_t>(startCount_),
        [this](std::string_view ascii) {
          Queue({std::string(ascii), {}, false});
        },
        [this](std::u16string_view line) {
          Queue({{}, std::u16string(line), true});
        });
  }
  try {
    writer_ = std::thread([this] { Write(); });
  } catch (const std::system_error&) {
    queue_.clear();  // no thread: Commit saves the usual way
    queuedBytes_ = 0;
  }
}

TStreamedSave::~TStreamedSave() { Stop(State::Abandoned); }

void TStreamedSave::Add(const TCommandBatch& batch) {
  added_ += batch.LineLengths().size();
  if (!writer_.joinable() || batch.Bytes().empty()) return;
  Push({std::string(batch.Bytes()), {}, false});
}

void TStreamedSave::Push(Piece piece) {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return failed_ || queuedBytes_ < kMostQueuedBytes; });
    if (failed_) return;  // Commit saves the usual way
    Queue(std::move(piece));
  }
  changed_.notify_all();
}

void TStreamedSave::Queue(Piece piece) {
  queuedBytes_ += piece.Bytes();
  queue_.push_back(std::move(piece));
}

void TStreamedSave::Write() {
  const bool replaced = platform::ReplaceFileContentWith(
      fn_, [this](const platform::ContentSink& write) { return Produce(write); });
  {
    const std::lock_guard lock(mutex_);
    replaced_ = replaced;
    fault_ = platform::LastWriteFault();
    failed_ = !replaced;
    finished_ = true;
  }
  changed_.notify_all();
}

bool TStreamedSave::Produce(const platform::ContentSink& write) {
  platform::LineEncoder encoder(utf8_, write);
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !queue_.empty() || state_ != State::Open; });
    if (state_ == State::Abandoned) return false;
    if (queue_.empty()) break;  // committing, and everything written
    Piece piece = std::move(queue_.front());
    queue_.pop_front();
    queuedBytes_ -= piece.Bytes();
    lock.unlock();
    changed_.notify_all();  // room for the adding thread
    if (piece.wide) {
      encoder.Line(piece.line);
    } else {
      encoder.AsciiLines(piece.ascii);
    }
    lock.lock();
  }
  lock.unlock();
  return encoder.Finish();
}

bool TStreamedSave::Stop(State how) {
  if (!writer_.joinable()) return false;
  {
    const std::lock_guard lock(mutex_);
    if (!finished_) state_ = how;
  }
  changed_.notify_all();
  writer_.join();
  return replaced_;
}

bool TStreamedSave::Commit() {
  // Only a buffer that holds just what was streamed may be replaced by it;
  // an empty one is saved as "hq", as SaveTempFile writes it.
  const bool asStreamed =
      startCount_ >= 0 &&
      static_cast<std::size_t>(g_.t_MemN) == static_cast<std::size_t>(startCount_) + added_ &&
      g_.t_Mem.Rewrites() == startRewrites_ && g_.t_MemN > 0;
  const bool replaced = Stop(asStreamed ? State::Committing : State::Abandoned);
  if (replaced || (asStreamed && fault_ == platform::WriteFault::InUse)) {
    platform::SetLastWriteFault(fault_);
    return replaced;
  }
  return g_.SaveTempFile(fn_);
}
