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

bool Begins(const std::u16string& f0, std::u16string_view kw) { return f0.starts_with(kw); }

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
  const std::u16string& f0 = t[0];
  const int n = t.n;
  auto real = [&t](int k) { return TextToFloat(t[k]); };
  auto integer = [&t](int k) { return TextToInt(t[k]); };

  // --- header values -------------------------------------------------------
  if (f0.find(u"file=") != std::u16string::npos) {
    g.ZumenFile = TextFrom(f0, 5);
    return true;
  }
  // Every other keyword below starts with a lowercase letter or is "#": the
  // coordinate lines that make up most of a file leave here.
  if (f0.empty() || !((f0[0] >= u'a' && f0[0] <= u'z') || f0[0] == u'#')) return false;
  if (f0 == u"hk" && n >= 2) {
    g.Jikukaku = real(1);
    return true;
  }
  if (f0 == u"hs" && n >= 17) {
    for (int k = 0; k < 16; ++k) g.LGrpScale[static_cast<size_t>(k)] = real(k + 1);
    return true;
  }
  if (f0 == u"hzs" && n >= 3) {
    g.ZumenXsize = real(1);
    g.ZumenYsize = real(2);
    return true;
  }
  if (f0 == u"hcw" && n >= 11) {
    for (int k = 1; k <= 10; ++k) g.Mojisyu[static_cast<size_t>(k)].MjsW = real(k);
    return true;
  }
  if (f0 == u"hch" && n >= 11) {
    for (int k = 1; k <= 10; ++k) g.Mojisyu[static_cast<size_t>(k)].MjsH = real(k);
    return true;
  }
  if (f0 == u"hcd" && n >= 11) {
    for (int k = 1; k <= 10; ++k) g.Mojisyu[static_cast<size_t>(k)].MjsD = real(k);
    return true;
  }
  if (f0 == u"hcc" && n >= 11) {
    for (int k = 1; k <= 10; ++k) g.Mojisyu[static_cast<size_t>(k)].MjsC = integer(k);
    return true;
  }
  if (f0 == u"bz") {
    g.Zusun = true;
    return true;
  }
  if (f0 == u"hn" && n >= 5) {
    g.AreaX1 = real(1);
    g.AreaY1 = real(2);
    g.AreaX2 = real(3);
    g.AreaY2 = real(4);
    return true;
  }
  if (f0 == u"hrgb" && n >= 9) {
    // The table ends at entry 356; values beyond it have no place and are
    // ignored.
    const int last = static_cast<int>(g.RGB.size()) - 1;
    for (int k = 1; k < n && k <= last; ++k) g.RGB[static_cast<size_t>(k)] = integer(k);
    return true;
  }

  // --- layer groups and layers ----------------------------------------------
  if (Begins(f0, u"lgn")) {
    SetAt(g.LGrpName, g.w_LGrp, JoinedName(t));
    return true;
  }
  if (Begins(f0, u"lyn")) {
    SetAt(g.LayName, LayerIndex(g.w_LGrp, g.w_Lay), JoinedName(t));
    return true;
  }
  if (Begins(f0, u"lg")) {
    const int v = HexDigitAt2(f0);
    if (g.w_FlgLGrp) {
      g.CurLGrp = v;
      g.w_FlgLGrp = false;
    }
    g.w_LGrp = v;
    if (n >= 2) SetAt(g.LGrpStat, v, integer(1));
    g.w_CrvFl = false;
    return true;
  }
  if (Begins(f0, u"ly")) {
    const int v = HexDigitAt2(f0);
    if (g.w_FlgLay) {
      g.CurLay = v;
      g.w_FlgLay = false;
    }
    g.w_Lay = v;
    if (n >= 2) SetAt(g.LayStat, LayerIndex(g.w_LGrp, v), integer(1));
    g.w_CrvFl = false;
    return true;
  }

  // --- attributes -----------------------------------------------------------
  if (Begins(f0, u"lc")) {
    const int v = TextToInt(TextFrom(f0, 2));
    if (g.w_FlgCol) {
      g.CurCol = v;
      g.w_FlgCol = false;
    }
    g.w_Col = v;
    if (v == 10 && n >= 2) g.w_SlCol = integer(1);  // colour 10 carries the solid colour
    g.w_CrvFl = false;
    return true;
  }
  if (Begins(f0, u"lt")) {
    const int v = TextToInt(TextFrom(f0, 2));
    if (g.w_FlgLtp) {
      g.CurLtp = v;
      g.w_FlgLtp = false;
    }
    g.w_Ltp = v;
    g.w_CrvFl = false;
    return true;
  }
  if (Begins(f0, u"lw")) {
    const int v = TextToInt(TextFrom(f0, 2));
    if (g.w_FlgWid) {
      g.CurWid = v;
      g.w_FlgWid = false;
    }
    g.w_Wid = v;
    g.w_CrvFl = false;
    g.WidF = true;
    return true;
  }
  if (Begins(f0, u"cn$")) {
    // Only F0: a font name ends at its first blank.
    std::u16string font = TextFrom(f0, 3);
    if (g.CurFont.empty()) g.CurFont = font;
    g.w_Font = std::move(font);
    g.w_CrvFl = false;
    return true;
  }
  if (Begins(f0, u"cn")) {
    const int v = TextToInt(TextFrom(f0, 2));
    const bool freeValues = v == 0 && n >= 5;
    if (g.w_FlgMjs) {
      g.CurMjs = v;
      if (freeValues) {
        g.CurMjsW = real(1);
        g.CurMjsH = real(2);
        g.CurMjsD = real(3);
        g.CurMjsC = integer(4);
      }
      g.w_FlgMjs = false;
    }
    g.w_Mjs = v;
    if (freeValues) {
      g.w_MjsW = real(1);
      g.w_MjsH = real(2);
      g.w_MjsD = real(3);
      g.w_MjsC = integer(4);
    }
    g.w_CrvFl = false;
    return true;
  }
  if (Begins(f0, u"cc")) {
    const int v = TextToInt(TextMid(f0, 2, 1));
    g.w_Mbs = (v >= 0 && v <= 8) ? v : 0;
    g.w_CrvFl = false;
    return true;
  }
  static constexpr std::u16string_view kAttrRecords[] = {u"z1", u"z2", u"z3", u"z4", u"z5"};
  for (int k = 0; k < 5; ++k) {
    if (f0 == kAttrRecords[k]) {
      g.w_Attr |= 1 << k;
      return true;
    }
  }
  if (Begins(f0, u"pn")) {
    g.w_PtCol = TextToInt(TextFrom(f0, 2));
    g.w_CrvFl = false;
    return true;
  }

  // --- groups ----------------------------------------------------------------
  if (f0 == u"pl") {
    ++g.w_CrvNo;
    g.w_CrvFl = true;
    g.w_DimFl = false;
    return true;
  }
  if (f0 == u"msg") {
    g.w_DimFl = true;
    g.w_CrvFl = false;
    return true;
  }
  if (f0 == u"#") {
    g.w_CrvFl = false;
    g.w_DimFl = false;
    return true;
  }

  // --- indexed points ---------------------------------------------------------
  if (Begins(f0, u"hp") && n >= 3) {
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
      ip.x = real(1);
      ip.y = real(2);
      ip.sta = sta;
      ++g.IPointN;
    }
    return true;
  }
  if (Begins(f0, u"hhp")) {
    int e = TextLen(f0);
    static constexpr std::u16string_view kSuffixes[] = {u"ln", u"ci", u"ch"};
    for (std::u16string_view s : kSuffixes) {
      const int p = TextPos(s, f0);
      if (p >= 3) e = p - 3;
    }
    g.w_IPNo = TextToInt(TextMid(f0, 3, e));
    return true;
  }
  return false;
}
