// The round trip: for every transfer file, `jwc read` and then `jwc write` of
// the unchanged JSON give byte for byte what a transformation answers that
// loads the file, re-emits the store with no override and saves; with
// --polylines, what the polyline re-emission writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "jwc/MemoryIo.h"
#include "transfer/JwwGaibu.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// What the library itself answers for the file.
std::string LibraryAnswer(const std::u16string& file, bool polylines, const TempDir& dir) {
  // The order is the library's own: load, S_Init, emit the store, save. The bytes of the saved
  // file are the reference that jwc's answer is held against.
  const auto g = std::make_unique<TJGdata>();
  // This placeholder differs from JwcAnswer's "(read failed)", so a file that both sides refuse
  // still fails the comparison instead of passing as two equal errors.
  if (!g->OpenTempFile(file)) return "(unreadable)";
  g->S_Init();
  if (polylines) {
    g->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  } else {
    g->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  }
  // Both modes save to this one name. That works because the bytes are read back before the next
  // call saves over them.
  const std::u16string answer = dir.File(u"library.txt");
  if (!g->SaveTempFile(answer)) return "(not saved)";
  return ReadBytes(answer);
}

// jwc read, then jwc write of its JSON through a pipe: the answer's bytes.
std::string JwcAnswer(const std::u16string& file, bool polylines) {
  // Reading and writing each get their own MemoryIo, because one object keeps its read position
  // and adds to its output. Sharing it would put the JSON in front of the transfer file in the
  // answer.
  MemoryIo read;
  if (RunJwcWith(read, {"read", platform::EncodeUtf8(file)}) != 0) return "(read failed)";
  MemoryIo write;
  write.in = read.out;
  // The "-" makes write take the JSON from standard input, which here is the text that read put
  // out.
  std::vector<std::string> words = {"write", "-"};
  if (polylines) words.push_back("--polylines");
  if (RunJwcWith(write, words) != 0) {
    // The first message line goes into the returned text, so a failed comparison shows why write
    // refused the JSON.
    return "(write failed: " + (write.err.empty() ? std::string() : write.err[0]) + ")";
  }
  return write.out;
}

void ExpectRoundTrip(const std::u16string& file, const std::string& name) {
  TempDir dir;
  for (const bool polylines : {false, true}) {
    EXPECT_EQ(JwcAnswer(file, polylines), LibraryAnswer(file, polylines, dir))
        << name << (polylines ? " --polylines" : "");
  }
}

void ExpectRoundTripOfFolder(const std::filesystem::path& folder) {
  std::size_t files = 0;
  // The iterator does not go down into subfolders and promises no order, so a failure is told by
  // the file's name. A missing folder throws here; the count below catches one that is there but
  // empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ExpectRoundTrip(entry.path().u16string(), entry.path().filename().string());
    ++files;
  }
  EXPECT_GT(files, 0u) << folder;  // the folder is there and holds files
}

TEST(JwcRoundTrip, FuzzCorpusFiles) {
  ExpectRoundTripOfFolder(std::filesystem::path(KX38_FIXTURES) / ".." / ".." / "fuzz" / "corpus" /
                          "transfer");
}

TEST(JwcRoundTrip, ReaderFixtures) {
  ExpectRoundTripOfFolder(std::filesystem::path(KX38_FIXTURES) / "reader");
}

// Files no host writes, each at a place where the JSON could lose a bit.
struct HostileFile {
  // The name appears in the failure message, the only way to tell which entry of the table broke.
  const char* name;
  std::string bytes;
};

// Puts the FF FE mark first and then each code unit, low byte before high. It works on code units
// and not on characters, so a lone surrogate goes through unchanged: D800 becomes the bytes 00 D8.
std::string Utf16LE(std::u16string_view text) {
  std::string out = "\xFF\xFE";
  for (char16_t u : text) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

// Each entry goes through both modes. The numbers test that a value keeps its bits through JSON,
// such as 4.9e-324 or 0.30000000000000004; the texts test bytes that have no character in their
// encoding and so cannot simply be decoded and encoded again.
const HostileFile kHostile[] = {
    {"numbers beyond a double", " 1e999 -1e999 1e-999 4.9e-324\r\n ci 1 2 1e400\r\n"},
    {"negative zero and the shortest digits", " -0 0.1 0.30000000000000004 123456789012345678\r\n"},
    {"lone surrogates and a pair in a UTF-16 file",
     Utf16LE(u"ch 0 0 1 1 \"a\xD800z\xDC00\xD83D\xDE00\r\ncn\"$\xDBFF\r\n")},
    {"invalid CP932 bytes in a text", "ch 0 0 1 1 \"\x81\x20\xFF\xA0\x82\r\n"},
    {"quotes, backslashes and control characters",
     "ch 0 0 1 1 \"a\\\"b\x01\x1F\t\x7F\r\nBL 1 2 \\\\n\r\n"},
    {"UTF-8 with characters CP932 lacks",
     "\xEF\xBB\xBF"
     "ch 0 0 1 1 \"\xF0\x9F\x98\x80 \xC3\xA9\r\ncn\"$\xE2\x82\xAC\r\n"},
    {"every kind under odd attributes",
     "lg$F\r\nlyF\r\nlc-5\r\nlt2147483647\r\nlw-1\r\nz1\r\nz5\r\nhhp7ci\r\n 0 0 1 1\r\n"
     "pl\r\n 0 0 1 0\r\n 1 0 1 1\r\n#\r\nmsg\r\n 0 0 10 0\r\ncs 0 1 2 3 \"10\r\n"
     "pn3\r\npt 1 2\r\npt 1 2 3 4 -7\r\nlc10 255\r\nsl 0 0 1 1\r\nsl 0 0 1 0 1 1\r\n"
     "sl 0 0 1 0 1 1 0 1\r\nsc 0 0 5 1 0 0 360 5\r\nse 0 0 5 1 0 0 90 100\r\n"
     "so 0 0 5 1 0 0 360 2\r\nsg 0 0 5 1 0 0 360 6\r\nci 0 0 0\r\nci 0 0 2 0 90 1 0\r\n"},
    {"text styles, free style and fonts",
     "hcw1 1.5 2 3 4 5 6 7 8 9 10\r\nhcc1 1 2 3 4 5 6 7 8 9 10\r\ncn0 4 5 0.5 7\r\n"
     "ch 0 0 1 1 \"free\r\ncn3\r\ncc5\r\ncn\"$Font Name\r\ncv 0 0 1 1 \"styled\r\n"},
    {"header records and widths",
     "bz\r\nhs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\r\n"
     "hzs 420 297\r\nhn 0 0 5 5\r\nlw3\r\n 0 0 1 1\r\n"},
    {"LF line ends, a NUL and no final line end", " 0 0 1 1\n ci 0 0 1\n\x00 5 5 6 6"},
    {"an hrgb record of 600 fields",
     [] {
       std::string r = "hrgb";
       // k runs from 1 to 599, so with the name itself the record has 600 fields, from 7919 up to
       // 4743481.
       for (int k = 1; k < 600; ++k) r += " " + std::to_string(k * 7919);
       return r + "\r\n 1 2 3 4\r\n";
     }()},
    {"invalid UTF-8 after a UTF-8 mark",
     "\xEF\xBB\xBF"
     "ch 0 0 1 1 \"\xC3\x28\xFF\xFE\xED\xA0\x80\xF4\x90\x80\x80\r\n"},
    {"an odd byte after UTF-16 big-endian text", std::string("\xFE\xFF\0c\0h\0 \0"
                                                             "0\0 \0"
                                                             "0\0 \0"
                                                             "1\0 \0"
                                                             "1\0 \0\"\xD8\x00",
                                                             20) +
                                                     "7"},
    {"a text of a megabyte", "ch 0 0 1 0 \"" + std::string(1 << 20, 'x') + "\r\n"},
    {"empty file", ""},
};

TEST(JwcRoundTrip, HostileFiles) {
  TempDir dir;
  for (const auto& h : kHostile) {
    // The same file is overwritten for each entry. ExpectRoundTrip has finished with it by the
    // time the next one is written.
    const std::u16string file = dir.File(u"JWC_TEMP.TXT");
    WriteBytes(file, h.bytes);
    ExpectRoundTrip(file, h.name);
  }
}

// Any bytes, mostly those records are made of, so that records form, under
// each kind of mark.
TEST(JwcRoundTrip, AnyBytes) {
  TempDir dir;
  // The seed is fixed and mt19937 gives the same sequence everywhere, so the round number in a
  // failure is enough to make the same bytes again.
  std::mt19937 rng(1039);
  for (int round = 0; round < 40; ++round) {
    // The length is 0 to 5999 bytes, so an empty body is possible too.
    std::string bytes(static_cast<std::size_t>(rng() % 6000), '\0');
    for (char& c : bytes) {
      const std::uint32_t r = rng();
      // The two low bits decide the kind: one draw in four gives an arbitrary byte, the others a
      // character that records use. The value itself comes from the bits above the low eight, so
      // it does not depend on that choice.
      c = (r & 3) == 0 ? static_cast<char>(r >> 8)
                       : " 0123456789.-e\"=\r\nlgytcwzpsih#BLmn"[(r >> 8) % 33];
    }
    // Rounds go in fours: no mark, UTF-8, UTF-16 little-endian, UTF-16 big-endian, ten rounds of
    // each. The mark is put before bytes already drawn, so it does not disturb the random
    // sequence.
    if (round % 4 == 1) bytes.insert(0, "\xEF\xBB\xBF");
    if (round % 4 == 2) bytes.insert(0, "\xFF\xFE");
    if (round % 4 == 3) bytes.insert(0, "\xFE\xFF");
    const std::u16string file = dir.File(u"JWC_TEMP.TXT");
    WriteBytes(file, bytes);
    ExpectRoundTrip(file, "round " + std::to_string(round));
  }
}

}  // namespace
