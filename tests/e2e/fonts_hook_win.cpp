// Loaded into the running kx38 by "inspect fonts" through a message hook, so
// that it looks at the fonts from inside the dialog's own process: GDI
// handles mean nothing in another one. For every control it selects the font
// the control draws with into the control's device context and reports the
// face that GDI actually realised (by name, and by the family recorded in the
// font file itself), its height, and whether each Japanese character of the
// control's text comes out of the linked Japanese font. It also reports the
// caption's place on the screen. The report goes, as UTF-8 lines, to
// kx38-fonts-<pid>.txt beside this DLL, pid being the one the message carries.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

HINSTANCE g_module = nullptr;

// The linked font that Japanese text falls back to (the Wine prefix's
// FontLink entries for Tahoma).
constexpr wchar_t kJapaneseFace[] = L"Noto Sans CJK JP";

std::string Utf8(const std::wstring& s) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

std::uint16_t Be16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

// The family name (name ID 1, a Windows Unicode record) recorded in the font
// file of the font selected into dc: the face GDI really uses, whatever name
// was asked for.
std::wstring FamilyInFile(HDC dc) {
  constexpr DWORD kName = 0x656d616e;  // 'name', byte-swapped as GetFontData wants it
  const DWORD size = GetFontData(dc, kName, 0, nullptr, 0);
  if (size == GDI_ERROR || size < 6) return L"?";
  std::vector<unsigned char> t(size);
  if (GetFontData(dc, kName, 0, t.data(), size) != size) return L"?";
  const unsigned count = Be16(&t[2]), strings = Be16(&t[4]);
  for (unsigned i = 0; i < count && 6 + 12 * (i + 1) <= size; ++i) {
    const unsigned char* r = &t[6 + 12 * i];
    const unsigned platform = Be16(r), encoding = Be16(r + 2), id = Be16(r + 6);
    const unsigned length = Be16(r + 8), offset = Be16(r + 10);
    if (platform != 3 || (encoding != 1 && encoding != 0) || id != 1) continue;
    if (strings + offset + length > size) break;
    std::wstring name;
    for (unsigned k = 0; k + 1 < length; k += 2)
      name += static_cast<wchar_t>(Be16(&t[strings + offset + k]));
    return name;
  }
  return L"?";
}

// The pixels of one character drawn with font, black on white, in a bitmap
// large enough for any glyph of a small dialog font.
std::vector<std::uint32_t> Glyph(HDC like, HFONT font, wchar_t c) {
  constexpr int kSide = 48;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = kSide;
  bi.bmiHeader.biHeight = -kSide;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(like);
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<std::uint32_t> out;
  if (bmp) {
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, kSide, kSide};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    // On the baseline: a linked font's glyph sits on the base font's.
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    TextOutW(dc, 8, 36, &c, 1);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    out.assign(p, p + kSide * kSide);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteObject(bmp);
  }
  DeleteDC(dc);
  return out;
}

bool Blank(const std::vector<std::uint32_t>& pixels) {
  for (std::uint32_t p : pixels)
    if ((p & 0xFFFFFF) != 0xFFFFFF) return false;
  return true;
}

std::wstring TextOf(HWND h) {
  std::wstring buf(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
  buf.resize(static_cast<size_t>(GetWindowTextW(h, buf.data(), static_cast<int>(buf.size()))));
  return buf;
}

std::wstring ClassOf(HWND h) {
  wchar_t buf[64] = {};
  GetClassNameW(h, buf, 64);
  return buf;
}

// One line for a control: its font as realised, and how its Japanese draws:
// "ja=link" when every Japanese character (the first few of a long text)
// comes out pixel for pixel as the linked font draws it, "ja=missing" when
// one draws nothing or something else, "ja=none" when the text has none.
std::wstring DescribeFont(HWND h) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  if (!font) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  const std::wstring family = FamilyInFile(dc);
  SelectObject(dc, old);

  // Wine draws a linked font's glyphs on the base font's baseline and in its
  // rendering mode, and Tahoma at dialog sizes is not smoothed: the linked
  // face is drawn at the same size both smoothed and not, and either counts.
  LOGFONTW lf{};
  GetObjectW(font, sizeof lf, &lf);
  lstrcpynW(lf.lfFaceName, kJapaneseFace, LF_FACESIZE);
  lf.lfCharSet = SHIFTJIS_CHARSET;
  HFONT japanese = CreateFontIndirectW(&lf);
  lf.lfQuality = NONANTIALIASED_QUALITY;
  HFONT japaneseMono = CreateFontIndirectW(&lf);
  std::wstring ja = L"none";
  int checked = 0;
  for (wchar_t c : TextOf(h)) {
    if (c < 0x3000 || checked == 6) continue;  // kana, kanji and full-width forms
    ++checked;
    const std::vector<std::uint32_t> drawn = Glyph(dc, font, c);
    if (Blank(drawn) || (drawn != Glyph(dc, japanese, c) && drawn != Glyph(dc, japaneseMono, c))) {
      ja = L"missing";
      break;
    }
    ja = L"link";
  }
  DeleteObject(japaneseMono);
  DeleteObject(japanese);
  ReleaseDC(h, dc);
  return ClassOf(h) + L" id=" + std::to_wstring(GetDlgCtrlID(h)) + L" face=\"" + face +
         L"\" file=\"" + family + L"\" height=" + std::to_wstring(tm.tmHeight) + L" ja=" + ja;
}

BOOL CALLBACK Collect(HWND h, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
  return TRUE;
}

void Report(HWND form, DWORD pid) {
  std::wstring out;
  std::vector<HWND> children;
  EnumChildWindows(form, Collect, reinterpret_cast<LPARAM>(&children));
  for (HWND h : children) out += L"  " + DescribeFont(h) + L"\n";
  // The caption on the screen and the size of its buttons, which Wine draws
  // at its right end on a display without a window manager.
  TITLEBARINFO tb{};
  tb.cbSize = sizeof tb;
  if (GetTitleBarInfo(form, &tb)) {
    const RECT& r = tb.rcTitleBar;
    out += L"caption " + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " +
           std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top) +
           L" button " + std::to_wstring(GetSystemMetrics(SM_CXSIZE)) + L"x" +
           std::to_wstring(GetSystemMetrics(SM_CYSIZE)) + L"\n";
  }

  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(g_module, path, MAX_PATH);
  std::wstring file = path;
  file.resize(file.find_last_of(L"\\/") + 1);
  const std::wstring partial = file + L"kx38-fonts-" + std::to_wstring(pid) + L".part";
  const std::string bytes = Utf8(out);
  HANDLE f = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
  // Renamed when complete, so that the reader never sees half a report.
  MoveFileExW(partial.c_str(), (file + L"kx38-fonts-" + std::to_wstring(pid) + L".txt").c_str(),
              MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK FontsHookProc(int code, WPARAM wp, LPARAM lp) {
  static const UINT request = RegisterWindowMessageW(L"kx38-inspect-fonts");
  auto* msg = reinterpret_cast<MSG*>(lp);
  if (code == HC_ACTION && wp == PM_REMOVE && msg->message == request) {
    Report(msg->hwnd, static_cast<DWORD>(msg->wParam));
    msg->message = WM_NULL;  // nothing of ours reaches the dialog
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = instance;
  return TRUE;
}
