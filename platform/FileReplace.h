// The platform's half of replacing a file: each FileSystem_* twin writes the
// new content to a temporary file beside path and renames it over path. And
// what else both twins share: the temporary files' names, and the reads that
// tests make fail.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace platform {

// True when path now holds the new content; otherwise sets fault to why not,
// leaves path as it was and removes the temporary file. It may throw
// std::bad_alloc only before it makes the temporary file: once the rename is
// made, nothing can fail, so true always means done.
bool ReplaceThroughTemporary(const std::u16string& path,
                             const std::function<bool(const ContentSink&)>& produce,
                             WriteFault& fault);

// The names of the temporary files: kx38tmp, eight hex digits, .tmp.
bool IsTemporaryName(std::u16string_view name);

// Whether the read that ReadFileTwice is about to make, after `read` reads
// of the same file, is to fail (ExchangeReadFault).
bool ReadFails(std::size_t read);

}  // namespace platform
