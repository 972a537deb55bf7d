/*
 * Serves the tool's streams through C stdio, passing bytes unchanged; the message language is
 * settled once, when the object is made.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/jwc/ByteSource.h"
#include "tools/jwc/StandardIo.h"

namespace {

// Japanese for a user whose locale is Japanese, as the code page decides it
// on Windows.
bool JapaneseLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // The first variable that is set and not empty decides alone: LC_ALL=C with LANG=ja_JP.UTF-8
    // gives English.
    if (v && *v) return std::string(v).rfind("ja", 0) == 0;
  }
  return false;
}

class PosixIo : public JwcIo {
 public:
  bool Out(std::string_view bytes) override {
    // Flushed at each call, so that a failed write shows in this result and not later at exit.
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
  }
  void Err(std::string_view line) override {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  std::size_t In(char* buffer, std::size_t size) override {
    const std::size_t n = std::fread(buffer, 1, size, stdin);
    // Zero bytes can mean the end or an error; ferror tells them apart.
    if (n == 0 && std::ferror(stdin)) throw JwcInputError("standard input");
    return n;
  }
  bool Japanese() const override { return japanese_; }

 private:
  bool japanese_ = JapaneseLocale();
};

}  // namespace

std::unique_ptr<JwcIo> MakeStandardIo() { return std::make_unique<PosixIo>(); }
