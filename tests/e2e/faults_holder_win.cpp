// Holds a file open the way another program can, to stand in for a virus
// scanner, the search indexer or a sync client.
//   faults_holder FILE [none|delete] [MS [start]]
// Opens FILE sharing nothing (none, the default) or sharing read and delete,
// and creates FILE.held. Without MS it holds until FILE.release appears. With
// MS it waits until a temporary file of kx38 shows in the folder (a save is
// under way) and holds MS milliseconds longer. When it lets go while such a
// temporary file is still there, the save was waiting for it: it then creates
// FILE.contended. With start it is taken before kx38 starts, for its load:
// the MS count from the moment kx38's window exists (it is made before the
// file is read and shown once the file has been read), and the load was
// waiting for the holder when the window is still hidden as it lets go.
// Exit code 2 when the file cannot be opened; gives up after two minutes.
#include <windows.h>

#include <string>

namespace {

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Touch(const std::wstring& path) {
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

// A temporary file of kx38 beside FILE.
bool SaveUnderWay(const std::wstring& file) {
  const std::wstring::size_type sep = file.find_last_of(L"\\/");
  const std::wstring pattern =
      (sep == std::wstring::npos ? std::wstring() : file.substr(0, sep + 1)) + L"kx38tmp*";
  WIN32_FIND_DATAW found{};
  const HANDLE h = FindFirstFileW(pattern.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

// kx38's dialog, shown or not.
HWND Kx38Window() {
  return FindWindowW(nullptr, L"kx38\uFF0D\u7DDA\u5206\u4EA4\u70B9\u306B\u5186\u3092\u4F5C\u56F3");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 5) return 64;
  const std::wstring file = argv[1];
  const bool shareDelete = argc >= 3 && std::wstring(argv[2]) == L"delete";
  const int holdMs = argc >= 4 ? _wtoi(argv[3]) : -1;
  const bool atStart = argc == 5 && std::wstring(argv[4]) == L"start";
  const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | (shareDelete ? 0 : GENERIC_WRITE),
                               shareDelete ? FILE_SHARE_READ | FILE_SHARE_DELETE : 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 2;
  Touch(file + L".held");
  const DWORD start = GetTickCount();
  if (holdMs < 0) {
    while (!Exists(file + L".release") && GetTickCount() - start < 120000) Sleep(100);
  } else if (atStart) {
    while (!Kx38Window() && GetTickCount() - start < 120000) Sleep(5);
    Sleep(static_cast<DWORD>(holdMs));
    const HWND window = Kx38Window();
    const bool waiting = window && !IsWindowVisible(window);
    CloseHandle(h);
    if (waiting) Touch(file + L".contended");
    return 0;
  } else {
    while (!SaveUnderWay(file) && GetTickCount() - start < 120000) Sleep(5);
    Sleep(static_cast<DWORD>(holdMs));
  }
  const bool contended = SaveUnderWay(file);
  CloseHandle(h);
  if (contended) Touch(file + L".contended");
  return 0;
}
