// Transfer files no host should write, loaded the whole way: file, decoder,
// line splitter, tokenizer and records. Each must load without harm, keep
// reading the lines that follow the damage, and give a defined result.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteBytes;

constexpr double kInf = std::numeric_limits<double>::infinity();

// A segment from (1, 2) to (3, 4): proof that reading went on after the damage.
constexpr char kSentinel[] = " 1 2 3 4\r\n";

std::string Repeat(std::string_view piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t k = 0; k < times; ++k) out += piece;
  return out;
}

std::string Fields(int count, std::string_view head) {
  std::string line(head);
  for (int k = 1; k < count; ++k) line += " " + std::to_string(k);
  return line + "\r\n";
}

// ASCII text as UTF-16 with its mark, in either byte order.
std::string Utf16(std::string_view ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

// Bytes 0x80..0xFF from a fixed seed: never a blank, line end or NUL, so
// they form one field per line whatever the code page makes of them.
std::string HighGarbage(size_t n) {
  std::mt19937 rng(38);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(0x80 | (rng() & 0x7F));
  return out;
}

struct Loaded {
  TJGdata g;
  explicit Loaded(std::string_view bytes) {
    TempDir dir;
    WriteBytes(dir.Path() / "JWC_TEMP.TXT", bytes);
    g.OpenTempFile(dir.File(u"JWC_TEMP.TXT"));
  }
};

void ExpectSentinelLast(const TJGdata& g) {
  ASSERT_GE(g.EntLineN, 1);
  const TJwwEntLine& l = g.EntLine[static_cast<size_t>(g.EntLineN - 1)];
  EXPECT_EQ(l.x1, 1);
  EXPECT_EQ(l.y1, 2);
  EXPECT_EQ(l.x2, 3);
  EXPECT_EQ(l.y2, 4);
}

struct HostileFile {
  const char* name;
  std::function<std::string()> bytes;
  int segments;   // line segments read
  bool utf8;      // MojiCode afterwards
  bool sentinel;  // the last segment read is the sentinel
};

const HostileFile kFiles[] = {
    {"a line of 1000 fields is cut to 400 and, not being four, ignored",
     [] { return Fields(1000, "") + kSentinel; }, 1, false, true},
    {"a line of 1000 fields starting with four numbers is still no segment",
     [] { return Fields(1000, "0") + kSentinel; }, 1, false, true},
    {"an hrgb record of 600 fields", [] { return Fields(600, "hrgb") + kSentinel; }, 1, false,
     true},
    {"binary garbage without blanks or line ends",
     [] { return HighGarbage(100000) + "\r\n" + kSentinel; }, 1, false, true},
    {"invalid UTF-8 after a UTF-8 mark",
     [] {
       return std::string("\xEF\xBB\xBF\xC3\x28\xFF\xFE\xED\xA0\x80\xF4\x90\x80\x80\r\n") +
              kSentinel;
     },
     1, true, true},
    {"a UTF-8 sequence cut off by the end of the file",
     [] { return std::string("\xEF\xBB\xBF") + kSentinel + "\xE3\x81"; }, 1, true, true},
    {"an odd byte after UTF-16 little-endian text", [] { return Utf16(kSentinel, false) + "7"; }, 1,
     false, true},
    {"an odd byte after UTF-16 big-endian text", [] { return Utf16(kSentinel, true) + "7"; }, 1,
     false, true},
    {"a UTF-16 mark and one more byte",
     [] {
       return std::string(
           "\xFF\xFE"
           "7");
     },
     0, false, false},
    {"a NUL byte ends the text",
     [] { return std::string(kSentinel) + std::string(1, '\0') + " 5 6 7 8\r\n"; }, 1, false, true},
    {"a NUL unit ends UTF-16 text",
     [] { return Utf16(std::string(kSentinel) + std::string(1, '\0') + " 5 6 7 8\r\n", false); }, 1,
     false, true},
    {"a file that is only a NUL", [] { return std::string(1, '\0'); }, 0, false, false},
    {"an empty file", [] { return std::string(); }, 0, false, false},
    {"a file that is only a UTF-8 mark", [] { return std::string("\xEF\xBB\xBF"); }, 0, true,
     false},
    {"a million line ends",
     [] { return Repeat("\r", 500000) + Repeat("\n\r", 250000) + kSentinel; }, 1, false, true},
    {"a line of blanks and tabs only", [] { return Repeat(" \t", 100000) + "\r\n" + kSentinel; }, 1,
     false, true},
    {"a double quote opening a 1 MB field",
     [] { return "\"" + Repeat("1 ", 500000) + "\r\n" + kSentinel; }, 1, false, true},
};

class HostileTransferFile : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileTransferFile, LoadsWithADefinedResult) {
  const HostileFile& c = GetParam();
  Loaded f(c.bytes());
  EXPECT_EQ(f.g.EntLineN, c.segments);
  EXPECT_EQ(f.g.MojiCode, c.utf8);
  if (c.sentinel) ExpectSentinelLast(f.g);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileTransferFile, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<HostileFile>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != '\0'; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Numbers beyond what their fields can hold read by the number rules: an
// integer out of range as 0, a decimal exponent beyond a double as infinity
// (or 0 below it); the records around them are read normally.
TEST(HostileTransferNumbers, OverflowingNumbersReadByTheNumberRules) {
  Loaded f(
      "hs 1e400 -1e400 1e-400 2 2 2 2 2 2 2 2 2 2 2 2 2\r\n"
      "lw2147483648\r\n"
      " 1e400 -1e99999 2147483648 1e-400\r\n"
      "pt 1e309 99999999999999999999999999999999999999999 1 2147483648 $FFFFFFFFF\r\n" +
      std::string(kSentinel));
  const TJGdata& g = f.g;
  EXPECT_EQ(g.LGrpScale[0], kInf);
  EXPECT_EQ(g.LGrpScale[1], -kInf);
  EXPECT_EQ(g.LGrpScale[2], 0.0);
  EXPECT_EQ(g.LGrpScale[3], 2.0);
  ASSERT_EQ(g.EntLineN, 2);
  EXPECT_EQ(g.EntLine[0].x1, kInf);
  EXPECT_EQ(g.EntLine[0].y1, -kInf);
  EXPECT_EQ(g.EntLine[0].x2, 2147483648.0);
  EXPECT_EQ(g.EntLine[0].y2, 0.0);
  ASSERT_EQ(g.EntMarkN, 1);
  EXPECT_EQ(g.EntMark[0].px, kInf);
  EXPECT_EQ(g.EntMark[0].py, 1e41);
  ExpectSentinelLast(g);
}

// Lone surrogates stay as they are in a text; a pair stays a pair.
TEST(HostileTransferText, LoneSurrogatesAreKeptInTexts) {
  std::string bytes = "\xFF\xFE";
  const std::u16string text =
      u"ch 0 0 1 0 \"a\xD800"
      u"b\xDC00"
      u"c\xD83D\xDE00";
  for (char16_t u : text + u"\r\n") {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  Loaded f(bytes + std::string("\0\0", 2));
  ASSERT_EQ(f.g.EntTextN, 1);
  EXPECT_EQ(f.g.EntText[0].st, std::u16string(u"a\xD800"
                                              u"b\xDC00"
                                              u"c\xD83D\xDE00"));
}

// One line of 10 MB: split into its 400 fields and dropped, or held whole as
// one text; either way in well under a second per megabyte.
TEST(HostileTransferLong, TenMegabyteLines) {
  const size_t mb = 10;
  {
    Loaded f(Repeat("12 ", mb * 1024 * 1024 / 3) + "\r\n" + kSentinel);
    EXPECT_EQ(f.g.EntLineN, 1);
    ExpectSentinelLast(f.g);
  }
  {
    Loaded f("ch 0 0 1 0 \"" + Repeat("x", mb * 1024 * 1024) + "\r\n" + kSentinel);
    ASSERT_EQ(f.g.EntTextN, 1);
    EXPECT_EQ(f.g.EntText[0].st.size(), mb * 1024 * 1024);
    ExpectSentinelLast(f.g);
  }
}

// Any byte at all, from a fixed seed: loading and writing back what was read
// end normally, and every count stays within its array.
TEST(HostileTransferGarbage, AnyBytesLoadAndWriteBack) {
  std::mt19937 rng(1038);
  for (int round = 0; round < 40; ++round) {
    std::string bytes(static_cast<size_t>(rng() % 20000), '\0');
    for (char& c : bytes) {
      // Mostly the bytes records are made of, so that records do form.
      const uint32_t r = rng();
      c = (r & 3) == 0 ? static_cast<char>(r >> 8)
                       : " 0123456789.-e\"=\r\nlgytcwzpsih#BL"[(r >> 8) % 31];
    }
    if (round % 4 == 1) bytes.insert(0, "\xEF\xBB\xBF");
    if (round % 4 == 2) bytes.insert(0, "\xFF\xFE");
    SCOPED_TRACE(round);
    Loaded f(bytes);
    TJGdata& g = f.g;
    EXPECT_LE(static_cast<size_t>(g.EntN), g.EntNo.size());
    EXPECT_LE(static_cast<size_t>(g.EntLineN), g.EntLine.size());
    EXPECT_TRUE(g.CurLGrp >= 0 && g.CurLGrp < 16);
    g.S_Init();
    g.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0);
    TempDir out;
    EXPECT_TRUE(g.SaveTempFile(out.File(u"JWC_TEMP.TXT")));
  }
}

}  // namespace
