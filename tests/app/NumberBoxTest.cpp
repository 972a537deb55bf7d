// Numbers typed the Japanese way: the dialog reads full-width digits,
// look-alike minus signs and blanks around the number as the user meant them,
// while the number grammar itself stays ASCII.
#include <gtest/gtest.h>

#include <string>

#include "app/DialogRun.h"
#include "app/NumberBox.h"
#include "util/MyFunc.h"

namespace {

using app_test::AnsiAnswer;
using app_test::DialogRun;
using testing_support::Narrow;

// Two segments crossing at (5, 5); the "lw" record makes the answer carry the
// width (a negative width is written as 0).
constexpr char kCrossWithWidth[] = "lg0\r\nly0\r\nlw0\r\n0 0 10 10\r\n0 10 10 0\r\n";
constexpr char kAttributes[] = "lg0\r\nly0\r\nlc1\r\nlt1\r\n";
constexpr char16_t kRejected[] = u"<rejected>";

struct TypedCase {
  const char* name;
  const char16_t* width;
  const char16_t* r1;
  const char16_t* r2;
  const char16_t* r3;
  int wid;              // as read and stored
  const char16_t* out;  // the answer after the colour and line type, or kRejected
                        // for the radius message
};

const TypedCase kTyped[] = {
    {"plain ASCII as before", u"25", u"2.5", u"", u"", 25, u"lw25\r\nci 5 5 2.5\r\n"},
    {"full-width radius 1", u"0", u"１０", u"", u"", 0, u"lw0\r\nci 5 5 10\r\n"},
    {"full-width decimal", u"0", u"２．５", u"", u"", 0, u"lw0\r\nci 5 5 2.5\r\n"},
    {"full-width radius 2 and 3", u"0", u"1", u"５", u"７．５", 0,
     u"lw0\r\nci 5 5 1\r\nci 5 5 5\r\nci 5 5 7.5\r\n"},
    {"full-width width", u"３５", u"3", u"", u"", 35, u"lw35\r\nci 5 5 3\r\n"},
    {"full-width hexadecimal width", u"＄１Ｆ", u"3", u"", u"", 31, u"lw31\r\nci 5 5 3\r\n"},
    {"half-width and full-width mixed", u"1５", u"1０.５", u"", u"", 15,
     u"lw15\r\nci 5 5 10.5\r\n"},
    {"full-width plus and exponent", u"0", u"＋２Ｅ１", u"", u"", 0, u"lw0\r\nci 5 5 20\r\n"},
    {"full-width minus in the exponent", u"0", u"１ｅ－１", u"", u"", 0, u"lw0\r\nci 5 5 0.1\r\n"},
    {"full-width minus radius 1, like -3", u"0", u"－３", u"", u"", 0, kRejected},
    {"full-width minus width", u"－２５", u"3", u"", u"", -25, u"lw0\r\nci 5 5 3\r\n"},
    {"minus sign U+2212", u"\u2212７", u"3", u"", u"", -7, u"lw0\r\nci 5 5 3\r\n"},
    {"hyphen U+2010 in the exponent", u"0", u"5e\u20101", u"", u"", 0, u"lw0\r\nci 5 5 0.5\r\n"},
    {"horizontal bar U+2015", u"\u20159", u"3", u"", u"", -9, u"lw0\r\nci 5 5 3\r\n"},
    {"prolonged sound mark as the sign", u"ー４", u"3", u"", u"", -4, u"lw0\r\nci 5 5 3\r\n"},
    {"prolonged sound mark after the exponent mark", u"0", u"２ｅー１", u"", u"", 0,
     u"lw0\r\nci 5 5 0.2\r\n"},
    {"prolonged sound mark inside a number is no minus", u"0", u"1ー2", u"", u"", 0, kRejected},
    {"prolonged sound mark after a number is no minus", u"5ー", u"3", u"", u"", 0,
     u"lw0\r\nci 5 5 3\r\n"},
    {"trailing blank", u"35 ", u"10 ", u"", u"", 35, u"lw35\r\nci 5 5 10\r\n"},
    {"blanks on both sides", u"0", u"  ２  ", u" 3 ", u"", 0, u"lw0\r\nci 5 5 2\r\nci 5 5 3\r\n"},
    {"ideographic spaces around", u"　３５　", u"　１０　", u"", u"", 35, u"lw35\r\nci 5 5 10\r\n"},
    {"inner blank is still no number", u"3 5", u"1 0", u"", u"", 0, kRejected},
    {"inner ideographic space is still no number", u"0", u"１　０", u"", u"", 0, kRejected},
    {"inner blank in radius 2: no second circle", u"0", u"3", u"２ ５", u"", 0,
     u"lw0\r\nci 5 5 3\r\n"},
    {"empty radius 1", u"", u"", u"", u"", 0, kRejected},
    {"radius 1 of ideographic spaces only", u"　", u"　　", u"", u"", 0, kRejected},
    {"letters, half-width", u"0", u"abc", u"", u"", 0, kRejected},
    {"letters, full-width", u"ａｂｃ", u"3", u"", u"", 0, u"lw0\r\nci 5 5 3\r\n"},
    {"full-width comma as separator", u"0", u"２，５", u"", u"", 0, kRejected},
};

TEST(DialogTypedNumbers, BoxesReadWhatTheUserTyped) {
  for (const TypedCase& c : kTyped) {
    SCOPED_TRACE(c.name);
    DialogRun run;
    run.WriteTemp(kCrossWithWidth);
    TForm1& f = run.Show();
    f.Edit1->SetText(c.width);
    run.Ok(c.r1, c.r2, c.r3);
    EXPECT_EQ(f.wid, c.wid);
    if (std::u16string_view(c.out) == kRejected) {
      ASSERT_EQ(run.Window().Messages().size(), 1u);
      EXPECT_EQ(run.Window().Messages()[0].text, u"半径値を入力して下さい");
      EXPECT_FALSE(run.Window().Closed());
      EXPECT_EQ(run.Temp(), kCrossWithWidth);
      EXPECT_FALSE(run.DatExists());
      continue;
    }
    ASSERT_TRUE(run.Window().Closed());
    EXPECT_TRUE(run.Window().Messages().empty());
    EXPECT_EQ(run.Temp(), AnsiAnswer(std::string(kAttributes) + Narrow(c.out)));
    // The settings keep the numbers, written as always, never the typed text.
    EXPECT_EQ(run.Dat(),
              "\xEF\xBB\xBF"
              "50\r\n50\r\n0\r\n0\r\n" +
                  Narrow(IntToText(c.wid) + u"\r\n" + FloatToText(f.r1) + u"\r\n" +
                         FloatToText(f.r2) + u"\r\n" + FloatToText(f.r3) + u"\r\n"));
  }
}

// The typed text is read, the box keeps it: a rejected OK shows the user's
// own text again, not a rewritten one.
TEST(DialogTypedNumbers, BoxesKeepTheTypedText) {
  DialogRun run;
  run.WriteTemp(kCrossWithWidth);
  TForm1& f = run.Show();
  run.Ok(u"　１　０");
  ASSERT_FALSE(run.Window().Closed());
  EXPECT_EQ(f.Edit2->Text(), u"　１　０");
}

// Everything a plain ASCII box could hold before stays exactly as it was, so
// every earlier answer and settings file comes out byte for byte the same.
TEST(NormaliseNumberText, PlainAsciiWithoutOuterBlanksIsUnchanged) {
  std::u16string text(2, u' ');
  for (char16_t a = 0x21; a <= 0x7E; ++a) {
    text[0] = a;
    EXPECT_EQ(NormaliseNumberText(text.substr(0, 1)), text.substr(0, 1));
    for (char16_t b = 0x21; b <= 0x7E; ++b) {
      text[1] = b;
      ASSERT_EQ(NormaliseNumberText(text), text) << Narrow(text);
    }
  }
  for (const char16_t* s : {u"1 0", u"-1.5E-7", u"$FFFFFFFF", u"1\t", u"\t1", u"e-5", u"--5"})
    EXPECT_EQ(NormaliseNumberText(s), s) << Narrow(s);
}

TEST(NormaliseNumberText, RangesEndWhereTheyShould) {
  struct Row {
    const char16_t* typed;
    const char16_t* plain;
  };
  const Row rows[] = {
      {u"\uFF00", u"\uFF00"},  // before the full-width forms
      {u"\uFF01", u"!"},       // first full-width form
      {u"\uFF10\uFF19", u"09"},
      {u"\uFF21\uFF3A\uFF41\uFF5A", u"AZaz"},
      {u"\uFF5E", u"~"},       // last full-width form
      {u"\uFF5F", u"\uFF5F"},  // after them: a white parenthesis
      {u"\uFF70", u"\uFF70"},  // half-width prolonged sound mark: not named, not changed
      {u"\u200F5", u"\u200F5"},
      {u"\u20105", u"-5"},
      {u"\u20155", u"-5"},
      {u"\u20165", u"\u20165"},
      {u"\u22125", u"-5"},
      {u"\u30FC\u30FC5", u"-\u30FC5"},  // one sign only
      {u"1E\u30FC5", u"1E-5"},
      {u"\u3000 \u30001\u3000 ", u"1"},
      {u" ", u""},
      {u"", u""},
  };
  for (const Row& r : rows) EXPECT_EQ(NormaliseNumberText(r.typed), r.plain) << Narrow(r.typed);
}

}  // namespace
