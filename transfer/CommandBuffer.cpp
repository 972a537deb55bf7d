// The output command buffer and the one write of it over the transfer file.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "transfer/CommandWriter.h"
#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

void TJGdata::SendMem(std::u16string_view s) { t_Mem.Append(t_MemN, s); }

void TJGdata::S_Comment(std::u16string_view s) {
  std::u16string line = u"h#";
  CommandLine::AppendOneLine(line, s);
  SendMem(line);
}

void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>";
  w_PtCol = 1;
  w_SlCol = 0;
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  if (fn.empty()) return false;
  bool ok = false;
  try {
    // The content is replaced through a temporary file and a rename, so an
    // interrupted write never leaves a truncated transfer file behind. It is
    // encoded on the way out: a large answer is never held twice.
    ok = platform::ReplaceFileContentWith(fn, [this](const platform::ContentSink& write) {
      platform::LineEncoder encoder(MojiCode, write);
      if (t_MemN <= 0) {
        encoder.Line(u"hq");
      } else {
        t_Mem.ForEachPiece(
            static_cast<std::size_t>(t_MemN),
            [&encoder](std::string_view ascii) { encoder.AsciiLines(ascii); },
            [&encoder](std::u16string_view line) { encoder.Line(line); });
      }
      return encoder.Finish();
    });
  } catch (...) {
    ok = false;
  }
  // On failure the file is left exactly as it was, as Cancel leaves it: the
  // replacement never touches it before the new content is complete, so
  // there is no partly written file to remove, and the host's own input is
  // what it takes for "nothing happened".
  return ok;
}
