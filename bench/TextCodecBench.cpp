// Text loading and saving of a million-line transfer file: loading (read,
// decode, split) should take well under half a second in either encoding,
// and the ANSI path must not fall to per-character conversion calls.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

// Segment records with a Japanese text record every seventh line.
std::vector<std::u16string> MillionLines() {
  std::vector<std::u16string> lines;
  lines.reserve(1000000);
  for (int i = 0; i < 1000000; ++i) {
    if (i % 7 == 0) {
      lines.emplace_back(u"ch 10.5 20.25 1 0 \"\u7DDA\u5206\u306E\u9577\u3055");
      continue;
    }
    std::u16string line(1, u' ');
    line.append(static_cast<std::size_t>(i % 9 + 3), u'7');
    line.append(u".125 200.5 -300.25 4");
    lines.push_back(std::move(line));
  }
  return lines;
}

std::u16string TempPath(const char* tag) {
  std::random_device rd;
  return (std::filesystem::temp_directory_path() /
          ("kx38-bench-" + std::to_string(rd()) + "-" + tag + ".TXT"))
      .u16string();
}

void BM_LoadTextLines(benchmark::State& state) {
  const bool utf8 = state.range(0) != 0;
  const std::u16string path = TempPath(utf8 ? "utf8" : "ansi");
  const std::vector<std::u16string> lines = MillionLines();
  if (!platform::ReplaceFileContent(path, platform::EncodeLinesCrLf(lines, utf8))) {
    state.SkipWithError("cannot write the input file");
    return;
  }
  for (auto _ : state) {
    const auto loaded = platform::LoadTextLines(path);
    if (!loaded || loaded->lines.size() != lines.size()) state.SkipWithError("lines lost");
    benchmark::DoNotOptimize(loaded->lines.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
  std::error_code ec;
  std::filesystem::remove(std::filesystem::path(path), ec);
}
BENCHMARK(BM_LoadTextLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EncodeLinesCrLf(benchmark::State& state) {
  const bool utf8 = state.range(0) != 0;
  const std::vector<std::u16string> lines = MillionLines();
  for (auto _ : state) {
    const std::string bytes = platform::EncodeLinesCrLf(lines, utf8);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_EncodeLinesCrLf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
