// The executable's path from the process's own /proc entry.
#include <unistd.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/ExePath.h"
#include "platform/TextCodec.h"

namespace platform {

std::u16string ExecutableFullPath() {
  // readlink does not say when it cut the path: a full buffer means retry.
  std::vector<char> buf(256);
  for (;;) {
    const ssize_t len = readlink("/proc/self/exe", buf.data(), buf.size());
    if (len < 0) return {};
    if (static_cast<std::size_t>(len) < buf.size()) {
      return DecodeUtf8(std::string_view(buf.data(), static_cast<std::size_t>(len)));
    }
    if (buf.size() >= (1u << 20)) return {};
    buf.resize(buf.size() * 2);
  }
}

}  // namespace platform
