// Peak memory of the load path and of a whole run, shown rather than
// asserted: prints the peak resident size of each scenario, per segment and
// per input byte. Linux only (the peak comes from /proc/self/status VmHWM and
// is reset between scenarios through /proc/self/clear_refs).
//   kx38_memory_bench [SEGMENTS [MEGABYTES [SCENARIO]]]   defaults: 1000000
// segments, 100 MB, every scenario
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "FormRun.h"
#include "transfer/JwwGaibu.h"

namespace {

namespace fs = std::filesystem;

// Resident kilobytes: the peak (VmHWM) or the current size (VmRSS).
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string name;
  long kb = -1;
  while (in >> name) {
    if (name == key) {
      in >> kb;
      break;
    }
    in.ignore(1 << 20, '\n');
  }
  return kb;
}

bool ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  return static_cast<bool>(out.flush());
}

// Segments that mostly miss each other, so that a run's output stays small
// and the figures show the input side.
void WriteSegments(const fs::path& path, long segments) {
  std::ofstream out(path, std::ios::binary);
  out << "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\n";
  std::mt19937 rng(38);
  char buf[96];
  for (long k = 0; k < segments; ++k) {
    const double x = static_cast<double>(rng() % 1000000) / 7.0;
    const double y = static_cast<double>(rng() % 1000000) / 7.0;
    const int n =
        std::snprintf(buf, sizeof buf, " %.3f %.3f %.3f %.3f\r\n", x, y, x + 0.5, y + 0.25);
    out.write(buf, n);
  }
}

// A square grid of n horizontal and n vertical segments: n * n distinct
// crossings, so that the figures show the output side.
void WriteGrid(const fs::path& path, long n) {
  std::ofstream out(path, std::ios::binary);
  out << "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\n";
  char buf[96];
  const double span = static_cast<double>(n) * 1.37;
  for (long k = 0; k < n; ++k) {
    const double at = static_cast<double>(k) * 1.37 + 0.123456789;
    int len = std::snprintf(buf, sizeof buf, " -1 %.9f %.3f %.9f\r\n", at, span, at);
    out.write(buf, len);
    len = std::snprintf(buf, sizeof buf, " %.9f -1 %.9f %.3f\r\n", at, at, span);
    out.write(buf, len);
  }
}

void WriteOneLine(const fs::path& path, long bytes) {
  std::ofstream out(path, std::ios::binary);
  out << "ch 0 0 1 0 \"";
  const std::string block(1 << 20, 'x');
  for (long left = bytes; left > 0; left -= static_cast<long>(block.size()))
    out.write(block.data(), static_cast<std::streamsize>(left < static_cast<long>(block.size())
                                                             ? left
                                                             : static_cast<long>(block.size())));
  out << "\r\n";
}

// Set from the third argument: only the scenarios whose name holds it run,
// so that each can be measured in a fresh process, free of what earlier
// ones left in the heap.
const char* onlyScenario = nullptr;

void Scenario(const char* name, const fs::path& input, long segments,
              const std::function<void()>& body) {
  if (onlyScenario != nullptr && std::strstr(name, onlyScenario) == nullptr) return;
  const long size = static_cast<long>(fs::file_size(input));
  const long before = StatusKb("VmRSS:");
  const bool reset = ResetPeak();
  const auto t0 = std::chrono::steady_clock::now();
  body();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const long peak = StatusKb("VmHWM:");
  const long growth = peak - before;
  std::printf("%-34s input %8.1f MB  peak %8.1f MB  above start %8.1f MB", name, size / 1048576.0,
              peak / 1024.0, growth / 1024.0);
  if (segments > 0)
    std::printf("  %6.0f B/segment", growth * 1024.0 / static_cast<double>(segments));
  std::printf("  %5.2f x input  %6.2f s%s\n", growth * 1024.0 / static_cast<double>(size), seconds,
              reset ? "" : "  (peak not reset: figures include earlier scenarios)");
}

}  // namespace

int main(int argc, char** argv) {
  const long segments = argc > 1 ? std::atol(argv[1]) : 1000000;
  const long megabytes = argc > 2 ? std::atol(argv[2]) : 100;
  if (argc > 3) onlyScenario = argv[3];
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("kx38-memory-" + std::to_string(rd()));
  fs::create_directories(dir);
  const fs::path temp = dir / "JWC_TEMP.TXT";

  WriteSegments(temp, segments);
  Scenario("load, segments", temp, segments, [&] {
    TJGdata g;
    g.OpenTempFile(temp.u16string());
    if (g.EntLineN != segments) std::printf("(read %d segments)\n", g.EntLineN);
  });
  Scenario("whole run with OK, segments", temp, segments, [&] { RunWithOk(dir); });

  const long side = 1000;
  WriteGrid(temp, side);
  std::printf("(grid: %ld distinct points; figures per segment include the output)\n", side * side);
  Scenario("whole run with OK, grid", temp, 2 * side, [&] { RunWithOk(dir); });

  // As many segments as fill the size asked for.
  WriteSegments(temp, megabytes * 1048576 / 40);
  Scenario("load, file of segments", temp, megabytes * 1048576 / 40, [&] {
    TJGdata g;
    g.OpenTempFile(temp.u16string());
  });
  WriteOneLine(temp, megabytes * 1048576);
  Scenario("load, file of one line", temp, 0, [&] {
    TJGdata g;
    g.OpenTempFile(temp.u16string());
  });

  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
