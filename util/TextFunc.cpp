// 0-based text functions on UTF-16 code units. They clamp instead of failing,
// so callers can slice tokenizer input without bounds checks of their own.
#include <cstddef>
#include <string>

#include "util/MyFunc.h"

namespace {

std::size_t ClampStart(std::u16string_view s, int i) {
  if (i <= 0) return 0;
  const std::size_t start = static_cast<std::size_t>(i);
  return start < s.size() ? start : s.size();
}

}  // namespace

int TextLen(std::u16string_view s) { return static_cast<int>(s.size()); }

std::u16string TextChar(std::u16string_view s, int i) {
  // Callers keep i in range; an empty text rather than a stray read if not.
  if (i < 0 || static_cast<std::size_t>(i) >= s.size()) return std::u16string();
  return std::u16string(1, s[static_cast<std::size_t>(i)]);
}

int TextPos(std::u16string_view part, std::u16string_view s) {
  if (part.empty() || s.empty()) return -1;
  const std::size_t at = s.find(part);
  return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

std::u16string TextFrom(std::u16string_view s, int i) {
  return std::u16string(s.substr(ClampStart(s, i)));
}

std::u16string TextMid(std::u16string_view s, int i, int n) {
  if (n <= 0) return std::u16string();
  return std::u16string(s.substr(ClampStart(s, i), static_cast<std::size_t>(n)));
}

std::u16string StripBlanks(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (c > u' ' && c != u'\u3000') out += c;
  }
  return out;
}

bool IsHankaku(std::u16string_view s) {
  // An ordinal text comparison, as the tokenizer's range test was written;
  // for the single units it passes this is the two code-point ranges.
  const bool ascii = s >= std::u16string_view(u" ") && s <= std::u16string_view(u"~");
  const bool kana = s >= std::u16string_view(u"\uFF61") && s <= std::u16string_view(u"\uFF9F");
  return ascii || kana;
}

int SurrogateKind(std::u16string_view s) {
  if (s.empty()) return 0;
  const char16_t c = s[0];
  if (c >= 0xD800 && c <= 0xDBFF) return 1;
  if (c >= 0xDC00 && c <= 0xDFFF) return 2;
  return 0;
}
