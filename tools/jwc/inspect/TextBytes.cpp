/*
 * Finds mistakes that show in the bytes or the decoded text before any record is parsed.
 * LooksLikeUnmarkedUtf8 works on the raw bytes, the two Check functions on the text that Decode
 * returns, and these append at most one finding per kind of mistake, placed at its first line.
 */
#include "tools/jwc/inspect/TextBytes.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace jwc {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// The 1-based line of position end in text, line ends as the library counts
// them: CR LF is one, CR and LF alone one each.
template <class Text>
std::size_t LineAt(const Text& text, std::size_t end) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < end && i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < end && text[i + 1] == '\n') ++i;
      ++line;
    } else if (text[i] == '\n') {
      ++line;
    }
  }
  return line;
}

}  // namespace

DecodedBytes Decode(std::string_view bytes) {
  platform::DecodedText d = platform::DecodeWithByteOrderMark(bytes);
  return {std::move(d.text), d.encoding};
}

// Leaves line untouched when the answer is false.
bool LooksLikeUnmarkedUtf8(std::string_view bytes, std::size_t& line) {
  if (platform::FindByteOrderMark(bytes).length != 0) return false;
  std::size_t first = bytes.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // char may be signed, and a byte above 0x7F would then compare as negative without the cast.
    if (static_cast<unsigned char>(bytes[i]) > 0x7F) {
      first = i;
      break;
    }
  }
  if (first == bytes.size()) return false;  // ASCII reads the same in both
  // The decoder puts U+FFFD where bytes are not valid UTF-8, so finding one rules UTF-8 out.
  if (platform::DecodeUtf8(bytes).find(kReplacement) != std::u16string::npos) return false;
  line = LineAt(bytes, first);
  return true;
}

void CheckLineEnds(const std::u16string& text, Findings& out) {
  std::size_t line = 1, firstLf = 0, firstCr = 0, lfs = 0, crs = 0;
  // Stops at a NUL, where the reading of lines stops too. For a LF b CR LF c CR, firstLf is 1 and
  // firstCr is 3, with one of each counted.
  for (std::size_t i = 0; i < text.size() && text[i] != u'\0'; ++i) {
    if (text[i] == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') {
        ++i;
      } else {
        if (crs++ == 0) firstCr = line;
      }
      ++line;
    } else if (text[i] == u'\n') {
      if (lfs++ == 0) firstLf = line;
      ++line;
    }
  }
  if (lfs > 0) {
    out.push_back({firstLf,
                   "the line ends in LF alone (" + std::to_string(lfs) +
                       " lines in all): the host expects CR LF",
                   "行末が LF だけです（全部で " + std::to_string(lfs) +
                       " 行）。Jw_cad は CR LF を読みます"});
  }
  if (crs > 0) {
    out.push_back({firstCr,
                   "the line ends in CR alone (" + std::to_string(crs) +
                       " lines in all): the host expects CR LF",
                   "行末が CR だけです（全部で " + std::to_string(crs) +
                       " 行）。Jw_cad は CR LF を読みます"});
  }
}

void CheckUndecodable(const DecodedBytes& d, std::string_view bytes, Findings& out) {
  const std::size_t at = d.text.find(kReplacement);
  if (at == std::u16string::npos) return;
  const bool utf8 = d.encoding == platform::TextEncoding::Utf8;
  // U+FFFD written as itself in UTF-8 is a character, not a fault.
  if (utf8 && bytes.find("\xEF\xBF\xBD") != std::string_view::npos) return;
  if (utf8) {
    out.push_back({LineAt(d.text, at), "bytes that are not UTF-8: the host shows them garbled",
                   "UTF-8 でないバイトがあります。文字が化けます"});
  } else {
    out.push_back({LineAt(d.text, at),
                   "bytes that are no CP932 character: the host shows them garbled",
                   "CP932 の文字でないバイトがあります。文字が化けます"});
  }
}

}  // namespace jwc
