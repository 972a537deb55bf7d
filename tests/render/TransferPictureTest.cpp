// Pictures of transfer files: one element per entity drawn, in its colour and
// place, and the picture of a real run showing every circle it wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <string_view>

#include "TestSupport.h"
#include "app/DialogRun.h"
#include "tools/render/Plan.h"
#include "tools/render/TransferPicture.h"
#include "transfer/JwwGaibu.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteBytes;

// Occurrences of an element's opening tag in the whole picture or in the
// group with the given id.
int Count(const std::string& svg, std::string_view tag) {
  int n = 0;
  for (size_t at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) ++n;
  return n;
}

std::string Group(const std::string& svg, std::string_view id) {
  const size_t start = svg.find("<g id=\"" + std::string(id) + "\">");
  if (start == std::string::npos) return "";
  return svg.substr(start, svg.find("</g>", start) - start);
}

void Load(TJGdata& g, const TempDir& dir, const char16_t* name, std::string_view text) {
  WriteBytes(dir.Path() / name, text);
  ASSERT_TRUE(g.OpenTempFile(dir.File(name)));
}

struct CountCase {
  const char* name;
  std::string_view drawing;
  std::string_view answer;
  int lines, drawingCircles, answerCircles;
};

constexpr std::string_view kThree = "lc2\r\n 0 0 10 10\r\n 0 10 10 0\r\n 5 0 5 10\r\n";

const CountCase kCounts[] = {
    {"answer of two circles", kThree, "lg0\r\nly0\r\nlc8\r\nlt1\r\nci 5 5 1\r\nci 5 5 2\r\n", 3, 0,
     2},
    {"answer on the paper scale, three radii", kThree,
     "bz\r\nlg0\r\nly0\r\nlc3\r\nlt1\r\nlw25\r\nci 5 5 1\r\nci 5 5 2\r\nci 5 5 3\r\n", 3, 0, 3},
    {"empty answer", kThree, "hq\r\n", 3, 0, 0},
    {"circles and arcs of the drawing itself", "ci 0 0 4\r\nci 1 1 2 0 90 1 0\r\n 0 0 1 1\r\n",
     "ci 0 0 1\r\n", 1, 1, 1},
    {"dimension-attribute and polyline segments are segments too",
     "z3\r\n 0 0 10 0\r\npl\r\n 0 0 5 5\r\n 5 5 10 0\r\n#\r\n", "hq\r\n", 3, 0, 0},
    {"circle of radius zero and negative radius", kThree, "ci 5 5 0\r\nci 5 5 -1\r\nci 5 5 1\r\n",
     3, 0, 1},
};

TEST(TransferPicture, DrawsOneLinePerSegmentAndOneCirclePerCircle) {
  for (const CountCase& c : kCounts) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TJGdata drawing, answer;
    Load(drawing, dir, u"drawing.txt", c.drawing);
    Load(answer, dir, u"answer.txt", c.answer);
    const std::string svg = render::DrawPicture(drawing, &answer);
    EXPECT_EQ(Count(svg, "<line "), c.lines);
    EXPECT_EQ(Count(Group(svg, "drawing"), "<circle "), c.drawingCircles);
    EXPECT_EQ(Count(Group(svg, "answer"), "<circle "), c.answerCircles);
    EXPECT_EQ(Count(svg, "<circle "), c.drawingCircles + c.answerCircles);

    // Before the run: the drawing alone, no answer group.
    const std::string before = render::DrawPicture(drawing, nullptr);
    EXPECT_EQ(Count(before, "<line "), c.lines);
    EXPECT_EQ(Count(before, "<circle "), c.drawingCircles);
    EXPECT_EQ(before.find("id=\"answer\""), std::string::npos);
  }
}

TEST(TransferPicture, PlacesTheDrawingWithItsYAxisUpAndScalesRadii) {
  TempDir dir;
  TJGdata drawing, answer;
  Load(drawing, dir, u"drawing.txt", "lc2\r\n 0 0 100 100\r\nz3\r\n 0 100 50 100\r\n");
  Load(answer, dir, u"answer.txt", "lc8\r\nci 50 50 10\r\nlc200\r\nci 50 50 20\r\n");
  render::PictureOptions o;
  o.size = 232;  // 200 pixels inside margins of 16: two pixels per unit
  const std::string svg = render::DrawPicture(drawing, &answer, o);
  EXPECT_NE(svg.find("width=\"232\" height=\"232\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<line x1=\"16.00\" y1=\"216.00\" x2=\"216.00\" y2=\"16.00\" "
                     "stroke=\"#000000\"/>"),
            std::string::npos)
      << svg;
  // The dimension-attribute segment, dashed, along the top.
  EXPECT_NE(svg.find("<line x1=\"16.00\" y1=\"16.00\" x2=\"116.00\" y2=\"16.00\" "
                     "stroke=\"#000000\" stroke-dasharray=\"6 4\"/>"),
            std::string::npos)
      << svg;
  // Colour 8 is rgb(255, 0, 128); SXF colour 200 has no display colour.
  EXPECT_NE(svg.find("<circle cx=\"116.00\" cy=\"116.00\" r=\"20.00\" stroke=\"#ff0080\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<circle cx=\"116.00\" cy=\"116.00\" r=\"40.00\" stroke=\"#808080\"/>"),
            std::string::npos)
      << svg;
}

TEST(TransferPicture, ColoursAreTheDisplayColoursOfTheLineColours) {
  struct {
    int col;
    const char* text;
  } const cases[] = {
      {1, "#00c0c0"},   {2, "#000000"},   {8, "#ff0080"},   {9, "#ff80ff"},
      {101, "#000000"}, {102, "#ff0000"}, {116, "#808080"}, {0, "#808080"},
      {10, "#808080"},  {117, "#808080"}, {-1, "#808080"},
  };
  for (const auto& c : cases) EXPECT_EQ(render::ColourText(c.col), c.text) << c.col;
}

TEST(TransferPicture, LeavesOutWhatCannotBePlacedAndStaysFinite) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kMax = std::numeric_limits<double>::max();
  TJGdata drawing;
  drawing.A_Line(0, 0, 10, 10);
  drawing.A_Line(kNaN, 0, 10, 10);
  drawing.A_Line(0, 0, kInf, 10);
  drawing.A_Line(-kMax, -kMax, kMax, kMax);  // spans the whole range of doubles
  drawing.A_Circle(5, 5, 1);
  drawing.A_Circle(kMax, 0, kMax);  // its extent overflows
  const std::string svg = render::DrawPicture(drawing, nullptr);
  EXPECT_EQ(Count(svg, "<line "), 2);
  EXPECT_EQ(Count(svg, "<circle "), 1);
  EXPECT_EQ(svg.find("nan"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("inf"), std::string::npos) << svg;

  // One point only (the reader keeps segments of length zero), and nothing
  // at all, still give a picture.
  TempDir dir;
  TJGdata point, empty;
  Load(point, dir, u"point.txt", " 3 3 3 3\r\n");
  const std::string one = render::DrawPicture(point, nullptr);
  EXPECT_EQ(Count(one, "<line "), 1);
  EXPECT_EQ(one.find("nan"), std::string::npos) << one;
  EXPECT_EQ(Count(render::DrawPicture(empty, nullptr), "<line "), 0);
}

// The picture of a real run: the sample and the generated plan through the
// dialog's OK, every circle command of the answer drawn once.
TEST(TransferPicture, PictureOfARunShowsEveryCircleCommand) {
  const std::string plan = render::PlanTransferFile(4, 3);
  const std::string sample =
      testing_support::ReadBytes(std::string(KX38_FIXTURES) + "/../../sample/JWC_TEMP.TXT");
  ASSERT_FALSE(sample.empty());
  for (const std::string* input : {&sample, &plan}) {
    app_test::DialogRun run;
    run.WriteTemp(*input);
    run.Show();
    run.Ok(u"2", u"1");
    const std::string answerText = run.Temp();
    const std::regex circleCommand("(^|\n)ci ");
    const auto commands =
        std::distance(std::sregex_iterator(answerText.begin(), answerText.end(), circleCommand),
                      std::sregex_iterator());
    ASSERT_GT(commands, 0);

    TempDir dir;
    TJGdata drawing, answer;
    Load(drawing, dir, u"drawing.txt", *input);
    Load(answer, dir, u"answer.txt", answerText);
    const std::string svg = render::DrawPicture(drawing, &answer);
    EXPECT_EQ(Count(Group(svg, "answer"), "<circle "), commands);
    EXPECT_EQ(Count(Group(svg, "drawing"), "<line "), drawing.EntLineN);
    EXPECT_EQ(Count(svg, "<circle "), commands);
  }
}

// The generated plan reads back as described: polyline segments share a group
// number, the dimension-attribute ones carry bit 4, and it is deterministic.
TEST(Plan, ReadsBackAsAFloorPlan) {
  const std::string text = render::PlanTransferFile(10, 6);
  EXPECT_EQ(text, render::PlanTransferFile(10, 6));
  TempDir dir;
  TJGdata g;
  Load(g, dir, u"plan.txt", text);
  int polyline = 0, dimension = 0;
  for (int i = 0; i < g.EntLineN; ++i) {
    const TJwwEntLine& l = g.EntLine[static_cast<size_t>(i)];
    if (l.CrvNo != 0) ++polyline;
    if (l.att.Attr & 4) ++dimension;
  }
  EXPECT_EQ(polyline, 2);
  EXPECT_EQ(dimension, 3);
  // Walls without openings: 7 rows of 10 and 11 columns of 6; every opening
  // splits one; then 8 treads, the arrow, 2 diagonals, 3 dimension lines.
  EXPECT_GE(g.EntLineN, 70 + 66 + 8 + 2 + 2 + 3);
  EXPECT_EQ(g.LGrpScale[0], 100);
}

}  // namespace
