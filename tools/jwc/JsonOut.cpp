#include "tools/jwc/JsonOut.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

JsonOut::JsonOut(Sink sink)
    : sink_(std::move(sink)), buffer_(std::make_unique<char[]>(kPiece + kRoom)) {}

void JsonOut::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    char* const at = Room();
    const std::size_t n = std::min(bytes.size(), kPiece + kRoom - used_);
    bytes.copy(at, n);
    used_ += n;
    bytes.remove_prefix(n);
  }
}

void JsonOut::Separate() { used_ = static_cast<std::size_t>(Separated() - buffer_.get()); }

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
  char* p = Separated();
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

char* JsonOut::PutInt(char* at, int value) {
  // Attributes are mostly one digit: no call for those.
  if (value >= 0 && value <= 9) {
    *at = static_cast<char>('0' + value);
    return at + 1;
  }
  return std::to_chars(at, at + 16, value).ptr;
}

void JsonOut::Int(int value) {
  used_ = static_cast<std::size_t>(PutInt(Separated(), value) - buffer_.get());
}

void JsonOut::Member(std::string_view name, double value) {
  char* const p = MemberHead(name);
  used_ = static_cast<std::size_t>(p + FormatJsonNumber(p, value) - buffer_.get());
}

void JsonOut::Member(std::string_view name, int value) {
  char* const p = MemberHead(name);
  used_ = static_cast<std::size_t>(PutInt(p, value) - buffer_.get());
}

void JsonOut::Bool(bool value) {
  Separate();
  Put(value ? "true" : "false");
}

void JsonOut::String(std::u16string_view text) {
  // A short text straight into the buffer's room: 6 bytes a unit at most,
  // after the comma, the line end and the opening quote, with the closing one.
  if (text.size() <= (kRoom - 4) / 6) {
    char* p = Separated();
    *p++ = '"';
    p = PutJsonString(p, text);
    *p++ = '"';
    used_ = static_cast<std::size_t>(p - buffer_.get());
    return;
  }
  Separate();
  std::string quoted = "\"";
  AppendJsonString(quoted, text);
  quoted += '"';
  Put(quoted);
}

void JsonOut::Ascii(std::string_view text) {
  if (text.size() > kRoom - 4) {
    String(std::u16string(text.begin(), text.end()));
    return;
  }
  char* p = Separated();
  *p++ = '"';
  text.copy(p, text.size());
  p += text.size();
  *p++ = '"';
  used_ = static_cast<std::size_t>(p - buffer_.get());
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

// Exact doubles, every one.
constexpr double kPowers[] = {1,   10,  100,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr std::uint64_t kTens[] = {1,
                                   10,
                                   100,
                                   1000,
                                   10000,
                                   100000,
                                   1000000,
                                   10000000,
                                   100000000,
                                   1000000000,
                                   10000000000,
                                   100000000000,
                                   1000000000000,
                                   10000000000000,
                                   100000000000000,
                                   1000000000000000};

// "00" to "99": two digits for one division.
constexpr auto kPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The last count digits of n at out, with leading zeros.
void PutDigits(char* out, std::uint64_t n, int count) {
  char* p = out + count;
  for (; count >= 2; count -= 2) {
    p -= 2;
    std::memcpy(p, &kPairs[static_cast<std::size_t>(2 * (n % 100))], 2);
    n /= 100;
  }
  if (count) *--p = static_cast<char>('0' + n % 10);
}

int DigitCount(std::uint64_t n) {
  int d = 1;
  while (d < 16 && n >= kTens[d]) ++d;
  return d;
}

// The text of value as the decimal n / 10^k, when n is whole, below 1e15,
// and reads back as value; 0 when it does not. Any decimal of 15 digits or
// fewer that reads back as value is the only one (a double holds 15 decimal
// digits), so it is the shortest: the digits std::to_chars gives. It is
// written where fixed notation is not the longer of the two, as to_chars
// chooses.
std::size_t DecimalText(char* out, double value, double a, int k) {
  const double m = a * kPowers[k];
  if (!(m < 1e15)) return 0;
  // Below 1e15 the conversion is exact for a whole m, and only for one.
  const auto whole = static_cast<std::int64_t>(m);  // signed: one instruction each way
  // Both n and 10^k exact: the division rounds n / 10^k as reading it does.
  if (static_cast<double>(whole) != m || (k && m / kPowers[k] != a)) return 0;
  auto n = static_cast<std::uint64_t>(whole);
  // More decimals than needed (12.88 tried with 13) end in zeros: drop them.
  while (k > 0 && n % 10 == 0) n /= 10, --k;
  const int nd = DigitCount(n);
  int significant = nd;
  // A whole number with fewer than five trailing zeros is never shorter in
  // scientific notation: count them only where they may decide.
  if (k == 0 && n != 0 && n % 100000 == 0) {
    for (std::uint64_t t = n; significant > 1 && t % 10 == 0; t /= 10) --significant;
  }
  const int exponent = nd - 1 - k;  // of the first significant digit
  const int fixed = exponent >= 0 ? nd + (k ? 1 : 0) : 2 + k;
  const int expDigits = std::abs(exponent) >= 100 ? 3 : 2;
  const int scientific = significant + (significant > 1 ? 1 : 0) + 2 + expDigits;
  if (n != 0 && fixed > scientific) return 0;
  char* p = out;
  if (std::signbit(value)) *p++ = '-';
  if (k == 0) {
    PutDigits(p, n, nd);
    p += nd;
  } else if (exponent < 0) {
    *p++ = '0', *p++ = '.';
    for (int i = nd; i < k; ++i) *p++ = '0';
    PutDigits(p, n, nd);
    p += nd;
  } else {
    const int wholeDigits = nd - k;
    PutDigits(p, n / kTens[k], wholeDigits);
    p += wholeDigits;
    *p++ = '.';
    PutDigits(p, n % kTens[k], k);
    p += k;
  }
  return static_cast<std::size_t>(p - out);
}

// The text std::to_chars gives for value, found without it for the values
// drawings are made of: at most 15 significant digits and 15 decimals,
// shown in fixed notation. 0 leaves the rest to to_chars.
std::size_t PlainNumber(char* out, double value) {
  const double a = std::fabs(value);
  if (!(a < 1e15)) return 0;
  // A whole number; else as many decimals as 15 digits leave, which the
  // zeros at the end then give back; else fewer, one by one, for a product
  // that missed being whole by its rounding.
  if (const std::size_t n = DecimalText(out, value, a, 0)) return n;
  const int most = a >= 1 ? 15 - DigitCount(static_cast<std::uint64_t>(a)) : 15;
  if (most > 0) {
    if (const std::size_t n = DecimalText(out, value, a, most)) return n;
  }
  for (int k = 1; k < most && k <= 8; ++k) {
    if (const std::size_t n = DecimalText(out, value, a, k)) return n;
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

char* PutEscape(char* p, unsigned unit) {
  *p++ = '\\', *p++ = 'u';
  for (int shift = 12; shift >= 0; shift -= 4) *p++ = kHex[(unit >> shift) & 0xF];
  return p;
}

char* PutUtf8(char* p, char32_t c) {
  if (c < 0x800) {
    *p++ = static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (c >> 12));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (c >> 18));
    *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  *p++ = static_cast<char>(0x80 | (c & 0x3F));
  return p;
}

}  // namespace

char* PutJsonString(char* p, std::u16string_view text) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t u = text[i];
    if (u >= 0x20 && u < 0x80) {
      if (u == u'"' || u == u'\\') *p++ = '\\';
      *p++ = static_cast<char>(u);
    } else if (u < 0x20) {
      p = PutEscape(p, u);
    } else if (u < 0xD800 || u > 0xDFFF) {
      p = PutUtf8(p, u);
    } else if (u <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      p = PutUtf8(p, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      p = PutEscape(p, u);  // a lone surrogate: kept as the unit it is
    }
  }
  return p;
}

void AppendJsonString(std::string& out, std::u16string_view text) {
  // 6 bytes a unit at most: an escape, or a pair's 4 bytes for its 2 units.
  const std::size_t at = out.size();
  out.resize(at + 6 * text.size());
  char* const end = PutJsonString(out.data() + at, text);
  out.resize(static_cast<std::size_t>(end - out.data()));
}
