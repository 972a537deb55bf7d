// Runs the code examples of docs/library.md on small transfer files and checks
// their answers byte for byte; the exit status is the number of failed checks.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/Keyboard.h"

// The examples, compiled from the page itself.
void MarkCentres(const std::u16string& file);
void WriteBackOnLayerF(const std::u16string& file);
bool NumberRulesHold();

namespace {

int failures = 0;

void Check(bool ok, const char* what, const std::string& got = {}) {
  if (ok) return;
  ++failures;
  std::printf("FAIL: %s\n%s\n", what, got.c_str());
}

// The host's file: layer group 1, layer 2 current, a circle, an arc, a
// line; then on layer 3 a polyline of two segments.
constexpr std::string_view kDrawing =
    "hk 0\r\nlg1\r\nly2\r\nlc1\r\nlt1\r\n"
    "ci 10 20 5\r\nci 30 40 5 0 90 1 0\r\n 0 0 100 0\r\n"
    "ly3\r\npl\r\n 0 0 1 1\r\n 1 1 2 0\r\n#\r\n";

std::u16string Folder() {
  const std::filesystem::path dir = std::filesystem::current_path() / "doc-examples";
  std::filesystem::create_directories(dir);
  return (dir / "JWC_TEMP.TXT").u16string();
}

std::string Answer(const std::u16string& file, std::string_view drawing,
                   void (*transformation)(const std::u16string&)) {
  platform::ReplaceFileContent(file, drawing);
  transformation(file);
  return platform::ReadWholeFile(file).value_or("<no file>");
}

bool EscapeDown() { return true; }

}  // namespace

int main() {
  const std::u16string file = Folder();

  std::string got = Answer(file, kDrawing, MarkCentres);
  Check(got == "lg1\r\nly2\r\npt 10 20\r\npt 30 40\r\n", "centres on the current layer", got);

  got = Answer(file, std::string("\xEF\xBB\xBF") + std::string(kDrawing), MarkCentres);
  Check(got == "\xEF\xBB\xBFlg1\r\nly2\r\npt 10 20\r\npt 30 40\r\n",
        "a UTF-8 file is answered in UTF-8", got);

  got = Answer(file, "hk 0\r\nbz\r\nlg0\r\nly0\r\nci 1.5 -2 3\r\n", MarkCentres);
  Check(got == "bz\r\nlg0\r\nly0\r\npt 1.5 -2\r\n", "paper-scale coordinates stay so", got);

  platform::SetEscapeProbe(EscapeDown);
  got = Answer(file, kDrawing, MarkCentres);
  platform::SetEscapeProbe(nullptr);
  Check(got == kDrawing, "Escape leaves the host's file as it was", got);

  got = Answer(file, kDrawing, WriteBackOnLayerF);
  Check(got ==
            "lg1\r\nlyF\r\nlc1\r\nlt1\r\nci 10 20 5\r\nci 30 40 5 0 90 1 0\r\n0 0 100 0\r\n"
            "pl\r\n0 0 1 1\r\n1 1 2 0\r\n#\r\nly2\r\n",
        "everything written back on layer F", got);

  Check(NumberRulesHold(), "the number rules");
  if (failures == 0) std::printf("doc examples: all checks passed\n");
  return failures;
}
