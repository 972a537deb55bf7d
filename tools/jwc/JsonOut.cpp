#include "tools/jwc/JsonOut.h"

#include <charconv>
#include <cmath>

void JsonOut::Begin(char bracket) {
  Separate();
  text_ += bracket;
  first_ = true;
}

void JsonOut::End(char bracket) {
  LineEnd();
  text_ += bracket;
  first_ = false;
  MaybeFlush();
}

void JsonOut::Name(std::string_view name) {
  Separate();
  text_ += '"';
  text_ += name;
  text_ += "\":";
  first_ = true;
}

void JsonOut::Number(double value) {
  Separate();
  AppendJsonNumber(text_, value);
}

void JsonOut::Int(int value) {
  Separate();
  char digits[16];
  const auto r = std::to_chars(digits, digits + sizeof digits, value);
  text_.append(digits, r.ptr);
}

void JsonOut::Bool(bool value) {
  Separate();
  text_ += value ? "true" : "false";
}

void JsonOut::String(std::u16string_view text) {
  Separate();
  text_ += '"';
  AppendJsonString(text_, text);
  text_ += '"';
}

bool JsonOut::Flush() {
  LineEnd();
  return Send();
}

bool JsonOut::Send() {
  if (!failed_ && !text_.empty() && !sink_(text_)) failed_ = true;
  text_.clear();
  return !failed_;
}

void AppendJsonNumber(std::string& out, double value) {
  if (std::isinf(value)) {
    out += value < 0 ? "-1e999" : "1e999";
    return;
  }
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
