// kx38_plan: writes a generated floor plan as a transfer file.
//   kx38_plan FILE [COLUMNS ROWS]   (10 x 6 rooms unless given)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/render/Plan.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fputs("usage: kx38_plan FILE [COLUMNS ROWS]\n", stderr);
    return 64;
  }
  const int columns = argc == 4 ? std::atoi(argv[2]) : 10;
  const int rows = argc == 4 ? std::atoi(argv[3]) : 6;
  if (columns < 1 || rows < 1 || columns > 1000 || rows > 1000) {
    std::fputs("kx38_plan: COLUMNS and ROWS are 1 to 1000\n", stderr);
    return 64;
  }
  std::ofstream out(std::filesystem::path(argv[1]), std::ios::binary | std::ios::trunc);
  out << render::PlanTransferFile(columns, rows);
  out.close();
  if (out) return 0;
  std::fprintf(stderr, "kx38_plan: cannot write %s\n", argv[1]);
  return 1;
}
