#include "platform/LongPath.h"

namespace platform {

namespace {

constexpr std::u16string_view kExtended = u"\\\\?\\";
constexpr std::u16string_view kExtendedUnc = u"\\\\?\\UNC\\";
constexpr std::u16string_view kDevice = u"\\\\.\\";
constexpr std::u16string_view kNtObject = u"\\??\\";

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// No part is empty, "." or "..": the system would have rewritten it.
bool PartsArePlain(std::u16string_view rest) {
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t end = std::min(rest.find(u'\\', start), rest.size());
    const std::u16string_view part = rest.substr(start, end - start);
    // An empty last part is the trailing separator of a folder.
    if (part.empty() && end != rest.size()) return false;
    if (part == u"." || part == u"..") return false;
    start = end + 1;
  }
  return true;
}

// "X:\..." or "\\server\share\..." with backslashes only and plain parts.
bool IsPlainAbsolute(std::u16string_view p) {
  if (p.find(u'/') != std::u16string_view::npos) return false;
  if (p.size() >= 3 && IsDriveLetter(p[0]) && p[1] == u':' && p[2] == u'\\') {
    return PartsArePlain(p.substr(3));
  }
  if (p.size() >= 5 && p[0] == u'\\' && p[1] == u'\\' && p[2] != u'\\') {
    // Server and share must both be there.
    const std::u16string_view rest = p.substr(2);
    const std::size_t share = rest.find(u'\\');
    if (share == std::u16string_view::npos || share == 0 || share + 1 >= rest.size()) return false;
    return PartsArePlain(rest);
  }
  return false;
}

bool HasPrefix(std::u16string_view p) {
  return p.starts_with(kExtended) || p.starts_with(kDevice) || p.starts_with(kNtObject);
}

}  // namespace

std::u16string ExtendedLengthPath(std::u16string_view path, const FullPathFn& fullPath) {
  if (path.empty() || HasPrefix(path)) return std::u16string(path);
  std::u16string full(path);
  if (!IsPlainAbsolute(full)) {
    full = fullPath ? fullPath(path) : std::u16string();
    if (full.empty()) return std::u16string(path);
    if (HasPrefix(full)) return full;
    if (!IsPlainAbsolute(full)) return full;
  }
  if (full[0] == u'\\') return std::u16string(kExtendedUnc) + full.substr(2);
  return std::u16string(kExtended) + full;
}

}  // namespace platform
