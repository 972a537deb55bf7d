/*
 * Checks a transfer file by feeding it to the library's own record reader and judging what came of
 * each line. CheckTransferBytes first gathers the findings on encoding and line ends, then passes
 * the decoded lines in file order to one TransferChecker. Its Line method lets TempLineReader
 * store the record in a private TJGdata, sees whether it was taken as a header record, became an
 * entity or did neither, and then tests the values or explains why the line is ignored. The
 * findings of both stages are merged and sorted by line.
 */
#include "tools/jwc/inspect/TransferCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/TextCodec.h"
#include "tools/jwc/inspect/TextBytes.h"
#include "transfer/JwwGaibu.h"
#include "transfer/TempLineReader.h"
#include "util/MyFunc.h"

namespace jwc {

namespace {

// Below this a radius, a flatness or a text's direction counts as zero, as
// the library's own commands count them (they write nothing then).
constexpr double kZero = 1e-10;

std::string Utf8(std::u16string_view s) { return platform::EncodeUtf8(s); }

// The same text with its digits 0 made 1, which keeps its form: a valid
// number then reads as something other than 0, an invalid one still as 0.
// A 0 before x or X is kept, so that the prefix 0x keeps its meaning.
std::u16string WithoutZeros(std::u16string_view s) {
  std::u16string t(s);
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Turns 0.0 into 1.1 and 0x00 into 0x11; without this exception the latter would become 1x11
    // and no longer read as a number.
    const bool prefix = i + 1 < t.size() && (t[i + 1] == u'x' || t[i + 1] == u'X');
    if (t[i] == u'0' && !prefix) t[i] = u'1';
  }
  return t;
}

// The text is a number as TextToFloat reads one (a zero too).
bool IsFloatText(std::u16string_view s) {
  // TextToFloat gives 0 both for a zero and for text it cannot read, so a second try settles it: 0
  // becomes 1 and passes, while abc stays 0 both times and fails.
  return !s.empty() && (TextToFloat(s) != 0 || TextToFloat(WithoutZeros(s)) != 0);
}
bool IsIntText(std::u16string_view s) {
  return !s.empty() && (TextToInt(s) != 0 || TextToInt(WithoutZeros(s)) != 0);
}

// The gap from 11 to 100 belongs to neither range.
bool InColourRange(int c) { return (c >= 0 && c <= 10) || (c >= 101 && c <= 356); }
bool InLineTypeRange(int t) {
  return (t >= 1 && t <= 9) || (t >= 11 && t <= 19) || (t >= 31 && t <= 62);
}

// What each keyword takes, for the reason of a line whose count of fields
// no record of that keyword has.
struct Takes {
  // Compared with the whole first field, so keywords with a number attached, such as lc5, have no
  // place in this table.
  std::u16string_view keyword;
  const char* what;
  const char* japanese;
};
// These texts only explain. Whether a line is accepted is decided by TempLineReader, so changing a
// count here changes the message and not the check.
constexpr Takes kTakes[] = {
    {u"ci", "3 values (a circle) or 7 (an arc)", "3 個の値（円）か 7 個（弧）"},
    {u"pt", "2 values (a point) or 5 (a mark)", "2 個の値（点）か 5 個（点マーク）"},
    {u"BL", "3 values (x, y and the block's name)", "3 個の値（x、y とブロック名）"},
    {u"sl", "4, 6 or 8 values", "4、6 か 8 個の値"},
    {u"sc", "8 values", "8 個の値"},
    {u"se", "8 values", "8 個の値"},
    {u"so", "8 values", "8 個の値"},
    {u"sg", "8 values", "8 個の値"},
    {u"ch", "4 numbers and a text", "4 個の数値と文字列"},
    {u"cv", "4 numbers and a text", "4 個の数値と文字列"},
    {u"cs", "4 numbers and a text", "4 個の数値と文字列"},
    {u"cr", "4 numbers and a text", "4 個の数値と文字列"},
    {u"co", "4 numbers and a text", "4 個の数値と文字列"},
    {u"cp", "4 numbers and a text", "4 個の数値と文字列"},
    {u"ct", "4 numbers and a text", "4 個の数値と文字列"},
    {u"ck", "4 numbers and a text", "4 個の数値と文字列"},
    {u"cz", "4 numbers and a text", "4 個の数値と文字列"},
    {u"c2", "4 numbers and a text", "4 個の数値と文字列"},
    {u"hk", "1 value", "1 個の値"},
    {u"hs", "16 values", "16 個の値"},
    {u"hzs", "2 values", "2 個の値"},
    {u"hcw", "10 values", "10 個の値"},
    {u"hch", "10 values", "10 個の値"},
    {u"hcd", "10 values", "10 個の値"},
    {u"hcc", "10 values", "10 個の値"},
    {u"hn", "4 values", "4 個の値"},
    {u"hrgb", "8 values or more", "8 個以上の値"},
    {u"hp", "2 values", "2 個の値"},
};

// A null result means an unknown keyword, and both callers test for it. EntityRecord uses the
// lookup just to learn whether a word is a keyword.
const Takes* TakesOf(std::u16string_view keyword) {
  for (const Takes& t : kTakes)
    if (t.keyword == keyword) return &t;
  return nullptr;
}

std::string Values(int n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

// Holds what must last from one line to the next: the line number, the records so far and whether
// a leading hq is pending. One checker therefore serves one file, and its lines must come in
// order.
class TransferChecker {
 public:
  explicit TransferChecker(Findings& out) : out_(out) {}

  void Line(std::u16string_view line) {
    // Counted before anything can return, so that blank lines and comments keep the numbers in
    // step with the file.
    ++no_;
    if (!TempLineReader::Tokenize(line, f_)) return;
    const std::u16string& f0 = f_[0];
    if (f0.starts_with(u"h#")) return;  // a comment
    if (f0 == u"hq") {
      // An hq alone is no mistake yet, since it may be the whole answer. Its line is remembered
      // and reported only if a command follows. Comments do not set seenCommand_, so an hq after
      // h# lines still counts as leading.
      if (!seenCommand_ && f_.n == 1) {
        hqLine_ = no_;
      } else {
        Report("hq stands alone as the whole answer: here the host ignores it",
               "hq は答え全体として単独でしか使えません。ここでは無視されます");
      }
      return;
    }
    seenCommand_ = true;
    if (hqLine_ != 0) {
      Report(hqLine_,
             "the answer begins with hq, as the file the host wrote does: the host takes "
             "it for no answer and draws none of the commands after it",
             "答えが、Jw_cad の書いたファイルのまま hq で始まっています。Jw_cad は答えなしと"
             "みなし、後のコマンドを何も作図しません");
      // Cleared so that the finding appears once and not again for each later command.
      hqLine_ = 0;
    }
    // EntityRecord's outcome is read from this count: if it has grown, the line made an entity,
    // and the last entry of EntNo tells its kind. The count must be taken before the reader runs.
    const int entities = g_.EntN;
    if (TempLineReader::HeaderRecord(g_, f_)) {
      HeaderRecord(f0);
      return;
    }
    TempLineReader::EntityRecord(g_, f_);
    // The tests below go from the firmest evidence to the weakest: an entity was made, four
    // fields, a first field that is a number, a known keyword, and last an unknown word.
    if (g_.EntN > entities) {
      EntityRecord(g_.EntNo[static_cast<std::size_t>(g_.EntN - 1)].yn);
    } else if (f_.n == 4) {
      Floats(0, 4);  // the line of the dimension announced before it
    } else if (IsFloatText(f0)) {
      Report("a line segment is exactly 4 numbers, this line has " + std::to_string(f_.n) +
                 " fields (a blank at its end makes an empty one): the host ignores it",
             "線分は 4 個の数値だけの行ですが、この行には " + std::to_string(f_.n) +
                 " 個のフィールドがあります（行末の空白は空のフィールドになります）。"
                 "無視されます");
    } else if (const Takes* takes = TakesOf(f0)) {
      // The keyword itself is one of the fields, so a line with n fields has n - 1 values.
      Report(Utf8(f0) + " takes " + takes->what + ", this line has " + Values(f_.n - 1) +
                 ": the host ignores it",
             Utf8(f0) + " がとるのは " + takes->japanese + "ですが、この行には " +
                 std::to_string(f_.n - 1) + " 個あります。無視されます");
    } else {
      Report("'" + Utf8(f0) + "' is no record the host knows: the line is ignored",
             "'" + Utf8(f0) + "' は Jw_cad の知らないレコードです。この行は無視されます");
    }
  }

 private:
  void Report(std::string english, std::string japanese) {
    Report(no_, std::move(english), std::move(japanese));
  }
  // For a finding on a line already passed, such as the pending hq; the overload above reports on
  // the current line.
  void Report(std::size_t line, std::string english, std::string japanese) {
    out_.push_back({line, std::move(english), std::move(japanese)});
  }

  // Field k must be a number; false (reported) when it is not one or not finite.
  bool Float(int k) {
    const std::u16string& s = f_[k];
    // Tested apart from the next case to give a clearer message, as IsFloatText refuses an empty
    // text too.
    if (s.empty()) {
      Report("value " + std::to_string(k) + " is missing",
             std::to_string(k) + " 番目の値がありません");
      return false;
    }
    if (!IsFloatText(s)) {
      Report("'" + Utf8(s) + "' is not a number: the host reads 0",
             "'" + Utf8(s) + "' は数値ではありません。0 と読まれます");
      return false;
    }
    // An infinity is not 0, so it passes IsFloatText and has to be caught here.
    if (!std::isfinite(TextToFloat(s))) {
      Report("'" + Utf8(s) + "' is out of range: no double holds it",
             "'" + Utf8(s) + "' は範囲外です（倍精度の実数に収まりません）");
      return false;
    }
    return true;
  }
  // Checks fields from up to but not including to. Float stands before ok in the condition so that
  // it runs for each field; the other way round, the first bad value would hide those after it.
  bool Floats(int from, int to) {
    bool ok = true;
    for (int k = from; k < to; ++k) ok = Float(k) && ok;
    return ok;
  }
  bool Int(int k) { return IntText(f_[k]); }
  // Takes the text and not a field number, because some header records carry the number within the
  // keyword: for lc5 the text is 5.
  bool IntText(const std::u16string& s) {
    if (IsIntText(s)) return true;
    if (s.empty()) {
      Report("a whole number is missing", "整数がありません");
    } else {
      Report("'" + Utf8(s) + "' is not a whole number of 32 bits: the host reads 0",
             "'" + Utf8(s) + "' は 32 ビットの整数ではありません。0 と読まれます");
    }
    return false;
  }
  // Does no checking and gives 0 for text that is no number, so the field should have passed Float
  // first.
  double Real(int k) { return TextToFloat(f_[k]); }

  // lg and ly: one hexadecimal digit right after the keyword.
  void LayerDigit(const std::u16string& f0, const char* what, const char* japanese) {
    const bool hex =
        f0.size() == 3 && ((f0[2] >= u'0' && f0[2] <= u'9') || (f0[2] >= u'a' && f0[2] <= u'f') ||
                           (f0[2] >= u'A' && f0[2] <= u'F'));
    if (!hex) {
      // The $ marks the digit as hexadecimal and the mask keeps 0 to 15. For lg12, refused for its
      // length, just the 1 after lg is taken and the message says 1.
      const std::string read = std::to_string(TextToInt(u"$" + TextMid(f0, 2, 1)) & 15);
      Report(Utf8(f0) + ": a " + what + " is one hexadecimal digit 0 to F right after " +
                 Utf8(f0.substr(0, 2)) + "; the host reads " + read,
             Utf8(f0) + ": " + japanese + "は " + Utf8(f0.substr(0, 2)) +
                 " の直後の 16 進 1 桁 (0～F) です。Jw_cad は " + read + " と読みます");
    }
    // The second field is optional, but must be a whole number when present.
    if (f_.n >= 2) Int(1);
  }

  // Runs for lines the reader has already accepted as header records, so it judges values and not
  // the form. The order of the prefix tests matters, since some prefixes begin with others.
  void HeaderRecord(const std::u16string& f0) {
    if (f0.find(u"file=") != std::u16string::npos) return;
    if (f0 == u"hk") {
      Float(1);
    } else if (f0 == u"hs") {
      // Field k holds the scale of layer group k - 1, so field 1 is group 0. The comparison runs
      // only after Float has passed, which avoids two findings for one bad value.
      for (int k = 1; k <= 16; ++k)
        if (Float(k) && Real(k) <= 0)
          Report("the scale of layer group " + std::to_string(k - 1) + " is " + Utf8(f_[k]) +
                     ": a scale is above 0",
                 "レイヤグループ " + std::to_string(k - 1) + " の縮尺が " + Utf8(f_[k]) +
                     " です。縮尺は 0 より大きい値です");
    } else if (f0 == u"hzs" || f0 == u"hn") {
      // The ends are exclusive: 3 covers the two values of hzs, 5 the four of hn.
      Floats(1, f0 == u"hzs" ? 3 : 5);
    } else if (f0 == u"hcw" || f0 == u"hch" || f0 == u"hcd") {
      Floats(1, 11);
    } else if (f0 == u"hcc" || f0 == u"hrgb") {
      // hcc has ten values; hrgb is open-ended, so its loop runs to the last field of the line.
      for (int k = 1; k < (f0 == u"hcc" ? 11 : f_.n); ++k) Int(k);
    } else if (f0.starts_with(u"lgn") || f0.starts_with(u"lyn") || f0.starts_with(u"cn$") ||
               f0.starts_with(u"hp") || f0.starts_with(u"hhp")) {
      // names, fonts and indexed points: any text will do
    } else if (f0.starts_with(u"lg")) {
      LayerDigit(f0, "layer group", "レイヤグループ");
    } else if (f0.starts_with(u"ly")) {
      LayerDigit(f0, "layer", "レイヤ");
    } else if (f0.starts_with(u"lc") || f0.starts_with(u"pn")) {
      const std::u16string rest = TextFrom(f0, 2);
      if (!IntText(rest)) return;
      const int c = TextToInt(rest);
      if (!InColourRange(c)) {
        Report("colour " + std::to_string(c) + " is none of 0 to 9, 10 (a solid's colour) or " +
                   "the SXF colours 101 to 356",
               "色 " + std::to_string(c) + " は 0～9、10（ソリッドの色）、SXF の 101～356 の" +
                   "どれでもありません");
      }
      // Only colour 10 has its second field judged as a colour value. Int stands last so that it
      // does not look for a field the line lacks.
      if (f0.starts_with(u"lc") && c == 10 && f_.n >= 2 && Int(1)) {
        const int rgb = TextToInt(f_[1]);
        if (rgb < 0 || rgb > 0xFFFFFF)
          Report("solid colour " + Utf8(f_[1]) + " is outside 0 to 16777215 (FFFFFF)",
                 "ソリッドの色 " + Utf8(f_[1]) + " が 0～16777215 (FFFFFF) の範囲外です");
      }
    } else if (f0.starts_with(u"lt")) {
      const std::u16string rest = TextFrom(f0, 2);
      // IntText reports a bad number itself and ends the condition, so a line type gets one
      // finding at most. lt10 and lt25 fall in the gaps between the ranges.
      if (IntText(rest) && !InLineTypeRange(TextToInt(rest)))
        Report("line type " + Utf8(rest) + " is none of 1 to 9, 11 to 19 or 31 to 62",
               "線種 " + Utf8(rest) + " は 1～9、11～19、31～62 のどれでもありません");
    } else if (f0.starts_with(u"lw")) {
      const std::u16string rest = TextFrom(f0, 2);
      const int w = TextToInt(rest);
      if (IntText(rest) && (w < 0 || w > 30000))
        Report("line width " + Utf8(rest) + " is outside 0 to 30000",
               "線幅 " + Utf8(rest) + " が 0～30000 の範囲外です");
    } else if (f0.starts_with(u"cn")) {
      const std::u16string rest = TextFrom(f0, 2);
      if (!IntText(rest)) return;
      const int s = TextToInt(rest);
      if (s < 0 || s > 10) {
        Report("text style " + Utf8(rest) + " is outside 0 to 10",
               "文字種 " + Utf8(rest) + " が 0～10 の範囲外です");
      }
      // Style 0 can bring its own measures: fields 1 to 3 may be any numbers, field 4 must be a
      // whole one. With fewer than five fields they are not checked.
      if (s == 0 && f_.n >= 5) {
        Floats(1, 4);
        Int(4);
      }
    } else if (f0.starts_with(u"cc")) {
      if (f0.size() != 3 || f0[2] < u'0' || f0[2] > u'8') {
        // The value named in the message: cc9 gives 0, as 9 is no allowed digit, and cc12 gives 1,
        // its first digit.
        const std::string read =
            std::to_string(f0.size() >= 3 && f0[2] >= u'0' && f0[2] <= u'8' ? f0[2] - u'0' : 0);
        Report(Utf8(f0) + ": cc takes one digit 0 to 8; the host reads " + read,
               Utf8(f0) + ": cc の後は 0～8 の数字 1 桁です。Jw_cad は " + read + " と読みます");
      }
    }
  }

  void Radius(int k) {
    // Compared without fabs, so a negative radius is reported as well; Flatness accepts negative
    // values and refuses those next to zero.
    if (Real(k) <= kZero)
      Report("radius " + Utf8(f_[k]) + ": nothing is drawn",
             "半径 " + Utf8(f_[k]) + ": 何も作図されません");
  }
  void Flatness(int k) {
    if (std::fabs(Real(k)) <= kZero)
      Report("flatness " + Utf8(f_[k]) + ": nothing is drawn",
             "扁平率 " + Utf8(f_[k]) + ": 何も作図されません");
  }
  void Text() {
    // Fields 1 to 4 are the numbers and field 5 is the text. Stopping here keeps a value that is
    // no number from also being reported as a zero direction.
    if (!Floats(1, 5)) return;
    // Both parts must be near zero: 0 10 is a valid direction.
    if (std::fabs(Real(3)) <= kZero && std::fabs(Real(4)) <= kZero)
      Report("the text's direction is 0 0: nothing is drawn",
             "文字の方向が 0 0 です。何も作図されません");
    if (StripBlanks(f_[5]).empty())
      Report("the text is blank: nothing is drawn", "文字列が空白だけです。何も作図されません");
    // The keyword, four numbers and the text make six fields. ch 0 0 10 0 A B has seven, so B is
    // lost.
    if (f_.n > 6)
      Report("the text ends at its first blank: put a double quote before it to keep the rest",
             "文字列が最初の空白で切れます。残りも含めるには、文字列の前に \" を置きます");
  }

  void EntityRecord(int kind) {
    const std::u16string& f0 = f_[0];
    switch (kind) {
      case kKindLine:
        // A known keyword with three values has four fields and can end up as a line, the keyword
        // counting as 0: pt 5 7 9 becomes (0, 5) to (7, 9). Other words, and an empty first field,
        // go to Floats, which reports them as bad numbers.
        if (!IsFloatText(f0) && !f0.empty() && TakesOf(f0)) {
          const std::string ends =
              "(0, " + Utf8(f_[1]) + ") to (" + Utf8(f_[2]) + ", " + Utf8(f_[3]) + ")";
          Report(Utf8(f0) + " with 3 values is read as a line segment from " + ends,
                 Utf8(f0) + " の値が 3 個なので、線分 (0, " + Utf8(f_[1]) + ") - (" + Utf8(f_[2]) +
                     ", " + Utf8(f_[3]) + ") として読まれます");
        } else {
          Floats(0, 4);
        }
        break;
      case kKindCircle:
        if (Floats(1, 4)) Radius(3);
        break;
      case kKindArc:
        if (Floats(1, 8)) {
          Radius(3);
          Flatness(6);
        }
        break;
      case kKindText:
      case kKindDim:
        Text();
        break;
      case kKindPoint:
      case kKindBlock:
        Floats(1, 3);
        break;
      case kKindMark:
        if (Floats(1, 5) && Int(5)) {
          const int cod = TextToInt(f_[5]);
          if (cod < -7 || cod > 11) {
            Report("mark code " + Utf8(f_[5]) + " is outside -7 to 11",
                   "点マークのコード " + Utf8(f_[5]) + " が -7～11 の範囲外です");
          }
        }
        break;
      case kKindSolid2:
      case kKindSolid3:
      case kKindSolid4:
        // Covers the corner values that are there, eight at most: seven fields mean values 1 to 6.
        Floats(1, f_.n >= 9 ? 9 : f_.n);
        break;
      default:
        CurvedSolid(kind);
    }
  }

  // The eighth value depends on the kind: an inner radius for the two rings, a whole-number code
  // for the others. The first seven are tested alike.
  void CurvedSolid(int kind) {
    const bool ring = kind == kKindSolidO || kind == kKindSolidG;
    if (!Floats(1, 8)) return;
    Radius(3);
    Flatness(4);
    if (ring) {
      if (!Float(8)) return;
      const double ri = Real(8);
      // The inner radius must lie strictly inside: with radius 100, both 0 and 100 are refused.
      if (ri <= kZero || ri >= Real(3) - kZero)
        Report("inner radius " + Utf8(f_[8]) + " is not between 0 and the radius: nothing is drawn",
               "内側の半径 " + Utf8(f_[8]) + " が 0 と半径の間にありません。何も作図されません");
      return;
    }
    if (!Int(8)) return;
    const int code = TextToInt(f_[8]);
    // Codes -1 and 5 are valid for kKindSolidC alone; 0 and 100 are valid for both kinds.
    const bool ok = kind == kKindSolidC ? (code == -1 || code == 0 || code == 5 || code == 100)
                                        : (code == 0 || code == 100);
    if (!ok) {
      const std::string allowed = kind == kKindSolidC ? "-1, 0, 5" : "0";
      Report("code " + Utf8(f_[8]) + " is none of " + allowed + " or 100: nothing is drawn",
             "コード " + Utf8(f_[8]) + " は " + allowed + "、100 のどれでもありません。何も" +
                 "作図されません");
    }
  }

  // Held by reference, so the list must outlive the checker.
  Findings& out_;
  TJGdata g_;  // takes the records in, to say what the library made of each
  // The current line's fields, refilled by Tokenize. The checking methods read them from here, so
  // they are valid only during Line.
  TempFields f_;
  std::size_t no_ = 0;
  std::size_t hqLine_ = 0;  // a first line hq, while nothing followed it
  bool seenCommand_ = false;
};

}  // namespace

Findings CheckTransferBytes(std::string_view bytes) {
  Findings out;
  if (bytes.empty()) {
    out.push_back({0, "the file is empty: the host reads no answer from it",
                   "ファイルが空です。Jw_cad は答えを読めません"});
    return out;
  }
  std::size_t line = 0;
  const bool utf8 = LooksLikeUnmarkedUtf8(bytes, line);
  if (utf8) {
    out.push_back({line,
                   "UTF-8 without a byte-order mark: the host reads CP932 and garbles the "
                   "text",
                   "BOM のない UTF-8 です。Jw_cad は CP932 として読むので文字が化けます"});
  }
  const DecodedBytes d = Decode(bytes);
  if (platform::IsUtf16(d.encoding)) {
    out.push_back({0, "UTF-16: the host reads CP932, or UTF-8 with a byte-order mark",
                   "UTF-16 です。Jw_cad が読むのは CP932 か BOM 付きの UTF-8 です"});
  }
  CheckLineEnds(d.text, out);
  // Skipped for unmarked UTF-8, whose bytes would fail as CP932 for the reason already reported.
  if (!utf8) CheckUndecodable(d, bytes, out);

  Findings lines;
  TransferChecker checker(lines);
  const bool nul = platform::ForEachLine(d.text, [&](std::u16string_view l) { checker.Line(l); });
  if (nul) {
    const std::size_t at = d.text.find(u'\0');
    std::size_t n = 1;
    // Counts the line ends before the NUL. In CR LF the CR is passed over and the LF counted, so a
    // pair adds one line.
    for (std::size_t i = 0; i < at; ++i)
      if (d.text[i] == u'\n' || (d.text[i] == u'\r' && (i + 1 >= at || d.text[i + 1] != u'\n')))
        ++n;
    lines.push_back({n, "a NUL character: nothing after it is read",
                     "NUL 文字があります。これより後は読まれません"});
  }
  out.insert(out.end(), lines.begin(), lines.end());
  // The stable sort keeps findings on the same line in the order they were added, those on
  // encoding and line ends first.
  std::stable_sort(out.begin(), out.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return out;
}

}  // namespace jwc
