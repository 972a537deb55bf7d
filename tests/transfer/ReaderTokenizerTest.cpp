/*
 * Checks how TempLineReader::Tokenize cuts a line into a TempFields table, first on hand-written
 * lines and then on random ones compared with FieldsOneByOne, a plain restatement of the splitting
 * rules. The tests keep one TempFields for several lines, so fields left from an earlier line
 * would show up as wrong results. The last test sends whole lines through reader_test::Feed
 * instead, because the limit on colour values shows only in the TJGdata that the record is read
 * into.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "transfer/JwwGaibu.h"
#include "transfer/ReaderTestSupport.h"
#include "transfer/TempLineReader.h"

namespace {

using testing_support::Narrow;

struct TokenCase {
  const char* name;
  std::u16string line;
  std::vector<std::u16string> fields;  // empty: the line carries nothing
};

// Some literals are broken in two after a hex escape because the escape takes in every hex digit
// that follows: "\x1F3" would be one unit, not a control character and a '3'.
const TokenCase kCases[] = {
    {"leading blank and four numbers", u" 0 0 10 0", {u"0", u"0", u"10", u"0"}},
    {"runs of blanks make no empty fields", u"1  2 3   4", {u"1", u"2", u"3", u"4"}},
    {"trailing blank counts an empty field", u"1 2 3 4 ", {u"1", u"2", u"3", u"4", u""}},
    {"tabs separate like blanks", u"1\t2 \t3\t\t4", {u"1", u"2", u"3", u"4"}},
    {"empty line", u"", {}},
    {"blanks only", u"   \t ", {}},
    {"lone double quote", u"\"", {}},
    {"blank and double quote", u" \"", {}},
    {"control characters are dropped",
     u"1\x01 2\x1F"
     u"3",
     {u"1", u"23"}},
    {"quote keeps blanks, quotes and equals signs",
     u"ch 1 2 3 4 \"a  b\"c=d ",
     {u"ch", u"1", u"2", u"3", u"4", u"a  b\"c=d "}},
    {"controls after the quote are still dropped",
     u"ch 1 2 3 4 \"a\tb\x01"
     u"c",
     {u"ch", u"1", u"2", u"3", u"4", u"abc"}},
    {"quote inside a field is dropped and ends splitting", u"ab\"cd ef", {u"abcd ef"}},
    {"equals sign is kept and ends splitting",
     u"file=C:\\my dir\\a b.jww",
     {u"file=C:\\my dir\\a b.jww"}},
    {"equals sign after a blank", u"x a= b\"c", {u"x", u"a= b\"c"}},
    {"quote after the blank starts an empty field", u"ab \"", {u"ab", u""}},
    {"Japanese text", u"lyn\u58C1 \u5916\u58C1", {u"lyn\u58C1", u"\u5916\u58C1"}},
    {"surrogate pair",
     u"ch 0 0 1 0 \"\xD842\xDFB7 x",
     {u"ch", u"0", u"0", u"1", u"0", u"\xD842\xDFB7 x"}},
    {"lone surrogates are ordinary",
     u"a\xD800 \xDC00"
     u"b",
     {u"a\xD800",
      u"\xDC00"
      u"b"}},
    {"ideographic space separates nothing", u"a\u3000b c", {u"a\u3000b", u"c"}},
};

TEST(ReaderTokenizer, SplitsLinesIntoFields) {
  TempFields t;
  for (const TokenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const bool carries = TempLineReader::Tokenize(c.line, t);
    // For a line that carries nothing only the return value counts; what t holds then is not
    // looked at.
    if (c.fields.empty()) {
      EXPECT_FALSE(carries);
      continue;
    }
    ASSERT_TRUE(carries);
    // Has to be an ASSERT: the loop below runs to t.n and would index c.fields past its end if the
    // tokenizer returned too many fields.
    ASSERT_EQ(t.n, static_cast<int>(c.fields.size()));
    for (int k = 0; k < t.n; ++k) EXPECT_EQ(t[k], c.fields[k]) << k << ": " << Narrow(t[k]);
  }
}

// The splitting rules one unit at a time, as the reader states them: the
// tokenizer's word-at-a-time runs must give the very same fields.
std::vector<std::u16string> FieldsOneByOne(std::u16string_view line) {
  // Starts with one empty field, so that f.back() is valid from the first unit on.
  std::vector<std::u16string> f(1);
  bool splitting = true;
  for (const char16_t c : line) {
    // After a quote or an equals sign everything from the blank upwards joins the last field,
    // further quotes included. Controls are still dropped, and here the tab is one of them.
    if (!splitting) {
      if (c >= u' ') f.back() += c;
    } else if (c > u' ' && c != u'"' && c != u'=') {
      f.back() += c;
    } else if (c == u'"') {
      // The quote itself is dropped and opens no field: ab"cd ef stays the one field "abcd ef",
      // while in ab "cd the blank before it has already opened the second.
      splitting = false;
    } else if (c == u'=') {
      f.back() += c;
      splitting = false;
    } else if ((c == u' ' || c == u'\t') && !f.back().empty()) {
      // A new field opens only after a non-empty one, so leading blanks and runs of blanks add
      // none, but one trailing blank does: "1 2 " gives "1", "2" and "". Controls other than the
      // tab match no branch and vanish without splitting.
      f.emplace_back();
    }
  }
  // Blank lines and a lone quote end with the single starting field still empty, which stands for
  // a line that carries nothing.
  if (f.size() == 1 && f[0].empty()) f.clear();
  return f;
}

TEST(ReaderTokenizer, WordAtATimeRunsSplitAsUnitByUnit) {
  // Every kind of unit the rules tell apart, and the lanes' edges: just
  // below and above the blank, 0x8000 and 0xFFFF, at every place of a word.
  const char16_t alphabet[] = {u'1', u'a', u' ', u'\t',  u'"',   u'=',   0x01,   0x1F,   0x21,
                               0x3C, 0x3E, 0x7F, 0x8000, 0x8020, 0xFFFF, 0x3000, 0xD800, u'!'};
  // The fixed seed makes the same lines on every run, so a failure can be repeated.
  std::mt19937 rng(20261231);
  TempFields t;
  for (int i = 0; i < 20000; ++i) {
    std::u16string line;
    // Lengths run from 0 to 40 units, so lines that are empty, and lines that end at different
    // places within a word, are covered too.
    const auto length = rng() % 41;
    for (unsigned k = 0; k < length; ++k) {
      // Long plain runs most of the time, so that the fast steps are taken.
      line += (rng() % 4 != 0) ? u'7' : alphabet[rng() % std::size(alphabet)];
    }
    const std::vector<std::u16string> want = FieldsOneByOne(line);
    SCOPED_TRACE(Narrow(line));
    ASSERT_EQ(TempLineReader::Tokenize(line, t), !want.empty());
    if (want.empty()) continue;
    ASSERT_EQ(t.n, static_cast<int>(want.size()));
    for (int k = 0; k < t.n; ++k) ASSERT_EQ(t[k], want[static_cast<size_t>(k)]) << k;
  }
}

TEST(ReaderTokenizer, FieldsOfALongerEarlierLineDoNotLeakIntoTheNext) {
  TempFields t;
  ASSERT_TRUE(TempLineReader::Tokenize(u"a b c d e f g", t));
  ASSERT_TRUE(TempLineReader::Tokenize(u"x y", t));
  EXPECT_EQ(t.n, 2);
  // Places 2 to 6 were filled by the first line and 7 to 9 by neither; all of them must read as
  // empty although they lie beyond t.n.
  for (int k = 2; k < 10; ++k) EXPECT_TRUE(t[k].empty()) << k;
}

// Field 0 is head and field k is the number k, so a value shows which place it came from: a count
// of 3 with head "x" gives "x 1 2".
std::u16string NumberedFields(int count, std::u16string_view head) {
  std::u16string line(head);
  for (int k = 1; k < count; ++k) {
    line += u' ';
    for (char c : std::to_string(k)) line += static_cast<char16_t>(c);
  }
  return line;
}

TEST(ReaderTokenizer, FieldsBeyondTheTableAreDropped) {
  TempFields t;
  // With 399 numbered fields the quoted tail is the 400th and takes the last place, index 399.
  // From 400 on that place belongs to "399", and the tail has to disappear.
  for (int count : {399, 400, 401, 1000}) {
    SCOPED_TRACE(count);
    ASSERT_TRUE(TempLineReader::Tokenize(NumberedFields(count, u"x") + u" \"tail text", t));
    EXPECT_EQ(t.n, 400);
    EXPECT_EQ(t[398], u"398");
    // The last place holds its own field only: nothing from further fields.
    EXPECT_EQ(t[399], count == 399 ? u"tail text" : u"399");
  }
}

TEST(ReaderTokenizer, ColourValuesBeyondTheColourTableAreIgnored) {
  // The values are one fewer than the fields: 357 fields fill RGB[1] to RGB[356] exactly, 358
  // bring one value too many, and 600 also overrun the 400 places of the field table.
  for (int count : {9, 357, 358, 400, 600}) {
    SCOPED_TRACE(count);
    TJGdata g;
    reader_test::Feed(g, {NumberedFields(count, u"hrgb")});
    for (int k = 1; k <= 356; ++k) ASSERT_EQ(g.RGB[k], k < count ? k : 0) << k;
    EXPECT_EQ(g.RGB[0], 0);
    // A record after it is still read normally.
    reader_test::Feed(g, {u"hk 2"});
    EXPECT_EQ(g.Jikukaku, 2.0);
  }
}

}  // namespace
