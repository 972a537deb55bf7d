// TStreamedSave writes exactly the file SaveTempFile writes, in both
// encodings; leaves the file alone until Commit and removes its temporary
// file when abandoned; and saves the usual way when the buffer no longer
// holds just what was streamed, or when the file cannot be written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <new>
#include <string>

#include "TestSupport.h"
#include "platform/CrewFaults.h"
#include "platform/FileSystem.h"
#include "transfer/CommandBatch.h"
#include "transfer/JwwGaibu.h"
#include "transfer/StreamedSave.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

constexpr char kOriginal[] = "hq\r\n 0 0 10 10\r\n";

// The buffer of a run: attributes, a comment that is not ASCII, and then
// circles in batches, some given to the stream.
struct CircleRun {
  TJGdata g;
  std::vector<TCommandBatch> batches;

  explicit CircleRun(bool utf8) {
    g.MojiCode = utf8;
    g.S_Init();
    g.S_Col(3, 1);
    g.S_Comment(u"交点 ①");
    for (int b = 0; b < 40; ++b) {
      TCommandBatch batch;
      for (int k = 0; k < 3000; ++k) batch.S_Circle(b * 0.5 + k, -k * 0.25, 1.5);
      batches.push_back(batch);
    }
  }
  // Every batch into the buffer, and each to the stream after it, as the
  // circle writer does.
  void SendAll(TStreamedSave& save) {
    for (const TCommandBatch& b : batches) {
      g.SendBatch(b);
      save.Add(b);
    }
  }
};

// What SaveTempFile writes for the whole run.
std::string Expected(bool utf8, const TempDir& dir) {
  CircleRun run(utf8);
  for (const TCommandBatch& b : run.batches) run.g.SendBatch(b);
  const std::u16string file = dir.File(u"expected.txt");
  EXPECT_TRUE(run.g.SaveTempFile(file));
  return ReadBytes(std::filesystem::path(file));
}

// The host's transfer file, as it was before the run.
std::u16string HostFileIn(const TempDir& dir) {
  const std::u16string file = dir.File(u"JWC_TEMP.TXT");
  WriteBytes(std::filesystem::path(file), kOriginal);
  return file;
}

size_t FilesIn(const TempDir& dir) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) n += e.is_regular_file();
  return n;
}

TEST(TStreamedSave, WritesWhatSaveTempFileWritesAndOnlyOnCommit) {
  for (const bool utf8 : {false, true}) {
    TempDir dir;
    const std::string want = Expected(utf8, dir);
    const std::u16string file = HostFileIn(dir);
    CircleRun run(utf8);
    TStreamedSave save(run.g, file);
    run.SendAll(save);
    EXPECT_EQ(ReadBytes(std::filesystem::path(file)), kOriginal) << utf8;
    ASSERT_TRUE(save.Commit()) << utf8;
    EXPECT_TRUE(ReadBytes(std::filesystem::path(file)) == want) << utf8;
    EXPECT_EQ(FilesIn(dir), 2u) << utf8;  // no temporary file left
  }
}

TEST(TStreamedSave, AbandonedItLeavesTheFileAndNoTemporaryFile) {
  TempDir dir;
  const std::u16string file = HostFileIn(dir);
  {
    CircleRun run(false);
    TStreamedSave save(run.g, file);
    run.SendAll(save);
  }
  EXPECT_EQ(ReadBytes(std::filesystem::path(file)), kOriginal);
  EXPECT_EQ(FilesIn(dir), 1u);
}

// Started part of the way through, the stream takes the lines the buffer
// holds then; until then no temporary file exists.
TEST(TStreamedSave, StartedLateItTakesWhatTheBufferHoldsThen) {
  TempDir dir;
  const std::string want = Expected(false, dir);
  const std::u16string file = HostFileIn(dir);
  CircleRun run(false);
  TStreamedSave save(run.g, file, false);
  for (std::size_t b = 0; b < run.batches.size(); ++b) {
    run.g.SendBatch(run.batches[b]);
    if (b == 10) {
      EXPECT_EQ(FilesIn(dir), 2u);  // expected.txt and the host's file
      save.Start();
    } else if (b > 10) {
      save.Add(run.batches[b]);
    }
  }
  ASSERT_TRUE(save.Commit());
  EXPECT_TRUE(ReadBytes(std::filesystem::path(file)) == want);
  EXPECT_EQ(FilesIn(dir), 2u);
}

// Asked to stop while the streamed answer is being finished, Commit drops
// it, unless it was in place already: never a half answer, never a file
// left, and no usual save after a drop.
TEST(TStreamedSave, AStopWhileItFinishesDropsTheAnswerOrFindsItInPlace) {
  for (const int asksBeforeStop : {0, 1, 3}) {
    SCOPED_TRACE(asksBeforeStop);
    TempDir dir;
    const std::string want = Expected(false, dir);
    const std::u16string file = HostFileIn(dir);
    CircleRun run(false);
    TStreamedSave save(run.g, file);
    run.SendAll(save);
    int asks = 0;
    const bool replaced = save.Commit([&] { return ++asks > asksBeforeStop; });
    EXPECT_EQ(FilesIn(dir), 2u);
    if (replaced) {
      EXPECT_FALSE(save.Stopped());
      EXPECT_TRUE(ReadBytes(std::filesystem::path(file)) == want);
    } else {
      EXPECT_TRUE(save.Stopped());
      EXPECT_EQ(ReadBytes(std::filesystem::path(file)), kOriginal);
    }
  }
}

TEST(TStreamedSave, ABufferChangedBesidesItIsSavedAsItIs) {
  struct Case {
    const char* name;
    void (*change)(TJGdata& g);
  };
  const Case cases[] = {
      {"a line added besides", [](TJGdata& g) { g.SendMem(u"ci 1 2 3"); }},
      // As many lines as were streamed, the last one another.
      {"the last line overwritten",
       [](TJGdata& g) {
         g.t_MemN -= 1;
         g.SendMem(u"ci 4 5 6");
       }},
      {"lines dropped", [](TJGdata& g) { g.t_MemN -= 7; }},
      {"emptied", [](TJGdata& g) { g.t_MemN = 0; }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::u16string file = HostFileIn(dir);
    CircleRun run(false);
    TStreamedSave save(run.g, file);
    run.SendAll(save);
    c.change(run.g);
    ASSERT_TRUE(save.Commit()) << c.name;
    const std::u16string usual = dir.File(u"usual.txt");
    ASSERT_TRUE(run.g.SaveTempFile(usual)) << c.name;
    EXPECT_TRUE(ReadBytes(std::filesystem::path(file)) == ReadBytes(std::filesystem::path(usual)))
        << c.name;
  }
}

TEST(TStreamedSave, AFileThatCannotBeWrittenFailsAsSaveTempFileDoes) {
  TempDir dir;
  const std::u16string file = dir.File(u"no such folder/JWC_TEMP.TXT");
  CircleRun run(false);
  TStreamedSave save(run.g, file);
  run.SendAll(save);
  EXPECT_FALSE(save.Commit());
  // The reason is the caller's to read, as after SaveTempFile.
  EXPECT_NE(platform::LastWriteFault(), platform::WriteFault::None);
  EXPECT_EQ(FilesIn(dir), 0u);
}

// The place of the host's file taken by a folder while the answer streams:
// the answer cannot go there, and its temporary file goes.
TEST(TStreamedSave, AStreamThatCannotBePutInPlaceLeavesNoTemporaryFile) {
  TempDir dir;
  const std::u16string file = HostFileIn(dir);
  const testing_support::ScopedFilePause noWait([](std::chrono::milliseconds) {});
  CircleRun run(false);
  TStreamedSave save(run.g, file);
  run.SendAll(save);
  std::filesystem::remove(std::filesystem::path(file));
  std::filesystem::create_directory(std::filesystem::path(file));
  EXPECT_FALSE(save.Commit());
  EXPECT_NE(platform::LastWriteFault(), platform::WriteFault::None);
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(file)));
  EXPECT_EQ(FilesIn(dir), 0u);
}

}  // namespace

namespace {

// A failure on either side of the stream (the writing thread cannot start,
// runs out of memory, or the adding thread does as it hands a batch over):
// the file holds the whole answer, or it is as it was and the failure reached
// the caller; never a temporary file left behind.
TEST(TStreamedSave, AnyFailureEndsInTheWholeAnswerOrTheFileAsItWas) {
  TempDir dir;
  const std::string want = Expected(false, dir);
  for (const platform_test::CrewFault& c : platform_test::kEveryCrewFault) {
    for (const int at : {0, 1, 5, 30}) {
      SCOPED_TRACE(testing::Message() << "site " << static_cast<int>(c.site) << " fails at " << at);
      const std::u16string file = HostFileIn(dir);
      const platform_test::CrewFaultAt inject(c.site, at, c.fault);
      bool saved = false;
      try {
        CircleRun run(false);
        TStreamedSave save(run.g, file);
        run.SendAll(save);
        saved = save.Commit();
      } catch (const std::bad_alloc&) {
        EXPECT_EQ(ReadBytes(std::filesystem::path(file)), kOriginal);
      }
      if (saved) {
        EXPECT_TRUE(ReadBytes(std::filesystem::path(file)) == want);
      }
      EXPECT_EQ(FilesIn(dir), 2u);  // the expected answer and the host's file
    }
  }
}

}  // namespace
