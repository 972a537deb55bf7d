// jwc check FILE [--bat BATCH]: the mistakes that make the host draw nothing
// or the wrong thing, each as FILE:LINE: reason on standard output. Exit
// status 1 when there are any.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tools/jwc/ByteSource.h"
#include "tools/jwc/JwcCommand.h"
#include "tools/jwc/inspect/BatchCheck.h"
#include "tools/jwc/inspect/TransferCheck.h"

namespace {

// Enough to show what is wrong; a file that is wrong throughout says how
// much more there is.
constexpr std::size_t kShown = 100;

std::string Report(const std::u16string& path, const jwc::Findings& found, bool japanese) {
  const std::string name = Utf8(path);
  if (found.empty())
    return name + (japanese ? ": 問題は見つかりません\n" : ": no problems found\n");
  std::string s;
  for (std::size_t i = 0; i < found.size() && i < kShown; ++i) {
    s += name;
    if (found[i].line) s += ":" + std::to_string(found[i].line);
    s += ": " + (japanese ? found[i].japanese : found[i].reason) + "\n";
  }
  if (found.size() > kShown) {
    const std::string more = std::to_string(found.size() - kShown);
    s += name + (japanese ? ": ほかに " + more + " 件\n" : ": and " + more + " more\n");
  }
  return s;
}

// Everything standard input holds ("-" for a file); nullopt when it cannot
// be read.
std::optional<std::string> ReadStandardInput(JwcIo& io) {
  std::string bytes;
  char buffer[65536];
  try {
    while (const std::size_t n = io.In(buffer, sizeof buffer)) bytes.append(buffer, n);
  } catch (const JwcInputError&) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

int RunCheck(JwcArgs& args, JwcIo& io) {
  constexpr std::string_view kUsage = "jwc check FILE [--bat BATCH]";
  const auto bat = args.Value(u"--bat");
  const auto files = args.Files(io, bat ? 0 : 1, 1, kUsage);
  if (!files) return kJwcFailed;
  struct Checked {
    std::u16string path;
    jwc::Findings (*check)(std::string_view);
  };
  std::vector<Checked> checks;
  if (!files->empty()) checks.push_back({(*files)[0], jwc::CheckTransferBytes});
  if (bat) checks.push_back({*bat, jwc::CheckBatchBytes});
  std::string report;
  bool found = false;
  for (const Checked& c : checks) {
    // The raw bytes: the checker judges the encoding and the line ends the
    // host will see, which a decoded text no longer shows.
    const auto bytes = c.path == u"-" ? ReadStandardInput(io) : platform::ReadWholeFile(c.path);
    if (!bytes) return Fail(io, "cannot read " + Utf8(c.path), Utf8(c.path) + " を読めません");
    const jwc::Findings f = c.check(*bytes);
    found = found || !f.empty();
    report += Report(c.path, f, io.Japanese());
  }
  if (!io.OutText(report)) return Fail(io, "cannot write standard output", "標準出力に書けません");
  return found ? kJwcFound : kJwcDone;
}
