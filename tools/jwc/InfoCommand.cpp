// jwc info FILE [--json]: what a transfer file holds: counts by kind, layer
// group and layer, the header's scales, the extent.
#include "tools/jwc/DrawingFiles.h"
#include "tools/jwc/JwcCommand.h"
#include "tools/jwc/inspect/Info.h"

int RunInfo(JwcArgs& args, JwcIo& io) {
  const bool json = args.Flag(u"--json");
  const auto files = args.Files(io, 1, 1, "jwc info FILE [--json]");
  if (!files) return kJwcFailed;
  TJGdata g;
  if (!LoadDrawing(io, (*files)[0], g)) return kJwcFailed;
  if (json) return WriteResult(io, std::nullopt, jwc::InfoJson(g));
  if (io.OutText(jwc::InfoText(g))) return kJwcDone;
  return Fail(io, "cannot write standard output", "標準出力に書けません");
}
