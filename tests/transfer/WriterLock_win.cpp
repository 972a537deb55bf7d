// Saving over a transfer file that another program holds open: Windows only,
// where an open file cannot be replaced. The waiting between tries is
// recorded, not slept.
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/FileSystem.h"
#include "transfer/CommandBatch.h"
#include "transfer/JwwGaibu.h"
#include "transfer/StreamedSave.h"

namespace {

using std::chrono::milliseconds;
using testing_support::ReadBytes;
using testing_support::ScopedFilePause;
using testing_support::TempDir;
using testing_support::WriteBytes;

std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  return names;
}

HANDLE Hold(const std::filesystem::path& path, DWORD share) {
  return CreateFileW(path.wstring().c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

struct HoldCase {
  const char* name;
  DWORD share;
};

// Whether the holder shares delete or not, a file held past the retries is
// left exactly as it was: never truncated, deleted or mixed with the answer.
TEST(WriterLock, FileHeldForGoodStaysAsItWasAfterAboutThreeSeconds) {
  const HoldCase cases[] = {
      {"reader sharing read", FILE_SHARE_READ},
      {"reader sharing read and delete", FILE_SHARE_READ | FILE_SHARE_DELETE},
      {"no sharing at all", 0},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::filesystem::path path = dir.Path() / "JWC_TEMP.TXT";
    const std::string old = "lg0\r\nly0\r\n0 0 100 0\r\n";
    WriteBytes(path, old);
    const HANDLE h = Hold(path, c.share);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    milliseconds waited{0};
    bool ok = true;
    {
      ScopedFilePause pause([&](milliseconds d) { waited += d; });
      TJGdata g;
      g.S_Circle(1, 2, 3);
      EXPECT_NO_THROW(ok = g.SaveTempFile(path.u16string()));
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(platform::LastWriteFault(), platform::WriteFault::InUse);
    EXPECT_EQ(waited, milliseconds(3000));
    CloseHandle(h);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"JWC_TEMP.TXT"}) << "left behind";
  }
}

// A scanner that lets go while the save waits never costs the answer.
TEST(WriterLock, HolderThatLetsGoInTimeCostsNothing) {
  for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_DELETE}}) {
    SCOPED_TRACE(share);
    TempDir dir;
    const std::filesystem::path path = dir.Path() / "JWC_TEMP.TXT";
    WriteBytes(path, "lg0\r\n");
    HANDLE h = Hold(path, share);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    int pauses = 0;
    bool ok = false;
    {
      // The holder lets go during the fifth pause, 310 ms into the wait.
      ScopedFilePause pause([&](milliseconds) {
        if (++pauses == 5) CloseHandle(h);
      });
      TJGdata g;
      g.S_Circle(1, 2, 3);
      ok = g.SaveTempFile(path.u16string());
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(pauses, 5);
    EXPECT_EQ(ReadBytes(path), "ci 1 2 3\r\n");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"JWC_TEMP.TXT"});
  }
}

// The answer streamed while it is made: one that was complete and that the
// holder kept from its place through the retries is not written again, so
// the user hears of it after one wait, not two.
TEST(WriterLock, StreamedAnswerHeldForGoodCostsOneWait) {
  for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_DELETE}}) {
    SCOPED_TRACE(share);
    TempDir dir;
    const std::filesystem::path path = dir.Path() / "JWC_TEMP.TXT";
    const std::string old = "lg0\r\nly0\r\n0 0 100 0\r\n";
    WriteBytes(path, old);
    const HANDLE h = Hold(path, share);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    milliseconds waited{0};
    bool ok = true;
    {
      ScopedFilePause pause([&](milliseconds d) { waited += d; });
      TJGdata g;
      g.S_Init();
      TStreamedSave save(g, path.u16string());
      TCommandBatch batch;
      for (int k = 0; k < 1000; ++k) batch.S_Circle(k, 2, 3);
      g.SendBatch(batch);
      save.Add(batch);
      ok = save.Commit();
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(platform::LastWriteFault(), platform::WriteFault::InUse);
    EXPECT_EQ(waited, milliseconds(3000));
    CloseHandle(h);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"JWC_TEMP.TXT"}) << "left behind";
  }
}

// A holder that lets go about 0.3 s or 1.5 s into the wait of a streamed
// answer: the answer lands, with nothing written twice.
TEST(WriterLock, StreamedAnswerLandsWhenTheHolderLetsGoInTime) {
  struct LetGo {
    int pause;  // the pause during which the holder lets go
    milliseconds waited;
  };
  for (const LetGo c : {LetGo{5, milliseconds(310)}, LetGo{10, milliseconds(1560)}}) {
    SCOPED_TRACE(c.pause);
    TempDir dir;
    const std::filesystem::path path = dir.Path() / "JWC_TEMP.TXT";
    WriteBytes(path, "lg0\r\n");
    HANDLE h = Hold(path, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    int pauses = 0;
    milliseconds waited{0};
    bool ok = false;
    {
      ScopedFilePause pause([&](milliseconds d) {
        waited += d;
        if (++pauses == c.pause) CloseHandle(h);
      });
      TJGdata g;
      TStreamedSave save(g, path.u16string());
      TCommandBatch batch;
      batch.S_Circle(1, 2, 3);
      g.SendBatch(batch);
      save.Add(batch);
      ok = save.Commit();
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(platform::LastWriteFault(), platform::WriteFault::None);
    EXPECT_EQ(waited, c.waited);
    EXPECT_EQ(ReadBytes(path), "ci 1 2 3\r\n");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"JWC_TEMP.TXT"});
  }
}

}  // namespace

#endif  // _WIN32
