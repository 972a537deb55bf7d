// jwc write IN.json [-o JWC_TEMP.TXT] [--polylines] [--replace]: an answer
// from JSON. The entities go into the library's store as its reader would
// have put them there; its re-emission writes the commands (S_EntAll, or
// S_EntAllp for --polylines) and its save writes the file, so that every
// byte of the answer is the library's.
#include <memory>

#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/TextCodec.h"
#include "tools/jwc/AnswerJson.h"
#include "tools/jwc/ByteSource.h"
#include "tools/jwc/JwcCommand.h"
#include "tools/jwc/JwcLimits.h"
#include "tools/jwc/WriteFaults.h"
#include "transfer/JwwGaibu.h"

namespace {

constexpr std::string_view kUsage = "jwc write IN.json [-o JWC_TEMP.TXT] [--polylines] [--replace]";

// The answer to standard output, encoded as SaveTempFile encodes it.
bool WriteAnswerTo(JwcIo& io, const TJGdata& g) {
  bool ok = true;
  platform::LineEncoder encoder(g.MojiCode, [&](std::string_view bytes) {
    if (ok && !io.Out(bytes)) ok = false;
    return ok;
  });
  if (g.t_MemN <= 0) {
    encoder.Line(u"hq");
  } else {
    g.t_Mem.ForEachPiece(
        static_cast<std::size_t>(g.t_MemN),
        [&encoder](std::string_view ascii) { encoder.AsciiLines(ascii); },
        [&encoder](std::u16string_view line) { encoder.Line(line); });
  }
  return encoder.Finish() && ok;
}

}  // namespace

int RunWrite(JwcArgs& args, JwcIo& io) {
  const auto out = args.Value(u"-o");
  const bool polylines = args.Flag(u"--polylines");
  const bool replaceFlag = args.Flag(u"--replace");
  const auto files = args.Files(io, 1, 1, kUsage);
  if (!files) return kJwcFailed;
  const std::u16string& in = (*files)[0];
  const std::string shown = in == u"-" ? "standard input" : Utf8(in);
  const std::string shown_ja = in == u"-" ? "標準入力" : Utf8(in);

  std::unique_ptr<ByteSource> source;
  std::uint64_t size = 0;
  if (in == u"-") {
    source = std::make_unique<StdinSource>(io);
  } else {
    source = OpenInputFile(in, size);
    if (!source) return Fail(io, "cannot read " + shown, shown_ja + " を読めません");
    if (size > kJsonLimit) {
      return Fail(io,
                  shown + " is larger than " + std::to_string(kJsonLimit >> 20) +
                      " MiB, the most jwc takes",
                  shown_ja + " は jwc が扱える " + std::to_string(kJsonLimit >> 20) +
                      " MiB を超えています");
    }
  }

  const auto g = std::make_unique<TJGdata>();
  // Room for the entities a file of this size holds when most are lines, as
  // `jwc read` writes them (about 160 bytes each): the arrays then grow
  // without being copied. Only address space until the entities come.
  const std::size_t foreseen = static_cast<std::size_t>(size / 160);
  g->EntNo.reserve(foreseen);
  g->EntLine.reserve(foreseen);
  try {
    JsonReader reader(*source, kJsonLimit);
    const bool replace = ReadAnswerJson(reader, *g) || replaceFlag;
    if (!replace) CheckEncodable(*g);
  } catch (const JsonError& e) {
    return Fail(io, shown + ": " + e.what(), shown_ja + ": " + e.japanese);
  } catch (const JwcInputError&) {
    return Fail(io, "cannot read " + shown, shown_ja + " を読めません");
  }

  g->S_Init();
  // The re-emission stops at a held Escape key and empties the answer, as a
  // dialog's user asks it to. jwc has no dialog: a key pressed in its console
  // must not turn the answer into nothing drawn. Ctrl+C stops it, with no
  // file written.
  struct KeyboardAside {
    KeyboardAside() {
      platform::SetEscapeProbe([] { return false; });
    }
    ~KeyboardAside() { platform::SetEscapeProbe(nullptr); }
  } keyboardAside;
  if (polylines) {
    g->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  } else {
    g->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  }
  if (!out || *out == u"-") {
    if (!WriteAnswerTo(io, *g))
      return Fail(io, "cannot write standard output", "標準出力に書けません");
    return kJwcDone;
  }
  if (!g->SaveTempFile(*out)) return FailWrite(io, *out);
  return kJwcDone;
}
