// Lets tests read and set TJGdata's private running state and feed single
// lines to the line interpreter.
#pragma once

#include <string>
#include <string_view>

#include "transfer/JwwGaibu.h"

// The members reached here are private, so TJGdata has to name this struct as a friend, and
// renaming one of them means changing its accessor too. Most accessors return a reference into g,
// so one call serves for reading and for setting, as in FlgLGrp(g) = false; the reference must not
// outlive g.
struct TJGdataTestAccess {
  // Works on the state g already has, so calls made one after another on one object act like
  // consecutive lines of a file.
  static void ReadLine(TJGdata& g, std::u16string_view line) { g.ReadTempLine(line); }
  // OpenTempFile on the road that parsers chooses (TempLineReader::ReadFile).
  static bool Load(TJGdata& g, const std::u16string& fn, int parsers) {
    return g.LoadTempFile(fn, parsers);
  }
  // Returned by value, so a test can read the line number but not set it.
  static std::size_t LineNo(const TJGdata& g) { return g.r_LineNo; }
  static int ColIndexToCode(const TJGdata& g, int i) { return g.ColIndexToCode(i); }
  static int LtpIndexToCode(const TJGdata& g, int i) { return g.LtpIndexToCode(i); }

  // Reads true as long as no layer group record was taken: the dispatch tests expect it to stay
  // true after "lgnGroup".
  static bool& FlgLGrp(TJGdata& g) { return g.w_FlgLGrp; }
  static bool& FlgLay(TJGdata& g) { return g.w_FlgLay; }
  static bool& FlgCol(TJGdata& g) { return g.w_FlgCol; }
  static bool& FlgLtp(TJGdata& g) { return g.w_FlgLtp; }
  static bool& FlgWid(TJGdata& g) { return g.w_FlgWid; }
  static bool& FlgMjs(TJGdata& g) { return g.w_FlgMjs; }
  static bool& FlgMbs(TJGdata& g) { return g.w_FlgMbs; }
  static bool& FlgFont(TJGdata& g) { return g.w_FlgFont; }
  static bool& FlgPCol(TJGdata& g) { return g.w_FlgPCol; }
  static bool& FlgSCol(TJGdata& g) { return g.w_FlgSCol; }
  static int& IPNo(TJGdata& g) { return g.w_IPNo; }
  static int& LGrp(TJGdata& g) { return g.w_LGrp; }
  static int& Lay(TJGdata& g) { return g.w_Lay; }
  static int& Col(TJGdata& g) { return g.w_Col; }
  static int& Ltp(TJGdata& g) { return g.w_Ltp; }
  static int& Wid(TJGdata& g) { return g.w_Wid; }
  static int& Mjs(TJGdata& g) { return g.w_Mjs; }
  static double& MjsW(TJGdata& g) { return g.w_MjsW; }
  static double& MjsH(TJGdata& g) { return g.w_MjsH; }
  static double& MjsD(TJGdata& g) { return g.w_MjsD; }
  static int& MjsC(TJGdata& g) { return g.w_MjsC; }
  static int& Mbs(TJGdata& g) { return g.w_Mbs; }
  static std::u16string& Font(TJGdata& g) { return g.w_Font; }
  // Reader state, like CrvNo, CrvFl and DimFl below: S_Init is expected to leave it as it was, so
  // a test that needs it clean should take a new TJGdata.
  static int& Attr(TJGdata& g) { return g.w_Attr; }
  static int& CrvNo(TJGdata& g) { return g.w_CrvNo; }
  static bool& CrvFl(TJGdata& g) { return g.w_CrvFl; }
  static bool& DimFl(TJGdata& g) { return g.w_DimFl; }
  static int& PtCol(TJGdata& g) { return g.w_PtCol; }
  static int& SlCol(TJGdata& g) { return g.w_SlCol; }

  // Per-kind writers of the bulk re-emission, for a literal reference walk.
  static bool EntLinep(TJGdata& g, int no, int next, int& crv, int a1, int a2, int a3, int a4,
                       int a5) {
    // The caller owns crv and passes it by reference, so that one variable can serve a whole walk
    // over the lines.
    return g.S_EntLinep(no, next, crv, a1, a2, a3, a4, a5);
  }
  static void EntCirc(TJGdata& g, int no, int a1, int a2, int a3, int a4, int a5) {
    g.S_EntCirc(no, a1, a2, a3, a4, a5);
  }
};
