// Bytes that arrive in pieces: a file, standard input, or memory. The JSON
// reader pulls from one, so no document is ever held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class JwcIo;

// A read that failed midway (the disk, the pipe).
struct JwcInputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer; 0 at the end. Throws JwcInputError.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
};

class StdinSource : public ByteSource {
 public:
  explicit StdinSource(JwcIo& io) : io_(io) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  JwcIo& io_;
};

// The file at path, opened for reading (letting others read too); nullptr
// when it cannot be opened. Long paths work on Windows. size gets the file's
// length where the system tells it, else stays as it was.
std::unique_ptr<ByteSource> OpenInputFile(const std::u16string& path, std::uint64_t& size);
