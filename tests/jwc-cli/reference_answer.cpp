// jwc_reference FILE ANSWER [--polylines]: what a transformation answers that
// loads FILE, re-emits the whole store with no override and saves: the bytes
// that `jwc read` and then `jwc write` must give.
#include <cstring>
#include <filesystem>
#include <memory>

#include "transfer/JwwGaibu.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const bool polylines = argc > 3 && std::strcmp(argv[3], "--polylines") == 0;
  const auto g = std::make_unique<TJGdata>();
  if (!g->OpenTempFile(std::filesystem::path(argv[1]).u16string())) return 1;
  g->S_Init();
  if (polylines) {
    g->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  } else {
    g->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  }
  return g->SaveTempFile(std::filesystem::path(argv[2]).u16string()) ? 0 : 1;
}
