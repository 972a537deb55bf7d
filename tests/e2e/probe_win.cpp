// Asks a running kx38 dialog, as any other program may, whether it still
// answers: every 100 ms a WM_NULL with a one-second limit, and the status
// line's text at that moment. One UTF-8 line per probe, until the window has
// gone:
//   ok|timeout MILLISECONDS STATUS
// Exit code 2 when no dialog appears within 30 s.
#include <windows.h>

#include <string>

#include "print_win.h"

namespace {

struct StatusSearch {
  HWND form;
  HWND found;
};

// A named CALLBACK: on x86 a lambda cannot be the stdcall callback.
BOOL CALLBACK CheckForStatus(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<StatusSearch*>(lp);
  RECT r{};
  GetWindowRect(h, &r);
  MapWindowPoints(HWND_DESKTOP, s->form, reinterpret_cast<POINT*>(&r), 2);
  if (r.left == 1 && r.top == 155) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

// The status line: the label at client position (1, 155).
HWND StatusLabel(HWND form) {
  StatusSearch search{form, nullptr};
  EnumChildWindows(form, CheckForStatus, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The text through a message with a limit of its own, so that a hung window
// cannot hang the probe.
std::wstring TextOf(HWND h) {
  if (!h) return L"?";
  wchar_t buf[256] = {};
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(h, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buf), SMTO_NORMAL, 1000,
                           &got))
    return L"?";
  return std::wstring(buf, got < 256 ? got : 255);
}

}  // namespace

int wmain() {
  HWND form = nullptr;
  for (int i = 0; i < 300 && !form; ++i) {
    form = FindWindowW(L"kx38Form", kTitle.c_str());
    if (!form) Sleep(100);
  }
  if (!form) return 2;
  const HWND status = StatusLabel(form);
  while (IsWindow(form)) {
    const ULONGLONG start = GetTickCount64();
    DWORD_PTR result = 0;
    const bool answered = SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result) != 0;
    const ULONGLONG took = GetTickCount64() - start;
    if (!IsWindow(form)) break;  // gone while asked: no answer to judge
    Print(std::wstring(answered ? L"ok " : L"timeout ") + std::to_wstring(took) + L" " +
          TextOf(status));
    Sleep(100);
  }
  return 0;
}
