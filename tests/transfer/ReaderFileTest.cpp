/*
 * Loads whole transfer files with TJGdata::OpenTempFile and checks what arrives: the encoding
 * chosen, the handling of line ends and of a NUL, the result of failed loads, and the growth of
 * the entity arrays. The encoding tests read fixtures from disk, while the others write their
 * bytes to JWC_TEMP.TXT in a TempDir and load that. Array counts are mostly checked with ASSERT
 * before elements are read, so a short load ends the check instead of indexing past the data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"

namespace {

using testing_support::Narrow;
using testing_support::TempDir;
using testing_support::WriteBytes;

std::u16string Fixture(const char* name) {
  // Each char is widened to one char16_t, which keeps the path intact only while it is plain
  // ASCII.
  const std::string path = std::string(KX38_FIXTURES) + "/reader/" + name;
  return std::u16string(path.begin(), path.end());
}

// The records every encoding fixture holds: a header value, a layer named
// 壁 (wall), a polyline of two lines and a Japanese text.
void ExpectFixtureRecords(const TJGdata& g) {
  EXPECT_EQ(g.Jikukaku, 0.5);
  // Layers lie in one flat table, 16 to a group: group 2, layer 3 is 2 * 16 + 3 = 35, the slot the
  // failure message prints.
  EXPECT_EQ(g.LayName[2 * 16 + 3], u"\u58C1") << Narrow(g.LayName[35]);
  // A failing ASSERT leaves only this helper, so the caller's loop still goes on to the next
  // encoding.
  ASSERT_EQ(g.EntLineN, 2);
  EXPECT_EQ(g.EntLine[0].CrvNo, 1);
  EXPECT_EQ(g.EntLine[1].CrvNo, 1);
  EXPECT_EQ(g.EntLine[1].y2, 10.0);
  EXPECT_EQ(g.EntLine[1].att.Col, 3);
  EXPECT_EQ(g.EntLine[1].att.LGrp, 2);
  ASSERT_EQ(g.EntTextN, 1);
  EXPECT_EQ(g.EntText[0].st, u"\u58C1 A") << Narrow(g.EntText[0].st);
  // EntN counts entities of all kinds together: two lines and one text.
  EXPECT_EQ(g.EntN, 3);
}

struct EncodingCase {
  const char* file;
  bool utf8;
};

TEST(ReaderFile, EveryEncodingGivesTheSameRecords) {
  const EncodingCase cases[] = {{"cp932.txt", false},
                                {"utf8_bom.txt", true},
                                {"utf16le_bom.txt", false},
                                {"utf16be_bom.txt", false}};
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.file);
    TJGdata g;
    EXPECT_TRUE(g.OpenTempFile(Fixture(c.file)));
    // The flag marks UTF-8 alone: the UTF-16 fixtures decode to the same records but leave it
    // false, as cp932 does.
    EXPECT_EQ(g.MojiCode, c.utf8);
    ExpectFixtureRecords(g);
  }
}

TEST(ReaderFile, Utf8WithoutMarkIsReadInTheAnsiCodePage) {
  TJGdata g;
  g.OpenTempFile(Fixture("utf8_no_bom.txt"));
  EXPECT_FALSE(g.MojiCode);
  // The ASCII records are the same; the Japanese name is not.
  EXPECT_EQ(g.EntLineN, 2);
  // Only inequality is asserted, so the test does not depend on which wrong characters the code
  // page yields.
  EXPECT_NE(g.LayName[2 * 16 + 3], u"\u58C1");
}

TEST(ReaderFile, LineEndsGiveTheSameRecords) {
  const char* ends[] = {"\r\n", "\n", "\r", "\n\r"};
  for (const char* end : ends) {
    SCOPED_TRACE(Narrow(std::u16string(end, end + std::char_traits<char>::length(end))));
    TempDir dir;
    std::string bytes;
    for (const char* line : {"pl", " 0 0 10 0", " 10 0 10 10", "#", "ci 0 0 5"}) {
      bytes += line;
      bytes += end;
    }
    // For "\r\n" the file now ends in a lone "\r", for "\n\r" in a lone "\n", and for the
    // one-character ends in the record itself.
    bytes.pop_back();  // a last line without its full end is still a line
    WriteBytes(dir.Path() / "JWC_TEMP.TXT", bytes);
    TJGdata g;
    EXPECT_TRUE(g.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
    ASSERT_EQ(g.EntLineN, 2);
    EXPECT_EQ(g.EntLine[1].CrvNo, 1);
    ASSERT_EQ(g.EntCircN, 1);
    EXPECT_EQ(g.EntCirc[0].cr, 5.0);
  }
}

TEST(ReaderFile, NothingAfterANulIsRead) {
  TempDir dir;
  static const char bytes[] = "0 0 1 0\r\n0 0 2 0\0\r\n0 0 3 0\r\n";
  // The explicit length keeps the embedded NUL, at which construction from a plain pointer would
  // stop; the - 1 drops only the literal's own terminator.
  WriteBytes(dir.Path() / "JWC_TEMP.TXT", std::string(bytes, sizeof bytes - 1));
  TJGdata g;
  g.OpenTempFile(dir.File(u"JWC_TEMP.TXT"));
  ASSERT_EQ(g.EntLineN, 2);
  // The text before the NUL still counts as a record, so the second line ends at x = 2 and the one
  // ending at 3 is not reached.
  EXPECT_EQ(g.EntLine[1].x2, 2.0);
}

TEST(ReaderFile, MissingFileLeavesTheDefaults) {
  TempDir dir;
  TJGdata g;
  g.OpenTempFile(Fixture("utf8_bom.txt"));
  ASSERT_TRUE(g.MojiCode);
  // A second, failed load reports nothing and clears only the encoding flag.
  EXPECT_FALSE(g.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
  EXPECT_FALSE(g.MojiCode);
  EXPECT_EQ(g.EntLineN, 2);

  TJGdata fresh;
  EXPECT_FALSE(fresh.OpenTempFile(u""));
  EXPECT_FALSE(fresh.OpenTempFile(dir.Path().u16string()));  // a folder
  EXPECT_FALSE(fresh.MojiCode);
  EXPECT_EQ(fresh.EntN, 0);
  EXPECT_EQ(fresh.ZumenXsize, 1189.0);
}

// Long files: the arrays reserve storage ahead from the file's line count, but
// their lengths still move in steps of 1000, with zero spare elements, and no
// array holds storage for more entities than the file could give or than
// doubling would.
struct LongFileCase {
  const char* name;
  int segments;
  int circles;
  bool interleaved;  // else all circles first
  const char* end;
};

// Integer division rounds up to a multiple of 1000: 2500 gives 3499 / 1000 = 3, so 3000, while
// 1000 stays 1000 and 0 stays 0.
size_t Stepped(int count) { return static_cast<size_t>((count + 999) / 1000 * 1000); }

template <class T>
void ExpectStepped(const std::vector<T>& array, int count, size_t lines) {
  EXPECT_EQ(array.size(), Stepped(count));
  // With 4000 segments and 1500 circles the file has 5502 lines. The circle array then has length
  // 2000 and may hold storage for max(4000, 6000) = 6000.
  EXPECT_LE(array.capacity(), std::max(2 * array.size(), Stepped(static_cast<int>(lines))));
}

TEST(ReaderFile, LongFilesKeepTheStepLengthsAndEveryRecord) {
  const LongFileCase cases[] = {
      {"segments", 2500, 0, false, "\r\n"},
      {"circles then segments", 2500, 2500, false, "\r\n"},
      {"a few circles, then many segments", 4000, 1500, false, "\r\n"},
      {"interleaved", 3000, 3000, true, "\r\n"},
      {"CR line ends", 2500, 1200, true, "\r"},
      {"exactly one step", 1000, 0, false, "\n"},
  };
  for (const LongFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = std::string("hq") + c.end + "lc3" + c.end;
    // Each record carries its own index, as x1 here and as the radius below, so a lost or
    // misplaced record shows up by value.
    auto segment = [&](int k) { bytes += " " + std::to_string(k) + " 1 2 3" + c.end; };
    auto circle = [&](int k) { bytes += "ci 4 5 " + std::to_string(k) + c.end; };
    std::vector<TJwwEntNo> order;
    for (int k = 0, s = 0, ci = 0; s < c.segments || ci < c.circles; ++k) {
      // Without interleaving, circles come first until none are left. With it, odd k takes a
      // circle, and so does any k once the segments have run out.
      const bool takeCircle = ci < c.circles && (!c.interleaved || k % 2 == 1 || s == c.segments);
      if (!takeCircle) {
        order.push_back({kKindLine, s});
        segment(s++);
      } else {
        order.push_back({kKindCircle, ci});
        circle(ci++);
      }
    }
    TempDir dir;
    WriteBytes(dir.Path() / "JWC_TEMP.TXT", bytes);
    TJGdata g;
    ASSERT_TRUE(g.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
    ASSERT_EQ(g.EntLineN, c.segments);
    ASSERT_EQ(g.EntCircN, c.circles);
    ASSERT_EQ(g.EntN, c.segments + c.circles);
    // The two extra lines are hq and lc3 at the head of the file.
    const size_t lines = order.size() + 2;
    ExpectStepped(g.EntLine, g.EntLineN, lines);
    ExpectStepped(g.EntCirc, g.EntCircN, lines);
    ExpectStepped(g.EntNo, g.EntN, lines);
    for (int k = 0; k < g.EntN; ++k) {
      ASSERT_EQ(g.EntNo[k].yn, order[k].yn) << k;
      ASSERT_EQ(g.EntNo[k].no, order[k].no) << k;
    }
    for (int k = 0; k < g.EntLineN; ++k) {
      ASSERT_EQ(g.EntLine[k].x1, k) << k;
      ASSERT_EQ(g.EntLine[k].y2, 3.0) << k;
      ASSERT_EQ(g.EntLine[k].att.Col, 3) << k;
    }
    for (int k = 0; k < g.EntCircN; ++k) ASSERT_EQ(g.EntCirc[k].cr, k) << k;
    // With exactly 1000 segments the array is full and has no spare element, so reading one would
    // run past its end. Colour 0 in a spare shows that lc3 did not reach it.
    if (g.EntLine.size() > static_cast<size_t>(g.EntLineN)) {
      EXPECT_EQ(g.EntLine[g.EntLineN].x1, 0.0);
      EXPECT_EQ(g.EntLine.back().att.Col, 0);
    }
  }
}

TEST(ReaderFile, EmptyFileReadsNothing) {
  TempDir dir;
  // These three bytes are the UTF-8 byte order mark: enough to set the flag, with no record behind
  // it.
  WriteBytes(dir.Path() / "JWC_TEMP.TXT", "\xEF\xBB\xBF");
  TJGdata g;
  EXPECT_TRUE(g.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
  EXPECT_TRUE(g.MojiCode);
  EXPECT_EQ(g.EntN, 0);
}

}  // namespace
