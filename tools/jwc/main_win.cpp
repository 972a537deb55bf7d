// jwc.exe: the wide command line, so that Japanese paths arrive whole
// whatever the user's code page (linked with -municode).
#include <windows.h>

#include <string>
#include <vector>

#include "tools/jwc/StandardIo.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::u16string> words;
  for (int i = 1; i < argc; ++i) {
    const std::wstring w(argv[i]);
    words.emplace_back(w.begin(), w.end());
  }
  const auto io = MakeStandardIo();
  return RunJwc(words, *io);
}
