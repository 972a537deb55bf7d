// The subcommand table: one line per subcommand, each in a file of its own.
#include "tools/jwc/JwcCommand.h"

int RunRead(JwcArgs& args, JwcIo& io);
int RunWrite(JwcArgs& args, JwcIo& io);
int RunSchema(JwcArgs& args, JwcIo& io);

const std::vector<JwcCommand>& JwcCommands() {
  static const std::vector<JwcCommand> commands = {
      {"read", RunRead, "jwc read FILE [-o OUT.json]", "the transfer file as JSON",
       "転送ファイルを JSON に変換します"},
      {"write", RunWrite, "jwc write IN.json [-o JWC_TEMP.TXT] [--polylines] [--replace]",
       "an answer from JSON", "JSON から外部変形の答えを書きます"},
      {"schema", RunSchema, "jwc schema", "the JSON Schema of the format",
       "JSON の形式のスキーマを出力します"},
  };
  return commands;
}
