// Prints the version strings and the manifest that an exe carries, as a second
// Windows program would read them:
//   kx38_resources PATH-TO-EXE
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Passing -1 as the length makes both calls count and convert the terminating NUL as well, so
// "abc" gives n = 4. The string's own size therefore includes that NUL, and fputs stops at it. A
// failed conversion gives n = 0; the buffer then keeps one zero byte and an empty text is printed.
void PrintUtf8(const wchar_t* text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  std::fputs(out.c_str(), stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 64;
  const wchar_t* exe = argv[1];
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(exe, &ignored);
  if (size == 0) {
    std::puts("no version resource");
    return 1;
  }
  std::vector<unsigned char> info(size);
  if (!GetFileVersionInfoW(exe, 0, size, info.data())) return 1;
  for (const wchar_t* key :
       {L"ProductName", L"ProductVersion", L"FileVersion", L"FileDescription"}) {
    // The strings are looked up under one fixed language and code page key. A string stored under
    // another key is not found, and its line ends after the equals sign.
    std::wstring path = std::wstring(L"\\StringFileInfo\\041104B0\\") + key;
    wchar_t* value = nullptr;
    UINT len = 0;
    PrintUtf8(key);
    std::fputs("=", stdout);
    // The returned pointer leads into info, so that buffer must outlive the printing.
    if (VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &len) && value)
      PrintUtf8(value);
    std::fputs("\n", stdout);
  }

  // The manifest: resource type 24, id 1.
  HMODULE module = LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return 1;
  HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (!res) {
    std::puts("no manifest");
    return 1;
  }
  const char* text = static_cast<const char*>(LockResource(LoadResource(module, res)));
  // A resource has no terminating NUL, so its length has to come from SizeofResource. The text
  // lies in the mapped module and must be written before FreeLibrary.
  std::fwrite(text, 1, SizeofResource(module, res), stdout);
  FreeLibrary(module);
  return 0;
}
