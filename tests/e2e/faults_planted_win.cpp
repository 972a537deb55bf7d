// A DLL planted beside kx38.exe under the name of a system DLL. Were it ever
// loaded, it would leave a marker in the working folder and end the process
// with exit code 3, which the end-to-end test sees.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    const HANDLE h = CreateFileW(L"planted-dll-was-loaded", GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    ExitProcess(3);
  }
  return TRUE;
}
