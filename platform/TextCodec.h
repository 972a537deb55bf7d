// Text encodings of the files the program reads and writes.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextScan.h"

namespace platform {

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// Decodes bytes in the system's ANSI code page (CP_ACP on Windows, CP932 on
// other systems). A byte that starts no character of the code page (nor a
// valid double-byte pair) becomes one U+FFFD, and decoding goes on with the
// next byte, on every system alike.
std::u16string DecodeAnsi(std::string_view bytes);
// Encodes in the system's ANSI code page. A character is written only as
// bytes that decode back to that same character; any other (the engines'
// one-way "best fit" mappings such as U+00A5 to the backslash byte or
// e-acute to e, and everything the code page lacks) becomes one '?' per
// UTF-16 unit, on every system alike.
std::string EncodeAnsi(std::u16string_view text);
// The system's own conversion behind EncodeAnsi, one-way mappings included.
std::string EncodeAnsiEngine(std::u16string_view text);
// True when the system's ANSI code page is itself UTF-8.
bool AnsiIsUtf8();

std::u16string DecodeUtf8(std::string_view bytes);
std::string EncodeUtf8(std::u16string_view text);

struct DecodedText {
  std::u16string text;
  TextEncoding encoding;
};
// Chooses the encoding by byte-order mark alone (EF BB BF, FF FE, FE FF, in
// that order); without one the bytes are ANSI. The mark is not part of text.
DecodedText DecodeWithByteOrderMark(std::string_view bytes);

// The mark at the start of bytes, as DecodeWithByteOrderMark chooses by it
// (length 0 and Ansi without one).
struct Mark {
  TextEncoding encoding;
  std::size_t length;
};
Mark FindByteOrderMark(std::string_view bytes);
std::u16string DecodeAs(TextEncoding encoding, std::string_view bytes);
bool IsUtf16(TextEncoding encoding);
// Where a text after its mark, or a part of it starting at such a cut, may
// be cut so that each part decodes on its own (DecodeAs) exactly as within
// the whole: just after the last LF that is a character of its own, so that
// no character and no CR LF pair is ever cut; 0 when there is none after the
// first `from` bytes (which are known to hold none).
std::size_t LastLineCut(std::string_view text, std::size_t from, TextEncoding encoding);

// Calls fn(line) for every line of text, in order, with views into text:
// lines end at CR LF, LF or CR (LF CR makes an empty line between), a final
// line end adds no empty line, and NUL ends the text. True when a NUL ended it.
template <class Fn>
bool ForEachLine(std::u16string_view text, Fn&& fn) {
  const std::size_t n = text.size();
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Four units at a time past those above CR: nearly every character.
    while (i + 4 <= n && AnyLaneBelow(FourUnits(text.data() + i), u'\r' + 1) == 0) i += 4;
    if (i == n) break;
    const char16_t c = text[i];
    if (c > u'\r') continue;  // neither NUL nor a line end: nearly every character
    if (c == u'\0') {
      if (start < i) fn(text.substr(start, i - start));
      return true;
    }
    if (c != u'\r' && c != u'\n') continue;
    fn(text.substr(start, i - start));
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) fn(text.substr(start));
  return false;
}

// The same lines as copies.
std::vector<std::u16string> SplitLines(std::u16string_view text);

using LineFn = std::function<void(std::u16string_view line)>;

// Finds the byte-order mark of a text that arrives in pieces of bytes: the
// encoding is known once the longest mark's length has come, or at the end,
// and from then on the bytes after the mark are handed back.
class MarkReader {
 public:
  // The bytes of piece (with those held before it) that follow the mark,
  // valid until the next call; nothing while the mark is not yet known.
  std::string_view Feed(std::string_view piece);
  // The text has ended: whatever is held, after the mark.
  std::string_view Finish();
  std::optional<TextEncoding> Encoding() const { return encoding_; }

 private:
  std::string_view Decide();

  std::string head_;  // the first bytes, until the mark is known
  std::optional<TextEncoding> encoding_;
};

// Decodes a text that arrives in pieces of bytes, cut anywhere, and calls fn
// for every line that SplitLines would give of the whole text decoded as
// DecodeWithByteOrderMark decodes it. Only the bytes after the last line end
// fed are held: a large file is never held whole, in bytes or decoded.
class LineDecoder {
 public:
  explicit LineDecoder(LineFn fn);
  // The next bytes of the text.
  void Feed(std::string_view bytes);
  // The text has ended: the last line, then the encoding the mark chose.
  TextEncoding Finish();

 private:
  void Decode(std::size_t end);

  LineFn fn_;
  MarkReader mark_;
  std::string pending_;      // fed after the mark, not yet decoded
  std::size_t scanned_ = 0;  // bytes of pending_ known to hold no cut
  bool ended_ = false;       // a NUL has ended the text
};

// The same for a text held whole, decoded in pieces of about pieceBytes
// (tests make them tiny); returns the encoding.
TextEncoding ForEachDecodedLine(std::string_view bytes, const LineFn& fn,
                                std::size_t pieceBytes = std::size_t{1} << 20);

struct TextLines {
  std::vector<std::u16string> lines;
  TextEncoding encoding;
};
// Loads and decodes a whole text file; nullopt when it cannot be read.
std::optional<DecodedText> LoadText(const std::u16string& path);
// Loads a whole text file as lines; nullopt when it cannot be read.
std::optional<TextLines> LoadTextLines(const std::u16string& path);

// Joins lines with CR LF after every line (the last one too) and encodes them:
// UTF-8 with EF BB BF when utf8 is true, else the ANSI code page (with the
// mark too when that code page is UTF-8).
std::string EncodeLinesCrLf(const std::vector<std::u16string>& lines, bool utf8);

// Takes one piece of encoded bytes; false when it could not be kept.
using ByteSink = std::function<bool(std::string_view)>;

// Encodes lines exactly as EncodeLinesCrLf does, but hands the bytes on in
// pieces of about a megabyte, so a large answer is never held encoded whole.
class LineEncoder {
 public:
  LineEncoder(bool utf8, ByteSink sink);
  // Lines that are ASCII and already end in CR LF: the same bytes in every
  // encoding, so they pass through unchanged.
  void AsciiLines(std::string_view bytes);
  void Line(std::u16string_view line);
  // Hands on what is left; false when any piece could not be kept.
  bool Finish();

 private:
  void FlushChunk();
  void Write(std::string_view bytes);

  bool utf8_;
  ByteSink sink_;
  bool ok_ = true;
  std::string out_;       // encoded, not yet handed on
  std::u16string chunk_;  // non-ASCII lines with their CR LF, not yet encoded
};

}  // namespace platform
