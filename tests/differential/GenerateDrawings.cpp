// kx38_diffgen OUTDIR COUNT [SEED]: writes COUNT drawings as the host would
// hand them over, OUTDIR/gen-NNNN/JWC_TEMP.TXT with a kx38.dat beside it, for
// comparing the answers of the builds. The same seed gives the same bytes.
// kx38_diffgen --plan SEGMENTS SEED FILE: writes the benchmarks' generated
// building plan of about SEGMENTS segments as a transfer file.
//
// Every record kind appears, with texts in every encoding the reader meets:
// CP932 (kanji, half-width katakana, the NEC row 13 and both IBM extension
// ranges, user-defined codes, bytes that decode to nothing), UTF-8 and UTF-16
// with and without a byte-order mark, lone surrogates, and characters the
// ANSI code page cannot hold.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/crossing/CrossScanSets.h"
#include "util/MyFunc.h"

namespace {

enum class Encoding { Ansi, Utf8Mark, Utf8, Utf16LEMark, Utf16BEMark, Utf16LE };

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  // 0 .. n-1; the engine's raw output is the same everywhere.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
  bool OneIn(std::size_t n) { return Below(n) == 0; }
  int Coordinate() { return static_cast<int>(Below(41)) - 20; }

 private:
  std::mt19937_64 engine_;
};

// Texts for files in the ANSI code page, as CP932 bytes.
const char* const kAnsiTexts[] = {
    "plain ASCII",
    "\x8c\xf0\x93\x5f",                  // 交点 (a trail byte 0x5C: backslash's byte)
    "\x95\x5c\x8e\xa6",                  // 表示 (0x5C again)
    "\xb6\xc0\xb6\xc5 \xde\xdf",         // half-width katakana and marks
    "\x87\x40\x87\x54\x87\x82\x87\x90",  // NEC row 13: circled 1, roman I, No., nearly equal
    "\x87\x92\x87\x93\x87\x94\x87\x95\x87\x96\x87\x97\x87\x98\x87\x99\x87\x9a\x87\x9b\x87\x9c",
    "\xed\x40\xed\x41\xee\xec\xee\xef\xee\xf9\xee\xfa",  // NEC-selected IBM extensions
    "\xfa\x40\xfa\x4a\xfa\x54\xfa\x55\xfa\x56\xfa\x57\xfa\x58\xfa\x5c\xfb\x40\xfc\x4b",  // IBM
    "\x81\x60\x81\x61\x81\x7c\x81\x91\x81\x92\x81\xca",  // wave dash, parallel, minus, cent...
    "\xf0\x40\xf9\xfc",                                  // user-defined characters
    "\x80\xa0\xfd\xfe\xff",                              // single bytes CP932 leaves open
    "\x81\x20\x82",                      // a lead byte before a blank, one at the end
    "\x85\x40\x86\x9f\xeb\x40\xef\xfc",  // unassigned rows
    "\\ ~ \x5c\x7e",
};

// Texts for Unicode files, as code points (a value of D800..DFFF alone is a
// lone surrogate).
const std::u32string kUnicodeTexts[] = {
    U"交点に円を作図",
    U"ｶﾀｶﾅ ﾞﾟ｡｢｣",
    U"①⑳ⅠⅩ№㈱㍉≒≡∫∮∑√⊥∠∟⊿∵∩∪",
    U"纊褜鍈銈蓜ⅰⅹ￢￤＇＂",
    U"～〜‖∥－−¢£¬￠￡￢",
    U"é ü © ß € 们 한",
    U"😀𠀋",
    U"\x00D800 alone",
    U"end \x00DC00",
    U"¥‾\\~",
    U"\x00E000\x00F8FF",
};

void PutUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {  // a surrogate comes out as the invalid ED A0..BF xx
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void PutUnit(std::string& out, char16_t u, bool bigEndian) {
  const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
  out += bigEndian ? hi : lo;
  out += bigEndian ? lo : hi;
}

// One drawing's lines as code points; the texts chosen per encoding.
class Drawing {
 public:
  Drawing(Random& random, Encoding encoding) : random_(random), encoding_(encoding) {}

  // Only ASCII in a line and a chosen text.
  void Line(const std::string& ascii) { lines_.push_back({ascii, -1}); }
  void LineWithText(const std::string& ascii) {
    const std::size_t n =
        encoding_ == Encoding::Ansi ? std::size(kAnsiTexts) : std::size(kUnicodeTexts);
    lines_.push_back({ascii, static_cast<int>(random_.Below(n))});
  }

  std::string Bytes() const {
    std::string out;
    switch (encoding_) {
      case Encoding::Utf8Mark:
        out = "\xEF\xBB\xBF";
        break;
      case Encoding::Utf16LEMark:
        out = "\xFF\xFE";
        break;
      case Encoding::Utf16BEMark:
        out = "\xFE\xFF";
        break;
      default:
        break;
    }
    for (const auto& line : lines_) {
      std::u32string text(line.ascii.begin(), line.ascii.end());
      if (line.text >= 0) {
        if (encoding_ == Encoding::Ansi) {
          // Bytes as they are: nothing to encode.
          for (char32_t c : text) out += static_cast<char>(c);
          out += kAnsiTexts[line.text];
          out += "\r\n";
          continue;
        }
        text += kUnicodeTexts[line.text];
      }
      text += U"\r\n";
      for (char32_t c : text) Put(out, c);
    }
    return out;
  }

 private:
  struct DrawingLine {
    std::string ascii;
    int text;
  };

  void Put(std::string& out, char32_t c) const {
    switch (encoding_) {
      case Encoding::Ansi:
        out += static_cast<char>(c);
        break;
      case Encoding::Utf8Mark:
      case Encoding::Utf8:
        PutUtf8(out, c);
        break;
      case Encoding::Utf16LEMark:
      case Encoding::Utf16BEMark:
      case Encoding::Utf16LE: {
        const bool be = encoding_ == Encoding::Utf16BEMark;
        if (c >= 0x10000) {
          PutUnit(out, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), be);
          PutUnit(out, static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)), be);
        } else {
          PutUnit(out, static_cast<char16_t>(c), be);
        }
        break;
      }
    }
  }

  Random& random_;
  Encoding encoding_;
  std::vector<DrawingLine> lines_;
};

std::string Num(Random& random) {
  static const char* const kOdd[] = {"0.1", "-2.5", "1E-5", "3.000000000000001", "1e15", "7"};
  if (random.OneIn(6)) return kOdd[random.Below(std::size(kOdd))];
  return std::to_string(random.Coordinate());
}

std::string Segment(Random& random) {
  std::string s;
  for (int k = 0; k < 4; ++k) s += " " + std::to_string(random.Coordinate());
  return s;
}

std::string Values(Random& random, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += " " + Num(random);
  return s;
}

std::string MakeDrawing(Random& random, Encoding encoding) {
  Drawing d(random, encoding);
  const char* const hex = "0123456789abcdef";
  d.LineWithText("file=C:\\jww\\");
  d.Line("hk" + Values(random, 1));
  d.Line("hs" + Values(random, 16));
  d.Line("hzs" + Values(random, 2));
  for (const char* k : {"hcw", "hch", "hcd", "hcc"}) {
    if (random.OneIn(2)) d.Line(k + Values(random, 10));
  }
  if (random.OneIn(2)) d.Line("hrgb" + Values(random, 8 + static_cast<int>(random.Below(4))));
  d.Line("hn" + Values(random, 4));
  if (random.OneIn(5)) d.Line("bz");
  const int blocks = 2 + static_cast<int>(random.Below(6));
  for (int b = 0; b < blocks; ++b) {
    d.LineWithText(std::string("lg") + hex[random.Below(16)] + " 2");
    if (random.OneIn(2)) d.LineWithText("lgn");
    d.Line(std::string("ly") + hex[random.Below(16)] + " 1");
    if (random.OneIn(2)) d.LineWithText("lyn");
    d.Line("lc" + std::to_string(random.Below(11)) + (random.OneIn(3) ? " 5" : ""));
    d.Line("lt" + std::to_string(1 + random.Below(9)));
    if (random.OneIn(2)) d.Line("lw" + std::to_string(random.Below(100)));
    if (random.OneIn(2)) d.LineWithText("cn$");
    if (random.OneIn(2)) d.Line("cn" + std::to_string(random.Below(11)) + Values(random, 4));
    if (random.OneIn(2)) d.Line("cc" + std::to_string(random.Below(10)));
    if (random.OneIn(3)) d.Line("z" + std::to_string(1 + random.Below(5)));
    if (random.OneIn(3)) d.Line("pn" + std::to_string(random.Below(10)));
    const int entities = 3 + static_cast<int>(random.Below(12));
    for (int e = 0; e < entities; ++e) {
      switch (random.Below(14)) {
        case 0:
          d.Line("pl");
          for (std::size_t k = 0; k < 1 + random.Below(4); ++k) d.Line(Segment(random));
          d.Line("#");
          break;
        case 1:
          d.Line("msg");
          d.Line(Segment(random));
          d.LineWithText("cs" + Values(random, 4) + " \"");
          break;
        case 2:
          d.Line("ci" + Values(random, 3 + (random.OneIn(2) ? 4 : 0)));
          break;
        case 3: {
          static const char* const kText[] = {"ch", "cv", "cs", "cr", "co",
                                              "cp", "ct", "ck", "cz", "c2"};
          d.LineWithText(kText[random.Below(10)] + Values(random, 4) + " \"");
          break;
        }
        case 4:
          d.Line("pt" + Values(random, random.OneIn(2) ? 2 : 5));
          break;
        case 5:
          d.LineWithText("BL" + Values(random, 3) + " ");
          break;
        case 6:
          d.Line("sl" + Values(random, random.OneIn(3) ? 4 : (random.OneIn(2) ? 6 : 8)));
          break;
        case 7: {
          static const char* const kSolid[] = {"sc", "se", "so", "sg"};
          d.Line(kSolid[random.Below(4)] + Values(random, 8));
          break;
        }
        case 8:
          d.Line("hp" + std::to_string(1 + random.Below(99)) + (random.OneIn(2) ? "-ln" : "") +
                 Values(random, 2));
          d.Line("hhp" + std::to_string(1 + random.Below(99)));
          break;
        default:
          d.Line(Segment(random));
          break;
      }
    }
  }
  return d.Bytes();
}

std::string MakeSettings(Random& random) {
  static const char* const kRadii[] = {"3", "0.5", "2.5", "1E-5", "100", "0", "-4", "abc", ""};
  std::string s = "\xEF\xBB\xBF";
  s += std::to_string(random.Below(300)) + "\r\n" + std::to_string(random.Below(300)) + "\r\n";
  s += std::to_string(random.Below(270)) + "\r\n" + std::to_string(random.Below(52)) + "\r\n";
  s += std::to_string(random.Below(100)) + "\r\n";
  // Radius 1 mostly usable; now and then one that the dialog refuses.
  s += std::string(random.OneIn(12) ? kRadii[5 + random.Below(4)] : kRadii[random.Below(5)]) +
       "\r\n";
  s += std::string(kRadii[random.Below(std::size(kRadii))]) + "\r\n";
  s += std::string(kRadii[random.Below(std::size(kRadii))]) + "\r\n";
  return s;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Ascii(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// The plan as the host writes it: a header, then one record per segment.
std::string PlanFile(std::size_t segments, std::uint64_t seed) {
  std::string text = "hq\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\nlc1\r\nlt1\r\n";
  for (const TJwwEntLine& l : crossscan_sets::BuildingPlan(segments, seed)) {
    text += ' ' + Ascii(FloatToText(l.x1)) + ' ' + Ascii(FloatToText(l.y1)) + ' ' +
            Ascii(FloatToText(l.x2)) + ' ' + Ascii(FloatToText(l.y2)) + "\r\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--plan") {
    WriteFile(argv[4], PlanFile(std::stoul(argv[2]), std::stoull(argv[3])));
    return 0;
  }
  if (argc < 3) {
    std::fputs("usage: kx38_diffgen OUTDIR COUNT [SEED]\n", stderr);
    return 64;
  }
  const std::filesystem::path outDir = argv[1];
  const int count = std::stoi(argv[2]);
  Random random(argc > 3 ? std::stoull(argv[3]) : 38);
  constexpr Encoding kEncodings[] = {Encoding::Ansi,   Encoding::Ansi,        Encoding::Utf8Mark,
                                     Encoding::Utf8,   Encoding::Utf16LEMark, Encoding::Utf16BEMark,
                                     Encoding::Utf16LE};
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "gen-%04d", i);
    const auto dir = outDir / name;
    std::filesystem::create_directories(dir);
    const Encoding encoding = kEncodings[static_cast<std::size_t>(i) % std::size(kEncodings)];
    WriteFile(dir / "JWC_TEMP.TXT", MakeDrawing(random, encoding));
    WriteFile(dir / "kx38.dat", MakeSettings(random));
  }
  return 0;
}
