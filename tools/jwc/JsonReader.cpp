#include "tools/jwc/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kPiece = std::size_t{1} << 20;
constexpr std::size_t kLongestNumber = 1024;
constexpr std::size_t kDeepest = 32;  // levels; the format has five

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// ~ and / in a member name, as a JSON pointer writes them.
void AppendPointerPart(std::string& out, std::string_view part) {
  out += '/';
  for (char c : part) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
}

}  // namespace

JsonReader::JsonReader(ByteSource& source, std::uint64_t limit)
    : source_(source), limit_(limit), buffer_(kPiece) {
  // The levels hold the names that NextMember hands out as views: they must
  // not move while the document's few levels come and go.
  levels_.reserve(kDeepest);
}

bool JsonReader::Refill() {
  consumed_ += end_;
  pos_ = end_ = 0;
  end_ = source_.Read(buffer_.data(), buffer_.size());
  ended_ = end_ == 0;
  if (consumed_ + end_ > limit_) {
    const std::string mib = std::to_string(limit_ >> 20);
    throw JsonError("larger than " + mib + " MiB, the most jwc takes",
                    "jwc が扱える " + mib + " MiB を超えています");
  }
  return end_ > 0;
}

int JsonReader::SkipBlanks() {
  for (;;) {
    const int c = PeekByte();
    if (c == '\n') {
      ++line_;
      lineStart_ = consumed_ + pos_ + 1;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      return c;
    }
    ++pos_;
  }
}

void JsonReader::Malformed(std::string_view english, std::string_view japanese) const {
  // The column of the byte that showed the mistake, which was just taken,
  // or of the place just after the last byte when the text ended.
  const std::uint64_t at = consumed_ + pos_ + (ended_ ? 1 : 0);
  const std::uint64_t column = at > lineStart_ ? at - lineStart_ : 1;
  const std::string where = "line " + std::to_string(line_) + ", column " + std::to_string(column);
  const std::string where_ja = std::to_string(line_) + " 行 " + std::to_string(column) + " 桁目";
  throw JsonError(where + ": malformed JSON: " + std::string(english),
                  where_ja + ": JSON の誤り: " + std::string(japanese));
}

std::string JsonReader::Pointer() const {
  std::string p;
  for (const Level& l : levels_) {
    if (l.first) break;  // no member or element yet: the container itself
    if (l.object) {
      AppendPointerPart(p, l.Name());
    } else {
      p += '/' + std::to_string(l.index);
    }
  }
  return p.empty() ? "/" : p;
}

void JsonReader::Fail(std::string_view english, std::string_view japanese) const {
  const std::string p = Pointer();
  throw JsonError("at " + p + ": " + std::string(english), p + ": " + std::string(japanese));
}

void JsonReader::FailMember(std::string_view name, std::string_view english,
                            std::string_view japanese) const {
  std::string p = Pointer();
  if (p == "/") p.clear();
  AppendPointerPart(p, name);
  throw JsonError("at " + p + ": " + std::string(english), p + ": " + std::string(japanese));
}

JsonReader::Type JsonReader::Peek() {
  const int c = SkipBlanks();
  switch (c) {
    case '{':
      return Type::Object;
    case '[':
      return Type::Array;
    case '"':
      return Type::String;
    case 't':
    case 'f':
      return Type::Bool;
    case 'n':
      return Type::Null;
    default:
      if (c == '-' || IsDigit(c)) return Type::Number;
      if (c >= 0) ++pos_;
      if (c < 0)
        Malformed("the text ends where a value is expected", "値の前でテキストが終わっています");
      Malformed("a value is expected", "値がありません");
  }
}

void JsonReader::Expect(char c, std::string_view what) {
  const int got = SkipBlanks();
  if (got >= 0) ++pos_;
  if (got != c) {
    Malformed(std::string(what) + " is expected", std::string(what) + " がありません");
  }
}

void JsonReader::BeginObject() {
  if (Peek() != Type::Object) Fail("an object is expected", "オブジェクトが必要です");
  if (levels_.size() == kDeepest) Fail("nested too deeply", "入れ子が深すぎます");
  ++pos_;
  levels_.push_back(Level{true, true, 0, {}, 0, true, {}});
}

void JsonReader::BeginArray() {
  if (Peek() != Type::Array) Fail("an array is expected", "配列が必要です");
  if (levels_.size() == kDeepest) Fail("nested too deeply", "入れ子が深すぎます");
  ++pos_;
  levels_.push_back(Level{false, true, 0, {}, 0, true, {}});
}

bool JsonReader::NextMember(std::string_view& name) {
  Level& l = levels_.back();
  // The common case at once: `,"name":` (or `"name":` first), no blanks, a
  // short plain name, all within the buffer.
  if (end_ - pos_ > sizeof l.shortName + 4) {
    const char* const start = buffer_.data() + pos_;
    const char* p = start;
    if (!l.first && *p == ',') ++p;
    if ((l.first || p > start) && *p == '"') {
      const char* const from = ++p;
      while (p - from < static_cast<std::ptrdiff_t>(sizeof l.shortName)) {
        const auto b = static_cast<unsigned char>(*p);
        if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') break;
        ++p;
      }
      if (*p == '"' && p[1] == ':') {
        l.shortLength = static_cast<std::size_t>(p - from);
        // The buffer holds all of shortName's bytes from here: one fixed move.
        std::memcpy(l.shortName, from, sizeof l.shortName);
        l.isShort = true;
        l.first = false;
        pos_ += static_cast<std::size_t>(p + 2 - start);
        name = l.Name();
        return true;
      }
    }
  }
  int c = SkipBlanks();
  if (c == '}') {
    ++pos_;
    levels_.pop_back();
    return false;
  }
  if (!l.first) {
    if (c >= 0) ++pos_;
    if (c != ',') Malformed("',' or '}' is expected", "',' か '}' がありません");
    c = SkipBlanks();
  }
  if (c >= 0) ++pos_;
  if (c != '"') Malformed("a member name is expected", "メンバー名がありません");
  // A plain name within the buffer, as every name of the format is, at once.
  std::size_t run = pos_;
  while (run < end_) {
    const unsigned char b = static_cast<unsigned char>(buffer_[run]);
    if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') break;
    ++run;
  }
  if (run < end_ && buffer_[run] == '"' && run - pos_ <= sizeof l.shortName) {
    const char* from = buffer_.data() + pos_;
    l.shortLength = run - pos_;
    for (std::size_t i = 0; i < l.shortLength; ++i) l.shortName[i] = from[i];
    l.isShort = true;
    pos_ = run + 1;
  } else {
    ReadNameInto(l.longName);
    l.isShort = false;
  }
  l.first = false;
  name = l.Name();
  Expect(':', "':'");
  return true;
}

bool JsonReader::NextMember(std::string_view& name, std::string_view guess, bool& guessed) {
  Level& l = levels_.back();
  // `,"guess":` (or `"guess":` first) compared at once: in a long array of
  // like objects the names come in the same order, object after object.
  guessed = false;
  if (!guess.empty() && guess.size() <= sizeof l.shortName &&
      end_ - pos_ > sizeof l.shortName + 4) {
    const char* const start = buffer_.data() + pos_;
    const char* p = start;
    if (!l.first && *p == ',') ++p;
    std::size_t same = 0;  // short names: a loop beats a call of memcmp
    if ((l.first || p > start) && *p == '"') {
      while (same < guess.size() && p[1 + same] == guess[same]) ++same;
    }
    if (same == guess.size() && p[1 + same] == '"' && p[2 + same] == ':') {
      l.shortLength = guess.size();
      std::memcpy(l.shortName, p + 1, sizeof l.shortName);
      l.isShort = true;
      l.first = false;
      pos_ += static_cast<std::size_t>(p + 3 + guess.size() - start);
      name = l.Name();
      guessed = true;
      return true;
    }
  }
  return NextMember(name);
}

bool JsonReader::NextElement() {
  Level& l = levels_.back();
  const int c = SkipBlanks();
  if (c == ']') {
    ++pos_;
    levels_.pop_back();
    return false;
  }
  if (l.first) {
    l.first = false;
  } else {
    ++pos_;
    if (c != ',') Malformed("',' or ']' is expected", "',' か ']' がありません");
    ++l.index;
  }
  return true;
}

unsigned JsonReader::Hex4() {
  unsigned v = 0;
  for (int i = 0; i < 4; ++i) {
    const int c = Get();
    unsigned d;
    if (IsDigit(c)) {
      d = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      d = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      d = static_cast<unsigned>(c - 'A' + 10);
    } else {
      Malformed("four hexadecimal digits are expected after \\u",
                "\\u の後に 16 進 4 桁が必要です");
    }
    v = v * 16 + d;
  }
  return v;
}

void JsonReader::ReadStringInto(std::u16string& out) {
  out.clear();
  for (;;) {
    // A run of plain ASCII at a time: nearly every character of a drawing.
    std::size_t run = pos_;
    while (run < end_) {
      const unsigned char b = static_cast<unsigned char>(buffer_[run]);
      if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') break;
      ++run;
    }
    out.append(buffer_.begin() + static_cast<std::ptrdiff_t>(pos_),
               buffer_.begin() + static_cast<std::ptrdiff_t>(run));
    pos_ = run;
    const int c = Get();
    if (c < 0) Malformed("the text ends inside a string", "文字列の途中でテキストが終わっています");
    if (c == '"') return;
    if (c == '\\') {
      const int e = Get();
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += static_cast<char16_t>(e);
          break;
        case 'b':
          out += u'\b';
          break;
        case 'f':
          out += u'\f';
          break;
        case 'n':
          out += u'\n';
          break;
        case 'r':
          out += u'\r';
          break;
        case 't':
          out += u'\t';
          break;
        case 'u':
          out += static_cast<char16_t>(Hex4());
          break;
        default:
          Malformed("an unknown escape in a string", "文字列に不明なエスケープがあります");
      }
      continue;
    }
    if (c < 0x20) {
      Malformed("a control character in a string (write it as \\u00XX)",
                "文字列に制御文字があります (\\u00XX と書いてください)");
    }
    if (c < 0x80) {
      out += static_cast<char16_t>(c);
      continue;
    }
    // UTF-8, strictly: shortest forms only, no surrogates, at most U+10FFFF.
    int more;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1, cp = static_cast<char32_t>(c & 0x1F);
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2, cp = static_cast<char32_t>(c & 0x0F);
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3, cp = static_cast<char32_t>(c & 0x07);
    } else {
      Malformed("invalid UTF-8", "UTF-8 として正しくありません");
    }
    for (int i = 0; i < more; ++i) {
      const int t = Get();
      if (t < 0x80 || t > 0xBF) Malformed("invalid UTF-8", "UTF-8 として正しくありません");
      cp = (cp << 6) | static_cast<char32_t>(t & 0x3F);
    }
    if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (more == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
      Malformed("invalid UTF-8", "UTF-8 として正しくありません");
    }
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
}

void JsonReader::ReadNameInto(std::string& out) {
  ReadStringInto(string_);
  out.clear();
  for (char16_t u : string_) {
    // Names of the format are ASCII; any other is unknown, and shown as '?'.
    out += u < 0x80 ? static_cast<char>(u) : '?';
  }
}

const std::u16string& JsonReader::String() {
  if (Peek() != Type::String) Fail("a string is expected", "文字列が必要です");
  ++pos_;
  ReadStringInto(string_);
  return string_;
}

void JsonReader::ReadNumberText() {
  // A number within the buffer, followed there by the byte after it, at once,
  // with the value of its digits for the shortcuts of Number and Integer.
  {
    const char* const begin = buffer_.data() + pos_;
    const char* const end = buffer_.data() + end_;
    const char* p = begin;
    Plain plain;
    // A run of digits added up as they come; leading zeros do not count, and
    // past 19 significant digits the sum may have wrapped: no shortcut then.
    auto digits = [&p, end, &plain](bool decimals) {
      const char* const from = p;
      std::uint64_t m = plain.mantissa;
      while (p < end && IsDigit(static_cast<unsigned char>(*p))) {
        m = m * 10 + static_cast<std::uint64_t>(*p - '0');
        ++p;
      }
      const int run = static_cast<int>(p - from);
      if (decimals) plain.decimals += run;
      const char* d = from;
      if (plain.mantissa == 0) {
        while (d < p && *d == '0') ++d;
      }
      if (plain.digits + (p - d) > 19) {
        plain.digits = 20, plain.mantissa = 0;
      } else {
        plain.digits += static_cast<int>(p - d);
        plain.mantissa = m;
      }
      return run > 0;
    };
    bool ok = true;
    if (p < end && *p == '-') ++p, plain.negative = true;
    if (p < end && *p == '0') {
      ++p;
    } else {
      ok = digits(false);
    }
    if (ok && p < end && *p == '.') {
      ++p;
      plain.decimals = 0;
      ok = digits(true);
    }
    if (ok && p < end && (*p == 'e' || *p == 'E')) {
      ++p;
      if (p < end && (*p == '+' || *p == '-')) ++p;
      plain.exponent = true;
      const std::uint64_t m = plain.mantissa;
      const int d = plain.digits;
      ok = digits(false);
      plain.mantissa = m, plain.digits = d;
    }
    if (ok && p < end && static_cast<std::size_t>(p - begin) <= kLongestNumber) {
      // A view into the buffer: valid until the next read, which is enough.
      numberText_ = std::string_view(begin, static_cast<std::size_t>(p - begin));
      pos_ += static_cast<std::size_t>(p - begin);
      plain_ = plain;
      plain_.known = plain.digits <= 15 && !plain.exponent;
      return;
    }
  }
  plain_.known = false;
  // At the buffer's end, or malformed: byte by byte, to find the mistake.
  number_.clear();
  auto take = [this] {
    const int c = Get();
    if (number_.size() >= kLongestNumber) Malformed("a number too long", "数値が長すぎます");
    number_ += static_cast<char>(c);
  };
  if (PeekByte() == '-') take();
  if (PeekByte() == '0') {
    take();
  } else if (IsDigit(PeekByte())) {
    while (IsDigit(PeekByte())) take();
  } else {
    ++pos_;
    Malformed("a digit is expected", "数字がありません");
  }
  if (PeekByte() == '.') {
    take();
    if (!IsDigit(PeekByte())) {
      ++pos_;
      Malformed("a digit is expected after '.'", "'.' の後に数字がありません");
    }
    while (IsDigit(PeekByte())) take();
  }
  if (PeekByte() == 'e' || PeekByte() == 'E') {
    take();
    if (PeekByte() == '+' || PeekByte() == '-') take();
    if (!IsDigit(PeekByte())) {
      ++pos_;
      Malformed("a digit is expected in the exponent", "指数に数字がありません");
    }
    while (IsDigit(PeekByte())) take();
  }
  numberText_ = number_;
}

double JsonReader::Number() {
  // A number straight after its name, as written without blanks: no Peek.
  const int c = pos_ < end_ ? static_cast<unsigned char>(buffer_[pos_]) : -1;
  if (!IsDigit(c) && c != '-' && Peek() != Type::Number) {
    Fail("a number is expected", "数値が必要です");
  }
  ReadNumberText();
  return NumberOfText();
}

double JsonReader::NumberOfText() {
  // Up to 15 digits and 22 decimals without an exponent, as drawings' numbers
  // nearly always are: the digits and the power of ten are exact doubles, so
  // one division rounds the decimal's value correctly, as from_chars does.
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (plain_.known && plain_.decimals <= 22) {
    double v = static_cast<double>(plain_.mantissa);
    if (plain_.decimals > 0) v /= kPowers[plain_.decimals];
    return plain_.negative ? -v : v;
  }
  double v = 0;
  const char* first = numberText_.data();
  const char* last = first + numberText_.size();
  const auto r = std::from_chars(first, last, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond a double, or below its smallest: strtod gives the infinity or
    // the rounded tiny value ("C" locale: jwc never sets another).
    v = std::strtod(std::string(numberText_).c_str(), nullptr);
  } else if (r.ec != std::errc() || r.ptr != last) {
    Fail("a number is expected", "数値が必要です");
  }
  return v;
}

int JsonReader::Integer(std::int64_t lo, std::int64_t hi) {
  // One digit and then no more of the number, as most attributes come.
  if (end_ - pos_ >= 2) {
    const char* const p = buffer_.data() + pos_;
    const char next = p[1];
    if (IsDigit(static_cast<unsigned char>(p[0])) && !IsDigit(static_cast<unsigned char>(next)) &&
        next != '.' && next != 'e' && next != 'E') {
      const int n = p[0] - '0';
      if (n >= lo && n <= hi) {
        ++pos_;
        return n;
      }
    }
  }
  if (Peek() != Type::Number) Fail("a number is expected", "数値が必要です");
  ReadNumberText();
  // Plain digits, as whole numbers nearly always come, without from_chars.
  if (plain_.known && plain_.decimals < 0) {
    const auto m = static_cast<std::int64_t>(plain_.mantissa);
    const std::int64_t n = plain_.negative ? -m : m;
    if (n >= lo && n <= hi) return static_cast<int>(n);
  }
  const double v = NumberOfText();
  if (!(v >= static_cast<double>(lo) && v <= static_cast<double>(hi)) || std::floor(v) != v) {
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    const std::string range_ja = std::to_string(lo) + " から " + std::to_string(hi);
    Fail("a whole number from " + range + " is expected, not " + std::string(numberText_),
         range_ja + " の整数が必要です (" + std::string(numberText_) + ")");
  }
  return static_cast<int>(v);
}

void JsonReader::ReadLiteral(std::string_view word) {
  for (char w : word) {
    if (Get() != w) Malformed("an unknown word", "不明な語です");
  }
}

bool JsonReader::Bool() {
  const Type t = Peek();
  if (t != Type::Bool) Fail("true or false is expected", "true か false が必要です");
  const bool v = PeekByte() == 't';
  ReadLiteral(v ? "true" : "false");
  return v;
}

void JsonReader::End() {
  const int c = SkipBlanks();
  if (c >= 0) {
    ++pos_;
    Malformed("text after the end of the document", "文書の終わりの後に文字があります");
  }
}
