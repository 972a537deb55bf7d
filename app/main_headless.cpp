// kx38_headless: the whole road of a run except the window, for comparing
// builds. For each folder given, as if kx38.exe lay in it:
//   1. JWC_TEMP.TXT is read into a fresh data object and every stored entity
//      is written back out, with the drawing's texts, to JWC_ECHO.TXT in the
//      encoding the file came in (this puts the text decoder and encoder of
//      the build into a file that can be compared);
//   2. the dialog runs over the in-memory toolkit on JWC_TEMP.TXT and kx38.dat
//      and OK is pressed with the values the settings file put in the boxes;
//      if the radius is refused, the message goes to stdout and the dialog is
//      cancelled, so neither file changes.
// "--measure" skips the first step and prints, per folder, the time from the
// dialog's start to the end of its close, and the process's peak memory.
// "--each PARENT" stands for every folder in PARENT, in the order of their
// names (a Windows command line cannot hold hundreds of paths).
// Prints one line per folder: its name and the status line or the message. Exit status 0 when every
// folder ran to its end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/Unit1.h"
#include "platform/ProcessMemory.h"
#include "platform/TextCodec.h"
#include "platform/Toolkit_headless.h"
#include "transfer/JwwGaibu.h"

namespace {

// Every entity as stored, each with its own attributes, and the texts the
// header and layer records carried (as comments: they have no command).
void WriteEcho(const std::u16string& dir) {
  TJGdata data;
  data.OpenTempFile(dir + u"JWC_TEMP.TXT");
  data.S_Init();
  data.S_Comment(data.ZumenFile);
  for (const auto& name : data.LGrpName) {
    if (!name.empty()) data.S_Comment(name);
  }
  for (const auto& name : data.LayName) {
    if (!name.empty()) data.S_Comment(name);
  }
  if (!data.CurFont.empty()) data.S_Font(data.CurFont);
  data.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  data.SaveTempFile(dir + u"JWC_ECHO.TXT");
}

// The dialog as a user with these settings would confirm it.
std::u16string RunDialog(const std::u16string& dir) {
  tk::HeadlessToolkit toolkit;
  tk::Application app{kAppTitle};
  TForm1 form(toolkit, app, dir + u"kx38.exe");
  form.ShowAndRun();
  form.Button1->Click();
  const auto& messages = toolkit.LastForm()->Messages();
  if (!messages.empty()) {
    form.Button2->Click();
    return messages.back().text;
  }
  return form.LabelM->Text();
}

bool RunFolder(const std::filesystem::path& folder, bool measure) {
  std::u16string dir = folder.u16string();
  if (!dir.empty() && dir.back() != u'/' && dir.back() != u'\\') {
    dir += static_cast<char16_t>(std::filesystem::path::preferred_separator);
  }
  // The folder's own name: the same line from every build.
  const std::string name = platform::EncodeUtf8(folder.filename().u16string());
  try {
    if (!measure) WriteEcho(dir);
    const auto start = std::chrono::steady_clock::now();
    const std::u16string said = RunDialog(dir);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%s: %s\n", name.c_str(), platform::EncodeUtf8(said).c_str());
    if (measure) {
      const platform::PeakMemory peak = platform::ProcessPeakMemory();
      std::printf(
          "  run %.3f s, peak resident %.1f MB, peak committed %.1f MB, address space %.0f MB\n",
          took.count(), static_cast<double>(peak.resident) / 1e6,
          static_cast<double>(peak.committed) / 1e6, static_cast<double>(peak.addressSpace) / 1e6);
    }
    return true;
  } catch (const std::bad_alloc&) {
    std::printf("%s: out of memory\n", name.c_str());
  } catch (const std::exception& e) {
    std::printf("%s: %s\n", name.c_str(), e.what());
  }
  return false;
}

template <typename Char>
int Run(int argc, Char** argv) {
  std::vector<std::filesystem::path> folders;
  bool measure = false;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path arg(argv[i]);
    if (arg == "--measure") {
      measure = true;
      continue;
    }
    if (arg != "--each") {
      folders.push_back(arg);
      continue;
    }
    if (++i == argc) break;
    std::vector<std::filesystem::path> each;
    for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
      if (entry.is_directory()) each.push_back(entry.path());
    }
    std::sort(each.begin(), each.end());
    folders.insert(folders.end(), each.begin(), each.end());
  }
  if (folders.empty()) {
    std::fputs("usage: kx38_headless [--measure] FOLDER... | --each PARENT\n", stderr);
    return 64;
  }
  bool ok = true;
  for (const auto& folder : folders) ok = RunFolder(folder, measure) && ok;
  std::fflush(stdout);
  return ok ? 0 : 1;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return Run(argc, argv); }
#else
int main(int argc, char** argv) { return Run(argc, argv); }
#endif
