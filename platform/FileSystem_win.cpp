// File-system stand-ins over the Win32 wide-character API.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <random>

#include "platform/FileSystem.h"

namespace platform {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

constexpr std::u16string_view kLongPathPrefix = u"\\\\?\\";
// Without the long-path prefix the classic API refuses a file in a folder
// whose path is this long or longer.
constexpr std::size_t kMaxDeletePath = 248;

const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// An embedded NUL would silently name a shorter path.
bool Usable(const std::u16string& path) {
  return !path.empty() && path.find(u'\0') == std::u16string::npos;
}

// Characters no Windows file name may hold; a colon only as a drive's.
bool HasInvalidCharacters(std::u16string_view path) {
  if (path.starts_with(kLongPathPrefix)) path.remove_prefix(kLongPathPrefix.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char16_t c = path[i];
    if (c < 0x20 || c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u'?' || c == u'*') {
      return true;
    }
    if (c == u':' && i != 1) return true;
  }
  return false;
}

// The folder part of path exists (a bare name lies in the current folder).
bool FolderExists(const std::u16string& path) {
  const std::size_t sep = path.find_last_of(u"\\/");
  if (sep == std::u16string::npos) return true;
  const std::u16string folder = path.substr(0, sep + 1);
  const DWORD attr = GetFileAttributesW(Wide(folder));
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (ok()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  void Reset(HANDLE h) {
    if (ok()) CloseHandle(h_);
    h_ = h;
  }
  bool Close() {
    const bool closed = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE h_;
};

bool WriteAll(HANDLE h, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const DWORD piece = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(h, p, piece, &written, nullptr) || written == 0) return false;
    p += written;
    left -= written;
  }
  return true;
}

}  // namespace

bool IsRegularFile(const std::u16string& path) {
  if (!Usable(path)) return false;
  // Attributes come from the folder entry, so a file held open without
  // sharing still counts.
  DWORD attr = GetFileAttributesW(Wide(path));
  if (attr == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_SHARING_VIOLATION &&
      path.find_first_of(u"*?", path.starts_with(kLongPathPrefix) ? 4 : 0) ==
          std::u16string::npos) {
    // Some files in use (the paging file, for one) refuse even that; the
    // folder listing still has them. No wildcards, so it names only path.
    WIN32_FIND_DATAW found{};
    const HANDLE h = FindFirstFileW(Wide(path), &found);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    attr = found.dwFileAttributes;
  }
  if (attr == INVALID_FILE_ATTRIBUTES) return false;
  if ((attr & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return (attr & FILE_ATTRIBUTE_DIRECTORY) == 0;
  // A link: ask about its target. No access rights requested, so no
  // sharing mode can refuse the open.
  Handle h(CreateFileW(Wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  return h.ok() && GetFileInformationByHandle(h.get(), &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DeleteFileAt(const std::u16string& path) {
  if (!Usable(path)) return false;
  if (path.size() >= kMaxDeletePath && !path.starts_with(kLongPathPrefix)) return false;
  if (HasInvalidCharacters(path) || !FolderExists(path)) return false;
  // Every failure is reported, whatever its cause: a caller must never take
  // a file that is still there for deleted.
  return DeleteFileW(Wide(path)) != 0;
}

namespace {

// A handle for reading a file on disk, or INVALID_HANDLE_VALUE. Sharing read
// only: the open fails while someone is writing the file, and nobody can
// start writing while we read.
HANDLE OpenDiskFile(const std::u16string& path) {
  if (!Usable(path)) return INVALID_HANDLE_VALUE;
  const HANDLE h = CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

// Reads the file from its start to its end in pieces; false when a read fails.
bool ReadPieces(HANDLE h, char* buffer, DWORD size, const PieceFn& fn) {
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN)) return false;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(h, buffer, size, &got, nullptr)) return false;
    if (got == 0) return true;
    fn(std::string_view(buffer, got));
  }
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::u16string& path) {
  Handle h(OpenDiskFile(path));
  if (!h.ok()) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h.get(), &size) || size.QuadPart < 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char buffer[1 << 16];
  if (!ReadPieces(h.get(), buffer, sizeof buffer,
                  [&bytes](std::string_view piece) { bytes += piece; })) {
    return std::nullopt;
  }
  return bytes;
}

bool ReadFileTwice(const std::u16string& path, std::size_t pieceBytes, const PieceFn& first,
                   const PieceFn& second) {
  // Writers stay shut out between the passes.
  Handle h(OpenDiskFile(path));
  if (!h.ok()) return false;
  constexpr std::size_t kLargestRead = std::size_t{1} << 30;
  const auto size = static_cast<DWORD>(std::clamp<std::size_t>(pieceBytes, 1, kLargestRead));
  const auto buffer = std::make_unique_for_overwrite<char[]>(size);
  return ReadPieces(h.get(), buffer.get(), size, first) &&
         ReadPieces(h.get(), buffer.get(), size, second);
}

bool ReplaceFileContentWith(const std::u16string& path,
                            const std::function<bool(const ContentSink&)>& produce) {
  if (!Usable(path)) return false;
  // Windows refuses to move over a read-only file, but not every
  // implementation of the API does: check first so the answer is the same.
  const DWORD attr = GetFileAttributesW(Wide(path));
  if (attr != INVALID_FILE_ATTRIBUTES &&
      (attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    return false;
  }

  std::random_device rd;
  std::u16string temp;
  Handle h(INVALID_HANDLE_VALUE);
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".kx38tmp%08x",
                  static_cast<unsigned>(rd() ^ GetCurrentProcessId()));
    temp = path;
    for (const char* s = suffix; *s != '\0'; ++s) temp += static_cast<char16_t>(*s);
    HANDLE created = CreateFileW(Wide(temp), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
      h.Reset(created);
      break;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
      return false;
    }
  }
  if (!h.ok()) return false;

  bool ok = false;
  try {
    HANDLE file = h.get();
    ok = produce([file](std::string_view piece) { return WriteAll(file, piece); });
  } catch (...) {
    ok = false;
  }
  ok = ok && FlushFileBuffers(h.get());
  ok = h.Close() && ok;
  ok = ok &&
       MoveFileExW(Wide(temp), Wide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) DeleteFileW(Wide(temp));
  return ok;
}

bool ReplaceFileContent(const std::u16string& path, std::string_view bytes) {
  return ReplaceFileContentWith(path, [bytes](const ContentSink& write) { return write(bytes); });
}

}  // namespace platform
