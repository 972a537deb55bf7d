/*
 * Opens and reads a file through C stdio, with the path encoded as UTF-8; the source owns the
 * stream and closes it when destroyed.
 */
#include <cerrno>
#include <cstdio>

#include "platform/TextCodec.h"
#include "tools/jwc/ByteSource.h"

namespace {

class FileSource : public ByteSource {
 public:
  explicit FileSource(std::FILE* f) : f_(f) {}
  ~FileSource() override { std::fclose(f_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::fread(buffer, 1, size, f_);
    // Zero alone means the end of the file. Bytes that arrived before an error are handed over
    // first.
    if (n == 0 && std::ferror(f_)) throw JwcInputError("read failed");
    return n;
  }

 private:
  std::FILE* f_;
};

}  // namespace

std::unique_ptr<ByteSource> OpenInputFile(const std::u16string& path, std::uint64_t& size) {
  std::FILE* f = std::fopen(platform::EncodeUtf8(path).c_str(), "rb");
  if (!f) return nullptr;
  // A folder opens on some systems; its first read fails instead.
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long end = std::ftell(f);
    if (end >= 0) size = static_cast<std::uint64_t>(end);
    // Measuring left the position at the end; without this the first Read would return 0.
    std::rewind(f);
  }
  return std::make_unique<FileSource>(f);
}
