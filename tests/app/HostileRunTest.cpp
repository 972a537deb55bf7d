// Whole runs of the dialog on hostile input: extreme coordinates, scales and
// radii, odd settings files. The answer the host reads back must hold only
// commands with finite numbers, and the settings file only numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "app/DialogRun.h"
#include "app/RunFailure.h"

namespace {

using app_test::AnsiAnswer;
using app_test::DialogRun;
using testing_support::ScopedReadFault;

constexpr char kAttributes[] = "lg0\r\nly0\r\nlc1\r\nlt1\r\n";
constexpr char kCross[] = "0 0 10 10\r\n0 10 10 0\r\n";

void ExpectOnlyFiniteNumbers(const std::string& out) {
  for (const char* bad : {"INF", "inf", "NAN", "nan"})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << " in:\n" << out;
}

struct RunCase {
  const char* name;
  std::string input;
  const char16_t* r1;
  const char16_t* r2;
  std::string circles;  // what follows the attribute lines
};

// What the circle run writes when coordinates, scales or radii are at or
// beyond the ends of a double: circles that cannot be written as numbers
// are left out; every other circle is written as usual.
const RunCase kRuns[] = {
    {"segments reaching to infinity cross nothing",
     std::string("-1e400 5 1e400 5\r\n5 -1e400 5 1e400\r\n") + kCross, u"3", u"", "ci 5 5 3\r\n"},
    {"segments whose products overflow a double",
     std::string("hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n"
                 "-1e300 -1e300 1e300 1e300\r\n-1e300 1e300 1e300 -1e300\r\n") +
         kCross,
     u"3", u"", "ci 0 0 3\r\nci 5 5 3\r\n"},
    {"an infinite segment end making the crossing itself infinite",
     std::string("0.5 1e400 0.5 -1\r\n-1 0.5 1.7e308 1e400\r\n") + kCross, u"3", u"",
     "ci 0.5 0.5 3\r\nci 0.5 9.5 3\r\nci 5 5 3\r\n"},
    {"segments near the largest double: the crossing computation overflows, no circle",
     "-1.7e308 -1.7e308 1.7e308 1.7e308\r\n-1.7e308 1.7e308 1.7e308 -1.7e308\r\n", u"3", u"", ""},
    {"a layer-group scale of infinity leaves every circle out",
     std::string("hs 1e400 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n") + kCross, u"3", u"", ""},
    {"a layer-group scale of 0 makes every radius 0",
     std::string("hs 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n") + kCross, u"3", u"", ""},
    {"a negative layer-group scale makes every radius negative",
     std::string("hs -2 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n") + kCross, u"3", u"", ""},
    {"a radius overflowing with the scale is left out, the other drawn",
     std::string("hs 1e300 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n") + kCross, u"1e10", u"1e-299",
     "ci 5 5 10\r\n"},
    {"the largest radius without scaling", std::string("bz\r\n") + kCross, u"1.79769313486231e308",
     u"", "ci 5 5 1.79769313486231E308\r\n"},
    {"a radius below a double's range reads as 0: the message, no run", std::string(kCross),
     u"1e-400", u"", "<rejected>"},
    {"radius texts that are not numbers", std::string(kCross), u"NaN", u"", "<rejected>"},
    {"radius text INF", std::string(kCross), u"INF", u"", "<rejected>"},
};

TEST(HostileRun, AnswersHoldOnlyFiniteNumbers) {
  for (const RunCase& c : kRuns) {
    SCOPED_TRACE(c.name);
    DialogRun run;
    run.WriteTemp(c.input);
    run.Show();
    run.Ok(c.r1, c.r2);
    if (c.circles == "<rejected>") {
      EXPECT_EQ(run.Window().Messages().size(), 1u);
      EXPECT_EQ(run.Temp(), c.input);
      run.Window().PressCloseBox();
      EXPECT_EQ(run.Temp(), c.input);
      continue;
    }
    ASSERT_TRUE(run.Window().Closed());
    const std::string out = run.Temp();
    ExpectOnlyFiniteNumbers(out);
    const bool bz = c.input.starts_with("bz");
    EXPECT_EQ(out, AnsiAnswer((bz ? "bz\r\n" : "") + std::string(kAttributes) + c.circles));
    ExpectOnlyFiniteNumbers(run.Dat());
  }
}

// Width texts beyond an integer read as 0 and write no width command; the
// settings file keeps 0.
TEST(HostileRun, WidthBeyondAnIntegerReadsAsZero) {
  for (const char16_t* width :
       {u"99999999999", u"1e3", u"-2147483649", u"９９９９９９９９９９９"}) {
    SCOPED_TRACE(testing_support::Narrow(width));
    DialogRun run;
    run.WriteTemp(kCross);
    run.Show();
    run.form->Edit1->SetText(width);
    run.Ok(u"3");
    EXPECT_EQ(run.Temp(), AnsiAnswer(std::string(kAttributes) + "ci 5 5 3\r\n"));
    EXPECT_EQ(run.form->wid, 0);
  }
}

// Settings files that are garbage or far too long: the first eight lines
// are read by the number rules, the rest ignored; the dialog shows finite,
// non-negative radii and the run goes on.
TEST(HostileRun, SettingsFilesOfGarbageOrThousandsOfLines) {
  struct Row {
    const char* name;
    std::string bytes;
    int fmx;
    double r1;
  };
  std::string thousands;
  for (int k = 0; k < 100000; ++k) thousands += std::to_string(k + 7) + "\r\n";
  std::string garbage;
  for (int k = 0; k < 4096; ++k) garbage += static_cast<char>((k * 131 + 7) % 256);
  const Row rows[] = {
      {"100,000 lines", thousands, 7, 12},
      {"binary garbage", garbage, 0, 10},
      {"one line of 10 MB", std::string(10 * 1024 * 1024, '9'), 0, 10},
      {"NUL after the first line",
       std::string("12\r\n\0"
                   "3\r\n",
                   7),
       12, 10},
      {"an odd byte after a UTF-16 mark",
       std::string("\xFF\xFE"
                   "1\0\r\0\n\0"
                   "9",
                   9),
       1, 10},
      {"invalid UTF-8 after a mark",
       "\xEF\xBB\xBF"
       "4\r\n\xC0\xAF\r\n",
       4, 10},
      {"radii beyond a double", "1\r\n2\r\n3\r\n4\r\n5\r\n-1e400\r\n1e400\r\nNaN\r\n", 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    DialogRun run;
    run.WriteTemp(kCross);
    run.WriteDat(r.bytes);
    TForm1& f = run.Show();
    EXPECT_EQ(f.Fmx, r.fmx);
    EXPECT_EQ(f.r1, r.r1);
    for (double v : {f.r1, f.r2, f.r3}) EXPECT_TRUE(std::isfinite(v) && v >= 0) << v;
    run.Ok(u"3");
    ASSERT_TRUE(run.Window().Closed());
    // The rewritten settings file is the eight lines, nothing of the old one.
    const std::string dat = run.Dat();
    EXPECT_EQ(std::count(dat.begin(), dat.end(), '\n'), 8);
    ExpectOnlyFiniteNumbers(dat);
  }
}

// A transfer file of several of the reader's 1 MiB pieces whose reading fails
// at any one read: OK makes no answer from what was read before the failure,
// says that the drawing was not read, and leaves both files as they were.
TEST(HostileRun, AReadFailingAtAnyPieceChangesNothingAndSaysSo) {
  std::string grid = "lg0\r\nly0\r\n";
  for (int k = 0; grid.size() < (std::size_t{5} << 19); ++k)
    grid += " 0 " + std::to_string(k % 1000) + " 1000 " + std::to_string(k % 1000) + "\r\n" + " " +
            std::to_string(k % 1000) + " 0 " + std::to_string(k % 1000) + " 1000\r\n";
  constexpr char kSettings[] = "60\r\n70\r\n0\r\n0\r\n0\r\n5\r\n0\r\n0\r\n";
  std::size_t reads = 0;
  {
    DialogRun run;
    run.WriteTemp(grid);
    const ScopedReadFault count([&reads](std::size_t) {
      ++reads;
      return false;
    });
    run.Show();
  }
  // Three pieces and the end of the file, in each of the two passes.
  ASSERT_EQ(reads, 8u);
  for (std::size_t fail = 0; fail < reads; ++fail) {
    SCOPED_TRACE(testing::Message() << "read " << fail << " fails");
    DialogRun run;
    run.WriteTemp(grid);
    run.WriteDat(kSettings);
    {
      const ScopedReadFault fault([fail](std::size_t read) { return read == fail; });
      run.Show();
    }
    EXPECT_EQ(run.form->JG->EntLineN, 0);
    run.Ok(u"3");
    EXPECT_TRUE(run.Window().Closed());
    ASSERT_EQ(run.Window().Messages().size(), 1u);
    EXPECT_EQ(run.Window().Messages()[0].text, kReadFailedMessage);
    EXPECT_EQ(run.Temp(), grid);
    EXPECT_EQ(run.Dat(), kSettings);
  }
}

}  // namespace
