// jwc schema: the JSON Schema of what `jwc read` writes and `jwc write` takes.
#include "tools/jwc/JwcCommand.h"
#include "tools/jwc/Schema.h"

int RunSchema(JwcArgs& args, JwcIo& io) {
  if (!args.Files(io, 0, 0, "jwc schema")) return kJwcFailed;
  if (!io.Out(JwcSchemaText()))
    return Fail(io, "cannot write standard output", "標準出力に書けません");
  return kJwcDone;
}
