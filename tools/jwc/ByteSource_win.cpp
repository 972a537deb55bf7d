/*
 * Opens and reads a file through the Win32 API. OpenInputFile hands FullPath to the long path
 * helper as its resolver, opens the result and gives the handle to a FileSource, which closes it
 * when destroyed.
 */
#include <windows.h>

#include "platform/LongPath.h"
#include "tools/jwc/ByteSource.h"

namespace {

std::u16string FullPath(std::u16string_view path) {
  const std::wstring w(path.begin(), path.end());
  // With no buffer the call returns the size needed, terminating null included; on success the
  // second call returns the length without it, so got is below n.
  const DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::wstring out(n, L'\0');
  const DWORD got = GetFullPathNameW(w.c_str(), n, out.data(), nullptr);
  if (got == 0 || got >= n) return {};
  out.resize(got);
  return std::u16string(out.begin(), out.end());
}

class FileSource : public ByteSource {
 public:
  explicit FileSource(HANDLE h) : h_(h) {}
  ~FileSource() override { CloseHandle(h_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    DWORD got = 0;
    // ReadFile counts in 32 bits, so a larger request is cut to 1 GiB; Read may return less than
    // asked.
    const DWORD want = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!ReadFile(h_, buffer, want, &got, nullptr)) throw JwcInputError("read failed");
    return got;
  }

 private:
  HANDLE h_;
};

}  // namespace

std::unique_ptr<ByteSource> OpenInputFile(const std::u16string& path, std::uint64_t& size) {
  const std::u16string longPath = platform::ExtendedLengthPath(path, FullPath);
  const std::wstring w(longPath.begin(), longPath.end());
  HANDLE h = CreateFileW(w.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER bytes;
  if (GetFileSizeEx(h, &bytes)) size = static_cast<std::uint64_t>(bytes.QuadPart);
  return std::make_unique<FileSource>(h);
}
