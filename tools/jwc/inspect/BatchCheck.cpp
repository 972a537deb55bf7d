/*
 * Checks a batch file in two passes over the same bytes: first the encoding and line ends of the
 * whole, then each decoded line, which Read reduces to lower-case text, a directive or a remark.
 * The line pass reports what one line shows by itself and gathers what only the whole file can
 * tell, namely which directives are there and where %~dp0 first stands. Those findings are added
 * after the loop, and a sort then puts all in line order.
 */
#include "tools/jwc/inspect/BatchCheck.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextCodec.h"
#include "tools/jwc/inspect/TextBytes.h"

namespace jwc {

namespace {

// Folds A to Z alone, enough for the command words compared here; Japanese text passes unchanged.
std::u16string Lower(std::u16string_view s) {
  std::u16string t(s);
  for (char16_t& c : t)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return t;
}

bool Blank(char16_t c) { return c == u' ' || c == u'\t'; }

// The words of a command line, split at blanks; quotes are kept in a word.
std::vector<std::u16string> Words(std::u16string_view s) {
  std::vector<std::u16string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && Blank(s[i])) ++i;
    std::size_t start = i;
    bool quoted = false;
    // A blank within quotes does not end the word: start "my title" /w gives three words, the
    // second with its quotes. A quote left open runs to the end of the line.
    while (i < s.size() && (quoted || !Blank(s[i]))) {
      if (s[i] == u'"') quoted = !quoted;
      ++i;
    }
    // Blanks at the end of the line leave i equal to start, and no empty word is added.
    if (i > start) words.emplace_back(s.substr(start, i - start));
  }
  return words;
}

// One line as cmd and the host see it: lower case, without the leading
// blanks and the @ that hides it from the echo.
struct BatchLine {
  std::u16string text;
  std::u16string directive;  // "jww", "cd", ... for REM #jww, REM #cd, ...; empty else
  bool remark = false;       // REM or :: : cmd runs nothing of it
};

BatchLine Read(std::u16string_view raw) {
  BatchLine b;
  std::u16string s = Lower(raw);
  std::size_t i = 0;
  while (i < s.size() && (Blank(s[i]) || s[i] == u'@')) ++i;
  b.text = s.substr(i);
  if (b.text.starts_with(u"::")) b.remark = true;
  // The blank asked for after rem keeps a command such as remove.exe from passing as a remark.
  if (b.text.starts_with(u"rem") && (b.text.size() == 3 || Blank(b.text[3]))) {
    b.remark = true;
    std::size_t j = 3;
    while (j < b.text.size() && Blank(b.text[j])) ++j;
    if (j < b.text.size() && b.text[j] == u'#') {
      std::size_t end = j + 1;
      while (end < b.text.size() && !Blank(b.text[end])) ++end;
      // In "rem #cd x" the # is at 4 and end stops at 7, so two characters from 5 give "cd". A #
      // with nothing after it leaves the directive empty, and the line counts as a plain remark.
      b.directive = b.text.substr(j + 1, end - j - 1);
    }
  }
  while (!b.text.empty() && Blank(b.text.back())) b.text.pop_back();
  return b;
}

}  // namespace

Findings CheckBatchBytes(std::string_view bytes) {
  Findings out;
  if (bytes.empty()) {
    out.push_back({0, "the batch file is empty", "バッチファイルが空です"});
    return out;
  }
  std::size_t line = 0;
  const bool utf8 = LooksLikeUnmarkedUtf8(bytes, line);
  if (utf8) {
    out.push_back({line, "UTF-8: cmd and the host read a batch file as CP932",
                   "UTF-8 です。cmd と Jw_cad はバッチファイルを CP932 として読みます"});
  }
  const DecodedBytes d = Decode(bytes);
  if (d.encoding != platform::TextEncoding::Ansi) {
    out.push_back({1,
                   "a byte-order mark: cmd takes it for part of the first line, and the host "
                   "reads the batch file as CP932",
                   "BOM があります。cmd はそれを 1 行目の一部とみなし、Jw_cad は CP932 として"
                   "読みます"});
  }
  CheckLineEnds(d.text, out);
  // Left out for a file already reported as UTF-8, so that one wrong encoding does not give two
  // kinds of finding.
  if (!utf8) CheckUndecodable(d, bytes, out);

  std::size_t no = 0, firstDirective = 0, ownFolder = 0;
  bool jww = false, cd = false;
  platform::ForEachLine(d.text, [&](std::u16string_view raw) {
    ++no;
    const BatchLine b = Read(raw);
    if (!b.directive.empty()) {
      // Lines count from 1, so 0 can stand for "none seen" here and in ownFolder.
      if (firstDirective == 0) firstDirective = no;
      jww = jww || b.directive == u"jww";
      cd = cd || b.directive == u"cd";
      return;
    }
    if (b.remark) return;
    if (b.text == u"echo off" && firstDirective != 0) {
      out.push_back({no,
                     "@echo off after the directives: it belongs on the first line, before "
                     "them",
                     "@echo off が指示行の後にあります。最初の行に置きます"});
    }
    // Directives and remarks have returned by now, so a %~dp0 in a comment does not count.
    if (ownFolder == 0 && b.text.find(u"%~dp0") != std::u16string::npos) ownFolder = no;
    const std::vector<std::u16string> words = Words(b.text);
    if (!words.empty() && words[0] == u"start") {
      bool waits = false;
      for (const std::u16string& w : words) waits = waits || w == u"/w" || w == u"/wait";
      if (!waits) {
        out.push_back({no,
                       "start without /w: the batch file ends at once and the host reads "
                       "the file back before the program has answered",
                       "start に /w がありません。バッチファイルがすぐ終わり、Jw_cad は"
                       "プログラムが答える前にファイルを読み戻します"});
      }
    }
  });
  // Asked only after the last line, because a directive may stand on any line.
  if (!jww) {
    out.push_back({0, "no REM #jww: the host does not run it as an external transformation",
                   "REM #jww がありません。Jw_cad は外部変形として実行しません"});
  }
  if (!cd && ownFolder != 0) {
    out.push_back({ownFolder,
                   "no REM #cd: the host writes JWC_TEMP.TXT in its own folder, not "
                   "beside this batch file where the program looks for it",
                   "REM #cd がありません。Jw_cad は JWC_TEMP.TXT を自分のフォルダに書き、"
                   "プログラムが探すこのバッチファイルの横には書きません"});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return out;
}

}  // namespace jwc
