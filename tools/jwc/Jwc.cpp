/*
 * Picks a command by the first word and runs it, turning standard exceptions into a failure
 * result. The table from JwcCommands drives both dispatch and help text, so an entry added there
 * shows up in both. Help that was asked for goes to Out; help after a mistake goes to Err and
 * counts as failure.
 */
#include <exception>
#include <new>
#include <string>

#include "tools/jwc/JwcCommand.h"
#include "tools/jwc/JwcVersion.h"

namespace {

int Help(JwcIo& io, bool asked) {
  std::string text = io.Japanese()
                         ? "jwc " + std::string(kJwcVersion) +
                               ": Jw_cad の外部変形の転送ファイル (JWC_TEMP.TXT) を扱います\n"
                         : "jwc " + std::string(kJwcVersion) +
                               ": Jw_cad's transfer file (JWC_TEMP.TXT) for any language\n";
  for (const auto& c : JwcCommands()) {
    text += "  " + std::string(c.usage) + "\n      " +
            std::string(io.Japanese() ? c.japanese : c.english) + "\n";
  }
  if (asked) return io.Out(text) ? kJwcDone : kJwcFailed;
  // One line a call, without its '\n'. The text always ends in '\n', so find never gives npos,
  // from which end + 1 would wrap to 0 and start over.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    io.Err(text.substr(start, end - start));
    start = end + 1;
  }
  return kJwcFailed;
}

}  // namespace

int RunJwc(const std::vector<std::u16string>& words, JwcIo& io) {
  if (words.empty()) return Help(io, false);
  const std::u16string& name = words[0];
  if (name == u"help" || name == u"--help" || name == u"-h") return Help(io, true);
  if (name == u"--version") return io.Out("jwc " + std::string(kJwcVersion) + "\n") ? 0 : 2;
  for (const auto& c : JwcCommands()) {
    if (Utf8(name) != c.name) continue;
    JwcArgs args(name, std::vector<std::u16string>(words.begin() + 1, words.end()));
    // Nothing escapes a command: whatever it did not foresee still ends
    // with one line and exit status 2.
    try {
      return c.run(args, io);
    } catch (const std::bad_alloc&) {
      // bad_alloc is itself a std::exception, so its handler must stay first.
      return Fail(io, "out of memory", "メモリが足りません");
    } catch (const std::exception& e) {
      return Fail(io, e.what(), e.what());
    }
  }
  // The result is dropped here because Help returns the failure.
  Fail(io, "unknown command " + Utf8(name), "不明なコマンド " + Utf8(name) + " です");
  return Help(io, false);
}
