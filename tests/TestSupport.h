// Helpers shared by the unit tests: a private temporary folder and whole-file
// byte access, the same on Linux and under Wine.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/BusyRetry.h"
#include "platform/FileSystem.h"

namespace testing_support {

// A fresh empty folder, removed with everything in it when the object dies.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("kx38-test-" + std::to_string(rd()));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The full path of name inside the folder, as the program's UTF-16 text.
  std::u16string File(std::u16string_view name) const { return (path_ / name).u16string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names of the entries in folder, in the order the system lists them.
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

// A readable form of a UTF-16 text for assertion messages.
inline std::string Narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

// Puts a pause of the test's own in place of the file functions' sleep while
// it lives: a test of a held file records the waiting instead of doing it.
class ScopedFilePause {
 public:
  explicit ScopedFilePause(platform::Pause pause)
      : old_(platform::ExchangeFilePause(std::move(pause))) {}
  ~ScopedFilePause() { platform::ExchangeFilePause(std::move(old_)); }
  ScopedFilePause(const ScopedFilePause&) = delete;
  ScopedFilePause& operator=(const ScopedFilePause&) = delete;

 private:
  platform::Pause old_;
};

// Fails the reads of ReadFileTwice that fault picks while it lives
// (platform::ExchangeReadFault).
class ScopedReadFault {
 public:
  explicit ScopedReadFault(platform::ReadFault fault)
      : old_(platform::ExchangeReadFault(std::move(fault))) {}
  ~ScopedReadFault() { platform::ExchangeReadFault(std::move(old_)); }
  ScopedReadFault(const ScopedReadFault&) = delete;
  ScopedReadFault& operator=(const ScopedReadFault&) = delete;

 private:
  platform::ReadFault old_;
};

}  // namespace testing_support
