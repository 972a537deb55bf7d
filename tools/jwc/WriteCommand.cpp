// jwc write IN.json [-o JWC_TEMP.TXT] [--polylines] [--replace]: an answer
// from JSON, through the transfer library's store, re-emission and save.
#include "tools/jwc/JwcCommand.h"

int RunWrite(JwcArgs& args, JwcIo& io) {
  const auto out = args.Value(u"-o");
  const bool polylines = args.Flag(u"--polylines");
  const bool replace = args.Flag(u"--replace");
  const auto files =
      args.Files(io, 1, 1, "jwc write IN.json [-o JWC_TEMP.TXT] [--polylines] [--replace]");
  if (!files) return kJwcFailed;
  (void)out, (void)polylines, (void)replace;
  return Fail(io, "not yet", "未実装");
}
