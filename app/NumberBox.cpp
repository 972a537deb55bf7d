#include "app/NumberBox.h"

namespace {

// Full-width forms sit at a fixed distance from their ASCII counterparts.
constexpr char16_t kFullWidthFirst = u'\uFF01';  // "！"
constexpr char16_t kFullWidthLast = u'\uFF5E';   // "～"
constexpr int kFullWidthOffset = kFullWidthFirst - u'!';
constexpr char16_t kIdeographicSpace = u'\u3000';
constexpr char16_t kProlongedSoundMark = u'\u30FC';  // "ー", next to "-" on the keyboard

bool IsMinusLookAlike(char16_t c) { return c == u'\u2212' || (c >= u'\u2010' && c <= u'\u2015'); }

}  // namespace

std::u16string NormaliseNumberText(std::u16string_view typed) {
  std::u16string text;
  text.reserve(typed.size());
  for (char16_t c : typed) {
    if (c >= kFullWidthFirst && c <= kFullWidthLast)
      c = static_cast<char16_t>(c - kFullWidthOffset);
    else if (IsMinusLookAlike(c))
      c = u'-';
    else if (c == kIdeographicSpace)
      c = u' ';
    text += c;
  }

  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  const size_t last = text.find_last_not_of(u' ');
  text = text.substr(first, last - first + 1);

  // "ー" is a long vowel everywhere but in a sign's place, where the input
  // method gives it for the minus key.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kProlongedSoundMark) continue;
    if (i == 0 || text[i - 1] == u'e' || text[i - 1] == u'E') text[i] = u'-';
  }
  return text;
}
