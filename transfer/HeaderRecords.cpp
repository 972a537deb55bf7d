// Header, layer, attribute and group records of the transfer file: the values
// the host hands over, and the running attributes for the entities after them.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "transfer/JwwGaibu.h"
#include "transfer/TempLineReader.h"
#include "util/MyFunc.h"

namespace {

// A layer group or layer is one hexadecimal digit right after the two-letter
// keyword; anything else selects 0.
int HexDigitAt2(const std::u16string& f0) {
  std::u16string hex(1, u'$');
  hex += TextMid(f0, 2, 1);
  const int v = TextToInt(hex);
  return (v >= 0 && v <= 15) ? v : 0;
}

// A name starts right after its keyword and may run on over further fields;
// the parts come back joined by single blanks.
std::u16string JoinedName(const TempFields& t) {
  std::u16string name = TextFrom(t[0], 3);
  for (int k = 1; k < t.n; ++k) {
    name += u' ';
    name += t[k];
  }
  return name;
}

// The layer tables' index, lgrp * 16 + lay, in the host's wrapping 32-bit
// arithmetic. The reader's own group is 0..15, but a caller may have set any
// value through the store or the writer before loading; SetAt then drops an
// index outside the table.
int LayerIndex(int lgrp, int lay) {
  return static_cast<int>(static_cast<std::uint32_t>(lgrp) * 16u + static_cast<std::uint32_t>(lay));
}

template <class V, class T>
void SetAt(V& table, int index, T value) {
  // Tables are only missing between DataFree and the next DataInit.
  if (index >= 0 && static_cast<size_t>(index) < table.size())
    table[static_cast<size_t>(index)] = std::move(value);
}

}  // namespace

bool TempLineReader::HeaderRecord(TJGdata& g, const TempFields& t) {
  // One row per record: how its keyword is matched, the keyword, the fields
  // it needs at least, and what it sets; `variant` tells records of one
  // handler apart. The rows are tried in this order and the first that fits
  // takes the line.
  enum class Match { Equals, Begins };
  struct Row {
    Match match;
    std::u16string_view keyword;
    int fewest;
    int variant;
    void (*take)(TJGdata& g, const TempFields& t, int variant);
  };
  // The text styles' widths, heights, spacings and colours, by variant.
  static constexpr auto styles = [](TJGdata& g, const TempFields& t, int which) {
    for (int k = 1; k <= 10; ++k) {
      TJwwMojisyu& m = g.Mojisyu[static_cast<size_t>(k)];
      switch (which) {
        case 0:
          m.MjsW = TextToFloat(t[k]);
          break;
        case 1:
          m.MjsH = TextToFloat(t[k]);
          break;
        case 2:
          m.MjsD = TextToFloat(t[k]);
          break;
        default:
          m.MjsC = TextToInt(t[k]);
          break;
      }
    }
  };
  static constexpr auto attributeBit = [](TJGdata& g, const TempFields&, int bit) {
    g.w_Attr |= bit;
  };
  static constexpr Row kRows[] = {
      // --- header values -----------------------------------------------------
      {Match::Equals, u"hk", 2, 0,
       [](TJGdata& g, const TempFields& t, int) { g.Jikukaku = TextToFloat(t[1]); }},
      {Match::Equals, u"hs", 17, 0,
       [](TJGdata& g, const TempFields& t, int) {
         for (int k = 0; k < 16; ++k) g.LGrpScale[static_cast<size_t>(k)] = TextToFloat(t[k + 1]);
       }},
      {Match::Equals, u"hzs", 3, 0,
       [](TJGdata& g, const TempFields& t, int) {
         g.ZumenXsize = TextToFloat(t[1]);
         g.ZumenYsize = TextToFloat(t[2]);
       }},
      {Match::Equals, u"hcw", 11, 0, styles},
      {Match::Equals, u"hch", 11, 1, styles},
      {Match::Equals, u"hcd", 11, 2, styles},
      {Match::Equals, u"hcc", 11, 3, styles},
      {Match::Equals, u"bz", 0, 0, [](TJGdata& g, const TempFields&, int) { g.Zusun = true; }},
      {Match::Equals, u"hn", 5, 0,
       [](TJGdata& g, const TempFields& t, int) {
         g.AreaX1 = TextToFloat(t[1]);
         g.AreaY1 = TextToFloat(t[2]);
         g.AreaX2 = TextToFloat(t[3]);
         g.AreaY2 = TextToFloat(t[4]);
       }},
      {Match::Equals, u"hrgb", 9, 0,
       [](TJGdata& g, const TempFields& t, int) {
         // The table ends at entry 356; values beyond it have no place and
         // are ignored.
         const int last = static_cast<int>(g.RGB.size()) - 1;
         for (int k = 1; k < t.n && k <= last; ++k) g.RGB[static_cast<size_t>(k)] = TextToInt(t[k]);
       }},

      // --- layer groups and layers -------------------------------------------
      {Match::Begins, u"lgn", 0, 0,
       [](TJGdata& g, const TempFields& t, int) { SetAt(g.LGrpName, g.w_LGrp, JoinedName(t)); }},
      {Match::Begins, u"lyn", 0, 0,
       [](TJGdata& g, const TempFields& t, int) {
         SetAt(g.LayName, LayerIndex(g.w_LGrp, g.w_Lay), JoinedName(t));
       }},
      {Match::Begins, u"lg", 0, 0,
       [](TJGdata& g, const TempFields& t, int) {
         const int v = HexDigitAt2(t[0]);
         if (g.w_FlgLGrp) {
           g.CurLGrp = v;
           g.w_FlgLGrp = false;
         }
         g.w_LGrp = v;
         if (t.n >= 2) SetAt(g.LGrpStat, v, TextToInt(t[1]));
         g.w_CrvFl = false;
       }},
      {Match::Begins, u"ly", 0, 0,
       [](TJGdata& g, const TempFields& t, int) {
         const int v = HexDigitAt2(t[0]);
         if (g.w_FlgLay) {
           g.CurLay = v;
           g.w_FlgLay = false;
         }
         g.w_Lay = v;
         if (t.n >= 2) SetAt(g.LayStat, LayerIndex(g.w_LGrp, v), TextToInt(t[1]));
         g.w_CrvFl = false;
       }},

      // --- attributes ---------------------------------------------------------
      {Match::Begins, u"lc", 0, 0,
       [](TJGdata& g, const TempFields& t, int) {
         const int v = TextToInt(TextFrom(t[0], 2));
         if (g.w_FlgCol) {
           g.CurCol = v;
           g.w_FlgCol = false;
         }
         g.w_Col = v;
         // Colour 10 carries the solid colour.
         if (v == 10 && t.n >= 2) g.w_SlCol = TextToInt(t[1]);
         g.w_CrvFl = false;
       }},
      {Match::Begins, u"lt", 0, 0,
       [](TJGdata& g, const TempFields& t, int) {
         const int v = TextToInt(TextFrom(t[0], 2));
         if (g.w_FlgLtp) {
           g.CurLtp = v;
           g.w_FlgLtp = false;
         }
         g.w_Ltp = v;
         g.w_CrvFl = false;
       }},
      {Match::Begins, u"lw", 0, 0,
       [](TJGdata& g, const TempFields& t, int) {
         const int v = TextToInt(TextFrom(t[0], 2));
         if (g.w_FlgWid) {
           g.CurWid = v;
           g.w_FlgWid = false;
         }
         g.w_Wid = v;
         g.w_CrvFl = false;
         g.WidF = true;
       }},
      {Match::Begins, u"cn$", 0, 0,
       [](TJGdata& g, const TempFields& t, int) {
         // Only F0: a font name ends at its first blank.
         std::u16string font = TextFrom(t[0], 3);
         if (g.CurFont.empty()) g.CurFont = font;
         g.w_Font = std::move(font);
         g.w_CrvFl = false;
       }},
      {Match::Begins, u"cn", 0, 0,
       [](TJGdata& g, const TempFields& t, int) {
         const int v = TextToInt(TextFrom(t[0], 2));
         const bool freeValues = v == 0 && t.n >= 5;
         if (g.w_FlgMjs) {
           g.CurMjs = v;
           if (freeValues) {
             g.CurMjsW = TextToFloat(t[1]);
             g.CurMjsH = TextToFloat(t[2]);
             g.CurMjsD = TextToFloat(t[3]);
             g.CurMjsC = TextToInt(t[4]);
           }
           g.w_FlgMjs = false;
         }
         g.w_Mjs = v;
         if (freeValues) {
           g.w_MjsW = TextToFloat(t[1]);
           g.w_MjsH = TextToFloat(t[2]);
           g.w_MjsD = TextToFloat(t[3]);
           g.w_MjsC = TextToInt(t[4]);
         }
         g.w_CrvFl = false;
       }},
      {Match::Begins, u"cc", 0, 0,
       [](TJGdata& g, const TempFields& t, int) {
         const int v = TextToInt(TextMid(t[0], 2, 1));
         g.w_Mbs = (v >= 0 && v <= 8) ? v : 0;
         g.w_CrvFl = false;
       }},
      {Match::Equals, u"z1", 0, 1 << 0, attributeBit},
      {Match::Equals, u"z2", 0, 1 << 1, attributeBit},
      {Match::Equals, u"z3", 0, 1 << 2, attributeBit},
      {Match::Equals, u"z4", 0, 1 << 3, attributeBit},
      {Match::Equals, u"z5", 0, 1 << 4, attributeBit},
      {Match::Begins, u"pn", 0, 0,
       [](TJGdata& g, const TempFields& t, int) {
         g.w_PtCol = TextToInt(TextFrom(t[0], 2));
         g.w_CrvFl = false;
       }},

      // --- groups ---------------------------------------------------------------
      {Match::Equals, u"pl", 0, 0,
       [](TJGdata& g, const TempFields&, int) {
         ++g.w_CrvNo;
         g.w_CrvFl = true;
         g.w_DimFl = false;
       }},
      {Match::Equals, u"msg", 0, 0,
       [](TJGdata& g, const TempFields&, int) {
         g.w_DimFl = true;
         g.w_CrvFl = false;
       }},
      {Match::Equals, u"#", 0, 0,
       [](TJGdata& g, const TempFields&, int) {
         g.w_CrvFl = false;
         g.w_DimFl = false;
       }},

      // --- indexed points -------------------------------------------------------
      {Match::Begins, u"hp", 3, 0,
       [](TJGdata& g, const TempFields& t, int) {
         const std::u16string& f0 = t[0];
         std::u16string digits = TextFrom(f0, 2);
         int sta = 0;
         static constexpr std::u16string_view kSuffixes[] = {u"-", u"ln", u"ci", u"ch"};
         for (int k = 0; k < 4; ++k) {
           const int p = TextPos(kSuffixes[k], f0);
           if (p >= 0) {
             digits = TextMid(f0, 2, p - 2);
             sta = k + 1;
           }
         }
         const int no = TextToInt(digits);
         if (no >= 1 && no <= 99 && static_cast<size_t>(no) < g.IPoints.size()) {
           TJwwIndPoint& ip = g.IPoints[static_cast<size_t>(no)];
           ip.flg = true;
           ip.x = TextToFloat(t[1]);
           ip.y = TextToFloat(t[2]);
           ip.sta = sta;
           ++g.IPointN;
         }
       }},
      {Match::Begins, u"hhp", 0, 0,
       [](TJGdata& g, const TempFields& t, int) {
         const std::u16string& f0 = t[0];
         int e = TextLen(f0);
         static constexpr std::u16string_view kSuffixes[] = {u"ln", u"ci", u"ch"};
         for (std::u16string_view s : kSuffixes) {
           const int p = TextPos(s, f0);
           if (p >= 3) e = p - 3;
         }
         g.w_IPNo = TextToInt(TextMid(f0, 3, e));
       }},
  };

  // The early leave below holds for every row.
  static_assert([] {
    for (const Row& row : kRows) {
      const char16_t c = row.keyword[0];
      if (!((c >= u'a' && c <= u'z') || c == u'#')) return false;
    }
    return true;
  }());

  const std::u16string& f0 = t[0];
  if (f0.find(u"file=") != std::u16string::npos) {
    g.ZumenFile = TextFrom(f0, 5);
    return true;
  }
  // Every keyword of the table starts with a lowercase letter or is "#": the
  // coordinate lines that make up most of a file leave here.
  if (f0.empty() || !((f0[0] >= u'a' && f0[0] <= u'z') || f0[0] == u'#')) return false;
  for (const Row& row : kRows) {
    if (t.n < row.fewest) continue;
    if (row.match == Match::Equals ? f0 == row.keyword : f0.starts_with(row.keyword)) {
      row.take(g, t, row.variant);
      return true;
    }
  }
  return false;
}
