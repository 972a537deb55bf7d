// The ANSI code page of systems that have none: CP932, the code page of the
// Japanese Windows systems the host program runs on.
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <optional>

#include "platform/TextCodec.h"
#include "platform/TextScan.h"

namespace platform {

namespace {

constexpr const char* kAnsiName = "CP932";
constexpr const char* kUtf16Name =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts as much as it can; false with errno set when it stopped early.
  bool Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
    char* src = const_cast<char*>(in);
    const bool done = iconv(cd_, &src, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    in = src;
    return done;
  }
  void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t cd_;
};

// Windows' CP932 decodes the byte 0x80, which starts no character in the
// standard table, as U+0080; the host's files come from Windows, so the
// portable build does the same. (0xA0 and 0xFD to 0xFF stay undecodable, as
// Windows' strict decoding has them.)
char16_t WindowsSingleByte(unsigned char b) { return b == 0x80 ? char16_t{0x0080} : char16_t{0}; }
char WindowsByteOf(char16_t c) { return c == 0x0080 ? static_cast<char>(0x80) : char{0}; }

}  // namespace

std::u16string DecodeAnsi(std::string_view bytes) {
  const std::size_t n = bytes.size();
  // CP932 never yields more than one UTF-16 unit per byte.
  std::u16string out(n, u'\0');
  std::size_t o = 0;
  std::size_t pos = 0;
  std::optional<Iconv> cd;
  while (pos < n) {
    const std::size_t asciiEnd = AsciiRunEnd(bytes.data(), pos, n);
    for (; pos < asciiEnd; ++pos) out[o++] = static_cast<char16_t>(bytes[pos]);
    if (pos == n) break;
    if (!cd) cd.emplace(kUtf16Name, kAnsiName);
    if (!cd->ok()) {
      out[o++] = 0xFFFD;
      ++pos;
      continue;
    }
    // The whole rest in one call; it stops only at a byte it cannot decode.
    const char* in = bytes.data() + pos;
    std::size_t inLeft = n - pos;
    char* dst = reinterpret_cast<char*>(out.data() + o);
    std::size_t outLeft = (out.size() - o) * sizeof(char16_t);
    const bool done = cd->Convert(in, inLeft, dst, outLeft);
    const int err = errno;
    pos = static_cast<std::size_t>(in - bytes.data());
    o = static_cast<std::size_t>(reinterpret_cast<char16_t*>(dst) - out.data());
    if (done) break;
    if (err == E2BIG) {
      out.resize(out.size() + (n - pos) + 16);
      continue;
    }
    // Invalid or truncated: one replacement for the byte, then go on with
    // the next one, which may well start a valid character. The single
    // byte that Windows gives a character of its own is decoded as there.
    if (o == out.size()) out.resize(out.size() + 16);
    const char16_t own = WindowsSingleByte(static_cast<unsigned char>(bytes[pos]));
    out[o++] = own != 0 ? own : char16_t{0xFFFD};
    ++pos;
    cd->Reset();
  }
  out.resize(o);
  return out;
}

std::string EncodeAnsiEngine(std::u16string_view text) {
  const std::size_t n = text.size();
  // At most two bytes per unit in CP932.
  std::string out(2 * n, '\0');
  std::size_t o = 0;
  std::size_t pos = 0;
  std::optional<Iconv> cd;
  while (pos < n) {
    while (pos < n && text[pos] < 0x80) out[o++] = static_cast<char>(text[pos++]);
    if (pos == n) break;
    if (!cd) cd.emplace(kAnsiName, kUtf16Name);
    if (!cd->ok()) {
      out[o++] = '?';
      ++pos;
      continue;
    }
    const char* in = reinterpret_cast<const char*>(text.data() + pos);
    std::size_t inLeft = (n - pos) * sizeof(char16_t);
    char* dst = out.data() + o;
    std::size_t outLeft = out.size() - o;
    const bool done = cd->Convert(in, inLeft, dst, outLeft);
    const int err = errno;
    pos = static_cast<std::size_t>(reinterpret_cast<const char16_t*>(in) - text.data());
    o = static_cast<std::size_t>(dst - out.data());
    if (done) break;
    if (err == E2BIG) {
      out.resize(out.size() + 2 * (n - pos) + 16);
      continue;
    }
    // Not representable: one '?' per code unit, as Windows does, so both
    // builds write the same bytes; Windows' own single byte as there.
    if (o == out.size()) out.resize(out.size() + 16);
    const char own = WindowsByteOf(text[pos]);
    out[o++] = own != 0 ? own : '?';
    ++pos;
    cd->Reset();
  }
  out.resize(o);
  return out;
}

bool AnsiIsUtf8() { return false; }

}  // namespace platform
