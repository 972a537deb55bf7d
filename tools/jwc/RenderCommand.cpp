// jwc render FILE [ANSWER] [-o PICTURE.svg] [--size PIXELS]: a picture of a
// transfer file, and of what an answer adds to it, as SVG.
#include "tools/jwc/DrawingFiles.h"
#include "tools/jwc/JwcCommand.h"
#include "tools/render/TransferPicture.h"
#include "util/MyFunc.h"

int RunRender(JwcArgs& args, JwcIo& io) {
  constexpr std::string_view kUsage = "jwc render FILE [ANSWER] [-o PICTURE.svg] [--size PIXELS]";
  const auto out = args.Value(u"-o");
  const auto size = args.Value(u"--size");
  const auto files = args.Files(io, 1, 2, kUsage);
  if (!files) return kJwcFailed;
  render::PictureOptions options;
  if (size) {
    options.size = TextToInt(*size);
    if (options.size < 2 * options.margin + 1 || options.size > 100000) {
      return Fail(io, "--size takes the picture's pixels, 33 to 100000",
                  "--size には画像のピクセル数 (33 から 100000) を指定します");
    }
  }
  TJGdata drawing, answer;
  if (!LoadDrawing(io, (*files)[0], drawing)) return kJwcFailed;
  const bool hasAnswer = files->size() == 2;
  if (hasAnswer && !LoadDrawing(io, (*files)[1], answer)) return kJwcFailed;
  return WriteResult(io, out, render::DrawPicture(drawing, hasAnswer ? &answer : nullptr, options));
}
