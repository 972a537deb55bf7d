#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/TextCodec.h"
#include "tools/jwc/ByteSource.h"
#include "tools/jwc/StandardIo.h"

namespace {

class WindowsIo : public JwcIo {
 public:
  WindowsIo() {
    // JSON and answers pass through pipes byte for byte: no CR LF added,
    // no Ctrl+Z taken for the end.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
  }
  bool Out(std::string_view bytes) override {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
  }
  bool OutText(std::string_view utf8) override {
    std::u16string text;
    for (const char16_t c : platform::DecodeUtf8(utf8)) {
      if (c == u'\n') text += u'\r';
      text += c;
    }
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(h, &mode)) {
      return WriteConsoleW(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
             written == text.size();
    }
    return Out(platform::EncodeAnsi(text));
  }
  void Err(std::string_view line) override {
    const std::u16string text = platform::DecodeUtf8(line) + u"\r\n";
    HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0, written = 0;
    // A console shows UTF-16 as it is; a file or pipe gets the ANSI code
    // page, as other console programs write.
    if (GetConsoleMode(h, &mode)) {
      WriteConsoleW(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
      return;
    }
    const std::string bytes = platform::EncodeAnsi(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
  }
  std::size_t In(char* buffer, std::size_t size) override {
    const std::size_t n = std::fread(buffer, 1, size, stdin);
    if (n == 0 && std::ferror(stdin)) throw JwcInputError("standard input");
    return n;
  }
  bool Japanese() const override { return GetACP() == 932; }
};

}  // namespace

std::unique_ptr<JwcIo> MakeStandardIo() { return std::make_unique<WindowsIo>(); }
