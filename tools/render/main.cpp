// kx38_render: a picture of a transfer file, and of what an answer adds to it.
//   kx38_render DRAWING [ANSWER] [-o PICTURE.svg] [--size PIXELS]
// DRAWING is a transfer file as the host writes it, ANSWER the same file as a
// transformation rewrote it; the SVG goes to PICTURE, else to standard output.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/render/TransferPicture.h"
#include "transfer/JwwGaibu.h"

namespace {

int Usage() {
  std::fputs("usage: kx38_render DRAWING [ANSWER] [-o PICTURE.svg] [--size PIXELS]\n", stderr);
  return 64;
}

bool Load(TJGdata& g, const char* path) {
  if (g.OpenTempFile(std::filesystem::path(path).u16string())) return true;
  std::fprintf(stderr, "kx38_render: cannot read %s\n", path);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> files;
  const char* output = nullptr;
  render::PictureOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
      output = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      options.size = std::atoi(argv[++i]);
      if (options.size < 2 * options.margin + 1) return Usage();
    } else if (argv[i][0] == '-') {
      return Usage();
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.empty() || files.size() > 2) return Usage();

  TJGdata drawing, answer;
  if (!Load(drawing, files[0])) return 1;
  const bool hasAnswer = files.size() == 2;
  if (hasAnswer && !Load(answer, files[1])) return 1;
  const std::string svg = render::DrawPicture(drawing, hasAnswer ? &answer : nullptr, options);

  if (!output) {
    std::cout << svg;
    return std::cout.flush() ? 0 : 1;
  }
  std::ofstream out(std::filesystem::path(output), std::ios::binary | std::ios::trunc);
  out << svg;
  out.close();
  if (out) return 0;
  std::fprintf(stderr, "kx38_render: cannot write %s\n", output);
  return 1;
}
