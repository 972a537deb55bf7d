// What both platforms share of replacing a file: the reason of the last
// failure, kept per thread, and the one-piece form.
#include "platform/FileReplace.h"

namespace platform {

namespace {

thread_local WriteFault lastWriteFault = WriteFault::None;

}  // namespace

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
