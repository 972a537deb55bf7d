// A holder that opens the file and takes an exclusive lock on it.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/FileHolder.h"

namespace testing_support {

FileHolder::FileHolder(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return;
  }
  handle_ = fd;
}

void FileHolder::LetGo() {
  if (!Holds()) return;
  close(static_cast<int>(handle_));
  handle_ = kNone;
}

}  // namespace testing_support

#endif  // _WIN32
