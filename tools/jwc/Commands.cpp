// The subcommand table: one line per subcommand, each in a file of its own.
#include "tools/jwc/JwcCommand.h"

// Ties each subcommand's name to the function that runs it, its usage line and its summary in
// English and Japanese. The Run functions are declared here by hand, so each signature must match
// its definition or the link fails. A new subcommand needs both a declaration and a row.
int RunRead(JwcArgs& args, JwcIo& io);
int RunWrite(JwcArgs& args, JwcIo& io);
int RunSchema(JwcArgs& args, JwcIo& io);
int RunCheck(JwcArgs& args, JwcIo& io);
int RunInfo(JwcArgs& args, JwcIo& io);
int RunTable(JwcArgs& args, JwcIo& io);
int RunRender(JwcArgs& args, JwcIo& io);

const std::vector<JwcCommand>& JwcCommands() {
  // Built on the first call and kept until the program ends, so callers may hold the reference or
  // pointers into it.
  static const std::vector<JwcCommand> commands = {
      {"read", RunRead, "jwc read FILE [-o OUT.json]", "the transfer file as JSON",
       "転送ファイルを JSON に変換します"},
      {"write", RunWrite, "jwc write IN.json [-o JWC_TEMP.TXT] [--polylines] [--replace]",
       "an answer from JSON", "JSON から外部変形の答えを書きます"},
      {"schema", RunSchema, "jwc schema", "the JSON Schema of the format",
       "JSON の形式のスキーマを出力します"},
      {"check", RunCheck, "jwc check FILE [--bat BATCH]",
       "the mistakes that make the host draw nothing or the wrong thing",
       "図面に何も描かれない、または違って描かれる原因を調べます"},
      {"info", RunInfo, "jwc info FILE [--json]",
       "counts by kind and layer, the scales, the extent",
       "種類・レイヤごとの図形の数、縮尺、範囲を表示します"},
      {"table", RunTable, "jwc table FILE [--tsv] [--cp932] [-o OUT.csv]",
       "one row per entity, for spreadsheets and AWK", "図形を一行ずつの表 (CSV / TSV) にします"},
      {"render", RunRender, "jwc render FILE [ANSWER] [-o PICTURE.svg] [--size PIXELS]",
       "a picture of the drawing and of what the answer adds, as SVG",
       "図面と答えが加えるものを SVG の画像にします"},
  };
  return commands;
}
