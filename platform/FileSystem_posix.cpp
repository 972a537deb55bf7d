// File-system stand-ins over POSIX calls. Paths go to the system as UTF-8.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <memory>
#include <new>
#include <random>

#include "platform/BusyRetry.h"
#include "platform/FileReplace.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace platform {

namespace {

// Paths of this length or more are refused by the rules of RemoveFile, which
// follow the Windows limit for a file in a folder.
constexpr std::size_t kMaxDeletePath = 248;

// A path the system can be given unchanged; nullopt for an empty path, an
// embedded NUL (which would silently name a shorter path) or a lone
// surrogate (which has no UTF-8 form and would name some other file).
std::optional<std::string> SystemPath(const std::u16string& path) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return std::nullopt;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char16_t c = path[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= path.size() || path[i + 1] < 0xDC00 || path[i + 1] > 0xDFFF) {
        return std::nullopt;
      }
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
  }
  return EncodeUtf8(path);
}

// Windows will not replace or delete a read-only file; a file without any
// write permission counts as read-only here (checked by mode bits too, since
// access() lets the superuser write anything).
bool IsReadOnly(const std::string& path, const struct stat& st) {
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

constexpr std::size_t kFlushStep = std::size_t{8} << 20;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool IsRegularFile(const std::u16string& path) {
  const std::optional<std::string> p = SystemPath(path);
  struct stat st {};
  return p && stat(p->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::uint64_t FileBytes(const std::u16string& path) {
  const std::optional<std::string> p = SystemPath(path);
  struct stat st {};
  if (!p || stat(p->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

bool DeleteFileAt(const std::u16string& path) {
  const std::optional<std::string> p = SystemPath(path);
  if (!p || path.size() >= kMaxDeletePath) return false;
  struct stat st {};
  if (lstat(p->c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return false;
  if (S_ISREG(st.st_mode) && IsReadOnly(*p, st)) return false;
  // Every failure is reported, whatever its cause: a caller must never take
  // a file that is still there for deleted.
  return unlink(p->c_str()) == 0;
}

// Nothing here holds a file against deletion the way Windows sharing does,
// and the length rule of RemoveFile is not the program's own.
bool DeleteFileWhenFree(const std::u16string& path, std::chrono::milliseconds) {
  const std::optional<std::string> p = SystemPath(path);
  struct stat st {};
  if (!p || lstat(p->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return unlink(p->c_str()) == 0;
}

namespace {

// Closes the descriptor however the reading ends.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// A descriptor open for reading on a regular file, with its size; -1 when
// there is none at path.
int OpenRegularFile(const std::u16string& path, std::size_t& size) {
  const std::optional<std::string> p = SystemPath(path);
  if (!p) return -1;
  // Non-blocking so that a FIFO put in the file's place cannot hang us.
  const int fd = open(p->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  size = static_cast<std::size_t>(st.st_size);
  return fd;
}

// Reads the file from its start to its end in pieces; false when a read
// fails. Counts the reads in reads where it is given (a test may fail one).
bool ReadPieces(int fd, char* buffer, std::size_t size, const PieceFn& fn,
                std::size_t* reads = nullptr) {
  if (lseek(fd, 0, SEEK_SET) != 0) return false;
  for (;;) {
    if (reads && ReadFails((*reads)++)) return false;
    const ssize_t n = read(fd, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    fn(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::u16string& path) {
  std::size_t size = 0;
  const OpenFile file(OpenRegularFile(path, size));
  if (file.fd() < 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(size);
  char buffer[1 << 16];
  if (!ReadPieces(file.fd(), buffer, sizeof buffer,
                  [&bytes](std::string_view piece) { bytes += piece; })) {
    return std::nullopt;
  }
  return bytes;
}

namespace {

// Here a program that holds the file against readers, as Windows sharing
// does, takes an exclusive lock on it (flock). Such a hold right after the
// host wrote the file is waited for as a save waits for one; where the file
// system has no such locks, nothing holds the file.
int OpenRegularFileWhenFree(const std::u16string& path, std::size_t& size) {
  int fd = -1;
  RetryWhileBusy(
      [&] {
        fd = OpenRegularFile(path, size);
        if (fd < 0) return TryResult::Failed;
        if (flock(fd, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK) return TryResult::Done;
        close(fd);
        fd = -1;
        return TryResult::Busy;
      },
      FilePause());
  return fd;
}

}  // namespace

bool ReadFileTwice(const std::u16string& path, std::size_t pieceBytes, const PieceFn& first,
                   const PieceFn& second) {
  std::size_t fileSize = 0;
  const OpenFile file(OpenRegularFileWhenFree(path, fileSize));
  if (file.fd() < 0) return false;
  const std::size_t size = std::max<std::size_t>(pieceBytes, 1);
  const auto buffer = std::make_unique_for_overwrite<char[]>(size);
  std::size_t reads = 0;
  return ReadPieces(file.fd(), buffer.get(), size, first, &reads) &&
         ReadPieces(file.fd(), buffer.get(), size, second, &reads);
}

void RemoveStaleTemporaries(const std::u16string& folder, std::chrono::seconds age) {
  try {
    const std::optional<std::string> dir = SystemPath(folder);
    if (!dir) return;
    const std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir->c_str()), closedir);
    if (!d) return;
    const std::time_t before = std::time(nullptr) - static_cast<std::time_t>(age.count());
    while (const dirent* e = readdir(d.get())) {
      const std::string name = e->d_name;
      if (!IsTemporaryName(DecodeUtf8(name))) continue;
      const std::string path = *dir + (dir->ends_with('/') ? "" : "/") + name;
      struct stat st {};
      if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < before)
        unlink(path.c_str());
    }
  } catch (...) {
    // Left for a later run.
  }
}

namespace {

WriteFault FaultOf(int error) {
  switch (error) {
    case EBUSY:
    case ETXTBSY:
      return WriteFault::InUse;
    case EACCES:
    case EPERM:
    case EROFS:
      return WriteFault::Denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return WriteFault::NoRoom;
    case ENOMEM:
      return WriteFault::NoMemory;
    default:
      return WriteFault::Other;
  }
}

}  // namespace

bool ReplaceThroughTemporary(const std::u16string& path,
                             const std::function<bool(const ContentSink&)>& produce,
                             WriteFault& fault) {
  // Records why the step failed; false, so that it reads as the step's result.
  const auto failed = [&fault](WriteFault why) {
    fault = why;
    return false;
  };
  const std::optional<std::string> p = SystemPath(path);
  if (!p) return false;

  mode_t mode = 0666;
  struct stat st {};
  if (stat(p->c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || IsReadOnly(*p, st)) return failed(WriteFault::Denied);
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return failed(FaultOf(errno));
  }

  // A short name of its own in the same folder: a long file name plus a
  // suffix could pass the length limit of one name.
  std::random_device rd;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "kx38tmp%08x.tmp", static_cast<unsigned>(rd()));
    temp = FolderOf(*p) + "/" + name;
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return failed(FaultOf(errno));
  }
  if (fd < 0) return false;

  bool ok = false;
  try {
    errno = 0;
    // Every few megabytes what was written is flushed to the disk: written
    // while more content is being made, it leaves the flush at the end only
    // the last of it to wait for.
    std::size_t unflushed = 0;
    ok = produce([&](std::string_view piece) {
      if (!WriteAll(fd, piece)) return false;
      unflushed += piece.size();
      if (unflushed >= kFlushStep) {
        if (fdatasync(fd) != 0) return false;
        unflushed = 0;
      }
      return true;
    });
    if (!ok) failed(FaultOf(errno));
  } catch (const std::bad_alloc&) {
    failed(WriteFault::NoMemory);
  } catch (...) {
    failed(WriteFault::Other);
  }
  if (ok && (fchmod(fd, mode) != 0 || fsync(fd) != 0)) ok = failed(FaultOf(errno));
  if (close(fd) != 0 && ok) ok = failed(FaultOf(errno));
  if (ok && rename(temp.c_str(), p->c_str()) != 0) ok = failed(FaultOf(errno));
  if (!ok) {
    // A folder that became read-only meanwhile keeps the file: its content
    // at least goes, and a later run removes the empty file.
    if (unlink(temp.c_str()) != 0) truncate(temp.c_str(), 0);
    return false;
  }
  // Make the rename itself durable; the content is in place either way.
  const int dir = open(FolderOf(*p).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace platform
