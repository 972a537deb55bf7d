// jwc read FILE [-o OUT.json]: the whole data object of a transfer file as
// JSON (docs/jwc.md), to OUT.json or standard output.
#include <memory>

#include "platform/FileSystem.h"
#include "tools/jwc/DrawingJson.h"
#include "tools/jwc/JwcCommand.h"
#include "tools/jwc/WriteFaults.h"
#include "transfer/JwwGaibu.h"

int RunRead(JwcArgs& args, JwcIo& io) {
  const auto out = args.Value(u"-o");
  const auto files = args.Files(io, 1, 1, "jwc read FILE [-o OUT.json]");
  if (!files) return kJwcFailed;
  const std::u16string& file = (*files)[0];

  // The data object is large for a large drawing: on the heap.
  const auto g = std::make_unique<TJGdata>();
  if (!g->OpenTempFile(file)) {
    return Fail(io, "cannot read " + Utf8(file), Utf8(file) + " を読めません");
  }
  if (!out || *out == u"-") {
    JsonOut json([&io](std::string_view piece) { return io.Out(piece); });
    if (!WriteDrawingJson(*g, json)) {
      return Fail(io, "cannot write standard output", "標準出力に書けません");
    }
    return kJwcDone;
  }
  const bool written =
      platform::ReplaceFileContentWith(*out, [&g](const platform::ContentSink& sink) {
        JsonOut json(sink);
        return WriteDrawingJson(*g, json);
      });
  if (!written) return FailWrite(io, *out);
  return kJwcDone;
}
