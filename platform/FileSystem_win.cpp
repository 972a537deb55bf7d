// File-system stand-ins over the Win32 wide-character API. Every path goes
// to the system in its extended-length form, so no call is bound to MAX_PATH.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>
#include <random>

#include "platform/BusyRetry.h"
#include "platform/FileReplace.h"
#include "platform/FileSystem.h"
#include "platform/LongPath.h"

namespace platform {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

constexpr std::u16string_view kLongPathPrefix = u"\\\\?\\";

// RemoveFile's own rule: without the long-path prefix it refuses paths this
// long, as the classic API did for a file in a folder. The program's own
// deletions (DeleteFileWhenFree) have no such limit.
constexpr std::size_t kMaxDeletePath = 248;

const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

std::u16string FullPathOf(std::u16string_view path) {
  const std::u16string p(path);
  DWORD size = GetFullPathNameW(Wide(p), 0, nullptr, nullptr);
  while (size > 0) {
    std::u16string full(size, u'\0');
    const DWORD len =
        GetFullPathNameW(Wide(p), size, reinterpret_cast<wchar_t*>(full.data()), nullptr);
    if (len == 0) break;
    if (len < size) {
      full.resize(len);
      return full;
    }
    size = len;  // the folder changed meanwhile: try with the size it asks for
  }
  return {};
}

// What the system is handed for path: the extended-length form.
std::u16string Sys(const std::u16string& path) { return ExtendedLengthPath(path, FullPathOf); }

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
  const DWORD attr = GetFileAttributesW(Wide(Sys(folder)));
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Errors that mean someone else has the file open for now.
bool HeldByAnother(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

// ERROR_DISK_QUOTA_EXCEEDED, which not every SDK's headers define.
constexpr DWORD kDiskQuotaExceeded = 1295;

WriteFault FaultOf(DWORD error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return WriteFault::InUse;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return WriteFault::Denied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
      return WriteFault::NoRoom;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return WriteFault::NoMemory;
    default:
      return WriteFault::Other;
  }
}

// Deletes a file that is known to be there, trying again while it is held.
bool DeleteHeldFile(const std::u16string& sysPath, std::chrono::milliseconds patience) {
  return RetryWhileBusy(
      [&] {
        if (DeleteFileW(Wide(sysPath))) return TryResult::Done;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return TryResult::Done;
        return HeldByAnother(error) ? TryResult::Busy : TryResult::Failed;
      },
      FilePause(), patience);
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

std::uint64_t FileBytes(const std::u16string& path) {
  if (!Usable(path)) return 0;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Wide(Sys(path)), GetFileExInfoStandard, &data)) return 0;
  return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

bool IsRegularFile(const std::u16string& path) {
  if (!Usable(path)) return false;
  const std::u16string sys = Sys(path);
  // Attributes come from the folder entry, so a file held open without
  // sharing still counts.
  DWORD attr = GetFileAttributesW(Wide(sys));
  if (attr == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_SHARING_VIOLATION &&
      path.find_first_of(u"*?", path.starts_with(kLongPathPrefix) ? 4 : 0) ==
          std::u16string::npos) {
    // Some files in use (the paging file, for one) refuse even that; the
    // folder listing still has them. No wildcards, so it names only path.
    WIN32_FIND_DATAW found{};
    const HANDLE h = FindFirstFileW(Wide(sys), &found);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    attr = found.dwFileAttributes;
  }
  if (attr == INVALID_FILE_ATTRIBUTES) return false;
  if ((attr & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return (attr & FILE_ATTRIBUTE_DIRECTORY) == 0;
  // A link: ask about its target. No access rights requested, so no
  // sharing mode can refuse the open.
  Handle h(CreateFileW(Wide(sys), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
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
  return DeleteFileW(Wide(Sys(path))) != 0;
}

bool DeleteFileWhenFree(const std::u16string& path, std::chrono::milliseconds patience) {
  if (!Usable(path)) return false;
  if (HasInvalidCharacters(path) || !FolderExists(path)) return false;
  const std::u16string sys = Sys(path);
  if (GetFileAttributesW(Wide(sys)) == INVALID_FILE_ATTRIBUTES &&
      GetLastError() == ERROR_FILE_NOT_FOUND) {
    return false;
  }
  return DeleteHeldFile(sys, patience);
}

namespace {

// A handle for reading a file on disk, or INVALID_HANDLE_VALUE. Sharing read
// only: the open fails while someone is writing the file, and nobody can
// start writing while we read.
HANDLE OpenDiskFile(const std::u16string& path) {
  if (!Usable(path)) return INVALID_HANDLE_VALUE;
  const HANDLE h =
      CreateFileW(Wide(Sys(path)), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

// Reads the file from its start to its end in pieces; false when a read
// fails. Counts the reads in reads where it is given (a test may fail one).
bool ReadPieces(HANDLE h, char* buffer, DWORD size, const PieceFn& fn,
                std::size_t* reads = nullptr) {
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN)) return false;
  for (;;) {
    if (reads && ReadFails((*reads)++)) return false;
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

namespace {

// The host has just written the file, and a scanner or sync client may hold
// it for a moment without sharing: the open waits for it as a save does.
// Access denied is a refusal for good here (no rights to read the file).
HANDLE OpenDiskFileWhenFree(const std::u16string& path) {
  HANDLE h = INVALID_HANDLE_VALUE;
  RetryWhileBusy(
      [&] {
        SetLastError(ERROR_SUCCESS);
        h = OpenDiskFile(path);
        if (h != INVALID_HANDLE_VALUE) return TryResult::Done;
        const DWORD error = GetLastError();
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
                   ? TryResult::Busy
                   : TryResult::Failed;
      },
      FilePause());
  return h;
}

}  // namespace

bool ReadFileTwice(const std::u16string& path, std::size_t pieceBytes, const PieceFn& first,
                   const PieceFn& second) {
  // Writers stay shut out between the passes.
  Handle h(OpenDiskFileWhenFree(path));
  if (!h.ok()) return false;
  constexpr std::size_t kLargestRead = std::size_t{1} << 30;
  const auto size = static_cast<DWORD>(std::clamp<std::size_t>(pieceBytes, 1, kLargestRead));
  const auto buffer = std::make_unique_for_overwrite<char[]>(size);
  std::size_t reads = 0;
  return ReadPieces(h.get(), buffer.get(), size, first, &reads) &&
         ReadPieces(h.get(), buffer.get(), size, second, &reads);
}

namespace {

// Creates a new temporary file in path's folder under a short name of its
// own (a long file name plus a suffix could pass the 255-character limit of
// one name). Sets temp to its system path.
HANDLE CreateTemporaryBeside(const std::u16string& sysPath, std::u16string& temp) {
  const std::u16string folder = sysPath.substr(0, sysPath.find_last_of(u'\\') + 1);
  std::random_device rd;
  for (int attempt = 0; attempt < 8; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "kx38tmp%08x.tmp",
                  static_cast<unsigned>(rd() ^ GetCurrentProcessId()));
    temp = folder;
    for (const char* c = name; *c != '\0'; ++c) temp += static_cast<char16_t>(*c);
    const HANDLE created = CreateFileW(Wide(temp), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) return created;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool ReplaceThroughTemporary(const std::u16string& path,
                             const std::function<bool(const ContentSink&)>& produce,
                             WriteFault& fault) {
  if (!Usable(path) || HasInvalidCharacters(path)) return false;
  const std::u16string sys = Sys(path);
  // Windows refuses to move over a read-only file, but not every
  // implementation of the API does: check first so the answer is the same.
  const DWORD attr = GetFileAttributesW(Wide(sys));
  if (attr != INVALID_FILE_ATTRIBUTES &&
      (attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    fault = WriteFault::Denied;
    return false;
  }

  std::u16string temp;
  Handle h(CreateTemporaryBeside(sys, temp));
  if (!h.ok()) {
    fault = FaultOf(GetLastError());
    return false;
  }

  bool ok = false;
  try {
    HANDLE file = h.get();
    ok = produce([file](std::string_view piece) { return WriteAll(file, piece); });
    if (!ok) fault = FaultOf(GetLastError());
  } catch (const std::bad_alloc&) {
    fault = WriteFault::NoMemory;
  } catch (...) {
    fault = WriteFault::Other;
  }
  if (ok && !FlushFileBuffers(h.get())) {
    ok = false;
    fault = FaultOf(GetLastError());
  }
  if (!h.Close() && ok) {
    ok = false;
    fault = FaultOf(GetLastError());
  }
  // A scanner or sync client may hold the old file, or the one just written,
  // for a moment: the rename waits for it.
  ok = ok && RetryWhileBusy(
                 [&] {
                   if (MoveFileExW(Wide(temp), Wide(sys),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                     return TryResult::Done;
                   }
                   const DWORD error = GetLastError();
                   fault = FaultOf(error);
                   // After the retries, a rename refused with "access denied"
                   // was most likely refused because the file is open.
                   if (error == ERROR_ACCESS_DENIED) fault = WriteFault::InUse;
                   return HeldByAnother(error) ? TryResult::Busy : TryResult::Failed;
                 },
                 FilePause());
  if (!ok && !DeleteHeldFile(temp, kBusyPatience)) {
    // A folder that became read-only meanwhile keeps the file: its content
    // at least goes, and a later run removes the empty file.
    const Handle emptied(CreateFileW(Wide(temp), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  return ok;
}

void RemoveStaleTemporaries(const std::u16string& folder, std::chrono::seconds age) {
  try {
    if (!Usable(folder) || HasInvalidCharacters(folder)) return;
    const std::u16string sysFolder = Sys(folder);
    const std::u16string base =
        sysFolder.ends_with(u'\\') || sysFolder.ends_with(u'/') ? sysFolder : sysFolder + u'\\';
    WIN32_FIND_DATAW found{};
    const HANDLE first = FindFirstFileW(Wide(base + u"kx38tmp*.tmp"), &found);
    if (first == INVALID_HANDLE_VALUE) return;
    struct FindCloser {
      void operator()(HANDLE h) const { FindClose(h); }
    };
    const std::unique_ptr<void, FindCloser> find(first);
    // Times in 100 ns steps since 1601, as the folder listing gives them.
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
      return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    const unsigned long long before =
        ticks(now) - static_cast<unsigned long long>(age.count()) * 10'000'000ull;
    do {
      // The pattern matches short names too: the long name alone decides.
      const std::u16string name(reinterpret_cast<const char16_t*>(found.cFileName));
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsTemporaryName(name) &&
          ticks(found.ftLastWriteTime) < before) {
        DeleteFileW(Wide(base + name));
      }
    } while (FindNextFileW(find.get(), &found));
  } catch (...) {
    // Left for a later run.
  }
}

}  // namespace platform
