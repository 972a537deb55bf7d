// jwc check --bat: the mistakes in the batch file through which the host
// starts a transformation that make it draw nothing or the wrong thing.
#pragma once

#include <string_view>

#include "tools/jwc/inspect/Finding.h"

namespace jwc {

// The mistakes in a batch file held in bytes, in line order: its encoding
// and line ends (cmd and the host read CP932 with CR LF, and no byte-order
// mark); no REM #jww; no REM #cd while the batch file runs something from
// its own folder (%~dp0), which then looks for JWC_TEMP.TXT where the host
// did not write it; start without /w, which lets the host read the file
// back before the program has answered; @echo off after a directive.
Findings CheckBatchBytes(std::string_view bytes);

}  // namespace jwc
