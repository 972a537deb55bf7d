// midpoints: an external transformation for Jw_cad that marks the midpoint of
// every selected line segment with a point, on the current layer. It has no
// window: Jw_cad starts it through midpoints.bat, it answers JWC_TEMP.TXT
// beside itself and ends. Holding Escape while it works leaves the drawing as
// it was.
#include <string>

#include "platform/ExePath.h"
#include "transfer/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

// The folder of the running program, with its trailing separator.
std::u16string ProgramFolder() {
  const std::u16string path = platform::ExecutableFullPath();
  const std::size_t cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

}  // namespace

int main() {
  const std::u16string file = ProgramFolder() + u"JWC_TEMP.TXT";
  TJGdata g;
  if (!g.OpenTempFile(file)) return 0;  // nothing to answer: the host's file stays
  g.S_Init();
  // The coordinates go back in the system they came in.
  if (g.Zusun) g.SendMem(u"bz");
  g.S_LGrp(g.CurLGrp);
  g.S_Lay(g.CurLay);
  for (int i = 0; i < g.EntLineN; ++i) {
    if (i % 100 == 0 && EscPressed()) return 0;  // aborted: the host's file stays
    const TJwwEntLine& l = g.EntLine[static_cast<std::size_t>(i)];
    if (l.att.Attr & 4) continue;  // parts of dimensions are not the user's segments
    g.S_Ten((l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2);
  }
  g.SaveTempFile(file);
  return 0;
}
