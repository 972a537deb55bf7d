// Looks at a running kx38 from outside, the way a user's screen shows it, and
// prints what it finds as UTF-8 lines for the end-to-end scripts to compare.
//   inspect dialog   the dialog: window styles, every control, the Tab order
//   inspect message  the message box captioned with the application title
//   inspect settext ID [UNIT...]
//                    puts a text into the dialog's control ID, as a paste would
//   inspect fonts    the fonts the dialog's controls draw with, seen from inside
//                    its process by kx38_fonts_hook.dll (beside this program)
//   inspect screens  the work area of every monitor, as a program sees it
// Exit code 2 when the window is not there.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "print_win.h"

namespace {

std::wstring ClassOf(HWND h) {
  wchar_t buf[64] = {};
  GetClassNameW(h, buf, 64);
  return buf;
}

// WM_GETTEXT itself: GetWindowTextW does not ask another process's controls.
std::wstring TextOf(HWND h) {
  const LRESULT len = SendMessageW(h, WM_GETTEXTLENGTH, 0, 0);
  std::wstring buf(static_cast<size_t>(len) + 1, L'\0');
  buf.resize(static_cast<size_t>(
      SendMessageW(h, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()))));
  return buf;
}

// Memo text comes one line per item so that the expected file stays readable.
std::wstring Escaped(const std::wstring& s) {
  std::wstring out;
  for (wchar_t c : s) {
    if (c == L'\r') continue;
    if (c == L'\n')
      out += L"|";
    else
      out += c;
  }
  return out;
}

std::wstring ComboItem(HWND h, int i) {
  const LRESULT len = SendMessageW(h, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
  if (len == CB_ERR) return L"?";
  std::wstring buf(static_cast<size_t>(len) + 1, L'\0');
  SendMessageW(h, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(static_cast<size_t>(len));
  return buf;
}

struct Flag {
  DWORD bit;
  const wchar_t* name;
};

std::wstring Flags(DWORD value, std::initializer_list<Flag> flags) {
  std::wstring out;
  for (const Flag& f : flags)
    if ((value & f.bit) == f.bit) out += std::wstring(L" ") + f.name;
  return out;
}

std::wstring StyleOf(HWND h) {
  const std::wstring cls = ClassOf(h);
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE));
  const DWORD ex = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_EXSTYLE));
  std::wstring out = Flags(style, {{WS_TABSTOP, L"tabstop"},
                                   {WS_VSCROLL, L"vscroll"},
                                   {WS_HSCROLL, L"hscroll"},
                                   {WS_DISABLED, L"disabled"}}) +
                     Flags(ex, {{WS_EX_CLIENTEDGE, L"clientedge"}});
  if (cls == L"Button") {
    const DWORD type = style & BS_TYPEMASK;
    out += type == BS_DEFPUSHBUTTON ? L" defpush" : type == BS_PUSHBUTTON ? L" push" : L" other";
  } else if (cls == L"Static") {
    const DWORD type = style & SS_TYPEMASK;
    out += type == SS_CENTER ? L" centre" : type == SS_LEFT ? L" left" : L" other";
    out += Flags(style, {{SS_NOPREFIX, L"noprefix"}});
  } else if (cls == L"Edit") {
    out += Flags(style, {{ES_MULTILINE, L"multiline"},
                         {ES_READONLY, L"readonly"},
                         {ES_AUTOHSCROLL, L"autohscroll"},
                         {ES_WANTRETURN, L"wantreturn"},
                         {ES_NUMBER, L"number"}});
    out += L" limit=" + std::to_wstring(SendMessageW(h, EM_GETLIMITTEXT, 0, 0));
  } else if (cls == L"ComboBox") {
    const DWORD type = style & 3;
    out += type == CBS_DROPDOWNLIST ? L" dropdownlist" : L" typable";
  }
  return out;
}

// "left,top widthxheight".
std::wstring RectText(const RECT& r) {
  return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " +
         std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top);
}

// Position and size in the form's client area, as a user would measure them.
std::wstring RectIn(HWND form, HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&r), 2);
  return RectText(r);
}

std::wstring Describe(HWND form, HWND h) {
  const std::wstring cls = ClassOf(h);
  std::wstring line = cls + L" " + RectIn(form, h) + L" id=" + std::to_wstring(GetDlgCtrlID(h)) +
                      StyleOf(h) + L" \"" + Escaped(TextOf(h)) + L"\"";
  if (cls == L"ComboBox") {
    const int n = static_cast<int>(SendMessageW(h, CB_GETCOUNT, 0, 0));
    const int sel = static_cast<int>(SendMessageW(h, CB_GETCURSEL, 0, 0));
    line += L" items=" + std::to_wstring(n) + L" sel=" + std::to_wstring(sel);
    if (n > 0) line += L" first=\"" + ComboItem(h, 0) + L"\" last=\"" + ComboItem(h, n - 1) + L"\"";
  }
  return line;
}

BOOL CALLBACK CollectChild(HWND h, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
  return TRUE;
}

int InspectDialog() {
  const HWND form = FindWindowW(L"kx38Form", kTitle.c_str());
  if (!form) return 2;
  RECT client{}, window{};
  GetClientRect(form, &client);
  GetWindowRect(form, &window);
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(form, GWL_STYLE));
  const DWORD ex = static_cast<DWORD>(GetWindowLongPtrW(form, GWL_EXSTYLE));
  Print(L"form \"" + TextOf(form) + L"\" client=" + std::to_wstring(client.right) + L"x" +
        std::to_wstring(client.bottom) +
        Flags(style, {{WS_CAPTION, L"caption"},
                      {WS_SYSMENU, L"sysmenu"},
                      {WS_MINIMIZEBOX, L"minimizebox"},
                      {WS_MAXIMIZEBOX, L"maximizebox"},
                      {WS_THICKFRAME, L"thickframe"},
                      {WS_CHILD, L"child"}}) +
        Flags(ex, {{WS_EX_APPWINDOW, L"appwindow"}, {WS_EX_TOOLWINDOW, L"toolwindow"}}) +
        (GetWindow(form, GW_OWNER) ? L" owned" : L" unowned"));
  POINT origin{0, 0};
  ClientToScreen(form, &origin);
  Print(L"position " + std::to_wstring(window.left) + L"," + std::to_wstring(window.top) +
        L" client-origin " + std::to_wstring(origin.x) + L"," + std::to_wstring(origin.y));

  std::vector<HWND> children;
  EnumChildWindows(form, CollectChild, reinterpret_cast<LPARAM>(&children));
  for (HWND h : children) Print(L"  " + Describe(form, h));

  std::wstring tab = L"tab:";
  const HWND first = GetNextDlgTabItem(form, nullptr, FALSE);
  HWND h = first;
  for (int i = 0; h && i < 32; ++i) {
    tab += L" " + ClassOf(h) + L"(" + TextOf(h) + L")";
    h = GetNextDlgTabItem(form, h, FALSE);
    if (h == first) break;
  }
  Print(tab);

  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &gui);
  Print(L"focus: " + (gui.hwndFocus ? ClassOf(gui.hwndFocus) + L" " + RectIn(form, gui.hwndFocus) +
                                          L" \"" + TextOf(gui.hwndFocus) + L"\""
                                    : std::wstring(L"none")));
  return 0;
}

int InspectMessage() {
  const HWND box = FindWindowW(L"#32770", kTitle.c_str());
  if (!box) return 2;
  RECT r{};
  GetWindowRect(box, &r);
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Offset of the box's centre from the screen's, in pixels (±1 for rounding).
  const int dx = (r.left + r.right) / 2 - sw / 2, dy = (r.top + r.bottom) / 2 - sh / 2;
  Print(L"message \"" + TextOf(box) + L"\" centre-offset=" + std::to_wstring(dx) + L"," +
        std::to_wstring(dy) + (GetWindow(box, GW_OWNER) ? L" owned" : L" unowned"));
  std::vector<HWND> children;
  EnumChildWindows(box, CollectChild, reinterpret_cast<LPARAM>(&children));
  for (HWND h : children) {
    const std::wstring cls = ClassOf(h);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE));
    if (!(style & WS_VISIBLE)) continue;
    std::wstring kind = cls;
    if (cls == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
      if (!SendMessageW(h, STM_GETICON, 0, 0)) continue;  // the icon's place, left empty
      kind = L"Icon";
    }
    Print(L"  " + kind + L" \"" + TextOf(h) + L"\"");
  }
  return 0;
}

// Keystrokes through the X server cannot type what an input method makes
// (full-width digits), so the text goes in by WM_SETTEXT, which Windows
// carries across processes. It comes as hexadecimal UTF-16 code units
// ("FF11 FF10"), untouched by any code page on the way.
int SetText(int id, char** units, int count) {
  const HWND form = FindWindowW(L"kx38Form", kTitle.c_str());
  if (!form) return 2;
  HWND control = nullptr;
  std::vector<HWND> children;
  EnumChildWindows(form, CollectChild, reinterpret_cast<LPARAM>(&children));
  for (HWND h : children)
    if (GetDlgCtrlID(h) == id) control = h;
  if (!control) return 2;
  std::wstring text;
  for (int i = 0; i < count; ++i) text += static_cast<wchar_t>(std::strtoul(units[i], nullptr, 16));
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return TextOf(control) == text ? 0 : 1;
}

// Hooks the dialog's thread with kx38_fonts_hook.dll, asks it for its report
// and prints it. The hook runs when the dialog takes the request from its
// queue, inside the dialog's process.
int InspectFonts() {
  const HWND form = FindWindowW(L"kx38Form", kTitle.c_str());
  if (!form) return 2;
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring dir = self;
  dir.resize(dir.find_last_of(L"\\/") + 1);
  const HMODULE dll = LoadLibraryW((dir + L"kx38_fonts_hook.dll").c_str());
  // Through void*: FARPROC and HOOKPROC differ in their parameters.
  const auto proc = dll ? reinterpret_cast<HOOKPROC>(
                              reinterpret_cast<void*>(GetProcAddress(dll, "FontsHookProc")))
                        : nullptr;
  if (!proc) return 3;
  const HHOOK hook =
      SetWindowsHookExW(WH_GETMESSAGE, proc, dll, GetWindowThreadProcessId(form, nullptr));
  if (!hook) return 3;
  const DWORD pid = GetCurrentProcessId();
  const std::wstring report = dir + L"kx38-fonts-" + std::to_wstring(pid) + L".txt";
  DeleteFileW(report.c_str());
  PostMessageW(form, RegisterWindowMessageW(L"kx38-inspect-fonts"), pid, 0);
  int rc = 4;
  for (int i = 0; i < 100 && rc == 4; ++i) {
    HANDLE f = CreateFileW(report.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
      Sleep(100);
      continue;
    }
    std::string bytes(GetFileSize(f, nullptr), '\0');
    DWORD read = 0;
    ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(f);
    DeleteFileW(report.c_str());
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), read, &written, nullptr);
    rc = 0;
  }
  UnhookWindowsHookEx(hook);
  return rc;
}

BOOL CALLBACK PrintWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (GetMonitorInfoW(monitor, &mi)) Print(L"work " + RectText(mi.rcWork));
  return TRUE;
}

int InspectScreens() {
  EnumDisplayMonitors(nullptr, nullptr, PrintWorkArea, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "dialog") == 0) return InspectDialog();
  if (argc == 2 && std::strcmp(argv[1], "message") == 0) return InspectMessage();
  if (argc >= 3 && std::strcmp(argv[1], "settext") == 0)
    return SetText(std::atoi(argv[2]), argv + 3, argc - 3);
  if (argc == 2 && std::strcmp(argv[1], "fonts") == 0) return InspectFonts();
  if (argc == 2 && std::strcmp(argv[1], "screens") == 0) return InspectScreens();
  std::fputs("usage: inspect dialog|message|fonts|screens|settext ID [UNIT...]\n", stderr);
  return 64;
}
