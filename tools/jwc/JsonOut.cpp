#include "tools/jwc/JsonOut.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

JsonOut::JsonOut(Sink sink)
    : sink_(std::move(sink)), buffer_(std::make_unique<char[]>(kPiece + kRoom)) {}

char* JsonOut::Room() {
  if (used_ >= kPiece) Send();
  return buffer_.get() + used_;
}

void JsonOut::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    char* const at = Room();
    const std::size_t n = std::min(bytes.size(), kPiece + kRoom - used_);
    bytes.copy(at, n);
    used_ += n;
    bytes.remove_prefix(n);
  }
}

void JsonOut::Separate() {
  char* p = Room();
  if (!first_) *p++ = ',';
  if (newline_) *p++ = '\n';
  first_ = newline_ = false;
  used_ = static_cast<std::size_t>(p - buffer_.get());
}

void JsonOut::LineEnd() {
  if (!newline_) return;
  *Room() = '\n';
  ++used_;
  newline_ = false;
}

void JsonOut::Begin(char bracket) {
  Separate();
  buffer_[used_++] = bracket;
  first_ = true;
}

void JsonOut::End(char bracket) {
  LineEnd();
  *Room() = bracket;
  ++used_;
  first_ = false;
}

// The comma, the name and its colon, straight into the buffer.
char* JsonOut::MemberHead(std::string_view name) {
  char* p = Room();
  if (!first_) *p++ = ',';
  if (newline_) *p++ = '\n';
  first_ = newline_ = false;
  *p++ = '"';
  // Names are the format's own, short and plain: a loop beats a call.
  for (std::size_t i = 0; i < name.size() && i < kLongestName; ++i) *p++ = name[i];
  *p++ = '"';
  *p++ = ':';
  return p;
}

void JsonOut::Name(std::string_view name) {
  used_ = static_cast<std::size_t>(MemberHead(name) - buffer_.get());
  first_ = true;
}

void JsonOut::Number(double value) {
  Separate();
  used_ += FormatJsonNumber(buffer_.get() + used_, value);
}

void JsonOut::Int(int value) {
  Separate();
  char* const at = buffer_.get() + used_;
  used_ += static_cast<std::size_t>(std::to_chars(at, at + 16, value).ptr - at);
}

void JsonOut::Member(std::string_view name, double value) {
  char* const p = MemberHead(name);
  used_ = static_cast<std::size_t>(p + FormatJsonNumber(p, value) - buffer_.get());
}

void JsonOut::Member(std::string_view name, int value) {
  char* const p = MemberHead(name);
  used_ = static_cast<std::size_t>(std::to_chars(p, p + 16, value).ptr - buffer_.get());
}

void JsonOut::Bool(bool value) {
  Separate();
  Put(value ? "true" : "false");
}

void JsonOut::String(std::u16string_view text) {
  Separate();
  std::string quoted = "\"";
  AppendJsonString(quoted, text);
  quoted += '"';
  Put(quoted);
}

bool JsonOut::Flush() {
  LineEnd();
  return Send();
}

bool JsonOut::Send() {
  if (!failed_ && used_ && !sink_(std::string_view(buffer_.get(), used_))) failed_ = true;
  used_ = 0;
  return !failed_;
}

namespace {

constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// The text std::to_chars gives for value, found without it for the values
// drawings are made of: at most 15 significant digits and 8 decimals, shown
// in fixed notation. Any decimal of 15 digits or fewer that reads back as
// value is the only one (a double holds 15 decimal digits), so it is the
// shortest; it is written where fixed notation is not the longer of the two,
// as to_chars chooses. False leaves the rest to to_chars.
std::size_t PlainNumber(char* out, double value) {
  const double a = std::fabs(value);
  if (!(a < 1e15)) return 0;
  for (int k = 0; k <= 8; ++k) {
    const double m = a * kPowers[k];
    if (m >= 1e15) return 0;
    if (m != std::floor(m) || m / kPowers[k] != a) continue;
    auto n = static_cast<std::uint64_t>(m);
    char digits[24];
    int nd = 0;
    do {
      digits[nd++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n);  // backwards
    // A product that came out whole only at more decimals than needed
    // (12.88 * 100 is not whole, 12.88 * 1000 is) ends in zeros: drop them.
    int low = 0;
    while (k > 0 && digits[low] == '0') ++low, --k;
    int zeros = 0;  // trailing zeros of a whole number
    while (zeros < nd - low - 1 && digits[low + zeros] == '0') ++zeros;
    nd -= low;
    const char* const d = digits + low;
    const int exponent = nd - 1 - k;  // of the first significant digit
    const int significant = nd - zeros;
    const int fixed = exponent >= 0 ? nd - k + (k ? 1 + k : 0) : 2 + k;
    const int expDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int scientific = significant + (significant > 1 ? 1 : 0) + 2 + expDigits;
    if (m != 0 && fixed > scientific) return 0;
    char* p = out;
    if (std::signbit(value)) *p++ = '-';
    if (exponent < 0) {
      *p++ = '0', *p++ = '.';
      for (int i = nd; i < k; ++i) *p++ = '0';
      for (int i = nd - 1; i >= 0; --i) *p++ = d[i];
    } else {
      for (int i = nd - 1; i >= 0; --i) {
        *p++ = d[i];
        if (i == k && k) *p++ = '.';
      }
    }
    return static_cast<std::size_t>(p - out);
  }
  return 0;
}

}  // namespace

std::size_t FormatJsonNumber(char* out, double value) {
  if (std::isinf(value)) {
    const std::string_view text = value < 0 ? "-1e999" : "1e999";
    text.copy(out, text.size());
    return text.size();
  }
  if (const std::size_t n = PlainNumber(out, value)) return n;
  return static_cast<std::size_t>(std::to_chars(out, out + kNumberChars, value).ptr - out);
}

void AppendJsonNumber(std::string& out, double value) {
  char text[kNumberChars];
  out.append(text, FormatJsonNumber(text, value));
}

void AppendShortestNumber(std::string& out, double value) {
  char digits[32];
  const auto r = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, r.ptr);
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscape(std::string& out, unsigned unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

void AppendJsonString(std::string& out, std::u16string_view text) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t u = text[i];
    if (u >= 0x20 && u < 0x80) {
      if (u == u'"' || u == u'\\') out += '\\';
      out += static_cast<char>(u);
    } else if (u < 0x20) {
      AppendEscape(out, u);
    } else if (u < 0xD800 || u > 0xDFFF) {
      AppendUtf8(out, u);
    } else if (u <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendEscape(out, u);  // a lone surrogate: kept as the unit it is
    }
  }
}
