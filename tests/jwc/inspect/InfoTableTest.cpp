// jwc info and table over a loaded drawing: the counts, the header's values,
// the extent, and one row per entity with every field in its column.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "tools/jwc/inspect/Info.h"
#include "tools/jwc/inspect/Table.h"
#include "transfer/JwwGaibu.h"

namespace {

using testing_support::TempDir;

void Load(TJGdata& g, std::string_view text) {
  TempDir dir;
  testing_support::WriteBytes(dir.Path() / u"JWC_TEMP.TXT", text);
  ASSERT_TRUE(g.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
}

// Two layers, named where the file names them; a circle reaching below and
// left of every segment, so the extent is the circle's box, not its centre.
constexpr std::string_view kDrawing =
    "hs 100 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nhzs 420 297\r\nbz\r\n"
    "lg1\r\nlgnwalls\r\nly2\r\nlynouter\r\nlc3\r\n0 0 10 0\r\n10 0 10 5\r\n"
    "ly3\r\nci 0 0 2\r\npt 4 4\r\n";

TEST(Info, CountsByKindAndLayerWithTheHeaderAndTheExtent) {
  TJGdata g;
  Load(g, kDrawing);
  EXPECT_EQ(jwc::InfoText(g),
            "entities: 4\n"
            "  line: 2\n  circle: 1\n  point: 1\n"
            "layers:\n  1-2: 2  (walls / outer)\n  1-3: 2  (walls / )\n"
            "scales: 100 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
            "paper: 420 x 297\n"
            "bz: yes (values on the paper's scale)\n"
            "current layer: 1-2\n"
            "encoding: ANSI (CP932)\n"
            "extent: -2 -2 to 10 5\n");
  EXPECT_EQ(jwc::InfoJson(g),
            "{\"entities\":4,\"kinds\":{\"line\":2,\"circle\":1,\"point\":1},"
            "\"layers\":[{\"layerGroup\":1,\"layer\":2,\"entities\":2,"
            "\"layerGroupName\":\"walls\",\"layerName\":\"outer\"},"
            "{\"layerGroup\":1,\"layer\":3,\"entities\":2,\"layerGroupName\":\"walls\","
            "\"layerName\":\"\"}],"
            "\"scales\":[100,50,1,1,1,1,1,1,1,1,1,1,1,1,1,1],"
            "\"paper\":{\"width\":420,\"height\":297},\"paperCoordinates\":true,"
            "\"current\":{\"layerGroup\":1,\"layer\":2},\"encoding\":\"ansi\","
            "\"extent\":{\"x1\":-2,\"y1\":-2,\"x2\":10,\"y2\":5}}\n");
}

TEST(Info, AnEmptyDrawingAndOneOfUnplaceablePointsHaveNoExtent) {
  TJGdata empty;
  Load(empty, "hzs 420 297\r\n");
  EXPECT_NE(jwc::InfoText(empty).find("extent: none\n"), std::string::npos);
  EXPECT_NE(jwc::InfoJson(empty).find("\"extent\":null"), std::string::npos);

  TJGdata huge;
  Load(huge, "0 0 1e9999 0\r\nhs 1e9999 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n");
  // The segment's finite end still counts; an infinite scale is no JSON number.
  EXPECT_NE(jwc::InfoText(huge).find("extent: 0 0 to 0 0\n"), std::string::npos);
  EXPECT_NE(jwc::InfoJson(huge).find("\"scales\":[null,1,"), std::string::npos);
}

constexpr std::string_view kHeader =
    "no,kind,layerGroup,layer,colour,lineType,width,flags,indexedPoint,curve,solidColour,x1,y1,"
    "x2,y2,x3,y3,x4,y4,x,y,r,start,end,sweep,flatness,tilt,innerRadius,code,scale,angle,record,"
    "style,cc,textWidth,textHeight,textSpacing,font,text,name\r\n";

TEST(Table, OneRowPerEntityInArrivalOrderWithEachFieldInItsColumn) {
  TJGdata g;
  Load(g,
       "lg2\r\nly5\r\nlc4\r\nlt2\r\npl\r\nz3\r\n0 0 1.5 0\r\n#\r\nci 1 2 3 10 20 0.5 7\r\n"
       "cn3\r\ncc1\r\ncv 1 2 3 4 \"a, \"b\"\r\npn2\r\npt 5 6 2 45 3\r\nmsg\r\n0 0 3 4\r\n"
       "cs 9 8 1 0 \"5\r\nBL 1 1 door\r\nlc10 255\r\nsl 0 0 1 0 1 1 0 1\r\n"
       "so 0 0 5 1 0 0 90 2\r\n");
  const std::string csv = jwc::EntityTable(g);
  const std::string expected =
      "\xEF\xBB\xBF" + std::string(kHeader) +
      "1,line,2,5,4,2,0,4,0,1,,0,0,1.5,0,,,,,,,,,,,,,,,,,,,,,,,,,\r\n"
      "2,arc,2,5,4,2,0,0,0,,,,,,,,,,,1,2,3,10,20,,0.5,7,,,,,,,,,,,,,\r\n"
      "3,text,2,5,2,2,0,0,0,,,1,2,3,4,,,,,,,,,,,,,,,,,cv,3,1,3,3,0,<ＭＳ ゴシック>,"
      "\"a, \"\"b\"\"\",\r\n"
      "4,mark,2,5,2,2,0,0,0,,,,,,,,,,,5,6,,,,,,,,3,2,45,,,,,,,,,\r\n"
      "5,dimension,2,5,4,2,0,0,0,,,0,0,3,4,9,8,1,0,,,,,,,,,,,,,cs,3,1,3,3,0,<ＭＳ ゴシック>,5,\r\n"
      "6,block,2,5,4,2,0,0,0,,,,,,,,,,,1,1,,,,,,,,,,,,,,,,,,,door\r\n"
      "7,solid4,2,5,10,2,0,0,0,,255,0,0,1,0,1,1,0,1,,,,,,,,,,,,,,,,,,,,,\r\n"
      "8,so,2,5,10,2,0,0,0,,255,,,,,,,,,0,0,5,0,,90,1,0,2,,,,,,,,,,,,\r\n";
  EXPECT_EQ(csv, expected);

  // TSV: the same cells, none quoted; the text stays as it is.
  const std::string tsv = jwc::EntityTable(g, {.tabs = true});
  EXPECT_NE(tsv.find("\tcv\t3\t1\t3\t3\t0\t<ＭＳ ゴシック>\ta, \"b\"\t\r\n"), std::string::npos);
  EXPECT_EQ(tsv.find(','), tsv.find("a, ") + 1);  // the text's own comma only
}

TEST(Table, Cp932CarriesNoMarkAndTheHostsBytes) {
  TJGdata g;
  Load(g, "ch 0 0 1 0 \"\x92\x86\x93\x5F\r\n");
  const std::string table = jwc::EntityTable(g, {.cp932 = true});
  EXPECT_EQ(table.substr(0, 3), "no,");
  EXPECT_NE(table.find(",\x92\x86\x93\x5F,\r\n"), std::string::npos);
  EXPECT_EQ(jwc::EntityTable(g).find("\xE4\xB8\xAD\xE7\x82\xB9"), jwc::EntityTable(g).size() - 9);
}

// A large drawing's table goes out in pieces: the mark comes once, every row
// once and whole, and a refused piece ends the table.
TEST(Table, InPiecesTheRowsComeOnceWithOneMark) {
  std::string drawing;
  for (int i = 0; i < 9000; ++i) drawing += "0 " + std::to_string(i) + " 1 0\r\n";
  TJGdata g;
  Load(g, drawing);
  std::vector<std::string> pieces;
  EXPECT_TRUE(jwc::WriteEntityTable(g, {}, [&](std::string_view p) {
    pieces.emplace_back(p);
    return true;
  }));
  ASSERT_EQ(pieces.size(), 3u);  // 4096 rows, 4096, the rest
  std::string whole;
  for (const auto& p : pieces) whole += p;
  EXPECT_EQ(whole, jwc::EntityTable(g));
  EXPECT_EQ(whole.rfind("\xEF\xBB\xBF"), 0u);
  std::size_t rows = 0;
  for (std::size_t at = whole.find("\r\n"); at != std::string::npos;
       at = whole.find("\r\n", at + 1))
    ++rows;
  EXPECT_EQ(rows, 9001u);
  EXPECT_NE(whole.find("\r\n9000,line,"), std::string::npos);
  for (const auto& p : pieces) EXPECT_EQ(p.substr(p.size() - 2), "\r\n");

  int calls = 0;
  EXPECT_FALSE(jwc::WriteEntityTable(g, {}, [&](std::string_view) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
}

}  // namespace
