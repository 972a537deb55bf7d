#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextCodec.h"
#include "transfer/CommandLines.h"

namespace {

// Lines of every shape the buffer keeps apart: ASCII (with raw line ends a
// caller's text may carry), empty, Japanese, a pair and a lone surrogate.
std::vector<std::u16string> MixedLines(int n) {
  std::vector<std::u16string> lines;
  for (int i = 0; i < n; ++i) {
    switch (i % 6) {
      case 0:
        lines.push_back(u"ci 1234.56789012345 -87.6543210987654 " +
                        std::u16string(static_cast<std::size_t>(i % 997), u'7'));
        break;
      case 1:
        lines.push_back(u"");
        break;
      case 2:
        lines.push_back(u" a \"b\r\nc ");
        break;
      case 3:
        lines.push_back(u"ch 0 0 1 0 \"\u7DDA\u5206\U0001F600");
        break;
      case 4:
        lines.push_back(std::u16string(1, static_cast<char16_t>(0xD800 + i % 2048)) + u"x");
        break;
      default:
        lines.push_back(std::u16string(static_cast<std::size_t>(i % 1501), u'\u3042'));
        break;
    }
  }
  return lines;
}

std::string Encoded(const TCommandLines& buffer, std::size_t n, bool utf8) {
  std::string out;
  platform::LineEncoder encoder(utf8, [&out](std::string_view piece) {
    out += piece;
    return true;
  });
  buffer.ForEachPiece(
      n, [&](std::string_view ascii) { encoder.AsciiLines(ascii); },
      [&](std::u16string_view line) { encoder.Line(line); });
  encoder.Finish();
  return out;
}

// Enough lines to span several blocks, so lines straddle block edges.
TEST(CommandLines, EveryLineReadsBackAndEncodesAsTheLineList) {
  const std::vector<std::u16string> lines = MixedLines(2500);
  TCommandLines buffer;
  int count = 0;
  for (const auto& line : lines) buffer.Append(count, line);
  ASSERT_EQ(count, 2500);
  EXPECT_EQ(buffer.size(), 3000u);
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(buffer[i], lines[i]) << "line " << i;
  EXPECT_EQ(buffer[2500], u"");  // a spare slot

  // Texts this long are compared without printing them.
  EXPECT_TRUE(Encoded(buffer, 2500, true) == platform::EncodeLinesCrLf(lines, true));
  EXPECT_TRUE(Encoded(buffer, 10, true) ==
              platform::EncodeLinesCrLf({lines.begin(), lines.begin() + 10}, true));
  // Spare slots asked for are written as empty lines; past the slots, nothing.
  std::vector<std::u16string> withSpares = lines;
  withSpares.resize(2502);
  EXPECT_TRUE(Encoded(buffer, 2502, true) == platform::EncodeLinesCrLf(withSpares, true));
  withSpares.resize(3000);
  EXPECT_TRUE(Encoded(buffer, 9000, true) == platform::EncodeLinesCrLf(withSpares, true));
}

TEST(CommandLines, AnsiEncodingMatchesTheLineList) {
  if (platform::AnsiIsUtf8()) GTEST_SKIP() << "ANSI code page is UTF-8 here";
  std::vector<std::u16string> lines;
  for (const auto& line : MixedLines(3000)) {
    if (line.empty() || (line[0] < 0xD800 || line[0] > 0xDFFF)) lines.push_back(line);
  }
  TCommandLines buffer;
  int count = 0;
  for (const auto& line : lines) buffer.Append(count, line);
  EXPECT_TRUE(Encoded(buffer, lines.size(), false) == platform::EncodeLinesCrLf(lines, false));
}

// A count set back (or forward) by its owner behaves as with a plain array:
// the slot is overwritten and skipped slots read as empty lines.
TEST(CommandLines, AppendFollowsTheCount) {
  TCommandLines buffer;
  int count = 0;
  for (int i = 0; i < 2500; ++i) buffer.Append(count, u"\u3042 " + std::u16string(500, u'x'));
  count = 1;
  buffer.Append(count, u"second");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(buffer.size(), 3000u);  // as AppendGrowing leaves it: slots kept
  EXPECT_EQ(Encoded(buffer, 2, true),
            platform::EncodeLinesCrLf({u"\u3042 " + std::u16string(500, u'x'), u"second"}, true));
  count = 4;
  buffer.Append(count, u"fifth");
  EXPECT_EQ(Encoded(buffer, 5, true),
            platform::EncodeLinesCrLf(
                {u"\u3042 " + std::u16string(500, u'x'), u"second", u"", u"", u"fifth"}, true));
  buffer.clear();
  EXPECT_EQ(buffer.size(), 0u);
  EXPECT_EQ(buffer.HeldBytes(), 0u);
  count = 0;
  buffer.Append(count, u"again");
  EXPECT_EQ(buffer[0], u"again");
}

}  // namespace
