// Loads the plug-in built on the transfer library and calls it: natively with
// dlopen, as a program loads a plug-in (a library whose thread_local variables
// took the initial-exec model fails here), on Windows through the DLL's import
// library. The exit status is the number of failed checks.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#if defined(_WIN32)
extern "C" __declspec(dllimport) int PluginMarkCentres(const char16_t* file);
extern "C" __declspec(dllimport) bool PluginAnswerNothing(const char16_t* file);
extern "C" __declspec(dllimport) int PluginLastWriteFault();
#else
#include <dlfcn.h>
#endif

namespace {

using MarkCentres = int (*)(const char16_t*);
using AnswerNothing = bool (*)(const char16_t*);
using LastWriteFault = int (*)();

int failures = 0;

void Check(bool ok, const char* what, const std::string& got = {}) {
  if (ok) return;
  ++failures;
  std::printf("FAIL: %s\n%s\n", what, got.c_str());
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main() {
#if defined(_WIN32)
  const MarkCentres markCentres = PluginMarkCentres;
  const AnswerNothing answerNothing = PluginAnswerNothing;
  const LastWriteFault lastWriteFault = PluginLastWriteFault;
#else
  // Kept loaded until the end, as a program keeps its plug-ins.
  void* plugin = dlopen(TRANSFER_PLUGIN_FILE, RTLD_NOW | RTLD_LOCAL);
  if (plugin == nullptr) {
    std::printf("FAIL: dlopen: %s\n", dlerror());
    return 1;
  }
  const auto markCentres = reinterpret_cast<MarkCentres>(dlsym(plugin, "PluginMarkCentres"));
  const auto answerNothing = reinterpret_cast<AnswerNothing>(dlsym(plugin, "PluginAnswerNothing"));
  const auto lastWriteFault =
      reinterpret_cast<LastWriteFault>(dlsym(plugin, "PluginLastWriteFault"));
  if (markCentres == nullptr || answerNothing == nullptr || lastWriteFault == nullptr) {
    std::printf("FAIL: dlsym: %s\n", dlerror());
    return 1;
  }
#endif
  const std::filesystem::path dir = std::filesystem::current_path() / "plugin";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "JWC_TEMP.TXT";

  Write(file, "hk 0\r\nlg1\r\nly2\r\nci 10 20 5\r\n 0 0 1 1\r\nci 30 40 5\r\n");
  int got = markCentres(file.u16string().c_str());
  Check(got == 2, "two circles read", std::to_string(got));
  Check(Read(file) == "lg1\r\nly2\r\npt 10 20\r\npt 30 40\r\n", "the answer", Read(file));
  Check(lastWriteFault() == 0, "no fault after a save");

  // Large enough for the reading to start threads of its own, inside the
  // plug-in.
  std::string big = "hk 0\r\nlg0\r\nly0\r\n";
  const int circles = 30000;
  for (int i = 0; i < circles; ++i) big += "ci " + std::to_string(i) + ".25 -7.5 12.125\r\n";
  Write(file, big);
  got = markCentres(file.u16string().c_str());
  Check(got == circles, "every circle of the large file read", std::to_string(got));
  const std::string answer = Read(file);
  Check(answer.ends_with("pt 29998.25 -7.5\r\npt 29999.25 -7.5\r\n"),
        "the large file's answer ends", answer.substr(answer.size() > 40 ? answer.size() - 40 : 0));

  // A save that cannot succeed, then one that does: the fault kept in the
  // plug-in's thread_local state reaches the caller, and is cleared.
  const std::filesystem::path nowhere = dir / "missing" / "JWC_TEMP.TXT";
  Check(!answerNothing(nowhere.u16string().c_str()), "a save into a missing folder fails");
  Check(lastWriteFault() != 0, "the failed save's fault");
  Check(answerNothing(file.u16string().c_str()), "the empty answer saved");
  Check(Read(file) == "hq\r\n", "the empty answer", Read(file));
  Check(lastWriteFault() == 0, "no fault after the next save");
  Check(std::filesystem::remove(file), "file removed");
  got = markCentres(file.u16string().c_str());
  Check(got == -1, "a missing file is not read", std::to_string(got));

  if (failures == 0) std::printf("plug-in: all checks passed\n");
  return failures;
}
