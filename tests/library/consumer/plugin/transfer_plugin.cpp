// A shared object built on the transfer library, as a plug-in or a language
// binding would be: the library's code, its threads and its thread_local
// state live inside it, and the program that loads it knows only these two
// C functions.
#include <cstddef>
#include <string>

#include "platform/FileSystem.h"
#include "transfer/JwwGaibu.h"

#if defined(_WIN32)
#define TRANSFER_PLUGIN_API extern "C" __declspec(dllexport)
#else
#define TRANSFER_PLUGIN_API extern "C" __attribute__((visibility("default")))
#endif

// Answers the file with a point at the centre of every circle in it; the
// number of circles, -1 when the file could not be read, -2 when the answer
// could not be saved.
TRANSFER_PLUGIN_API int PluginMarkCentres(const char16_t* file) {
  const std::u16string name(file);
  TJGdata g;
  if (!g.OpenTempFile(name)) return -1;
  g.S_Init();
  g.S_LGrp(g.CurLGrp);
  g.S_Lay(g.CurLay);
  for (int i = 0; i < g.EntCircN; ++i) {
    const TJwwEntCircle& c = g.EntCirc[static_cast<std::size_t>(i)];
    g.S_Ten(c.cx, c.cy);
  }
  return g.SaveTempFile(name) ? g.EntCircN : -2;
}

// Answers the file with nothing to draw; false when the answer could not be
// saved.
TRANSFER_PLUGIN_API bool PluginAnswerNothing(const char16_t* file) {
  TJGdata g;
  g.S_Init();
  return g.SaveTempFile(file);
}

// Why the last save on the calling thread failed (platform::WriteFault).
TRANSFER_PLUGIN_API int PluginLastWriteFault() {
  return static_cast<int>(platform::LastWriteFault());
}
