/*
 * Loads a drawing for a command and delivers its result, reporting failures through Fail in both
 * languages.
 */
#include "tools/jwc/DrawingFiles.h"

#include "platform/FileSystem.h"

bool LoadDrawing(JwcIo& io, const std::u16string& path, TJGdata& g) {
  if (path == u"-") {
    Fail(io, "this command reads a file, not standard input",
         "このコマンドは標準入力ではなくファイルを読みます");
    return false;
  }
  if (g.OpenTempFile(path)) return true;
  Fail(io, "cannot read " + Utf8(path), Utf8(path) + " を読めません");
  return false;
}

int WriteResult(JwcIo& io, const std::optional<std::u16string>& out, std::string_view bytes) {
  // No output name and "-" mean the same: standard output.
  if (!out || *out == u"-") {
    if (io.Out(bytes)) return kJwcDone;
    return Fail(io, "cannot write standard output", "標準出力に書けません");
  }
  if (platform::ReplaceFileContent(*out, bytes)) return kJwcDone;
  return Fail(io, "cannot write " + Utf8(*out), Utf8(*out) + " に書けません");
}
