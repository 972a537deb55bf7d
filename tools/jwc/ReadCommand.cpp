// jwc read FILE [-o OUT.json]: the whole data object of a transfer file as
// JSON (docs/jwc.md), to OUT.json or standard output.
#include "tools/jwc/JwcCommand.h"

int RunRead(JwcArgs& args, JwcIo& io) {
  const auto out = args.Value(u"-o");
  const auto files = args.Files(io, 1, 1, "jwc read FILE [-o OUT.json]");
  if (!files) return kJwcFailed;
  (void)out;
  return Fail(io, "not yet", "未実装");
}
