// Decoding piece by piece must give exactly the lines of decoding the whole
// text at once, whatever the bytes, the mark and the piece size.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/TextCodec.h"

namespace {

struct Split {
  std::vector<std::u16string> lines;
  platform::TextEncoding encoding;
};

Split InPieces(const std::string& bytes, std::size_t pieceBytes) {
  Split s;
  s.encoding = platform::ForEachDecodedLine(
      bytes, [&s](std::u16string_view line) { s.lines.emplace_back(line); }, pieceBytes);
  return s;
}

Split Whole(const std::string& bytes) {
  const platform::DecodedText d = platform::DecodeWithByteOrderMark(bytes);
  return {platform::SplitLines(d.text), d.encoding};
}

void ExpectSameLines(const std::string& bytes, std::size_t pieceBytes) {
  const Split whole = Whole(bytes);
  const Split pieces = InPieces(bytes, pieceBytes);
  EXPECT_EQ(pieces.encoding, whole.encoding);
  ASSERT_EQ(pieces.lines.size(), whole.lines.size()) << "piece size " << pieceBytes;
  for (std::size_t i = 0; i < whole.lines.size(); ++i)
    EXPECT_EQ(pieces.lines[i], whole.lines[i])
        << "line " << i << ": " << testing_support::Narrow(pieces.lines[i]) << " vs "
        << testing_support::Narrow(whole.lines[i]);
}

TEST(ForEachDecodedLine, NamedCases) {
  using namespace std::string_literals;  // keeps the NUL bytes inside the literals
  const std::string cases[] = {
      ""s,
      "a\r\nb\rc\nd"s,
      "a\n\rb"s,                                // LF CR: an empty line between
      "ab\r\n\0cd\r\nef"s,                      // NUL ends the text
      "\xEF\xBB\xBFx\r\n\xE3\x81\x82\r\n"s,     // UTF-8 with mark
      "\xFF\xFEx\0\r\0\n\0y\0"s,                // UTF-16 LE
      "\xFE\xFF\0x\0\r\0\n\0y\x30"s,            // UTF-16 BE with an odd last byte
      "\x95\xC7\r\n\x90\xFC\x95\xAA\n\x88\n"s,  // CP932, and a lead byte before LF
      std::string(5000, 'a') + "\r\n" + std::string(3, 'b'),
  };
  for (const std::string& bytes : cases)
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1} << 20})
      ExpectSameLines(bytes, piece);
}

TEST(ForEachDecodedLine, RandomBytesAnyMarkAnyPieceSize) {
  const std::string marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  const unsigned char alphabet[] = {'a',  '0',  ' ',  '\r', '\n', '\0', 0x88, 0x9F, 0x40, 0x95,
                                    0xC7, 0xE3, 0x81, 0x82, 0xFF, 0xFE, 0xEF, 0xBB, 0xBF, 0x0A};
  std::mt19937 rng(20261216);
  for (int round = 0; round < 4000; ++round) {
    std::string bytes = marks[rng() % 4];
    const int length = static_cast<int>(rng() % 64);
    for (int k = 0; k < length; ++k) bytes += static_cast<char>(alphabet[rng() % sizeof alphabet]);
    ExpectSameLines(bytes, 1 + rng() % 9);
    if (HasFailure()) return;  // one reported input is enough
  }
}

// The decoder as the file reader drives it: pieces of any size, cut
// anywhere, one after another.
TEST(LineDecoder, PiecesCutAnywhereGiveTheLinesOfTheWholeText) {
  const std::string marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  const unsigned char alphabet[] = {'a', '\r', '\n', '\0', 0x88, 0x95, 0xC7, 0xE3, 0x81, 0xFF};
  std::mt19937 rng(20261217);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = marks[rng() % 4];
    const int length = static_cast<int>(rng() % 48);
    for (int k = 0; k < length; ++k) bytes += static_cast<char>(alphabet[rng() % sizeof alphabet]);
    Split fed;
    platform::LineDecoder decoder(
        [&fed](std::u16string_view line) { fed.lines.emplace_back(line); });
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t take = std::min<std::size_t>(rng() % 6, bytes.size() - at);
      decoder.Feed(std::string_view(bytes).substr(at, take));  // empty pieces too
      at += take;
    }
    fed.encoding = decoder.Finish();
    const Split whole = Whole(bytes);
    EXPECT_EQ(fed.encoding, whole.encoding);
    EXPECT_EQ(fed.lines, whole.lines);
    if (HasFailure()) return;  // one reported input is enough
  }
}

}  // namespace
