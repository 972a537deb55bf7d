// Writing the transfer file while the answer is still being made, so that
// most of it is on its way to the disk by the time the answer is complete.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/FileSystem.h"
#include "platform/WorkCrew.h"
#include "transfer/CommandBatch.h"
#include "transfer/JwwGaibu.h"

// Takes the lines g's buffer holds when it starts, then every batch given
// to g.SendBatch after them (Add, in the same order), and writes them on a
// thread of its own, encoded as SaveTempFile encodes them, into the
// temporary file that is to replace fn. The temporary file exists only from
// Start until Commit or the destructor. Commit replaces fn with it only if
// g's buffer then holds exactly those lines, nothing dropped, overwritten or
// added besides; otherwise, or when the stream failed or had no thread, it
// saves as SaveTempFile does; but a complete answer that another program
// kept from replacing fn through the retries is not written again to wait
// as long once more. Until Commit, fn is not touched; a stream destroyed
// without Commit removes its temporary file.
class TStreamedSave {
 public:
  // With startNow, the writing starts at once; else at Start, if ever: until
  // then nothing is written, and without it Commit saves the usual way.
  TStreamedSave(TJGdata& g, std::u16string fn, bool startNow = true);
  ~TStreamedSave();
  TStreamedSave(const TStreamedSave&) = delete;
  TStreamedSave& operator=(const TStreamedSave&) = delete;

  // Starts the writing thread, which first takes the lines g holds now.
  // Only once.
  void Start();
  // The batch just given to g.SendBatch; one thread at a time.
  void Add(const TCommandBatch& batch);
  // SaveTempFile's answer: true when fn holds g's buffer; LastWriteFault on
  // the calling thread then says why not. stopWanted, where given, is asked
  // every few milliseconds while the streamed answer is being finished:
  // true before the file is complete drops it (fn as it was, no temporary
  // file, no usual save) and Commit returns false with Stopped() true.
  bool Commit(const std::function<bool()>& stopWanted = {});
  // Commit gave up the answer because stopWanted asked it to.
  bool Stopped() const { return stopped_; }

 private:
  struct Piece {
    std::string ascii;  // ASCII lines with their CR LF
    std::u16string line;
    bool wide = false;  // line, not ascii
  };

  void Hand(Piece piece);
  bool Produce(const platform::ContentSink& write);
  // Ends the writing thread, with commit after what was handed over, else
  // at once; true when it replaced fn.
  bool EndWriting(bool commit, const std::function<bool()>& stopWanted = {});

  TJGdata& g_;
  const std::u16string fn_;
  const bool utf8_;
  // The buffer when the stream started (or was made, until then).
  int startCount_;
  std::uint64_t startRewrites_;
  std::size_t added_ = 0;  // lines of the batches added since
  bool streaming_ = false;
  bool stopped_ = false;
  // The writing thread's answer and why not, read once it has ended; done_
  // is set last.
  std::atomic<bool> done_{false};
  bool replaced_ = false;
  platform::WriteFault fault_ = platform::WriteFault::None;
  // The pieces on their way to the writing thread, which takes them in order.
  platform::TWorkCrew<Piece> pieces_;
  std::optional<platform::TWorker> writer_;  // last: ends before the pieces go
};
