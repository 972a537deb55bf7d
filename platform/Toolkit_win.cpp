// The Win32 backend: a plain top-level window whose controls are standard
// Win32 controls. Panels are drawn areas (the form's own background), so every
// control is a direct child of the form: the dialog manager then walks one
// z-order, which is set from the controls' Tab places.
#include "platform/Toolkit_win.h"

#include <windows.h>
// windows.h first: imm.h needs its types.
#include <imm.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/WindowPlacement.h"

namespace platform {
namespace {

constexpr wchar_t kFormClass[] = L"kx38Form";
constexpr int kIconId = 1;               // the icon's resource id in kx38.rc
constexpr int kFirstControlId = 1000;    // clear of IDOK and IDCANCEL
constexpr int kDroppedListHeight = 200;  // a list's open part, beside its closed height

std::wstring Wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }
std::u16string Utf16(std::wstring_view s) { return std::u16string(s.begin(), s.end()); }
COLORREF ToColorRef(tk::Rgb c) { return RGB(c.r, c.g, c.b); }

[[noreturn]] void ThrowLastError(const char* what) {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

// A control window; each method is one message.
class ControlWin : public tk::ControlPeer {
 public:
  explicit ControlWin(HWND h) : h_(h) {}
  std::u16string Text() const override {
    std::wstring buf(static_cast<size_t>(GetWindowTextLengthW(h_)) + 1, L'\0');
    const int got = GetWindowTextW(h_, buf.data(), static_cast<int>(buf.size()));
    return Utf16(std::wstring_view(buf.data(), static_cast<size_t>(std::max(got, 0))));
  }
  void SetText(std::u16string_view text) override { SetWindowTextW(h_, Wide(text).c_str()); }
  void Focus() override { SetFocus(h_); }
  // RDW_UPDATENOW paints before returning: the status line changes at once,
  // also when the run sets it from the worker of RunBusy.
  void RepaintNow() override {
    RedrawWindow(h_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  void ClearItems() override {}
  void AddItem(std::u16string_view) override {}
  int ItemCount() const override { return 0; }
  std::u16string ItemText(int) const override { return {}; }
  int ItemIndex() const override { return -1; }
  void SetItemIndex(int) override {}

 protected:
  HWND h_;
};

class ComboBoxWin final : public ControlWin {
 public:
  using ControlWin::ControlWin;
  void ClearItems() override { SendMessageW(h_, CB_RESETCONTENT, 0, 0); }
  void AddItem(std::u16string_view item) override {
    const std::wstring s = Wide(item);
    SendMessageW(h_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
  int ItemCount() const override { return static_cast<int>(SendMessageW(h_, CB_GETCOUNT, 0, 0)); }
  std::u16string ItemText(int index) const override {
    const LRESULT len = SendMessageW(h_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (len == CB_ERR) return {};
    std::wstring buf(static_cast<size_t>(len) + 1, L'\0');
    const LRESULT got = SendMessageW(h_, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(buf.data()));
    if (got == CB_ERR) return {};
    return Utf16(std::wstring_view(buf.data(), static_cast<size_t>(got)));
  }
  int ItemIndex() const override {
    return static_cast<int>(SendMessageW(h_, CB_GETCURSEL, 0, 0));  // CB_ERR (-1): none
  }
  // An index out of range selects nothing: CB_SETCURSEL clears the selection.
  void SetItemIndex(int index) override {
    SendMessageW(h_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
};

// A panel is an area of the form with the form's background; it has no window.
class PanelArea final : public tk::ControlPeer {
 public:
  explicit PanelArea(std::u16string text) : text_(std::move(text)) {}
  std::u16string Text() const override { return text_; }
  void SetText(std::u16string_view text) override { text_ = text; }
  void Focus() override {}
  void RepaintNow() override {}
  void ClearItems() override {}
  void AddItem(std::u16string_view) override {}
  int ItemCount() const override { return 0; }
  std::u16string ItemText(int) const override { return {}; }
  int ItemIndex() const override { return -1; }
  void SetItemIndex(int) override {}

 private:
  std::u16string text_;
};

// How one control kind is made, as data.
struct CreateArgs {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
  int extraHeight;  // lists: the open part below the closed box
};

CreateArgs ArgsFor(const tk::ControlSpec& spec) {
  const DWORD tab = spec.tabOrder >= 0 ? WS_TABSTOP : 0;
  switch (spec.kind) {
    case tk::ControlKind::Label:
      // Label texts are data, not mnemonics: show '&' as it is.
      return {L"STATIC", SS_NOPREFIX | (spec.centred ? DWORD{SS_CENTER} : DWORD{SS_LEFT}), 0, 0};
    case tk::ControlKind::Button:
      return {L"BUTTON",
              tab | (spec.defaultButton ? DWORD{BS_DEFPUSHBUTTON} : DWORD{BS_PUSHBUTTON}), 0, 0};
    case tk::ControlKind::ComboBox:
      return {L"COMBOBOX", tab | CBS_DROPDOWNLIST | WS_VSCROLL, 0, kDroppedListHeight};
    case tk::ControlKind::Edit:
      return {L"EDIT", tab | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 0};
    case tk::ControlKind::Memo:
      // ES_AUTOHSCROLL on a multi-line edit turns word wrap off. Without
      // ES_WANTRETURN, Enter goes to the default button (via DM_GETDEFID).
      return {L"EDIT",
              tab | ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                  (spec.readOnly ? DWORD{ES_READONLY} : 0) |
                  (spec.verticalScrollBar ? DWORD{WS_VSCROLL} : 0),
              WS_EX_CLIENTEDGE, 0};
    case tk::ControlKind::Panel:
      break;
  }
  return {L"STATIC", 0, 0, 0};
}

// A named CALLBACK, not a lambda: on x86 the callback must be stdcall, which
// a lambda cannot be converted to.
BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (GetMonitorInfoW(monitor, &mi)) {
    const RECT& w = mi.rcWork;
    reinterpret_cast<std::vector<tk::ScreenRect>*>(data)->push_back(
        {w.left, w.top, w.right, w.bottom});
  }
  return TRUE;
}

// The work areas of all monitors now attached (the screen less the taskbar
// and other docked bars).
std::vector<tk::ScreenRect> MonitorWorkAreas() {
  std::vector<tk::ScreenRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

// MessageBoxW centres on its owner; this hook moves the box to the centre of
// the owner's screen the moment it is activated, and then unhooks itself.
thread_local HHOOK centreHook = nullptr;

LRESULT CALLBACK CentreMessageBox(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_ACTIVATE && centreHook) {
    const HWND box = reinterpret_cast<HWND>(wp);
    wchar_t cls[16] = {};
    GetClassNameW(box, cls, 16);
    if (std::wstring_view(cls) == L"#32770") {  // the message box's dialog class
      UnhookWindowsHookEx(centreHook);
      centreHook = nullptr;
      RECT r{};
      MONITORINFO mi{};
      mi.cbSize = sizeof mi;
      if (GetWindowRect(box, &r) &&
          GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &mi)) {
        const RECT& s = mi.rcMonitor;
        const LONG x = s.left + ((s.right - s.left) - (r.right - r.left)) / 2;
        const LONG y = s.top + ((s.bottom - s.top) - (r.bottom - r.top)) / 2;
        SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

class FormWin final : public tk::FormPeer {
 public:
  FormWin(tk::TForm& owner, const tk::FormSpec& spec);
  ~FormWin() override;
  FormWin(const FormWin&) = delete;
  FormWin& operator=(const FormWin&) = delete;

  std::unique_ptr<tk::ControlPeer> CreateControl(tk::TControl& owner,
                                                 const tk::ControlSpec& spec) override;
  int Left() const override { return WindowRect().left; }
  int Top() const override { return WindowRect().top; }
  void MoveTo(int left, int top) override;
  void Close() override;
  void ShowMessage(std::u16string_view text, std::u16string_view caption) override;
  void ShowAndRun() override;
  void RunBusy(const std::function<void()>& work) override;
  bool StopAsked() const override { return stopAsked_.load(std::memory_order_relaxed); }

 private:
  struct Child {
    HWND hwnd;
    tk::TControl* control;
    HBRUSH brush;  // its own background, or the form's
    COLORREF colour;
  };

  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  // Dispatches what is not input until the worker of RunBusy has ended or
  // the time is up; true when it has ended.
  bool WaitForWorker(DWORD ms);
  // The session ends during a run: see WM_ENDSESSION.
  void EndWithSession();
  RECT WindowRect() const;
  const Child* Find(HWND h) const;
  tk::TButton* ButtonFor(int id) const;
  void ApplyTabOrder();

  tk::TForm& owner_;
  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  COLORREF background_;
  HBRUSH backgroundBrush_ = nullptr;
  std::vector<HBRUSH> ownBrushes_;
  std::vector<Child> children_;
  int nextId_ = kFirstControlId;
  bool hasDefault_ = false;
  bool closing_ = false;
  bool busy_ = false;
  std::atomic<bool> stopAsked_{false};
  HANDLE busyDone_ = nullptr;          // set by the worker of RunBusy as it ends
  std::thread* busyWorker_ = nullptr;  // the worker itself, while RunBusy runs
  HWND focusWhenInactive_ = nullptr;
};

// LR_SHARED: the system keeps the icon; it is never destroyed by us.
HICON LoadProgramIcon(int sizeMetric) {
  const int size = GetSystemMetrics(sizeMetric);
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconId),
                                       IMAGE_ICON, size, size, LR_SHARED));
}

void RegisterFormClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (GetClassInfoExW(instance, kFormClass, &wc)) return;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.lpszClassName = kFormClass;
  if (!RegisterClassExW(&wc)) ThrowLastError("RegisterClassExW");
}

FormWin::FormWin(tk::TForm& owner, const tk::FormSpec& spec)
    : owner_(owner),
      instance_(GetModuleHandleW(nullptr)),
      background_(ToColorRef(spec.background)) {
  RegisterFormClass(instance_, &FormWin::Proc);
  backgroundBrush_ = CreateSolidBrush(background_);
  font_ = CreateFontW(-spec.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, Wide(spec.fontName).c_str());
  // A fixed single border: a caption and no sizing frame or maximise box.
  constexpr DWORD style =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  // WS_EX_APPWINDOW: the form itself has the taskbar button; there is no
  // hidden owner window.
  constexpr DWORD exStyle = WS_EX_APPWINDOW;
  RECT r{0, 0, spec.clientWidth, spec.clientHeight};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  hwnd_ = CreateWindowExW(exStyle, kFormClass, Wide(spec.caption).c_str(), style, CW_USEDEFAULT,
                          CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                          instance_, this);  // Proc sets hwnd_ on WM_NCCREATE
  if (!hwnd_) ThrowLastError("CreateWindowExW");
  // The window's own icons (not the class's): WM_GETICON then answers with
  // them, at the sizes the caption and the taskbar want.
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadProgramIcon(SM_CXICON)));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(LoadProgramIcon(SM_CXSMICON)));
}

FormWin::~FormWin() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
  if (backgroundBrush_) DeleteObject(backgroundBrush_);
  for (HBRUSH b : ownBrushes_) DeleteObject(b);
}

std::unique_ptr<tk::ControlPeer> FormWin::CreateControl(tk::TControl& owner,
                                                        const tk::ControlSpec& spec) {
  if (spec.kind == tk::ControlKind::Panel) return std::make_unique<PanelArea>(spec.text);
  // Panels have no window: place the control in the form's client area.
  int x = spec.left, y = spec.top;
  for (const tk::TControl* p = spec.parent; p; p = p->Spec().parent) {
    x += p->Spec().left;
    y += p->Spec().top;
  }
  const CreateArgs args = ArgsFor(spec);
  int id = nextId_++;
  if (spec.defaultButton) {
    id = IDOK;
    hasDefault_ = true;
  } else if (spec.cancelButton) {
    id = IDCANCEL;  // what IsDialogMessageW sends for Escape
  }
  const HWND h = CreateWindowExW(
      args.exStyle, args.className, Wide(spec.text).c_str(), WS_CHILD | WS_VISIBLE | args.style, x,
      y, spec.width, spec.height + args.extraHeight, hwnd_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  if (!h) ThrowLastError("CreateWindowExW");
  SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

  Child child{h, &owner, backgroundBrush_, background_};
  if (spec.background) {
    child.colour = ToColorRef(*spec.background);
    child.brush = CreateSolidBrush(child.colour);
    ownBrushes_.push_back(child.brush);
  }
  children_.push_back(child);

  switch (spec.kind) {
    case tk::ControlKind::Edit:
      SendMessageW(h, EM_SETLIMITTEXT, 0, 0);  // 0: as long as the system allows
      return std::make_unique<ControlWin>(h);
    case tk::ControlKind::ComboBox:
      // The closed box's height is its selection field plus 3 px above and
      // below; the height given to CreateWindow includes the open list.
      SendMessageW(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), spec.height - 6);
      // NULL context: the input method stays off while the list has the focus.
      if (spec.imeOff) ImmAssociateContext(h, nullptr);
      return std::make_unique<ComboBoxWin>(h);
    default:
      if (spec.imeOff) ImmAssociateContext(h, nullptr);
      return std::make_unique<ControlWin>(h);
  }
}

RECT FormWin::WindowRect() const {
  RECT r{};
  if (hwnd_) GetWindowRect(hwnd_, &r);
  return r;
}

void FormWin::MoveTo(int left, int top) {
  const RECT r = WindowRect();
  // The title bar is the band above the client area: frame and caption.
  POINT client{0, 0};
  ClientToScreen(hwnd_, &client);
  const tk::WindowExtent extent{static_cast<int>(r.right - r.left),
                                static_cast<int>(r.bottom - r.top),
                                static_cast<int>(client.y - r.top)};
  const tk::ScreenPoint p = tk::ReachablePosition(left, top, extent, MonitorWorkAreas());
  SetWindowPos(hwnd_, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWin::Close() {
  // A close while the run works asks it to stop; the window closes when it
  // has, as it would have anyway.
  if (busy_) {
    stopAsked_.store(true, std::memory_order_relaxed);
    return;
  }
  if (closing_ || !hwnd_) return;
  closing_ = true;
  // The window goes even if the close handler throws.
  struct DestroyOnExit {
    HWND h;
    ~DestroyOnExit() { DestroyWindow(h); }
  } destroy{hwnd_};
  owner_.FormClose();
}

void FormWin::ShowMessage(std::u16string_view text, std::u16string_view caption) {
  centreHook = SetWindowsHookExW(WH_CBT, CentreMessageBox, nullptr, GetCurrentThreadId());
  MessageBoxW(hwnd_, Wide(text).c_str(), Wide(caption).c_str(), MB_OK);
  if (centreHook) {  // the box never became active
    UnhookWindowsHookEx(centreHook);
    centreHook = nullptr;
  }
}

// The dialog manager moves the focus along the z-order, so the controls that
// Tab reaches go first, in their Tab places; the others follow.
void FormWin::ApplyTabOrder() {
  std::vector<Child> order = children_;
  std::stable_sort(order.begin(), order.end(), [](const Child& a, const Child& b) {
    const int ta = a.control->Spec().tabOrder, tb = b.control->Spec().tabOrder;
    return (ta >= 0 && tb < 0) || (ta >= 0 && tb >= 0 && ta < tb);
  });
  HWND after = HWND_TOP;
  for (const Child& c : order) {
    SetWindowPos(c.hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = c.hwnd;
  }
}

void FormWin::ShowAndRun() {
  ApplyTabOrder();
  owner_.FormShow();
  if (!hwnd_) return;  // closed while showing
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // IsDialogMessageW gives the plain window a dialog's keys: Tab, Enter
    // (default button), Escape (IDCANCEL) and Alt+access keys.
    // Wine's combo box eats Alt+F4 (its WM_SYSKEYDOWN never reaches
    // DefWindowProc); Windows closes the top-level window whichever control
    // has the focus, so route it there ourselves.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4 && hwnd_ && IsChild(hwnd_, msg.hwnd)) {
      PostMessageW(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
      continue;
    }
    if (hwnd_ && IsDialogMessageW(hwnd_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Keys and mouse messages, on the client area and on the frame: what the
// user does to the window.
bool IsInput(UINT msg) {
  return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
         (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
         (msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK);
}

// Escape, or Alt+F4, as the busy loop sees it. The disabled window has no
// focused control, so the keys come as WM_SYSKEYDOWN to it; WM_KEYDOWN is
// taken as well. A press this short may fall between two reads of the
// key's state by the work; its message does not.
bool AsksToStop(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  if (msg.wParam == VK_ESCAPE) return true;
  const bool alt = (msg.lParam & (LPARAM{1} << 29)) != 0;
  return msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4 && alt;
}

// The work runs on a thread of its own while this thread, the window's, waits
// for it in a message loop: Windows takes a window whose thread has not
// asked for messages for five seconds for hung, covers it with a ghost
// window and offers to end the program, which would leave the input and a
// temporary file behind. The loop dispatches what the system and other
// programs send (repaints, the status texts the work sets from its thread,
// WM_NULL probes) and drops input; the window is disabled as well, so that
// no click, key or close reaches the form and nothing re-enters it. Escape,
// Alt+F4 and a close (WM_CLOSE from the taskbar or another program) only
// ask the work to stop (StopAsked).
void FormWin::RunBusy(const std::function<void()>& work) {
  if (!busy_) stopAsked_.store(false, std::memory_order_relaxed);
  if (!hwnd_ || busy_) {
    work();
    return;
  }
  const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!done) {
    work();  // no way to wait: as before, on this thread
    return;
  }
  std::exception_ptr failure;
  std::thread worker;
  try {
    worker = std::thread([&] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      SetEvent(done);  // the last thing the worker does
    });
  } catch (...) {
    CloseHandle(done);
    work();  // no thread could be started: on this thread
    return;
  }
  busy_ = true;
  busyDone_ = done;
  busyWorker_ = &worker;
  const BOOL wasEnabled = !EnableWindow(hwnd_, FALSE);
  bool quit = false;
  int quitCode = 0;
  for (;;) {
    // Every few milliseconds the key is read here too: Escape held stops
    // the run even while its threads are deep in a search.
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &done, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) break;
    if (woke == WAIT_TIMEOUT) {
      if (EscapeKeyDown()) stopAsked_.store(true, std::memory_order_relaxed);
      continue;
    }
    if (woke != WAIT_OBJECT_0 + 1) {  // the wait itself failed: just wait
      WaitForSingleObject(done, INFINITE);
      break;
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {  // kept for the outer loop, after the work
        quit = true;
        quitCode = static_cast<int>(msg.wParam);
        continue;
      }
      if (IsInput(msg.message)) {
        if (AsksToStop(msg)) stopAsked_.store(true, std::memory_order_relaxed);
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  if (worker.joinable()) worker.join();
  busyWorker_ = nullptr;
  busyDone_ = nullptr;
  CloseHandle(done);
  if (wasEnabled && hwnd_) EnableWindow(hwnd_, TRUE);
  busy_ = false;
  if (quit) PostQuitMessage(quitCode);
  if (failure) std::rethrow_exception(failure);
}

bool FormWin::WaitForWorker(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (!busyDone_ || now >= end) return false;
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &busyDone_, static_cast<DWORD>(end - now),
                                                   QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) return true;
    if (woke != WAIT_OBJECT_0 + 1) return false;  // timed out or failed
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {  // for RunBusy's loop, which keeps it
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
      }
      if (IsInput(msg.message)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// Once WM_ENDSESSION has returned the system may end the process at any
// moment, whatever its threads are doing; Wine ends it at once, and its end
// of a process whose thread is itself just ending can crash it. So the run
// is stopped and waited for here, a few seconds at most: its temporary file
// goes and the host's file stays as it was. Then the process ends here, its
// worker joined: nothing of it runs after the session's end, neither the
// settings' save nor the message that the run stopped.
void FormWin::EndWithSession() {
  stopAsked_.store(true, std::memory_order_relaxed);
  if (!WaitForWorker(5000)) return;  // still working: the system ends it
  if (busyWorker_ && busyWorker_->joinable()) busyWorker_->join();
  ExitProcess(0);
}

const FormWin::Child* FormWin::Find(HWND h) const {
  for (const Child& c : children_)
    if (c.hwnd == h) return &c;
  return nullptr;
}

tk::TButton* FormWin::ButtonFor(int id) const {
  for (const Child& c : children_)
    if (GetDlgCtrlID(c.hwnd) == id && c.control->Spec().kind == tk::ControlKind::Button)
      return static_cast<tk::TButton*>(c.control);
  return nullptr;
}

LRESULT CALLBACK FormWin::Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* created = static_cast<FormWin*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    created->hwnd_ = h;
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<FormWin*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  if (!self) return DefWindowProcW(h, msg, wp, lp);
  // No exception may unwind through user32: a failing handler leaves the
  // window as it is.
  try {
    return self->Handle(msg, wp, lp);
  } catch (...) {
    return 0;
  }
}

LRESULT FormWin::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  const HWND h = hwnd_;
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT r{};
      GetClientRect(h, &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, backgroundBrush_);
      return 1;
    }
    // Labels, and read-only edits such as the memo, ask with
    // WM_CTLCOLORSTATIC; buttons ask for the colour around their face.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const Child* c = Find(reinterpret_cast<HWND>(lp));
      SetBkColor(reinterpret_cast<HDC>(wp), c ? c->colour : background_);
      return reinterpret_cast<LRESULT>(c ? c->brush : backgroundBrush_);
    }
    case WM_COMMAND:
      // While busy, a click sent by another program (BM_CLICK) is refused too.
      if (HIWORD(wp) == BN_CLICKED) {
        tk::TButton* b = busy_ ? nullptr : ButtonFor(LOWORD(wp));
        if (b) b->Click();
        return 0;
      }
      break;
    // The dialog manager and multi-line edits ask a plain window for its
    // default button; a dialog's DefDlgProc would answer this.
    case DM_GETDEFID:
      return hasDefault_ ? MAKELRESULT(IDOK, DC_HASDEFID) : 0;
    case WM_ACTIVATE:
      // A plain window does not keep its focused control across activation.
      if (LOWORD(wp) == WA_INACTIVE) {
        const HWND f = GetFocus();
        focusWhenInactive_ = (f && IsChild(h, f)) ? f : nullptr;
      } else if (!HIWORD(wp)) {  // not minimised
        HWND f = focusWhenInactive_ ? focusWhenInactive_ : GetNextDlgTabItem(h, nullptr, FALSE);
        if (f && IsWindow(f)) SetFocus(f);
      }
      return 0;
    case WM_CLOSE:  // close box, system menu, Alt+F4
      Close();
      return 0;
    case WM_ENDSESSION:
      // The session ends, and the process with it once this returns.
      if (wp && busy_) EndWithSession();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(h, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

class Win32Toolkit final : public tk::Toolkit {
 public:
  std::unique_ptr<tk::FormPeer> CreateFormPeer(tk::TForm& owner,
                                               const tk::FormSpec& spec) override {
    return std::make_unique<FormWin>(owner, spec);
  }
};

}  // namespace

std::unique_ptr<tk::Toolkit> CreateWin32Toolkit() { return std::make_unique<Win32Toolkit>(); }

}  // namespace platform
