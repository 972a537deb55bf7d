// Byte-order marks, UTF-8 and UTF-16, line splitting and whole-file loading.
// The ANSI code page lives in AnsiCodePage_*.cpp.
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/FileSystem.h"

namespace platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  std::u16string out;
  out.resize(units + (bytes.size() % 2));
  const int hi = bigEndian ? 0 : 1;
  const int lo = 1 - hi;
  for (std::size_t i = 0; i < units; ++i) {
    out[i] = static_cast<char16_t>((p[2 * i + hi] << 8) | p[2 * i + lo]);
  }
  // An odd last byte is half a code unit: it becomes a replacement character
  // rather than vanishing, so the damage stays visible.
  if (bytes.size() % 2 != 0) out[units] = kReplacement;
  return out;
}

// Joined lines are encoded in pieces of about this many code units, so that
// saving a large buffer never holds the whole text twice.
constexpr std::size_t kEncodeChunk = 1 << 20;

}  // namespace

std::u16string DecodeUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  // Every sequence, valid or not, yields at most one unit per byte.
  std::u16string out;
  out.resize(bytes.size());
  char16_t* o = out.data();
  while (p < end) {
    const unsigned c = *p;
    if (c < 0x80) {
      *o++ = static_cast<char16_t>(c);
      ++p;
      continue;
    }
    // Sequence length and the allowed range of the second byte; the narrowed
    // ranges reject overlong forms, UTF-16 surrogates and values > U+10FFFF.
    int len = 0;
    unsigned lo2 = 0x80;
    unsigned hi2 = 0xBF;
    std::uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
      if (c == 0xE0) lo2 = 0xA0;
      if (c == 0xED) hi2 = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
      if (c == 0xF0) lo2 = 0x90;
      if (c == 0xF4) hi2 = 0x8F;
    } else {
      *o++ = kReplacement;
      ++p;
      continue;
    }
    // A broken sequence is replaced once for its valid prefix; the byte that
    // broke it starts the next sequence.
    int taken = 1;
    bool ok = true;
    for (; taken < len; ++taken) {
      if (p + taken >= end) {
        ok = false;
        break;
      }
      const unsigned b = p[taken];
      const unsigned lo = taken == 1 ? lo2 : 0x80;
      const unsigned hi = taken == 1 ? hi2 : 0xBF;
      if (b < lo || b > hi) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    p += taken;
    if (!ok) {
      *o++ = kReplacement;
    } else if (cp < 0x10000) {
      *o++ = static_cast<char16_t>(cp);
    } else {
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

namespace {

void AppendUtf8(std::string& out, std::u16string_view text) {
  const std::size_t n = text.size();
  std::size_t size = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      size += 1;
    } else if (c < 0x800) {
      size += 2;
    } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
      size += 4;
      ++i;
    } else {
      size += 3;  // lone surrogates too: they are written as U+FFFD
    }
  }
  const std::size_t at = out.size();
  out.resize(at + size);
  char* o = out.data() + at;
  auto put = [&o](std::uint32_t b) { *o++ = static_cast<char>(b); };
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t c = text[i];
    if (c < 0x80) {
      put(c);
    } else if (c < 0x800) {
      put(0xC0 | (c >> 6));
      put(0x80 | (c & 0x3F));
    } else if (IsHighSurrogate(text[i]) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
      put(0xF0 | (c >> 18));
      put(0x80 | ((c >> 12) & 0x3F));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    } else {
      // A lone surrogate has no UTF-8 form; emitting its raw bits would make
      // the file invalid UTF-8 for the reader.
      if (c >= 0xD800 && c <= 0xDFFF) c = kReplacement;
      put(0xE0 | (c >> 12));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    }
  }
}

}  // namespace

std::string EncodeUtf8(std::u16string_view text) {
  std::string out;
  AppendUtf8(out, text);
  return out;
}

std::string EncodeAnsi(std::u16string_view text) {
  std::string bytes = EncodeAnsiEngine(text);
  // The usual case: everything came through exactly, checked in one pass.
  if (DecodeAnsi(bytes) == text) return bytes;
  std::string out;
  out.reserve(bytes.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const std::size_t len =
        IsHighSurrogate(text[i]) && i + 1 < n && IsLowSurrogate(text[i + 1]) ? 2 : 1;
    const std::u16string_view one = text.substr(i, len);
    if (one[0] < 0x80) {
      out += static_cast<char>(one[0]);
    } else {
      const std::string encoded = EncodeAnsiEngine(one);
      if (DecodeAnsi(encoded) == one) {
        out += encoded;
      } else {
        out.append(len, '?');
      }
    }
    i += len;
  }
  return out;
}

DecodedText DecodeWithByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) {
    return {DecodeUtf8(bytes.substr(3)), TextEncoding::Utf8};
  }
  if (bytes.starts_with("\xFF\xFE")) {
    return {DecodeUtf16(bytes.substr(2), false), TextEncoding::Utf16LE};
  }
  if (bytes.starts_with("\xFE\xFF")) {
    return {DecodeUtf16(bytes.substr(2), true), TextEncoding::Utf16BE};
  }
  return {DecodeAnsi(bytes), TextEncoding::Ansi};
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  lines.reserve(static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char16_t c) { return c == u'\n' || c == u'\r'; }) +
      1));
  ForEachLine(text, [&lines](std::u16string_view line) { lines.emplace_back(line); });
  return lines;
}

Mark FindByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return {TextEncoding::Utf8, 3};
  if (bytes.starts_with("\xFF\xFE")) return {TextEncoding::Utf16LE, 2};
  if (bytes.starts_with("\xFE\xFF")) return {TextEncoding::Utf16BE, 2};
  return {TextEncoding::Ansi, 0};
}

std::u16string DecodeAs(TextEncoding encoding, std::string_view bytes) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return DecodeUtf8(bytes);
    case TextEncoding::Utf16LE:
      return DecodeUtf16(bytes, false);
    case TextEncoding::Utf16BE:
      return DecodeUtf16(bytes, true);
    case TextEncoding::Ansi:
      break;
  }
  return DecodeAnsi(bytes);
}

bool IsUtf16(TextEncoding encoding) {
  return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

// In the byte encodings a LF after a byte below 80 hex stands alone: only
// such a byte cannot start a double-byte character (Windows' CP932 decoder
// takes a lead byte and a following LF as one invalid character).
std::size_t LastLineCut(std::string_view text, std::size_t from, TextEncoding encoding) {
  if (IsUtf16(encoding)) {
    const std::size_t lfAt = encoding == TextEncoding::Utf16LE ? 0 : 1;
    for (std::size_t i = text.size() & ~std::size_t{1}; i >= from + 2; i -= 2) {
      if (text[i - 2 + lfAt] == '\n' && text[i - 1 - lfAt] == '\0') return i;
    }
    return 0;
  }
  for (std::size_t i = text.size(); i >= from + 1; --i) {
    if (text[i - 1] != '\n') continue;
    if (i == 1 || static_cast<unsigned char>(text[i - 2]) < 0x80) return i;
  }
  return 0;
}

std::string_view MarkReader::Feed(std::string_view piece) {
  if (encoding_) {
    if (!head_.empty()) head_ = {};  // what the last call handed back is done with
    return piece;
  }
  head_ += piece;
  // The longest mark has three bytes.
  if (head_.size() < kUtf8Mark.size()) return {};
  return Decide();
}

std::string_view MarkReader::Finish() { return encoding_ ? std::string_view{} : Decide(); }

std::string_view MarkReader::Decide() {
  const Mark mark = FindByteOrderMark(head_);
  encoding_ = mark.encoding;
  return std::string_view(head_).substr(mark.length);
}

LineDecoder::LineDecoder(LineFn fn) : fn_(std::move(fn)) {}

void LineDecoder::Feed(std::string_view bytes) {
  if (ended_) return;
  const std::string_view text = mark_.Feed(bytes);
  if (!mark_.Encoding()) return;
  const TextEncoding encoding = *mark_.Encoding();
  pending_ += text;
  Decode(LastLineCut(pending_, scanned_, encoding));
  // What is left after the last cut holds none: a long line is searched once.
  scanned_ = IsUtf16(encoding) ? pending_.size() & ~std::size_t{1} : pending_.size();
}

TextEncoding LineDecoder::Finish() {
  pending_ += mark_.Finish();
  if (!ended_) Decode(pending_.size());
  pending_.clear();
  return *mark_.Encoding();
}

void LineDecoder::Decode(std::size_t end) {
  if (end == 0) return;
  const std::u16string piece =
      DecodeAs(*mark_.Encoding(), std::string_view(pending_).substr(0, end));
  pending_.erase(0, end);
  // NUL ends the whole text, not just this piece.
  if (ForEachLine(piece, fn_)) {
    ended_ = true;
    pending_.clear();
  }
}

TextEncoding ForEachDecodedLine(std::string_view bytes, const LineFn& fn, std::size_t pieceBytes) {
  LineDecoder decoder(fn);
  const std::size_t step = std::max<std::size_t>(pieceBytes, 1);
  for (std::size_t start = 0; start < bytes.size(); start += step)
    decoder.Feed(bytes.substr(start, step));
  return decoder.Finish();
}

std::optional<DecodedText> LoadText(const std::u16string& path) {
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return DecodeWithByteOrderMark(*bytes);
}

std::optional<TextLines> LoadTextLines(const std::u16string& path) {
  std::optional<DecodedText> decoded = LoadText(path);
  if (!decoded) return std::nullopt;
  return TextLines{SplitLines(decoded->text), decoded->encoding};
}

// Encoded bytes are handed on in pieces of about this size.
constexpr std::size_t kSinkPiece = std::size_t{1} << 20;

LineEncoder::LineEncoder(bool utf8, ByteSink sink) : utf8_(utf8), sink_(std::move(sink)) {
  out_.reserve(kSinkPiece + 4096);
  if (utf8_ || AnsiIsUtf8()) out_ += kUtf8Mark;
}

void LineEncoder::AsciiLines(std::string_view bytes) {
  FlushChunk();
  if (out_.size() + bytes.size() <= kSinkPiece) {
    out_ += bytes;
    return;
  }
  Write(out_);
  out_.clear();
  Write(bytes);
}

void LineEncoder::Line(std::u16string_view line) {
  if (utf8_) {
    AppendUtf8(out_, line);
    out_ += "\r\n";
  } else if (chunk_.empty() &&
             std::all_of(line.begin(), line.end(), [](char16_t c) { return c < 0x80; })) {
    // ASCII is the same bytes in every ANSI code page and nearly all of what
    // we write: between chunks such lines go straight into the output.
    const std::size_t at = out_.size();
    out_.resize(at + line.size() + 2);
    char* o = out_.data() + at;
    for (char16_t c : line) *o++ = static_cast<char>(c);
    o[0] = '\r';
    o[1] = '\n';
  } else {
    // Chunks end at line ends, so no character is ever split between two.
    chunk_ += line;
    chunk_ += u"\r\n";
    if (chunk_.size() >= kEncodeChunk) FlushChunk();
  }
  if (out_.size() >= kSinkPiece) {
    Write(out_);
    out_.clear();
  }
}

bool LineEncoder::Finish() {
  FlushChunk();
  Write(out_);
  out_.clear();
  return ok_;
}

void LineEncoder::FlushChunk() {
  if (chunk_.empty()) return;
  out_ += EncodeAnsi(chunk_);
  chunk_.clear();
}

void LineEncoder::Write(std::string_view bytes) {
  if (ok_ && !bytes.empty()) ok_ = sink_(bytes);
}

std::string EncodeLinesCrLf(const std::vector<std::u16string>& lines, bool utf8) {
  std::string out;
  LineEncoder encoder(utf8, [&out](std::string_view piece) {
    out += piece;
    return true;
  });
  for (const std::u16string& line : lines) encoder.Line(line);
  encoder.Finish();
  return out;
}

}  // namespace platform
