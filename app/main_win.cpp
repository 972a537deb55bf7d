// Program block: initialise, give the dialog its own taskbar button, set the
// title, create the dialog as the main window and run until it closes.
#include <windows.h>
// windows.h first: commctrl.h needs its types.
#include <commctrl.h>

#include <new>

#include "app/RunFailure.h"
#include "app/Unit1.h"
#include "platform/ExePath.h"
#include "platform/Toolkit_win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Jw_cad starts us in a folder of its own files: never load a DLL from the
  // exe's folder or the working directory, only from System32.
  // SetDefaultDllDirectories is looked up, not imported: Windows 7 without
  // update KB2533623 lacks it and would refuse to start the exe at all.
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const FARPROC found =
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
  if (found) {
    // Through void(*)(): the one function-pointer cast GCC does not warn about.
    reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void (*)()>(found))(
        LOAD_LIBRARY_SEARCH_SYSTEM32);
  } else {
    SetDllDirectoryW(L"");  // at least drop the working directory from the search
  }
  try {
    // Registers the version-6 controls that the manifest asks for.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);

    tk::Application application;
    application.Title = kAppTitle;
    // The toolkit makes the form an unowned WS_EX_APPWINDOW window: the dialog
    // itself has the taskbar button.
    const auto toolkit = platform::CreateWin32Toolkit();
    TForm1 form1(*toolkit, application, platform::ExecutableFullPath());
    form1.ShowAndRun();
    return 0;
  } catch (const std::bad_alloc&) {
    // Memory ran out while the transfer file was read; it is untouched. The
    // unwinding freed what was read, so the message box has room.
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(kOutOfMemoryMessage),
                reinterpret_cast<const wchar_t*>(kAppTitle), MB_OK | MB_TASKMODAL);
    return 1;
  } catch (...) {
    return 1;  // no window could be made: nothing to tell the user through
  }
}
