#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "util/MyFunc.h"

namespace {

// A radius read as infinity (a huge exponent) would show a text that reads
// back as nothing sensible; it counts as unreadable, like any non-number.
double FiniteOrZero(double r) { return std::isfinite(r) ? r : 0; }

}  // namespace

void TForm1::OpenDatFile() {
  Fmx = kDefaultFmx;
  Fmy = kDefaultFmy;
  col = kDefaultCol;
  ltp = kDefaultLtp;
  wid = kDefaultWid;
  r1 = kDefaultR1;
  r2 = kDefaultR2;
  r3 = kDefaultR3;
  if (!FileThere(DatFile)) return;
  std::optional<platform::TextLines> file;
  try {
    file = platform::LoadTextLines(DatFile);
  } catch (...) {
    return;  // an unreadable file leaves the defaults
  }
  if (!file) return;
  const std::vector<std::u16string>& lines = file->lines;
  const size_t n = lines.size() < 8 ? lines.size() : 8;
  for (size_t k = 0; k < n; ++k) {
    const std::u16string& s = lines[k];
    switch (k) {
      case 0:
        Fmx = TextToInt(s);
        break;
      case 1:
        Fmy = TextToInt(s);
        break;
      case 2:
        col = TextToInt(s);
        break;
      case 3:
        ltp = TextToInt(s);
        break;
      case 4:
        wid = TextToInt(s);
        break;
      case 5:
        r1 = std::fabs(FiniteOrZero(TextToFloat(s)));
        break;
      case 6:
        r2 = FiniteOrZero(TextToFloat(s));
        break;
      default:
        r3 = FiniteOrZero(TextToFloat(s));
        break;
    }
  }
  if (r2 < 0) r2 = 0;
  if (r3 < 0) r3 = 0;
}

void TForm1::SaveDatFile() {
  bool written = false;
  try {
    const std::vector<std::u16string> lines = {
        IntToText(Fmx), IntToText(Fmy),  IntToText(col),  IntToText(ltp),
        IntToText(wid), FloatToText(r1), FloatToText(r2), FloatToText(r3),
    };
    written = platform::ReplaceFileContent(DatFile, platform::EncodeLinesCrLf(lines, true));
  } catch (...) {
    written = false;
  }
  // After a failed save the next run starts from the defaults rather than
  // from values this run did not confirm.
  // A holder that kept the file through the retries of the save rarely lets
  // go in the next second; the old file is whole meanwhile either way.
  if (!written && FileThere(DatFile)) {
    platform::DeleteFileWhenFree(DatFile, std::chrono::milliseconds(1000));
  }
}
