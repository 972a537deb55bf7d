// Holds a file open the way another program can: no sharing at all, so that
// nobody may read, write, rename or delete it meanwhile.
//   faults_holder FILE   opens FILE, creates FILE.held, waits for FILE.release
// Exit code 2 when the file cannot be opened; gives up after two minutes.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 64;
  const std::wstring file = argv[1];
  const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 2;
  const HANDLE held = CreateFileW((file + L".held").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  const std::wstring release = file + L".release";
  for (int k = 0; k < 1200; ++k) {
    if (GetFileAttributesW(release.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    Sleep(100);
  }
  CloseHandle(h);
  return 0;
}
