// The one-line message for a file that could not be replaced, by the reason
// the platform gives (platform::LastWriteFault); the file is as it was.
#pragma once

#include <string>

#include "tools/jwc/JwcCommand.h"

int FailWrite(JwcIo& io, const std::u16string& path);
