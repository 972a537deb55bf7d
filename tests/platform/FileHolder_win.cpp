// A holder that opens the file for reading and writing, sharing nothing.
#ifdef _WIN32

#include <windows.h>

#include "platform/FileHolder.h"

namespace testing_support {

FileHolder::FileHolder(const std::filesystem::path& path) {
  const HANDLE h = CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<std::intptr_t>(h);
}

void FileHolder::LetGo() {
  if (!Holds()) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNone;
}

}  // namespace testing_support

#endif  // _WIN32
