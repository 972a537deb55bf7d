// The ANSI code page of Windows: whatever CP_ACP is on this system.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstddef>

#include "platform/TextCodec.h"

namespace platform {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

// The conversion calls take int lengths. Larger texts go in pieces that end
// just after a line feed, which no code page uses inside a character.
constexpr std::size_t kMaxPiece = INT_MAX / 4;

template <typename Char>
std::size_t PieceLength(const Char* p, std::size_t left) {
  if (left <= kMaxPiece) return left;
  for (std::size_t i = kMaxPiece; i > kMaxPiece / 2; --i) {
    if (p[i - 1] == Char('\n')) return i;
  }
  return kMaxPiece;
}

// Appends the characters of len bytes as the system decodes them with flags;
// false, with nothing appended, when it decodes nothing.
bool AppendDecoded(std::u16string& out, const char* p, int len, DWORD flags) {
  const int need = MultiByteToWideChar(CP_ACP, flags, p, len, nullptr, 0);
  if (need <= 0) return false;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(need));
  const int got =
      MultiByteToWideChar(CP_ACP, flags, p, len, reinterpret_cast<wchar_t*>(out.data() + at), need);
  out.resize(at + static_cast<std::size_t>(std::max(got, 0)));
  return got > 0;
}

// The same, refusing (with nothing appended) bytes that start no character.
bool AppendStrict(std::u16string& out, const char* p, int len) {
  return AppendDecoded(out, p, len, MB_ERR_INVALID_CHARS);
}

// Character by character: an undecodable byte becomes one U+FFFD and the
// next byte is tried afresh, as the portable decoder does. (Windows itself
// would swallow a bad trail byte, a blank say, into one U+30FB.)
void AppendByCharacter(std::u16string& out, const char* p, std::size_t len) {
  for (std::size_t i = 0; i < len;) {
    const auto b = static_cast<unsigned char>(p[i]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    const int width = IsDBCSLeadByteEx(CP_ACP, b) && i + 1 < len ? 2 : 1;
    if (AppendStrict(out, p + i, width)) {
      i += static_cast<std::size_t>(width);
    } else {
      out += static_cast<char16_t>(0xFFFD);
      ++i;
    }
  }
}

}  // namespace

std::u16string DecodeAnsi(std::string_view bytes) {
  std::u16string out;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const std::size_t len = PieceLength(p, left);
    const int inLen = static_cast<int>(len);
    if (!AppendStrict(out, p, inLen)) {
      if (GetACP() == CP_UTF8) {
        // Invalid bytes are replaced by the system's replacement character.
        AppendDecoded(out, p, inLen, 0);
      } else {
        AppendByCharacter(out, p, len);
      }
    }
    p += len;
    left -= len;
  }
  return out;
}

std::string EncodeAnsiEngine(std::u16string_view text) {
  std::string out;
  const auto* p = reinterpret_cast<const wchar_t*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    const std::size_t len = PieceLength(p, left);
    const int inLen = static_cast<int>(len);
    // Flags 0: characters the code page lacks become its default character.
    const int need = WideCharToMultiByte(CP_ACP, 0, p, inLen, nullptr, 0, nullptr, nullptr);
    if (need > 0) {
      const std::size_t at = out.size();
      out.resize(at + static_cast<std::size_t>(need));
      const int got =
          WideCharToMultiByte(CP_ACP, 0, p, inLen, out.data() + at, need, nullptr, nullptr);
      out.resize(at + static_cast<std::size_t>(std::max(got, 0)));
    }
    p += len;
    left -= len;
  }
  return out;
}

bool AnsiIsUtf8() { return GetACP() == CP_UTF8; }

}  // namespace platform
