// The settings file beside the executable: eight lines, read leniently,
// written as UTF-8 with a mark and CR LF.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/DialogRun.h"
#include "platform/BusyRetry.h"

namespace {

using app_test::DialogRun;

// Same order as the eight lines of the file, so a braced list of expected values reads like the
// file itself.
struct Values {
  int Fmx, Fmy, col, ltp, wid;
  double r1, r2, r3;
};

// Radii are compared exactly, without a tolerance: reading must give the very double that the
// literal in the test stands for.
void ExpectValues(const TForm1& f, const Values& v) {
  EXPECT_EQ(f.Fmx, v.Fmx);
  EXPECT_EQ(f.Fmy, v.Fmy);
  EXPECT_EQ(f.col, v.col);
  EXPECT_EQ(f.ltp, v.ltp);
  EXPECT_EQ(f.wid, v.wid);
  EXPECT_EQ(f.r1, v.r1);
  EXPECT_EQ(f.r2, v.r2);
  EXPECT_EQ(f.r3, v.r3);
}

// The text with a byte-order mark, in UTF-16 of either byte order.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    // Each unit is split by hand, independent of the machine's byte order: '1' (0x0031) becomes 31
    // 00 in little-endian and 00 31 in big-endian.
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

// A form whose settings file is dir/kx38.dat, without showing it.
struct SettingsForm {
  // Must stay declared before form, which is built from its toolkit, app and dir and is destroyed
  // before them.
  DialogRun run;
  TForm1 form{run.toolkit, run.app, run.dir.File(u"kx38.exe")};
  SettingsForm() { form.DatFile = run.dir.File(u"kx38.dat"); }
};

// A line that is absent takes its default (50, 50, 0, 0, 0, 10, 0, 0), but a line that is present
// and holds no number reads as 0. So an empty file gives Fmx 50, while an empty first line gives
// 0.
TEST(SettingsFile, ReadsWhatThereIsAndDefaultsTheRest) {
  struct Row {
    const char* name;
    std::string bytes;
    Values expected;
  };
  // The last line has no line end and must still count, giving col 5.
  const std::string utf16le = Utf16(u"12\r\n34\r\n5", false);
  const std::string utf16be = Utf16(u"12\r\n34\r\n5", true);
  // Radii have rules of their own: a negative first radius loses its sign (-3 gives 3), negative
  // second and third ones become 0, and infinity of either sign becomes 0 in all three.
  const Row rows[] = {
      {"eight lines",
       "120\r\n80\r\n3\r\n0\r\n25\r\n2.5\r\n0\r\n0\r\n",
       {120, 80, 3, 0, 25, 2.5, 0, 0}},
      {"with a UTF-8 mark",
       "\xEF\xBB\xBF"
       "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n",
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {"three lines", "11\r\n22\r\n33\r\n", {11, 22, 33, 0, 0, 10, 0, 0}},
      {"empty first line", "\r\n22\r\n", {0, 22, 0, 0, 0, 10, 0, 0}},
      {"empty file", "", {50, 50, 0, 0, 0, 10, 0, 0}},
      {"negative radii", "1\r\n2\r\n3\r\n4\r\n5\r\n-3\r\n-1\r\n-2\r\n", {1, 2, 3, 4, 5, 3, 0, 0}},
      {"not numbers", "x\r\n2\r\n3\r\n4\r\n5\r\nabc\r\n1.5\r\n", {0, 2, 3, 4, 5, 0, 1.5, 0}},
      {"lines after the eighth",
       "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n",
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {"LF and lone CR line ends", "1\n2\r3\n", {1, 2, 3, 0, 0, 10, 0, 0}},
      {"UTF-16 little-endian", utf16le, {12, 34, 5, 0, 0, 10, 0, 0}},
      {"UTF-16 big-endian", utf16be, {12, 34, 5, 0, 0, 10, 0, 0}},
      {"radii reading as infinity",
       "1\r\n2\r\n3\r\n4\r\n5\r\n1e6000\r\n-1e6000\r\n1e6000\r\n",
       {1, 2, 3, 4, 5, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SettingsForm s;
    s.run.WriteDat(r.bytes);
    s.form.OpenDatFile();
    ExpectValues(s.form, r.expected);
  }
}

TEST(SettingsFile, AnsiBytesAreReadWithoutAMark) {
  // Full-width digits are not numbers; the ANSI line decodes to them and so
  // reads as 0, while its ASCII neighbours read normally.
  SettingsForm s;
  s.run.WriteDat(platform::EncodeAnsi(u"７\r\n8\r\n9\r\n"));
  s.form.OpenDatFile();
  // Fmx is 0 and not the default 50, because its line exists.
  ExpectValues(s.form, {0, 8, 9, 0, 0, 10, 0, 0});
}

TEST(SettingsFile, MissingFileGivesDefaultsOverEarlierValues) {
  SettingsForm s;
  // Both values differ from the defaults 50 and 10, so the test fails if a missing file leaves the
  // fields untouched.
  s.form.Fmx = 7;
  s.form.r1 = 99;
  s.form.OpenDatFile();
  ExpectValues(s.form, {50, 50, 0, 0, 0, 10, 0, 0});
}

TEST(SettingsFile, WritesEightLinesAsUtf8WithMark) {
  SettingsForm s;
  // Longer than the new text, so leftover bytes would show if the save wrote over the old content
  // without cutting it off.
  s.run.WriteDat("old content that is longer than the new one\r\n");
  s.form.Fmx = 120;
  s.form.Fmy = -80;
  s.form.col = 3;
  s.form.ltp = -1;
  s.form.wid = 25;
  s.form.r1 = 2.5;
  s.form.r2 = 0.1;
  // Small values are written with a capital E and no padding: 1.5E-7.
  s.form.r3 = 1.5e-7;
  s.form.SaveDatFile();
  EXPECT_EQ(s.run.Dat(),
            "\xEF\xBB\xBF"
            "120\r\n-80\r\n3\r\n-1\r\n25\r\n2.5\r\n0.1\r\n1.5E-7\r\n");
  // And it reads back the same.
  s.form.OpenDatFile();
  // Negative whole numbers keep their sign on reading, unlike negative radii.
  ExpectValues(s.form, {120, -80, 3, -1, 25, 2.5, 0.1, 1.5e-7});
}

TEST(SettingsFile, WriteFailureLeavesNoFileAndDoesNotThrow) {
  {
    SettingsForm s;
    // The parent folder does not exist; saving must neither create it nor throw.
    s.form.DatFile = s.run.dir.File(u"missing-folder/kx38.dat");
    EXPECT_NO_THROW(s.form.SaveDatFile());
    EXPECT_FALSE(std::filesystem::exists(s.run.dir.Path() / "missing-folder"));
  }
  {
    SettingsForm s;  // a folder stands where the file should be
    std::filesystem::create_directory(s.run.DatPath());
    EXPECT_NO_THROW(s.form.SaveDatFile());
    // The failed save must not replace or remove the folder that holds the name.
    EXPECT_TRUE(std::filesystem::is_directory(s.run.DatPath()));
  }
}

// A settings file the user made read-only keeps its values: the refused save
// neither deletes it nor waits for it as for a file someone holds.
TEST(SettingsFile, AReadOnlyFileStaysWholeAndIsNotWaitedFor) {
  namespace fs = std::filesystem;
  SettingsForm s;
  const std::string old = "120\r\n80\r\n3\r\n0\r\n25\r\n2.5\r\n0\r\n0\r\n";
  s.run.WriteDat(old);
  fs::permissions(s.run.DatPath(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::vector<std::chrono::milliseconds> pauses;
  platform::Pause real =
      platform::ExchangeFilePause([&pauses](std::chrono::milliseconds d) { pauses.push_back(d); });
  s.form.OpenDatFile();
  s.form.Fmx = 300;
  s.form.SaveDatFile();
  platform::ExchangeFilePause(std::move(real));
  std::error_code ec;
  fs::permissions(s.run.DatPath(), fs::perms::owner_write, fs::perm_options::add, ec);
  EXPECT_EQ(s.run.Dat(), old);
  EXPECT_TRUE(pauses.empty());
}

}  // namespace
