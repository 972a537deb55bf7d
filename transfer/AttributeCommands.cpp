// Attribute commands: each writes its line only when its value changes or
// its must-write flag is set, so a run holds one line per change.
#include <cstdint>
#include <string>

#include "transfer/CommandWriter.h"
#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

// Upper-case hexadecimal of the 32-bit pattern: negative values come out as
// their eight-digit two's complement, which is how the host reads them back.
std::u16string Hex(int v) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  auto u = static_cast<std::uint32_t>(v);
  char16_t buf[8];
  int n = 0;
  do {
    buf[n++] = kDigits[u & 0xFu];
    u >>= 4;
  } while (u != 0);
  std::u16string out;
  while (n > 0) out += buf[--n];
  return out;
}

void SendKeyed(TJGdata& g, const char16_t* key, const std::u16string& value) {
  std::u16string line = key;
  line += value;
  g.SendMem(line);
}

// index + offset with the host's 32-bit Integer arithmetic, which wraps: a
// list index near the top of the range gives a negative code, as the host
// would write it, and never signed overflow.
int WrappingAdd(int index, int offset) {
  return static_cast<int>(static_cast<std::uint32_t>(index) + static_cast<std::uint32_t>(offset));
}

}  // namespace

int TJGdata::ColIndexToCode(int index) const {
  if (index <= 0) return CurCol;
  if (index <= 9) return index;
  return WrappingAdd(index, 101 - 10);
}

int TJGdata::LtpIndexToCode(int index) const {
  if (index <= 0) return CurLtp;
  if (index <= 9) return index;
  if (index <= 18) return index - 10 + 11;
  return WrappingAdd(index, 31 - 19);
}

void TJGdata::S_LGrp(int lgrp) {
  if (!w_FlgLGrp && lgrp == w_LGrp) return;
  SendKeyed(*this, u"lg", Hex(lgrp));
  w_LGrp = lgrp;
  w_FlgLGrp = false;
  // The host's layer numbers are per group: after a group change the layer
  // must be named again.
  w_FlgLay = true;
}

void TJGdata::S_Lay(int lay) {
  if (!w_FlgLay && lay == w_Lay) return;
  SendKeyed(*this, u"ly", Hex(lay));
  w_Lay = lay;
  w_FlgLay = false;
}

void TJGdata::S_Col(int col, int mode) {
  if (mode == 1) col = ColIndexToCode(col);
  if (!w_FlgCol && col == w_Col) return;
  SendKeyed(*this, u"lc", IntToText(col));
  w_Col = col;
  w_FlgCol = false;
  w_FlgSCol = false;
}

void TJGdata::S_Ltp(int ltp, int mode) {
  if (mode == 1) ltp = LtpIndexToCode(ltp);
  if (!w_FlgLtp && ltp == w_Ltp) return;
  SendKeyed(*this, u"lt", IntToText(ltp));
  w_Ltp = ltp;
  w_FlgLtp = false;
}

void TJGdata::S_Wid(int wid) {
  if (!WidF) return;  // a host file without widths must get none back
  if (wid == -1) wid = CurWid;
  if (wid < 0 || wid > 30000) wid = 0;
  if (!w_FlgWid && wid == w_Wid) return;
  SendKeyed(*this, u"lw", IntToText(wid));
  w_Wid = wid;
  w_FlgWid = false;
}

void TJGdata::S_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
  if (mode == 1) col = ColIndexToCode(col);
  if (mjs < 0 || mjs > 10) {
    mjs = CurMjs;
    if (mjs == 0) {
      mw = CurMjsW;
      mh = CurMjsH;
      md = CurMjsD;
      col = CurMjsC;
    }
  }
  const bool freeChanged =
      mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
  if (!w_FlgMjs && mjs == w_Mjs && !freeChanged) return;
  if (mjs != 0) {
    SendKeyed(*this, u"cn", IntToText(mjs));
  } else {
    SendMem(CommandLine(u"cn0").Num(mw).Num(mh).Num(md).Int(col).Take());
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
  }
  w_Mjs = mjs;
  w_FlgMjs = false;
}

void TJGdata::S_Mbs(int mbs) {
  if (mbs < 0 || mbs > 8) mbs = 0;
  if (!w_FlgMbs && mbs == w_Mbs) return;
  SendKeyed(*this, u"cc", IntToText(mbs));
  w_Mbs = mbs;
  w_FlgMbs = false;
}

void TJGdata::S_Font(std::u16string_view fnt) {
  std::u16string name;
  CommandLine::AppendOneLine(name,
                             (fnt.empty() || fnt == u"<>") ? std::u16string_view(CurFont) : fnt);
  if (!w_FlgFont && name == w_Font) return;
  SendKeyed(*this, u"cn\"$", name);
  w_Font = std::move(name);
  w_FlgFont = false;
}

void TJGdata::S_PCol(int col, int mode) {
  if (mode == 1) col = ColIndexToCode(col);
  if (!w_FlgPCol && col == w_PtCol) return;
  SendKeyed(*this, u"pn", IntToText(col));
  w_PtCol = col;
  w_FlgPCol = false;
}

void TJGdata::S_SCol(int col) {
  if (col < 0 || col > 0xFFFFFF) col = 0;
  // The solid colour rides on line colour 10, so both states take part.
  if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
  SendKeyed(*this, u"lc10 ", IntToText(col));
  w_SlCol = col;
  w_FlgSCol = false;
  w_Col = 10;
  w_FlgCol = false;
}

void TJGdata::S_SColRGB(int r, int g, int b) {
  if (r < 0 || r > 255) r = 0;
  if (g < 0 || g > 255) g = 0;
  if (b < 0 || b > 255) b = 0;
  S_SCol(MakeRGB(r, g, b));
}

void TJGdata::S_Attr(int att) {
  S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(int at1, int at2, int at3, int at4, int at5) {
  S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
  if (at1) SendMem(u"z1");
  if (at2) SendMem(u"z2");
  if (at3) SendMem(u"z3");
  if (at4 && !at5) SendMem(u"z4");  // "z5" supersedes "z4"
  if (at5) SendMem(u"z5");
}
