// JwwGaibu: the drawing data that Jw_cad hands an external transformation in
// JWC_TEMP.TXT, and the commands the transformation writes back.
//
// TJGdata reads every record kind of the transfer file into typed entity
// arrays, writes every entity kind as an output command into an in-memory
// buffer, lets a transformation add entities to its store and can re-emit the
// whole store. The private w_ fields serve twice: while the file is read they
// are the reader's running attribute state; after S_Init they are the command
// writer's record of what it last wrote.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/CommandLines.h"

class TCommandBatch;
struct TempFields;

struct TJwwEntAttr {
  int IPNo = 0;  // indexed-point number from a preceding "hhp"; 0 when none
  int LGrp = 0;  // layer group 0..15
  int Lay = 0;   // layer 0..15
  int Col = 0;   // line colour; text style colour for texts; point colour for points
  int Ltp = 0;
  int Wid = 0;
  int Attr = 0;  // bits 1, 2, 4, 8, 16 for "z1".."z5"; 4 is the dimension attribute
};

struct TJwwEntLine {
  TJwwEntAttr att;
  int CrvNo = 0;  // polyline group, 1 and up; 0 for none
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
};

struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0, sa = 0, ea = 0, he = 0, ka = 0;
};

struct TJwwEntText {
  TJwwEntAttr att;
  int no = 0;  // text record kind: "ch" 0, "cv" 1, "cs" 2 ... "c2" 9
  int cc = 0;
  int cn = 0;  // text style number
  double mw = 0, mh = 0, md = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::u16string fo;  // font name
  std::u16string st;  // the string
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0, bai = 0, ang = 0;
  int cod = 0;
};

struct TJwwEntDim {
  TJwwEntAttr att;
  TJwwEntLine lin;
  TJwwEntText txt;
};

struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;
  std::u16string nam;
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  int Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

struct TJwwEntSldC {
  TJwwEntAttr att;
  int Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  int fl = 0;
};

struct TJwwEntSldD {
  TJwwEntAttr att;
  int Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  double ri = 0;
};

// One entry of the arrival-order index: kind code (1..15) and 0-based index
// in that kind's array.
struct TJwwEntNo {
  int yn = 0;
  int no = 0;
};

struct TJwwIndPoint {
  bool flg = false;
  double x = 0, y = 0;
  int sta = 0;  // suffix: 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwMojisyu {
  double MjsW = 0, MjsH = 0, MjsD = 0;
  int MjsC = 0;
};

// Entity kind codes (TJwwEntNo::yn).
enum JwwKind : int {
  kKindLine = 1,
  kKindCircle = 2,
  kKindArc = 3,
  kKindText = 4,
  kKindPoint = 5,
  kKindMark = 6,
  kKindDim = 7,
  kKindBlock = 8,
  kKindSolid2 = 9,
  kKindSolid3 = 10,
  kKindSolid4 = 11,
  kKindSolidC = 12,
  kKindSolidE = 13,
  kKindSolidO = 14,
  kKindSolidG = 15,
};

// Appends one zero-filled element to a growable array with a separate count.
// The array's length moves in steps: whenever the count becomes 1, step + 1,
// 2 * step + 1, ... it is set to count + step - 1. Returns the new element.
template <class T>
T& AppendGrowing(std::vector<T>& array, int& count, int step = 1000) {
  ++count;
  if (count % step == 1) array.resize(static_cast<size_t>(count) + step - 1);
  return array[static_cast<size_t>(count) - 1];
}

class TJGdata {
 public:
  TJGdata();  // every field at its default (DataInit)
  ~TJGdata();
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

  // --- structure -------------------------------------------------------------
  void DataInit();
  void DataFree();
  void SetEntNo(int a_yn, int a_no);
  void SetEntAttr(TJwwEntAttr& at) const;
  static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);

  // --- reading the transfer file -------------------------------------------
  // Reads fn and interprets every line; false when the file is missing or
  // cannot be read whole. A missing file leaves the data as it was; a file
  // whose reading fails anywhere, even after most of its lines were taken
  // in, leaves the data as a new object has it (DataInit).
  bool OpenTempFile(const std::u16string& fn);

  // --- command buffer and file writing ----------------------------------------
  void SendMem(std::u16string_view s);
  // Appends a batch's lines in order, as SendMem would one at a time.
  void SendBatch(const TCommandBatch& batch);
  void S_Comment(std::u16string_view s);
  void S_Init();
  // Writes the buffer over fn (UTF-8 with mark when MojiCode, else ANSI),
  // every line ended by CR LF, "hq" for an empty buffer. Never throws; on a
  // failure no file of that name is left behind.
  bool SaveTempFile(const std::u16string& fn);

  // --- attribute commands ---------------------------------------------------
  void S_LGrp(int lgrp);
  void S_Lay(int lay);
  void S_Col(int col, int mode);
  void S_Ltp(int ltp, int mode);
  void S_Wid(int wid);
  void S_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
  void S_Mbs(int mbs);
  void S_Font(std::u16string_view fnt);
  void S_PCol(int col, int mode);
  void S_SCol(int col);
  void S_SColRGB(int r, int g, int b);
  void S_Attr(int att);
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  void S_Attr(int at1, int at2, int at3, int at4, int at5);

  // --- entity commands --------------------------------------------------------
  void S_Area();
  void S_Line(double x1, double y1, double x2, double y2);
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLine();
  void S_PLineReset();
  void S_PLineSet(double px1, double py1, double px2, double py2);
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, int cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void S_Text(int no, double x1, double y1, double x2, double y2, std::u16string_view m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

  // --- store additions --------------------------------------------------------
  void A_LGrp(int lgrp);
  void A_Lay(int lay);
  void A_Col(int col, int mode);
  void A_Ltp(int ltp, int mode);
  void A_Wid(int wid);
  void A_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
  void A_Mbs(int mbs);
  void A_Font(std::u16string_view fnt);
  void A_PCol(int col, int mode);
  void A_SCol(int col);
  void A_SColRGB(int r, int g, int b);
  void A_Attr(int att);

  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Ten(double ax, double ay);
  void A_Ten(const TJwwEntAttr& at, double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang, int acod);
  void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, int acod);
  void A_Circle(double ax, double ay, double ar);
  void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
             double ah, double aka);
  void A_Text(int ano, double ax1, double ay1, double ax2, double ay2, std::u16string_view am);
  void A_Text(const TJwwEntAttr& at, int ano, double ax1, double ay1, double ax2, double ay2,
              std::u16string_view am);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
             double ty1, double tx2, double ty2, std::u16string_view m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3, double ax4, double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int acod);
  void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, int acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int acod);
  void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, int acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  static int GetColorDisp(int col);

  // --- bulk re-emission ------------------------------------------------------
  void S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
  void S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
  void StopJwwGaibu();

  // --- public data -------------------------------------------------------------
  bool MojiCode = false;  // the file was read as UTF-8; SaveTempFile writes UTF-8 then
  double Jikukaku = 0;
  std::u16string ZumenFile;
  std::array<double, 16> LGrpScale{};
  double ZumenXsize = 0, ZumenYsize = 0;
  std::array<TJwwMojisyu, 11> Mojisyu{};  // entries 1..10; 0 unused
  std::array<int, 357> RGB{};             // entries 1..356; 0 unused
  bool Zusun = false;                     // "bz": values on the paper scale
  double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;
  int CurLGrp = 0, CurLay = 0, CurCol = 0, CurLtp = 0, CurWid = 0, CurMjs = 0;
  double CurMjsW = 0, CurMjsH = 0, CurMjsD = 0;
  int CurMjsC = 0;
  std::u16string CurFont;
  std::vector<TJwwIndPoint> IPoints;  // 100 entries; 1..99 used
  int IPointN = 0;
  bool WidF = false;                     // the file carries line widths
  std::vector<int> LGrpStat;             // 16
  std::vector<std::u16string> LGrpName;  // 16
  std::vector<int> LayStat;              // 256, index LGrp * 16 + Lay
  std::vector<std::u16string> LayName;   // 256

  int EntN = 0;
  std::vector<TJwwEntNo> EntNo;
  int EntLineN = 0;
  std::vector<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;  // pending dimension line
  int EntCircN = 0;
  std::vector<TJwwEntCircle> EntCirc;
  int EntArcN = 0;
  std::vector<TJwwEntArc> EntArc;
  int EntTextN = 0;
  std::vector<TJwwEntText> EntText;
  int EntPntN = 0;
  std::vector<TJwwEntPnt> EntPnt;
  int EntMarkN = 0;
  std::vector<TJwwEntMark> EntMark;
  int EntDimN = 0;
  std::vector<TJwwEntDim> EntDim;
  int EntBlkN = 0;
  std::vector<TJwwEntBlk> EntBlk;
  int EntSld2N = 0;
  std::vector<TJwwEntSld2> EntSld2;
  int EntSld3N = 0;
  std::vector<TJwwEntSld3> EntSld3;
  int EntSld4N = 0;
  std::vector<TJwwEntSld4> EntSld4;
  int EntSldCN = 0;
  std::vector<TJwwEntSldC> EntSldC;
  int EntSldEN = 0;
  std::vector<TJwwEntSldC> EntSldE;
  int EntSldON = 0;
  std::vector<TJwwEntSldD> EntSldO;
  int EntSldGN = 0;
  std::vector<TJwwEntSldD> EntSldG;

  int t_MemN = 0;
  TCommandLines t_Mem;  // output command buffer, one line each
  int t_PLineN = 0;
  std::vector<TJwwPLine> t_PLine;  // grows by exactly one

  int aCol = 0;   // display colour of the colour last chosen through the adders
  int aSCol = 0;  // display colour of the solid colour last chosen

 private:
  // Internal helpers of the reader, the writer and the store live in their own
  // files as friends, so that each area can grow without touching this header.
  friend class TempLineReader;
  friend class StoreAppender;
  friend class BulkEmitter;
  friend struct TJGdataTestAccess;  // tests inspect the running state

  // --- running attribute state / writer's last-written state ----------------
  bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true,
       w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
  int w_IPNo = 0;
  int w_LGrp = 0;
  int w_Lay = 0;
  int w_Col = 1;
  int w_Ltp = 1;
  int w_Wid = 0;
  int w_Mjs = 1;
  double w_MjsW = 2.0, w_MjsH = 2.0, w_MjsD = 0.0;
  int w_MjsC = 1;
  int w_Mbs = 0;
  std::u16string w_Font;
  int w_Attr = 0;
  int w_CrvNo = 0;
  bool w_CrvFl = false;
  bool w_DimFl = false;
  int w_PtCol = 1;
  int w_SlCol = 0;

  // --- the reader's place in the file ---------------------------------------
  // Lines interpreted so far and the lines the file holds at most, from which
  // the entity arrays foresee the length they will reach.
  std::size_t r_LineNo = 0;
  std::size_t r_Lines = 0;
  // The field table of the line being interpreted, the object's own so that
  // objects loading on different threads share nothing; made at the first
  // line that needs it and kept for the load, so that its strings' capacity
  // serves every line.
  std::unique_ptr<TempFields> r_Fields;

  // --- private operations -----------------------------------------------------
  // OpenTempFile with the read-ahead's parsers chosen (TempLineReader::ReadFile).
  bool LoadTempFile(const std::u16string& fn, int parsers);
  void ReadTempLine(std::u16string_view line);
  int ColIndexToCode(int index) const;
  int LtpIndexToCode(int index) const;
  // Gives a new text the running "cc" value and text style: size and colour
  // from Mojisyu for styles 1 to 10, else the free values.
  void FillTextStyle(TJwwEntText& t) const;

  // Per-kind writers of the bulk re-emission.
  void S_EntLine(int no, int a1, int a2, int a3, int a4, int a5);
  bool S_EntLinep(int no, int next, int& crv, int a1, int a2, int a3, int a4, int a5);
  void S_EntCirc(int no, int a1, int a2, int a3, int a4, int a5);
  void S_EntArc(int no, int a1, int a2, int a3, int a4, int a5);
  void S_EntText(int no, int a1, int a2, int a6, int a7);
  void S_EntPnt(int no, int a1, int a2, int a3, int a5);
  void S_EntMark(int no, int a1, int a2, int a3, int a5);
  void S_EntDim(int no, int a1, int a2, int a3, int a4, int a5, int a6, int a7);
  void S_EntSld2(int no, int a1, int a2, int a3, int a5, int a8);
  void S_EntSld3(int no, int a1, int a2, int a3, int a8);
  void S_EntSld4(int no, int a1, int a2, int a3, int a8);
  void S_EntSldC(int no, int a1, int a2, int a3, int a8);
  void S_EntSldE(int no, int a1, int a2, int a3, int a5, int a8);
  void S_EntSldO(int no, int a1, int a2, int a3, int a8);
  void S_EntSldG(int no, int a1, int a2, int a3, int a8);
};
