#include <cstdint>

#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "util/MyFunc.h"

bool FileThere(const std::u16string& name) {
  if (name.empty()) return false;
  return platform::IsRegularFile(name);
}

bool RemoveFile(const std::u16string& name) {
  if (name.empty()) return false;
  // Cleanup paths call this after a failed write; nothing may escape there.
  try {
    return platform::DeleteFileAt(name);
  } catch (...) {
    return false;
  }
}

bool EscPressed() { return platform::EscapeKeyDown(); }

int MakeRGB(int r, int g, int b) {
  // Wider arithmetic, then wrap to 32 bits: out-of-range components must not
  // be signed overflow.
  const std::int64_t sum = std::int64_t{r} + std::int64_t{g} * 256 + std::int64_t{b} * 65536;
  return static_cast<int>(static_cast<std::uint32_t>(sum));
}
