// Holds a file the way a virus scanner or sync client can just after the host
// wrote it, so that nobody can read it meanwhile: on Windows opened without
// sharing, elsewhere under an exclusive lock (flock), which the POSIX twin
// of the file functions takes for the same hold.
#pragma once

#include <cstdint>
#include <filesystem>

namespace testing_support {

class FileHolder {
 public:
  explicit FileHolder(const std::filesystem::path& path);
  ~FileHolder() { LetGo(); }
  FileHolder(const FileHolder&) = delete;
  FileHolder& operator=(const FileHolder&) = delete;

  bool Holds() const { return handle_ != kNone; }
  void LetGo();

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // a HANDLE on Windows, a descriptor elsewhere
};

}  // namespace testing_support
