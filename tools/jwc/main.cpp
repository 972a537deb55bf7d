// jwc: Jw_cad's transfer file for every language. The portable entry: the
// arguments arrive as UTF-8.
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "tools/jwc/StandardIo.h"

int main(int argc, char** argv) {
  std::vector<std::u16string> words;
  for (int i = 1; i < argc; ++i) words.push_back(platform::DecodeUtf8(argv[i]));
  const auto io = MakeStandardIo();
  return RunJwc(words, *io);
}
