// The Win32 backend of the window toolkit: real windows and controls.
#pragma once

#include <memory>

#include "platform/Toolkit.h"

namespace platform {

// Forms become plain top-level windows with their own taskbar button; their
// controls become the standard Win32 controls, navigated by the dialog manager.
std::unique_ptr<tk::Toolkit> CreateWin32Toolkit();

}  // namespace platform
