// A transfer file whose reading fails anywhere, on either road: nothing of
// it is kept, and no line cut by the failed read is ever interpreted.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "transfer/FreshData.h"
#include "transfer/JwwGaibu.h"
#include "transfer/TJGdataTestAccess.h"
#include "transfer/TempLineReader.h"

namespace {

using testing_support::ScopedReadFault;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The reader's piece: every read but the last of each pass brings this many.
constexpr std::size_t kPiece = std::size_t{1} << 20;
constexpr std::size_t kPieces = 3;

// The whole line reads as a segment ending at y 12e-5; cut right after its
// "12" by the end of a piece, it would read as one ending at y 12.
constexpr char kStubStart[] = " 5 0 5 12";
constexpr char kStubRest[] = "e-5\r\n";

// Records of several kinds, the header's first, then segments, with the
// line above across every piece end; a little over kPieces pieces.
std::string PieceSpanningFile() {
  std::string out =
      "\xEF\xBB\xBFhk 30\r\nhs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2\r\nlgn1 =walls\r\n"
      "hzs 420 297\r\nlg1\r\nly2\r\nlc3\r\nci 1 2 3\r\nch 0 0 1 0 \"text\r\n";
  const std::string filler = " 1 2 3 4\r\n";
  for (std::size_t end = kPiece; end <= kPieces * kPiece; end += kPiece) {
    const std::size_t stub = end - (sizeof kStubStart - 1);
    while (stub - out.size() >= filler.size() + 4) out += filler;
    out += "h#" + std::string(stub - out.size() - 4, 'x') + "\r\n";  // ignored
    out += std::string(kStubStart) + kStubRest;
  }
  for (int k = 0; k < 100; ++k) out += filler;
  return out;
}

// How many reads ReadFileTwice makes of the file, both passes.
std::size_t ReadsOf(const std::u16string& file) {
  std::size_t reads = 0;
  const ScopedReadFault count([&reads](std::size_t) {
    ++reads;
    return false;
  });
  TJGdata g;
  EXPECT_TRUE(g.OpenTempFile(file));
  return reads;
}

bool HasSegmentEndingAt(const TJGdata& g, double y2) {
  for (int k = 0; k < g.EntLineN; ++k)
    if (g.EntLine[static_cast<std::size_t>(k)].y2 == y2) return true;
  return false;
}

class FailedLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(std::filesystem::path(file_), PieceSpanningFile());
    reads_ = ReadsOf(file_);
  }
  TempDir dir_;
  const std::u16string file_ = dir_.File(u"JWC_TEMP.TXT");
  std::size_t reads_ = 0;
};

// The one-thread road, the read-ahead with its reading thread alone, and
// with parsers beside it.
constexpr int kRoads[] = {-1, 0, 2};

TEST_F(FailedLoad, AReadFailingAnywhereLeavesANewObject) {
  // Each pass reads every piece and then the end of the file.
  ASSERT_EQ(reads_, 2 * (kPieces + 2));
  for (const int parsers : kRoads) {
    for (std::size_t fail = 0; fail < reads_; ++fail) {
      SCOPED_TRACE(testing::Message() << "parsers " << parsers << ", read " << fail << " fails");
      TJGdata g;
      {
        const ScopedReadFault fault([fail](std::size_t read) { return read == fail; });
        EXPECT_FALSE(TJGdataTestAccess::Load(g, file_, parsers));
      }
      data_test::ExpectDefaults(g);
    }
    // With every read let through, the same road takes the whole file in.
    TJGdata g;
    ASSERT_TRUE(TJGdataTestAccess::Load(g, file_, parsers));
    EXPECT_TRUE(g.MojiCode);
    EXPECT_EQ(g.Jikukaku, 30.0);
    EXPECT_EQ(g.EntCircN, 1);
    EXPECT_EQ(g.EntTextN, 1);
    EXPECT_GT(g.EntLineN, 100000);
    EXPECT_TRUE(HasSegmentEndingAt(g, 12e-5));
    EXPECT_FALSE(HasSegmentEndingAt(g, 12));
  }
}

// Beneath the load: the records a failed read hands on are those of whole
// lines, never of the line that the end of the last piece read cut.
TEST_F(FailedLoad, ALineCutByAFailedReadIsNeverInterpreted) {
  for (const int parsers : kRoads) {
    // The second pass's reads after its first piece, each following a
    // piece that ends inside a line.
    for (std::size_t fail = kPieces + 3; fail < reads_ - 1; ++fail) {
      SCOPED_TRACE(testing::Message() << "parsers " << parsers << ", read " << fail << " fails");
      TJGdata g;
      platform::TextEncoding encoding = platform::TextEncoding::Ansi;
      const ScopedReadFault fault([fail](std::size_t read) { return read == fail; });
      EXPECT_FALSE(TempLineReader::ReadFile(g, file_, parsers, encoding));
      EXPECT_FALSE(HasSegmentEndingAt(g, 12));
    }
  }
}

}  // namespace
