// What both platforms share of replacing a file: the reason of the last
// failure, kept per thread, and the one-piece form; and the reads that tests
// make fail.
#include "platform/FileReplace.h"

#include <utility>

namespace platform {

namespace {

thread_local WriteFault lastWriteFault = WriteFault::None;

ReadFault& CurrentReadFault() {
  static ReadFault fault;
  return fault;
}

}  // namespace

ReadFault ExchangeReadFault(ReadFault fault) {
  ReadFault old = std::move(CurrentReadFault());
  CurrentReadFault() = std::move(fault);
  return old;
}

bool ReadFails(std::size_t read) {
  const ReadFault& fault = CurrentReadFault();
  return fault && fault(read);
}

bool ReplaceFileContentWith(const std::u16string& path,
                            const std::function<bool(const ContentSink&)>& produce) {
  WriteFault fault = WriteFault::Other;
  const bool ok = ReplaceThroughTemporary(path, produce, fault);
  lastWriteFault = ok ? WriteFault::None : fault;
  return ok;
}

bool ReplaceFileContent(const std::u16string& path, std::string_view bytes) {
  return ReplaceFileContentWith(path, [bytes](const ContentSink& write) { return write(bytes); });
}

WriteFault LastWriteFault() { return lastWriteFault; }

}  // namespace platform
