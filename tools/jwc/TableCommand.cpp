// jwc table FILE [--tsv] [--cp932] [-o OUT.csv]: one row per entity, for
// spreadsheets and AWK.
#include "platform/FileSystem.h"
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
  // Piece by piece: the table of a large drawing is never held whole.
  if (!out || *out == u"-") {
    if (jwc::WriteEntityTable(g, options, [&io](std::string_view piece) { return io.Out(piece); }))
      return kJwcDone;
    return Fail(io, "cannot write standard output", "標準出力に書けません");
  }
  const bool written = platform::ReplaceFileContentWith(
      *out,
      [&](const platform::ContentSink& sink) { return jwc::WriteEntityTable(g, options, sink); });
  if (written) return kJwcDone;
  return Fail(io, "cannot write " + Utf8(*out), Utf8(*out) + " に書けません");
}
