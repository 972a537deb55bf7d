// jwc table FILE [--tsv] [--cp932] [-o OUT.csv]: one row per entity, for
// spreadsheets and AWK.
#include "tools/jwc/DrawingFiles.h"
#include "tools/jwc/JwcCommand.h"
#include "tools/jwc/inspect/Table.h"

int RunTable(JwcArgs& args, JwcIo& io) {
  const auto out = args.Value(u"-o");
  jwc::TableOptions options;
  options.tabs = args.Flag(u"--tsv");
  options.cp932 = args.Flag(u"--cp932");
  const auto files = args.Files(io, 1, 1, "jwc table FILE [--tsv] [--cp932] [-o OUT.csv]");
  if (!files) return kJwcFailed;
  TJGdata g;
  if (!LoadDrawing(io, (*files)[0], g)) return kJwcFailed;
  return WriteResult(io, out, jwc::EntityTable(g, options));
}
