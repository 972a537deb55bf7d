/*
 * Serves reads from bytes already in memory, or passes them on to the command's standard input.
 */
#include "tools/jwc/ByteSource.h"

#include <algorithm>
#include <cstring>

#include "tools/jwc/JwcCommand.h"

std::size_t MemorySource::Read(char* buffer, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size());
  if (n) std::memcpy(buffer, bytes_.data(), n);
  // The view itself is the read position, so once it is empty each call returns 0.
  bytes_.remove_prefix(n);
  return n;
}

std::size_t StdinSource::Read(char* buffer, std::size_t size) { return io_.In(buffer, size); }
