// Reading a transfer file with read-ahead threads takes in exactly what
// reading it line by line on one thread takes in, whatever the number of
// threads and wherever its batches of lines end; read-ahead left unfinished
// stops its threads.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/TextCodec.h"
#include "transfer/JwwGaibu.h"
#include "transfer/TJGdataTestAccess.h"
#include "transfer/TempLineReader.h"
#include "transfer/TempReadAhead.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Several batches of records of many kinds, with records that span lines
// (polyline groups, a dimension attribute before its segment, a pending
// dimension completed by "cs") everywhere, so that batches end inside them.
std::string MixedFile(bool utf8, const std::string& nl) {
  // "テキスト" in each encoding.
  const std::string text = utf8 ? "\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"
                                : "\x83\x65\x83\x4C\x83\x58\x83\x67";
  std::string out = utf8 ? "\xEF\xBB\xBF" : "";
  out += "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100" + nl;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> at(-1e4, 1e4);
  const auto number = [&] { return std::to_string(at(rng)); };
  const auto segment = [&] {
    return " " + number() + " " + number() + " " + number() + " " + number() + nl;
  };
  for (int k = 0; k < 60000; ++k) {
    switch (rng() % 20) {
      case 0:
        out += "pl" + nl + segment() + segment() + "#" + nl;
        break;
      case 1:
        out += "z3" + nl + segment();
        break;
      case 2:
        out += "lc" + std::to_string(rng() % 9 + 1) + nl + "ly" + std::to_string(rng() % 16) + nl;
        break;
      case 3:
        out += "ci " + number() + " " + number() + " 5" + nl;
        break;
      case 4:
        out += "ch 0 0 1 0 \"" + text + nl;
        break;
      case 5:
        out += "msg" + nl + segment() + "cs 10 10 1 0 \"5" + nl;
        break;
      case 6:
        out += " 1e3 2.5E-1 -3 4" + nl;  // numbers read the general way
        break;
      case 7:
        out += "\t1 2 3 4" + nl + " 1 2 3" + nl + " 1 2 3 4 " + nl + nl;
        break;
      default:
        out += segment();
        break;
    }
  }
  return out;
}

struct Loaded {
  bool read = false;
  platform::TextEncoding encoding = platform::TextEncoding::Ansi;
  std::string emitted;  // every entity written back out
};

Loaded Load(const TempDir& dir, const std::u16string& file, int parsers, TJGdata& g) {
  Loaded l;
  l.read = TempLineReader::ReadFile(g, file, parsers, l.encoding);
  g.MojiCode = l.encoding == platform::TextEncoding::Utf8;
  g.S_Init();
  g.S_EntAllp(16, 16, -1, -1, -1, -1, -1, -1);
  const std::u16string out = dir.File(u"out.txt");
  g.SaveTempFile(out);
  l.emitted = ReadBytes(std::filesystem::path(out));
  return l;
}

// The UTF-8 file (its mark left off) as UTF-16 with its mark.
std::string AsUtf16(const std::string& utf8File, bool bigEndian) {
  const std::u16string text = platform::DecodeUtf8(utf8File.substr(3));
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t u : text) {
    const char hi = static_cast<char>(u >> 8);
    const char lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

struct FileCase {
  const char* name;
  std::string bytes;
};

std::vector<FileCase> Files() {
  std::vector<FileCase> files = {
      {"ANSI, CR LF", MixedFile(false, "\r\n")},
      {"ANSI, CR", MixedFile(false, "\r")},
      {"UTF-8, CR LF", MixedFile(true, "\r\n")},
      {"UTF-8, CR", MixedFile(true, "\r")},
      {"UTF-16LE", AsUtf16(MixedFile(true, "\r\n"), false)},
      {"UTF-16BE", AsUtf16(MixedFile(true, "\r\n"), true)},
  };
  // A lead byte before a LF, which the decoder takes as one character, and
  // so no place to cut; and a NUL half way, which ends the text there.
  std::string leads = MixedFile(false, "\r\n");
  for (std::size_t at = 1000; at < leads.size(); at += 20011) {
    const std::size_t lf = leads.find('\n', at);
    if (lf != std::string::npos) leads[lf - 1] = '\x81';
  }
  files.push_back({"ANSI, lead bytes before LF", leads});
  std::string nul = MixedFile(false, "\r\n");
  nul[nul.size() / 2] = '\0';
  files.push_back({"ANSI, NUL half way", nul});
  return files;
}

TEST(TempReadAhead, TakesInWhatOneThreadTakesIn) {
  for (const FileCase& f : Files()) {
    TempDir dir;
    const std::u16string file = dir.File(u"JWC_TEMP.TXT");
    WriteBytes(std::filesystem::path(file), f.bytes);
    TJGdata want;
    const Loaded alone = Load(dir, file, -1, want);
    ASSERT_TRUE(alone.read) << f.name;
    ASSERT_GT(want.EntLineN, 20000) << f.name;
    for (const int parsers : {0, 1, 2, 4}) {
      const std::string where = std::string(f.name) + ", parsers " + std::to_string(parsers);
      TJGdata got;
      const Loaded ahead = Load(dir, file, parsers, got);
      EXPECT_TRUE(ahead.read) << where;
      EXPECT_EQ(ahead.encoding, alone.encoding) << where;
      EXPECT_EQ(got.EntN, want.EntN) << where;
      EXPECT_EQ(TJGdataTestAccess::LineNo(got), TJGdataTestAccess::LineNo(want)) << where;
      ASSERT_EQ(got.EntLineN, want.EntLineN) << where;
      for (int i = 0; i < want.EntLineN; ++i) {
        const TJwwEntLine& a = got.EntLine[static_cast<std::size_t>(i)];
        const TJwwEntLine& b = want.EntLine[static_cast<std::size_t>(i)];
        ASSERT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
                    a.CrvNo == b.CrvNo && a.att.Attr == b.att.Attr && a.att.Col == b.att.Col &&
                    a.att.Lay == b.att.Lay)
            << where << ", segment " << i;
      }
      EXPECT_TRUE(ahead.emitted == alone.emitted) << where;
    }
  }
}

TEST(TempReadAhead, AMissingFileReadsAsNotRead) {
  TempDir dir;
  TJGdata g;
  platform::TextEncoding encoding{};
  EXPECT_FALSE(TempLineReader::ReadFile(g, dir.File(u"none.txt"), 2, encoding));
  EXPECT_EQ(g.EntN, 0);
}

TEST(TempReadAhead, LeftUnfinishedItStopsItsThreads) {
  // As when taking a record in throws: the read-ahead goes out of scope with
  // batches waiting and its reading thread held up; it must not hang.
  TempDir dir;
  const std::u16string file = dir.File(u"JWC_TEMP.TXT");
  WriteBytes(std::filesystem::path(file), MixedFile(false, "\r\n"));
  for (const int parsers : {0, 2}) {
    TTempReadAhead ahead(file, parsers);
    ASSERT_TRUE(ahead.Started());
    ASSERT_NE(ahead.Next(), nullptr);
  }
}

}  // namespace
