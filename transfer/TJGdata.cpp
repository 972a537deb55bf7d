// TJGdata's own structure: defaults, release, and the entity index.
#include <vector>

#include "transfer/EntityKinds.h"
#include "transfer/JwwGaibu.h"
#include "transfer/TempLineReader.h"

namespace {

// Gives the storage back, not just the elements: DataFree runs on
// destruction and DataInit must leave no spare elements behind.
template <class T>
void Release(std::vector<T>& v) {
  // clear() would keep the capacity; here the unnamed vector takes over the old buffer and frees
  // it as the statement ends.
  std::vector<T>().swap(v);
}

}  // namespace

TJGdata::TJGdata() { DataInit(); }

TJGdata::~TJGdata() { DataFree(); }

void TJGdata::DataInit() {
  MojiCode = false;
  Jikukaku = 0.0;
  ZumenFile.clear();

  LGrpScale.fill(1.0);
  ZumenXsize = 1189.0;
  ZumenYsize = 841.0;

  // Entries count from 1, the same 1 to 10 that FillTextStyle accepts as an index into this table.
  for (int k = 1; k <= 10; ++k) Mojisyu[k] = TJwwMojisyu{3.0, 3.0, 0.0, 2};
  RGB.fill(0);

  Zusun = false;
  AreaX1 = 0.0;
  AreaY1 = 0.0;
  AreaX2 = 0.0;
  AreaY2 = 0.0;

  CurLGrp = 0;
  CurLay = 0;
  CurCol = 1;
  CurLtp = 1;
  CurWid = 0;
  CurMjs = 1;
  CurMjsW = 2.0;
  CurMjsH = 2.0;
  CurMjsD = 0.0;
  CurMjsC = 1;
  CurFont.clear();

  LGrpStat.assign(16, 0);
  LGrpName.assign(16, std::u16string());
  LayStat.assign(256, 0);
  LayName.assign(256, std::u16string());

  IPoints.assign(100, TJwwIndPoint{});
  IPointN = 0;
  WidF = false;

  // The writer's tracked state starts where S_Init puts it; the rest of the
  // running state is the reader's own.
  S_Init();
  w_IPNo = 0;
  w_Attr = 0;
  w_CrvNo = 0;
  w_CrvFl = false;
  w_DimFl = false;

  EntSunLine = TJwwEntLine{};
  EntSunLine.att.Col = 1;
  EntSunLine.att.Ltp = 1;
  EntSunLine.x2 = 1.0;

  EntN = 0;
  Release(EntNo);
  // Each count is kept apart from its vector's size, so the two are reset together.
  ForEachEntityKind(*this, [](int, auto& array, int& count) {
    count = 0;
    Release(array);
  });
  t_MemN = 0;
  t_Mem.clear();
  t_PLineN = 0;
  Release(t_PLine);

  aCol = 0;
  aSCol = 0;

  r_LineNo = 0;
  r_Lines = 0;
  // GeneralLine makes the field table again when it finds none.
  r_Fields.reset();
}

// Gives back storage but leaves EntN, t_MemN and the other counts as they were, so DataInit has to
// follow before the object is used again, as LoadTempFile does.
void TJGdata::DataFree() {
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(IPoints);
  Release(EntNo);
  ForEachEntityKind(*this, [](int, auto& array, int) { Release(array); });
  t_Mem.clear();
  Release(t_PLine);
  r_Fields.reset();
}

void TJGdata::SetEntNo(int a_yn, int a_no) {
  // The entry is filled at once, since a later append may move the storage and leave the reference
  // dangling.
  TJwwEntNo& e = AppendGrowing(EntNo, EntN);
  e.yn = a_yn;
  e.no = a_no;
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
  at.IPNo = w_IPNo;
  at.LGrp = w_LGrp;
  at.Lay = w_Lay;
  at.Col = w_Col;
  at.Ltp = w_Ltp;
  at.Wid = w_Wid;
  at.Attr = w_Attr;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) { a1 = a2; }

// Sets att.Col as well, so a SetEntAttr on the same attributes has to come first, or w_Col would
// replace the text's colour.
void TJGdata::FillTextStyle(TJwwEntText& t) const {
  t.cc = w_Mbs;
  t.cn = w_Mjs;
  // With the defaults, w_Mjs = 3 gives width and height 3.0 and colour 2 from the table; 0 or 11
  // takes the running w_Mjs sizes and colour instead.
  if (w_Mjs >= 1 && w_Mjs <= 10) {
    const TJwwMojisyu& m = Mojisyu[static_cast<size_t>(w_Mjs)];
    t.mw = m.MjsW;
    t.mh = m.MjsH;
    t.md = m.MjsD;
    t.att.Col = m.MjsC;
  } else {
    t.mw = w_MjsW;
    t.mh = w_MjsH;
    t.md = w_MjsD;
    t.att.Col = w_MjsC;
  }
}
