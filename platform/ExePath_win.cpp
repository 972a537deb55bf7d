// The executable's path from the loader.
#include <windows.h>

#include <vector>

#include "platform/ExePath.h"

namespace platform {

std::u16string ExecutableFullPath() {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  // A full buffer means the path may have been cut: try again with more room.
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buf.size());
    const DWORD len = GetModuleFileNameW(nullptr, buf.data(), size);
    if (len == 0) return {};
    if (len < size) return std::u16string(reinterpret_cast<const char16_t*>(buf.data()), len);
    if (buf.size() >= 32768 * 2) return {};
    buf.resize(buf.size() * 2);
  }
}

}  // namespace platform
