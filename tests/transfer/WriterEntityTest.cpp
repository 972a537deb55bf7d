/*
 * Checks the exact command lines that TJGdata's S_ methods put in the buffer for each kind of
 * shape, and which shapes they drop or correct. Most tests are tables: RunRows runs each row's
 * call on a fresh object and compares the whole buffer with the expected lines. The polyline test
 * instead keeps one object, because there segments are first collected by S_PLineSet and become
 * lines only when S_PLine is called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "WriterTestSupport.h"
#include "transfer/JwwGaibu.h"

namespace {

using writer_test::Lines;
using L = std::vector<std::string>;

// One table entry: act makes the calls, lines is the complete buffer expected afterwards, and name
// labels a failure. An empty lines means that the shape must be dropped without a trace.
struct Row {
  const char* name;
  std::function<void(TJGdata&)> act;
  L lines;
};

// A new TJGdata for each row keeps lines and settings of one row out of the next. EXPECT_EQ lets
// the remaining rows run after a failure.
void RunRows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    TJGdata g;
    r.act(g);
    EXPECT_EQ(Lines(g), r.lines) << r.name;
  }
}

// Numbers carry at most 15 significant digits, and an exponent has neither a plus sign nor leading
// zeros: 1234567890123456 becomes 1.23456789012346E15 and 1e-5 becomes 1E-5. Text opens with a
// quote that is never closed, so quotes and trailing blanks inside it need no escaping.
TEST(WriterEntities, LayoutsAndNumbers) {
  RunRows({
      {"line", [](TJGdata& g) { g.S_Line(0, 0, 100, 0); }, {"0 0 100 0"}},
      {"line vertical", [](TJGdata& g) { g.S_Line(0, 0, 0, 5); }, {"0 0 0 5"}},
      {"line fractions",
       [](TJGdata& g) { g.S_Line(-12.5, 1.0 / 3, 1e-5, 1234567890123456.0); },
       {"-12.5 0.333333333333333 1E-5 1.23456789012346E15"}},
      {"point", [](TJGdata& g) { g.S_Ten(10, -20); }, {"pt 10 -20"}},
      {"mark", [](TJGdata& g) { g.S_Mark(10, 20, 1, 0, 5); }, {"pt 10 20 1 0 5"}},
      {"circle", [](TJGdata& g) { g.S_Circle(10, 20, 5); }, {"ci 10 20 5"}},
      {"arc",
       [](TJGdata& g) { g.S_Arc(1, 2, 3, 0.5, 1.5, 0.75, 30); },
       {"ci 1 2 3 0.5 1.5 0.75 30"}},
      {"text", [](TJGdata& g) { g.S_Text(0, 10, 20, 5, 0, u"ABC"); }, {"ch 10 20 5 0 \"ABC"}},
      {"text keeps quotes and blanks",
       [](TJGdata& g) { g.S_Text(2, 0, 0, 1, 0, u" A \"B\" "); },
       {"cs 0 0 1 0 \" A \"B\" "}},
      {"text japanese",
       [](TJGdata& g) { g.S_Text(1, 0, 0, 1, 0, u"\u65E5\u3000\u672C"); },
       {"cv 0 0 1 0 \"\\u65E5\\u3000\\u672C"}},
      {"text line break stays in one line",
       [](TJGdata& g) { g.S_Text(0, 0, 0, 1, 0, std::u16string_view(u"A\r\nhq\0B", 7)); },
       {"ch 0 0 1 0 \"A  hq B"}},
      {"solid2", [](TJGdata& g) { g.S_Solid2(0, 0, 5, 5); }, {"sl 0 0 5 5"}},
      {"solid3", [](TJGdata& g) { g.S_Solid3(0, 0, 5, 0, 5, 5); }, {"sl 0 0 5 0 5 5"}},
      {"solid4", [](TJGdata& g) { g.S_Solid4(0, 0, 5, 0, 5, 5, 0, 5); }, {"sl 0 0 5 0 5 5 0 5"}},
      {"solidC",
       [](TJGdata& g) { g.S_SolidC(1, 2, 3, 4, 5, 6, 7, 100); },
       {"sc 1 2 3 4 5 6 7 100"}},
      {"solidD", [](TJGdata& g) { g.S_SolidD(1, 2, 3, 4, 5, 6, 7, 0); }, {"se 1 2 3 4 5 6 7 0"}},
      {"solidO",
       [](TJGdata& g) { g.S_SolidO(1, 2, 10, 4, 5, 6, 7, 9.9); },
       {"so 1 2 10 4 5 6 7 9.9"}},
      {"solidG",
       [](TJGdata& g) { g.S_SolidG(1, 2, 10, -4, 5, 6, 7, 2); },
       {"sg 1 2 10 -4 5 6 7 2"}},
      {"area default", [](TJGdata& g) { g.S_Area(); }, {"hn 0 0 0 0"}},
      {"area",
       [](TJGdata& g) {
         // S_Area takes no arguments but reads these four fields, so they must be set before the
         // call; untouched they give zeros.
         g.AreaX1 = -1;
         g.AreaY1 = 2.5;
         g.AreaX2 = 300;
         g.AreaY2 = 4e-7;
         g.S_Area();
       },
       {"hn -1 2.5 300 4E-7"}},
      {"polyline markers",
       [](TJGdata& g) {
         // The markers are written even with nothing between them. Leaving them out for an empty
         // or single-segment block is up to S_PLine.
         g.S_PLineStart();
         g.S_PLineEnd();
       },
       {"pl", "#"}},
  });
}

TEST(WriterEntities, TextKeywords) {
  // Kinds 0 to 9 have keywords of their own; numbers on either side, here -1, 10 and 100, fall
  // back to ch.
  const std::vector<std::pair<int, const char*>> table = {
      {-1, "ch"}, {0, "ch"}, {1, "cv"}, {2, "cs"}, {3, "cr"},  {4, "co"},  {5, "cp"},
      {6, "ct"},  {7, "ck"}, {8, "cz"}, {9, "c2"}, {10, "ch"}, {100, "ch"}};
  for (const auto& [no, key] : table) {
    TJGdata g;
    g.S_Text(no, 1, 2, 3, 4, u"x");
    EXPECT_EQ(Lines(g), L{std::string(key) + " 1 2 3 4 \"x"}) << "kind " << no;
  }
}

// Both sides of every 1e-10 tolerance and the code rules.
TEST(WriterEntities, DegenerateShapesAreDropped) {
  // A line goes only if both differences are within 1e-10, while a radius must exceed 1e-10, so
  // exactly 1e-10 or a negative one is dropped. An arc's h is judged by its size, so -2e-10 stays.
  // Marks are corrected, not dropped: a bai near 0 becomes 1, and a cod outside -7 to 11 becomes
  // -3. Ring solids need ri above 1e-10 and below r by more than the tolerance: with r 10, 9.9
  // passes but 10 - 5e-11 does not. The codes accepted differ between S_SolidC and S_SolidD: -1
  // and 5 pass only in the first.
  RunRows({
      {"line 5e-11", [](TJGdata& g) { g.S_Line(0, 0, 5e-11, 0); }, {}},
      {"line 5e-11 both", [](TJGdata& g) { g.S_Line(1, 1, 1 + 5e-11, 1 - 5e-11); }, {}},
      {"line 2e-10", [](TJGdata& g) { g.S_Line(0, 0, 2e-10, 0); }, {"0 0 2E-10 0"}},
      {"line 2e-10 in y", [](TJGdata& g) { g.S_Line(0, 0, 0, -2e-10); }, {"0 0 0 -2E-10"}},
      {"circle 5e-11", [](TJGdata& g) { g.S_Circle(0, 0, 5e-11); }, {}},
      {"circle 0", [](TJGdata& g) { g.S_Circle(0, 0, 0); }, {}},
      {"circle 1e-10", [](TJGdata& g) { g.S_Circle(0, 0, 1e-10); }, {}},
      {"circle negative", [](TJGdata& g) { g.S_Circle(0, 0, -5); }, {}},
      {"circle 2e-10", [](TJGdata& g) { g.S_Circle(0, 0, 2e-10); }, {"ci 0 0 2E-10"}},
      {"arc h 0", [](TJGdata& g) { g.S_Arc(0, 0, 5, 0, 1, 0, 0); }, {}},
      {"arc h -5e-11", [](TJGdata& g) { g.S_Arc(0, 0, 5, 0, 1, -5e-11, 0); }, {}},
      {"arc h -2e-10",
       [](TJGdata& g) { g.S_Arc(0, 0, 5, 0, 1, -2e-10, 0); },
       {"ci 0 0 5 0 1 -2E-10 0"}},
      {"arc r 0", [](TJGdata& g) { g.S_Arc(0, 0, 0, 0, 1, 1, 0); }, {}},
      {"mark bai 0", [](TJGdata& g) { g.S_Mark(1, 2, 0, 45, 3); }, {"pt 1 2 1 45 3"}},
      {"mark bai -5e-11", [](TJGdata& g) { g.S_Mark(1, 2, -5e-11, 0, 3); }, {"pt 1 2 1 0 3"}},
      {"mark bai 2e-10", [](TJGdata& g) { g.S_Mark(1, 2, 2e-10, 0, 3); }, {"pt 1 2 2E-10 0 3"}},
      {"mark cod 12", [](TJGdata& g) { g.S_Mark(1, 2, 2, 0, 12); }, {"pt 1 2 2 0 -3"}},
      {"mark cod -8", [](TJGdata& g) { g.S_Mark(1, 2, 2, 0, -8); }, {"pt 1 2 2 0 -3"}},
      {"mark cod 11", [](TJGdata& g) { g.S_Mark(1, 2, 2, 0, 11); }, {"pt 1 2 2 0 11"}},
      {"mark cod -7", [](TJGdata& g) { g.S_Mark(1, 2, 2, 0, -7); }, {"pt 1 2 2 0 -7"}},
      {"text pair small", [](TJGdata& g) { g.S_Text(0, 0, 0, 5e-11, -5e-11, u"A"); }, {}},
      {"text pair 1e-9",
       [](TJGdata& g) { g.S_Text(0, 0, 0, 0, 1e-9, u"A"); },
       {"ch 0 0 0 1E-9 \"A"}},
      {"text blank", [](TJGdata& g) { g.S_Text(0, 0, 0, 1, 0, u" \u3000\t "); }, {}},
      {"text empty", [](TJGdata& g) { g.S_Text(0, 0, 0, 1, 0, u""); }, {}},
      {"text leading blank",
       [](TJGdata& g) { g.S_Text(0, 0, 0, 1, 0, u" AB"); },
       {"ch 0 0 1 0 \" AB"}},
      {"solid2 same", [](TJGdata& g) { g.S_Solid2(1, 1, 1 + 5e-11, 1); }, {}},
      {"solid3 p1=p3", [](TJGdata& g) { g.S_Solid3(0, 0, 5, 0, 0, 5e-11); }, {}},
      {"solid3 p2=p3", [](TJGdata& g) { g.S_Solid3(0, 0, 5, 0, 5, 0); }, {}},
      {"solidC cod -1",
       [](TJGdata& g) { g.S_SolidC(0, 0, 1, 1, 0, 0, 0, -1); },
       {"sc 0 0 1 1 0 0 0 -1"}},
      {"solidC cod 5",
       [](TJGdata& g) { g.S_SolidC(0, 0, 1, 1, 0, 0, 0, 5); },
       {"sc 0 0 1 1 0 0 0 5"}},
      {"solidC cod 1", [](TJGdata& g) { g.S_SolidC(0, 0, 1, 1, 0, 0, 0, 1); }, {}},
      {"solidC r 1e-10", [](TJGdata& g) { g.S_SolidC(0, 0, 1e-10, 1, 0, 0, 0, 0); }, {}},
      {"solidC h 0", [](TJGdata& g) { g.S_SolidC(0, 0, 1, 0, 0, 0, 0, 0); }, {}},
      {"solidD cod 5", [](TJGdata& g) { g.S_SolidD(0, 0, 1, 1, 0, 0, 0, 5); }, {}},
      {"solidD cod -1", [](TJGdata& g) { g.S_SolidD(0, 0, 1, 1, 0, 0, 0, -1); }, {}},
      {"solidD cod 100",
       [](TJGdata& g) { g.S_SolidD(0, 0, 1, 1, 0, 0, 0, 100); },
       {"se 0 0 1 1 0 0 0 100"}},
      {"solidD h 5e-11", [](TJGdata& g) { g.S_SolidD(0, 0, 1, 5e-11, 0, 0, 0, 0); }, {}},
      {"solidO ri = r", [](TJGdata& g) { g.S_SolidO(0, 0, 10, 1, 0, 0, 0, 10); }, {}},
      {"solidO ri just below r",
       [](TJGdata& g) { g.S_SolidO(0, 0, 10, 1, 0, 0, 0, 10 - 5e-11); },
       {}},
      {"solidO ri 1e-10", [](TJGdata& g) { g.S_SolidO(0, 0, 10, 1, 0, 0, 0, 1e-10); }, {}},
      {"solidO ri 2e-10",
       [](TJGdata& g) { g.S_SolidO(0, 0, 10, 1, 0, 0, 0, 2e-10); },
       {"so 0 0 10 1 0 0 0 2E-10"}},
      {"solidO h 0", [](TJGdata& g) { g.S_SolidO(0, 0, 10, 0, 0, 0, 0, 5); }, {}},
      {"solidG ri > r", [](TJGdata& g) { g.S_SolidG(0, 0, 10, 1, 0, 0, 0, 11); }, {}},
  });
}

// When two neighbouring corners coincide, one is left out and a triangle remains: with P2 on P1
// the result is P1, P3, P4. When opposite corners coincide (P1 and P3, or P2 and P4) the outline
// folds onto itself and nothing is written. Two coinciding pairs leave only two distinct points,
// so nothing is written either.
TEST(WriterEntities, FourPointSolidReduction) {
  // P1 (0,0), P2 (5,0), P3 (5,5), P4 (0,5); "~" marks a point moved onto another.
  RunRows({
      {"p2~p1", [](TJGdata& g) { g.S_Solid4(0, 0, 5e-11, 0, 5, 5, 0, 5); }, {"sl 0 0 5 5 0 5"}},
      {"p3~p1", [](TJGdata& g) { g.S_Solid4(0, 0, 5, 0, 0, 5e-11, 0, 5); }, {}},
      {"p4~p1", [](TJGdata& g) { g.S_Solid4(0, 0, 5, 0, 5, 5, 0, 0); }, {"sl 0 0 5 0 5 5"}},
      {"p3~p2", [](TJGdata& g) { g.S_Solid4(0, 0, 5, 0, 5, 0, 0, 5); }, {"sl 0 0 5 0 0 5"}},
      {"p4~p2", [](TJGdata& g) { g.S_Solid4(0, 0, 5, 0, 5, 5, 5, 0); }, {}},
      {"p4~p3", [](TJGdata& g) { g.S_Solid4(0, 0, 5, 0, 5, 5, 5, 5); }, {"sl 0 0 5 0 5 5"}},
      {"p2~p1 and p4~p3", [](TJGdata& g) { g.S_Solid4(0, 0, 0, 0, 5, 5, 5, 5); }, {}},
      {"p2~p1 and p4~p2", [](TJGdata& g) { g.S_Solid4(0, 0, 0, 0, 5, 5, 0, 0); }, {}},
      {"2e-10 apart",
       [](TJGdata& g) { g.S_Solid4(0, 0, 2e-10, 0, 5, 5, 0, 5); },
       {"sl 0 0 2E-10 0 5 5 0 5"}},
  });
}

// A dimension is written as all three lines or not at all: coinciding ends or a text size pair
// near zero suppress it even when text is given.
TEST(WriterEntities, DimensionWritesThreeLines) {
  // Blank text, wide blanks included, is replaced by the measured length, rounded to 10 decimals:
  // ends 1 apart in x and y give 1.4142135624. The end points themselves keep the usual 15
  // significant digits.
  RunRows({
      {"length",
       [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 10, 10, 1, 0, u""); },
       {"msg", "0 0 3 4", "cs 10 10 1 0 \"5"}},
      {"blank text gives the length",
       [](TJGdata& g) { g.S_Dim(0, 0, 1, 1, 0, 0, 1, 0, u" \u3000"); },
       {"msg", "0 0 1 1", "cs 0 0 1 0 \"1.4142135624"}},
      {"length rounded half up",
       [](TJGdata& g) { g.S_Dim(0, 0, 1.0 / 3, 0, 0, 0, 1, 0, u""); },
       {"msg", "0 0 0.333333333333333 0", "cs 0 0 1 0 \"0.3333333333"}},
      {"length rounded up",
       [](TJGdata& g) { g.S_Dim(0, 0, 2.0 / 3, 0, 0, 0, 1, 0, u""); },
       {"msg", "0 0 0.666666666666667 0", "cs 0 0 1 0 \"0.6666666667"}},
      {"text given",
       [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 10, 10, 1, 0, u"5 m"); },
       {"msg", "0 0 3 4", "cs 10 10 1 0 \"5 m"}},
      {"huge length",
       [](TJGdata& g) { g.S_Dim(0, 0, 1e150, 0, 0, 0, 1, 0, u""); },
       {"msg", "0 0 1E150 0", "cs 0 0 1 0 \"1E150"}},
      // The length is computed in extended precision: its square does not
      // overflow, and the last digit is the one the x87 gives.
      {"length whose square overflows a double",
       [](TJGdata& g) { g.S_Dim(0, 0, 0, 1e200, 0, 0, 1, 0, u""); },
       {"msg", "0 0 0 1E200", "cs 0 0 1 0 \"1E200"}},
      {"last digit of the length",
       [](TJGdata& g) {
         // The differences are about 11789.855 and -7968.127. Computed in plain doubles, this
         // length would end in 8425 instead of 8424.
         g.S_Dim(-4489.616772995383, -1032.0287325148456, 7300.238228747465, -9000.155722926651, 0,
                 0, 1, 0, u"");
       },
       {"msg", "-4489.61677299538 -1032.02873251485 7300.23822874746 -9000.15572292665",
        "cs 0 0 1 0 \"14229.9588438424"}},
      {"large length keeps its digits",
       [](TJGdata& g) { g.S_Dim(0, 0, 123456789.123, 0, 0, 0, 1, 0, u""); },
       {"msg", "0 0 123456789.123 0", "cs 0 0 1 0 \"123456789.123"}},
      {"ends coincide", [](TJGdata& g) { g.S_Dim(0, 0, 5e-11, 0, 0, 0, 1, 0, u"x"); }, {}},
      {"text pair zero", [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 0, 0, 5e-11, -5e-11, u"x"); }, {}},
      {"text pair 1e-9",
       [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 0, 0, 0, 1e-9, u"x"); },
       {"msg", "0 0 3 4", "cs 0 0 0 1E-9 \"x"}},
  });
}

TEST(WriterEntities, PolylineBuffer) {
  TJGdata g;
  // With no segments collected, not even the markers are written.
  g.S_PLine();
  EXPECT_EQ(g.t_MemN, 0);

  g.S_PLineSet(0, 0, 10, 0);
  EXPECT_EQ(g.t_PLineN, 1);
  // This buffer grows by one element per segment, unlike t_Mem with its steps of 1000.
  EXPECT_EQ(g.t_PLine.size(), 1u);
  g.S_PLine();
  EXPECT_EQ(Lines(g), L{"0 0 10 0"});  // one segment: no group

  g.S_PLineSet(10, 0, 10, 5e-11);  // degenerate: left out of the block
  g.S_PLineSet(10, 0, 10, 10);
  // The degenerate segment is stored all the same; it is S_PLine that skips it, so t_PLineN can
  // exceed the number of lines written.
  EXPECT_EQ(g.t_PLine.size(), 3u);
  EXPECT_EQ(g.t_PLine[2].y2, 10.0);
  // The single line from before is still in the buffer, so only what follows this count is
  // compared.
  const int before = g.t_MemN;
  g.S_PLine();
  g.S_PLine();  // the buffer keeps its segments
  EXPECT_EQ(writer_test::LinesFrom(g, before),
            (L{"pl", "0 0 10 0", "10 0 10 10", "#", "pl", "0 0 10 0", "10 0 10 10", "#"}));

  g.S_PLineReset();
  EXPECT_EQ(g.t_PLineN, 0);
  // Reset also gives the memory back; clear() alone would leave the capacity as it was.
  EXPECT_EQ(g.t_PLine.capacity(), 0u);
  const int n = g.t_MemN;
  g.S_PLine();
  // Lines already written stay after the reset, and S_PLine adds nothing to them.
  EXPECT_EQ(g.t_MemN, n);
}

}  // namespace
