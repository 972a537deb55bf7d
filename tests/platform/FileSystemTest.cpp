/*
 * Exercises the platform layer's file, executable-path and Escape-key functions against the real
 * system. The file tests each work in a TempDir of their own, set files up with WriteBytes and
 * check them with ReadBytes, so the function under test is not its own witness. For writes, the
 * folder's list of names is compared as well as the content, because a temporary file left behind
 * would count as a failure. The ReadOnly guard, Passes and ReadTwice serve single groups of tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ExePath.h"
#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Names;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Makes a file read-only for the test's lifetime; writable again afterwards so
// that the folder can be cleaned up on every platform.
class ReadOnly {
 public:
  explicit ReadOnly(fs::path p) : path_(std::move(p)) {
    // The overload without an error code throws if the change fails, so a test cannot go on with a
    // file that is still writable. With remove, only the three write bits go and the read bits
    // stay.
    fs::permissions(path_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  ~ReadOnly() {
    // The error code keeps this call from throwing: an exception leaving a destructor would end
    // the whole test program.
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add, ec);
  }
  // A copy would give the write permission back when it died, while the original still counted on
  // the file being read-only.
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;

 private:
  fs::path path_;
};

// --- ReadWholeFile -------------------------------------------------------------

TEST(ReadWholeFile, ReturnsEveryByte) {
  TempDir dir;
  // The length 7 is needed because construction from a bare literal would stop at the NUL, after
  // one byte. The literal is split because b is a hex digit and would otherwise be read as part of
  // \x1A. The CR LF pair and 0x1A are bytes that Windows text mode would alter or take for the end
  // of the file.
  const std::string bytes(
      "a\0\xFF\r\n\x1A"
      "b",
      7);
  WriteBytes(dir.Path() / "f.bin", bytes);
  const auto got = platform::ReadWholeFile(dir.File(u"f.bin"));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, bytes);

  WriteBytes(dir.Path() / "empty.bin", "");
  // An empty file is a successful read: the optional holds an empty string, which callers can tell
  // from the no-value result of a failure.
  const auto empty = platform::ReadWholeFile(dir.File(u"empty.bin"));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

TEST(FileBytes, GivesTheSizeOfAFileAndZeroForAnythingElse) {
  TempDir dir;
  WriteBytes(dir.Path() / "f.bin", std::string(300000, 'x'));
  WriteBytes(dir.Path() / "empty.bin", "");
  fs::create_directory(dir.Path() / "sub");
  EXPECT_EQ(platform::FileBytes(dir.File(u"f.bin")), 300000u);
  // Zero is also the answer for a missing file or a folder, so a zero size alone does not show
  // that the file exists.
  EXPECT_EQ(platform::FileBytes(dir.File(u"empty.bin")), 0u);
  EXPECT_EQ(platform::FileBytes(dir.File(u"missing.bin")), 0u);
  EXPECT_EQ(platform::FileBytes(dir.File(u"sub")), 0u);
}

TEST(ReadWholeFile, FailsWhenThereIsNoFileToRead) {
  TempDir dir;
  fs::create_directory(dir.Path() / "sub");
  // This file must exist: a path cut at its NUL would then name something readable, and the last
  // check would notice.
  WriteBytes(dir.Path() / "f", "x");
  EXPECT_FALSE(platform::ReadWholeFile(dir.File(u"missing.txt")).has_value());
  EXPECT_FALSE(platform::ReadWholeFile(dir.File(u"sub")).has_value());
  EXPECT_FALSE(platform::ReadWholeFile(u"").has_value());
  // An embedded NUL must not quietly read the file named by the part before it.
  EXPECT_FALSE(platform::ReadWholeFile(dir.File(u"f") + std::u16string(u"\0x", 2)).has_value());
}

// --- ReadFileTwice ---------------------------------------------------------------

// The pieces each pass received, joined, and how many there were.
struct Passes {
  std::string first, second;
  int firstPieces = 0, secondPieces = 0;
};

// Appends to p, so each call needs a fresh Passes. The result tells whether the read succeeded;
// the callers compare the bytes.
bool ReadTwice(const std::u16string& path, std::size_t pieceBytes, Passes& p) {
  return platform::ReadFileTwice(
      path, pieceBytes,
      [&p, pieceBytes](std::string_view piece) {
        EXPECT_LE(piece.size(), pieceBytes);
        p.first += piece;
        ++p.firstPieces;
      },
      [&p, pieceBytes](std::string_view piece) {
        EXPECT_LE(piece.size(), pieceBytes);
        // The second pass starts only once the first has ended.
        EXPECT_GT(p.firstPieces, 0);
        p.second += piece;
        ++p.secondPieces;
      });
}

TEST(ReadFileTwice, BothPassesGetEveryByteInOrder) {
  TempDir dir;
  std::string bytes;
  // As 7 and 256 share no factor, the values repeat only after 256 bytes, so a piece lost or out
  // of place changes the joined text.
  for (int k = 0; k < 1000; ++k) bytes += static_cast<char>(k * 7 % 256);
  WriteBytes(dir.Path() / "f.bin", bytes);
  // For 1000 bytes these sizes give single bytes, a short last piece (142 pieces of 7, then 6),
  // one exact fit, and a limit far above the file's size.
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{7}, std::size_t{1000}, std::size_t{1} << 20}) {
    SCOPED_TRACE(piece);
    Passes p;
    ASSERT_TRUE(ReadTwice(dir.File(u"f.bin"), piece, p));
    EXPECT_EQ(p.first, bytes);
    EXPECT_EQ(p.second, bytes);
    EXPECT_EQ(p.firstPieces, p.secondPieces);
  }
  WriteBytes(dir.Path() / "empty.bin", "");
  Passes empty;
  EXPECT_TRUE(ReadTwice(dir.File(u"empty.bin"), 16, empty));
  EXPECT_EQ(empty.firstPieces + empty.secondPieces, 0);
}

TEST(ReadFileTwice, FailsWithoutAPieceWhenThereIsNoFileToRead) {
  TempDir dir;
  fs::create_directory(dir.Path() / "sub");
  WriteBytes(dir.Path() / "f", "x");
  for (const std::u16string& path : {dir.File(u"missing.txt"), dir.File(u"sub"), std::u16string(),
                                     dir.File(u"f") + std::u16string(u"\0x", 2)}) {
    Passes p;
    EXPECT_FALSE(ReadTwice(path, 16, p));
    // Only the first pass is counted here, since the second reader itself fails the test if it
    // runs before any first piece.
    EXPECT_EQ(p.firstPieces, 0);
  }
}

// An exception from a piece's reader passes through and leaves the file
// closed: it can be replaced at once (Windows refuses while it is open).
TEST(ReadFileTwice, ExceptionFromTheReaderPassesThroughAndClosesTheFile) {
  TempDir dir;
  WriteBytes(dir.Path() / "f.txt", "old");
  // The first reader accepts everything, so the exception comes from the second pass.
  EXPECT_THROW(platform::ReadFileTwice(
                   dir.File(u"f.txt"), 16, [](std::string_view) {},
                   [](std::string_view) { throw std::runtime_error("stop"); }),
               std::runtime_error);
  EXPECT_TRUE(platform::ReplaceFileContent(dir.File(u"f.txt"), "new"));
  EXPECT_EQ(ReadBytes(dir.Path() / "f.txt"), "new");
}

// --- ReplaceFileContent ----------------------------------------------------------

TEST(ReplaceFileContent, CreatesOrReplacesWholeContentAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::u16string path = dir.File(u"JWC_TEMP.TXT");
  // Longer than the next content, so that overwriting in place without cutting the file would
  // leave a visible tail.
  ASSERT_TRUE(platform::ReplaceFileContent(path, "first content, rather long\r\n"));
  EXPECT_EQ(ReadBytes(dir.Path() / "JWC_TEMP.TXT"), "first content, rather long\r\n");

  ASSERT_TRUE(platform::ReplaceFileContent(path, "hq\r\n"));
  EXPECT_EQ(ReadBytes(dir.Path() / "JWC_TEMP.TXT"), "hq\r\n");  // no old tail left
  ASSERT_TRUE(platform::ReplaceFileContent(path, ""));
  EXPECT_EQ(ReadBytes(dir.Path() / "JWC_TEMP.TXT"), "");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST(ReplaceFileContent, PiecesAreJoinedInOrder) {
  TempDir dir;
  const std::u16string path = dir.File(u"JWC_TEMP.TXT");
  // The chain stops at the first refused piece and hands that failure back as the producer's
  // result. The empty piece has to count as a success, or the rest would never be written.
  ASSERT_TRUE(platform::ReplaceFileContentWith(path, [](const platform::ContentSink& write) {
    return write("hq") && write("") && write("\r\n") && write(std::string(3 << 20, 'x'));
  }));
  EXPECT_EQ(ReadBytes(dir.Path() / "JWC_TEMP.TXT"), "hq\r\n" + std::string(3 << 20, 'x'));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// A producer that gives up half-way, or throws, must leave the old content
// whole: a half-written answer would be read as the host's drawing commands.
TEST(ReplaceFileContent, ProducerThatFailsLeavesOldContentAndNoTemporaryFile) {
  const std::vector<std::function<bool(const platform::ContentSink&)>> producers = {
      [](const platform::ContentSink& write) { return write("half") && false; },
      [](const platform::ContentSink& write) -> bool {
        write("half");
        throw std::bad_alloc();
      },
  };
  for (const auto& produce : producers) {
    TempDir dir;
    WriteBytes(dir.Path() / "JWC_TEMP.TXT", "old");
    // Both producers must end in a plain false: unlike a reader's exception in ReadFileTwice, the
    // bad_alloc may not reach the caller.
    EXPECT_FALSE(platform::ReplaceFileContentWith(dir.File(u"JWC_TEMP.TXT"), produce));
    EXPECT_EQ(ReadBytes(dir.Path() / "JWC_TEMP.TXT"), "old");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"JWC_TEMP.TXT"});
  }
}

TEST(ReplaceFileContent, MissingFolderFailsAndCreatesNothing) {
  TempDir dir;
  EXPECT_FALSE(platform::ReplaceFileContent(dir.File(u"no-such-folder/JWC_TEMP.TXT"), "hq\r\n"));
  EXPECT_TRUE(Names(dir.Path()).empty());
}

TEST(ReplaceFileContent, ReadOnlyTargetFailsKeepsOldContentAndLeavesNoTemporaryFile) {
  TempDir dir;
  WriteBytes(dir.Path() / "JWC_TEMP.TXT", "old");
  {
    ReadOnly lock(dir.Path() / "JWC_TEMP.TXT");
    // On POSIX a rename needs write permission on the folder, not on the file it replaces, so a
    // bare rename would succeed here; the refusal is required all the same.
    EXPECT_FALSE(platform::ReplaceFileContent(dir.File(u"JWC_TEMP.TXT"), "new"));
  }
  EXPECT_EQ(ReadBytes(dir.Path() / "JWC_TEMP.TXT"), "old");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST(ReplaceFileContent, FolderInThePlaceOfTheFileFails) {
  TempDir dir;
  fs::create_directory(dir.Path() / "JWC_TEMP.TXT");
  EXPECT_FALSE(platform::ReplaceFileContent(dir.File(u"JWC_TEMP.TXT"), "hq\r\n"));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "JWC_TEMP.TXT"));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"JWC_TEMP.TXT"});
  EXPECT_FALSE(platform::ReplaceFileContent(u"", "hq\r\n"));
}

TEST(ReplaceFileContent, EmbeddedNulDoesNotWriteTheShorterName) {
  TempDir dir;
  WriteBytes(dir.Path() / "f", "old");
  EXPECT_FALSE(platform::ReplaceFileContent(dir.File(u"f") + std::u16string(u"\0x", 2), "new"));
  EXPECT_EQ(ReadBytes(dir.Path() / "f"), "old");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"f"});
}

// --- IsRegularFile through links -------------------------------------------------

TEST(IsRegularFile, FollowsLinksToTheirTarget) {
  TempDir dir;
  WriteBytes(dir.Path() / "target", "x");
  fs::create_directory(dir.Path() / "folder");
  std::error_code ec;
  fs::create_symlink(dir.Path() / "target", dir.Path() / "to-file", ec);
  // Making links can need a special right, on Windows for instance, so a refusal skips the test.
  if (ec) GTEST_SKIP() << "links cannot be made here: " << ec.message();
  fs::create_directory_symlink(dir.Path() / "folder", dir.Path() / "to-folder", ec);
  // A link may be made to a name that does not exist; nothing here creates "gone".
  fs::create_symlink(dir.Path() / "gone", dir.Path() / "dangling", ec);
  EXPECT_TRUE(platform::IsRegularFile(dir.File(u"to-file")));
  EXPECT_FALSE(platform::IsRegularFile(dir.File(u"to-folder")));
  EXPECT_FALSE(platform::IsRegularFile(dir.File(u"dangling")));
}

// --- executable path and keyboard -----------------------------------------------

TEST(ExecutableFullPath, NamesThisRunningProgram) {
  const std::u16string path = platform::ExecutableFullPath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(fs::path(path).is_absolute()) << testing_support::Narrow(path);
  EXPECT_TRUE(platform::IsRegularFile(path)) << testing_support::Narrow(path);
  // Tied to the test program's file name: renaming the executable means changing this text.
  EXPECT_NE(path.find(u"kx38_tests"), std::u16string::npos) << testing_support::Narrow(path);
}

TEST(EscapeKeyDown, ProbeOverridesTheKeyboardUntilCleared) {
  // The two probes give opposite answers, so whatever state the real key is in, one of them must
  // differ from it.
  platform::SetEscapeProbe([] { return true; });
  EXPECT_TRUE(platform::EscapeKeyDown());
  platform::SetEscapeProbe([] { return false; });
  EXPECT_FALSE(platform::EscapeKeyDown());
  platform::SetEscapeProbe(nullptr);
  // Nobody is pressing keys during the test run.
  EXPECT_FALSE(platform::EscapeKeyDown());
}

}  // namespace
