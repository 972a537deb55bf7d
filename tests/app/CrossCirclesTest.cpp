// The transformation end to end: a transfer file in, OK pressed, the
// rewritten transfer file compared line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DialogRun.h"

namespace {

using app_test::AnsiAnswer;
using app_test::DialogRun;

// Attribute lines for a file without layer, colour or type records, with the
// dialog's colour and type lists left at "current".
constexpr char kPlainAttributes[] = "lg0\r\nly0\r\nlc1\r\nlt1\r\n";

// The three radii are the texts typed into the dialog, so an empty one stands for a field left
// blank. circles holds just what follows the attribute lines, and an empty text means that no
// circle may be written.
struct CircleCase {
  const char* name;
  const char* input;
  const char16_t* r1;
  const char16_t* r2;
  const char16_t* r3;
  const char* circles;
};

// The two diagonals meet once, at (5, 5), so in the cases built on this drawing the radii alone
// decide the output.
constexpr char kCross[] = "0 0 10 10\r\n0 10 10 0\r\n";

// Expected circles go point by point in scan order, and at one point in the order of the radii.
// With radii 3, 5, 3 the third repeats the first, so two circles come out; with 3, 0, 5 the middle
// one drops out and the last is still drawn. In the first two z3 cases the line y = 1 would
// otherwise add crossings at (1, 1) and (9, 1), so the single circle at (5, 5) shows that it took
// no part.
const CircleCase kCases[] = {
    {"three segments through one point", "0 0 10 10\r\n0 10 10 0\r\n5 0 5 10\r\n", u"3", u"", u"",
     "ci 5 5 3\r\n"},
    {"crossings within 1e-10 share one set of circles, at the first",
     "0 5 10 5\r\n5 0 5 10\r\n5.00000000005 0 5.00000000005 10\r\n", u"3", u"", u"",
     "ci 5 5 3\r\n"},
    {"crossings 2e-10 apart are two points",
     "0 5 10 5\r\n5 0 5 10\r\n5.0000000002 0 5.0000000002 10\r\n", u"3", u"", u"",
     "ci 5 5 3\r\nci 5.0000000002 5 3\r\n"},
    {"vertex of one polyline gets no circle", "pl\r\n0 0 10 0\r\n10 0 10 10\r\n#\r\n", u"3", u"",
     u"", ""},
    {"T-junction inside one polyline gets no circle", "pl\r\n0 0 10 0\r\n5 0 5 10\r\n#\r\n", u"3",
     u"", u"", ""},
    {"polyline crossing itself away from its ends",
     "pl\r\n0 0 10 10\r\n10 10 10 0\r\n10 0 0 10\r\n#\r\n", u"3", u"", u"", "ci 5 5 3\r\n"},
    {"segments in no polyline touching end to end", "0 0 10 0\r\n10 0 10 10\r\n", u"3", u"", u"",
     "ci 10 0 3\r\n"},
    {"ends shared by two different polylines", "pl\r\n0 0 10 0\r\n#\r\npl\r\n10 0 10 10\r\n#\r\n",
     u"3", u"", u"", "ci 10 0 3\r\n"},
    {"T-junction", "0 0 10 0\r\n5 0 5 10\r\n", u"3", u"", u"", "ci 5 0 3\r\n"},
    {"z3 segment first in the scan is passed over", "z3\r\n0 1 10 1\r\n0 0 10 10\r\n0 10 10 0\r\n",
     u"3", u"", u"", "ci 5 5 3\r\n"},
    {"z3 segment later in the scan is passed over", "0 0 10 10\r\nz3\r\n0 1 10 1\r\n0 10 10 0\r\n",
     u"3", u"", u"", "ci 5 5 3\r\n"},
    {"z3 applies to the next segment only", "z3\r\n0 1 10 1\r\n0 0 10 10\r\n0 2 10 2\r\n", u"3",
     u"", u"", "ci 2 2 3\r\n"},
    {"parallel, collinear and overlapping segments", "0 0 10 0\r\n0 1 10 1\r\n5 0 15 0\r\n", u"3",
     u"", u"", ""},
    {"one segment", "0 0 10 10\r\n", u"3", u"", u"", ""},
    {"radii 3, none, 5", kCross, u"3", u"", u"5", "ci 5 5 3\r\nci 5 5 5\r\n"},
    {"radii 3, 0, 5", kCross, u"3", u"0", u"5", "ci 5 5 3\r\nci 5 5 5\r\n"},
    {"radii 3, 3", kCross, u"3", u"3", u"", "ci 5 5 3\r\n"},
    {"radii 3, 5, 5", kCross, u"3", u"5", u"5", "ci 5 5 3\r\nci 5 5 5\r\n"},
    {"radii 3, 5, 3", kCross, u"3", u"5", u"3", "ci 5 5 3\r\nci 5 5 5\r\n"},
    {"radii 3, 5, 7", kCross, u"3", u"5", u"7", "ci 5 5 3\r\nci 5 5 5\r\nci 5 5 7\r\n"},
    {"negative radius 2 means none", kCross, u"3", u"-1", u"", "ci 5 5 3\r\n"},
    {"points in scan order, each with radius 1 then 2",
     "0 1 10 1\r\n2 0 2 10\r\n8 0 8 10\r\n0 9 10 9\r\n", u"1", u"2", u"",
     "ci 2 1 1\r\nci 2 1 2\r\nci 8 1 1\r\nci 8 1 2\r\n"
     "ci 2 9 1\r\nci 2 9 2\r\nci 8 9 1\r\nci 8 9 2\r\n"},
};

TEST(CrossCircles, RewritesTheTransferFileWithCirclesAtCrossings) {
  for (const CircleCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new run for each case keeps the files and form state of one case out of the next.
    DialogRun run;
    run.WriteTemp(c.input);
    run.Show();
    run.Ok(c.r1, c.r2, c.r3);
    ASSERT_TRUE(run.Window().Closed());
    // The whole file is compared, so a surplus circle or a changed order fails as well as a
    // missing one.
    EXPECT_EQ(run.Temp(), AnsiAnswer(std::string(kPlainAttributes) + c.circles));
  }
}

// The scale is 100 in every group, yet radius 2 must come out as 2 and not 200, because the bz
// record is present.
TEST(CrossCircles, PaperScaleWritesBzFirstAndTheRadiiAsEntered) {
  DialogRun run;
  run.WriteTemp("bz\r\nhs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\r\n" +
                std::string(kCross));
  run.Show();
  run.Ok(u"2");
  EXPECT_EQ(run.Temp(), AnsiAnswer("bz\r\nlg0\r\nly0\r\nlc1\r\nlt1\r\nci 5 5 2\r\n"));
}

// Every group but 2 has scale 1, so taking the scale from the later lg5 record would give radii 2
// and 0.5 instead of 200 and 50.
TEST(CrossCircles, RadiiAreScaledByTheCurrentLayerGroupOnly) {
  DialogRun run;
  // Group 2 is current (the first "lg" record); its scale is 100.
  run.WriteTemp("hs 1 1 100 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg2\r\nly3\r\n" + std::string(kCross) +
                "lg5\r\n");
  run.Show();
  run.Ok(u"2", u"0.5");
  EXPECT_EQ(run.Temp(), AnsiAnswer("lg2\r\nly3\r\nlc1\r\nlt1\r\nci 5 5 200\r\nci 5 5 50\r\n"));
  // The settings keep the radii as entered.
  EXPECT_EQ(run.Dat(),
            "\xEF\xBB\xBF"
            "50\r\n50\r\n0\r\n0\r\n0\r\n2\r\n0.5\r\n0\r\n");
}

TEST(CrossCircles, ARadiusThatOverflowsWhenScaledIsLeftOut) {
  DialogRun run;
  run.WriteTemp("hs 1E300 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n" + std::string(kCross));
  run.Show();
  // 1E300 times 1E10 is past the largest double, about 1.8E308, while 1E300 times 1E-299 is about
  // 10.
  run.Ok(u"1E10", u"1E-299");
  // Radius 1 becomes infinity: only the finite radius 2 (10) is drawn.
  const std::string out = run.Temp();
  EXPECT_EQ(out.find("inf"), std::string::npos);
  EXPECT_EQ(out.find("INF"), std::string::npos);
  EXPECT_EQ(out, AnsiAnswer(std::string(kPlainAttributes) + "ci 5 5 10\r\n"));
}

TEST(CrossCircles, DialogChoicesBecomeAttributeCodes) {
  DialogRun run;
  run.WriteTemp("lg1\r\nlyA\r\nlc3\r\nlt2\r\nlw5\r\n" + std::string(kCross));
  TForm1& form = run.Show();
  // The choices are made after Show, which returns the form, and before Ok, which writes the
  // answer. They replace the file's lc3, lt2 and lw5, while lg1 and lyA pass through unchanged.
  form.ComboBox1->SetItemIndex(10);  // SXF-1
  form.ComboBox2->SetItemIndex(19);  // SXF-1
  form.Edit1->SetText(u"25");
  run.Ok(u"3");
  EXPECT_EQ(run.Temp(), AnsiAnswer("lg1\r\nlyA\r\nlc101\r\nlt31\r\nlw25\r\nci 5 5 3\r\n"));
}

TEST(CrossCircles, StatusLineShowsEveryOuterStepThenTheWrite) {
  DialogRun run;
  run.WriteTemp("z3\r\n0 0 10 10\r\n0 10 10 0\r\n5 0 5 10\r\n");
  TForm1& form = run.Show();
  run.Ok(u"3");
  // The z3 segment still counts among the three, and its outer step is shown although it yields no
  // crossing. There are two steps for three segments because the last one has no later partner.
  const std::vector<std::u16string> expected = {
      u"線分：3", u"線分データ参照中です", u"線分データ交点計算中(1／3)",
      u"線分データ交点計算中(2／3)", u"ファイル生成中です"};
  EXPECT_EQ(run.PeerOf(form.LabelM).TextsPainted(), expected);
}

TEST(CrossCircles, ManyPointsAreAllKeptDistinct) {
  // An 11 x 11 grid: 121 crossings, past the first block of the point list.
  std::string input;
  // Lines run from -5 to 105, so the crossings at 0 and 100 lie inside both segments, and parallel
  // lines never meet.
  for (int k = 0; k <= 10; ++k) {
    const std::string v = std::to_string(k * 10);
    input += "-5 " + v + " 105 " + v + "\r\n";
    input += v + " -5 " + v + " 105\r\n";
  }
  DialogRun run;
  run.WriteTemp(input);
  TForm1& form = run.Show();
  run.Ok(u"1");
  const std::string out = run.Temp();
  size_t circles = 0;
  for (size_t at = out.find("ci "); at != std::string::npos; at = out.find("ci ", at + 1))
    ++circles;
  EXPECT_EQ(circles, 121u);
  EXPECT_NE(out.find("ci 100 100 1\r\n"), std::string::npos);
  // The count outlives the list: pnn still tells how many points were found after pnt has been
  // emptied.
  EXPECT_EQ(form.pnn, 121);
  EXPECT_TRUE(form.pnt.empty());
}

TEST(CrossCircles, NoTransferFileYieldsOneWithAttributeCommandsOnly) {
  DialogRun run;
  TForm1& form = run.Show();
  // The segment count is on the label as soon as Show returns, which is why the other tests write
  // their file before calling it.
  EXPECT_EQ(form.LabelM->Text(), u"線分：0");
  run.Ok(u"3");
  EXPECT_EQ(run.Temp(), AnsiAnswer(kPlainAttributes));
}

TEST(CrossCircles, Utf8TransferFileIsAnsweredInUtf8) {
  DialogRun run;
  run.WriteTemp(std::string(app_test::kUtf8Mark) + kCross);
  run.Show();
  run.Ok(u"3");
  // The mark must come first and once, with the same lines after it as in an ANSI answer.
  EXPECT_EQ(run.Temp(), std::string(app_test::kUtf8Mark) + kPlainAttributes + "ci 5 5 3\r\n");
}

}  // namespace
