// Writing the transfer file while the answer is still being made, so that
// most of it is on its way to the disk by the time the answer is complete.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/FileSystem.h"
#include "transfer/CommandBatch.h"
#include "transfer/JwwGaibu.h"

// Takes the lines g's buffer holds when it is made, then every batch given
// to g.SendBatch after them (Add, in the same order), and writes them on a
// thread of its own, encoded as SaveTempFile encodes them, into the
// temporary file that is to replace fn. Commit replaces fn with it only if
// g's buffer then holds exactly those lines, nothing dropped, overwritten or
// added besides; otherwise, or when the stream failed or had no thread, it
// saves as SaveTempFile does; but a complete answer that another program
// kept from replacing fn through the retries is not written again to wait
// as long once more. Until Commit, fn is not touched; a stream destroyed
// without Commit removes its temporary file.
class TStreamedSave {
 public:
  TStreamedSave(TJGdata& g, std::u16string fn);
  ~TStreamedSave();
  TStreamedSave(const TStreamedSave&) = delete;
  TStreamedSave& operator=(const TStreamedSave&) = delete;

  // The batch just given to g.SendBatch; one thread at a time.
  void Add(const TCommandBatch& batch);
  // SaveTempFile's answer: true when fn holds g's buffer; LastWriteFault on
  // the calling thread then says why not.
  bool Commit();

 private:
  struct Piece {
    std::string ascii;  // ASCII lines with their CR LF
    std::u16string line;
    bool wide = false;  // line, not ascii
    std::size_t Bytes() const { return ascii.size() + 2 * line.size(); }
  };
  enum class State { Open, Committing, Abandoned };

  // Waits for room, then queues; Queue with the lock held or no thread yet.
  void Push(Piece piece);
  void Queue(Piece piece);
  void Write();
  bool Produce(const platform::ContentSink& write);
  // Stops the thread; true when it replaced fn.
  bool Stop(State how);

  TJGdata& g_;
  const std::u16string fn_;
  const bool utf8_;
  const int startCount_;
  const std::uint64_t startRewrites_;
  std::size_t added_ = 0;  // lines of the batches added
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> queue_;
  std::size_t queuedBytes_ = 0;
  State state_ = State::Open;
  bool failed_ = false;    // the writing thread gave up
  bool finished_ = false;  // the writing thread has ended
  bool replaced_ = false;
  platform::WriteFault fault_ = platform::WriteFault::None;  // why not
};
