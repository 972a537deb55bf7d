// What both platforms share of replacing a file: the reason of the last
// failure, kept per thread, and the one-piece form; and the reads that tests
// make fail.
#include "platform/FileReplace.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

namespace platform {

namespace {

// A failure on a worker thread stays unseen by others until its value is handed over through
// SetLastWriteFault.
thread_local WriteFault lastWriteFault = WriteFault::None;

// One hook for all threads, unlike the fault above, and unguarded, so it may change only while
// nothing reads.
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
  // An empty hook is tested first, since calling an empty std::function throws.
  return fault && fault(read);
}

bool IsTemporaryName(std::u16string_view name) {
  constexpr std::u16string_view kStart = u"kx38tmp";
  constexpr std::u16string_view kEnd = u".tmp";
  constexpr std::size_t kDigits = 8;
  // The exact length, 7 + 8 + 4 = 19, leaves just eight characters between start and end for the
  // digit check.
  if (name.size() != kStart.size() + kDigits + kEnd.size() || !name.starts_with(kStart) ||
      !name.ends_with(kEnd))
    return false;
  const std::u16string_view digits = name.substr(kStart.size(), kDigits);
  return std::all_of(digits.begin(), digits.end(), [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
  });
}

bool ReplaceFileContentWith(const std::u16string& path,
                            const std::function<bool(const ContentSink&)>& produce) {
  // Stands when ReplaceThroughTemporary returns false without setting a reason, as it may for an
  // empty path.
  WriteFault fault = WriteFault::Other;
  bool ok = false;
  try {
    ok = ReplaceThroughTemporary(path, produce, fault);
  } catch (const std::bad_alloc&) {
    fault = WriteFault::NoMemory;  // before anything was made: nothing changed
  }
  lastWriteFault = ok ? WriteFault::None : fault;
  return ok;
}

bool ReplaceFileContent(const std::u16string& path, std::string_view bytes) {
  try {
    // The whole content goes as one piece; the lambda holds only a view, so the caller's bytes
    // must last until the return.
    return ReplaceFileContentWith(path, [bytes](const ContentSink& write) { return write(bytes); });
  } catch (const std::bad_alloc&) {
    // Wrapping the lambda in a std::function may allocate, and that happens before the try block
    // in ReplaceFileContentWith is entered.
    lastWriteFault = WriteFault::NoMemory;
    return false;
  }
}

WriteFault LastWriteFault() { return lastWriteFault; }

void SetLastWriteFault(WriteFault fault) { lastWriteFault = fault; }

}  // namespace platform
