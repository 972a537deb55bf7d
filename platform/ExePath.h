// Where the running executable lives.
#pragma once

#include <string>

namespace platform {

// Full path of the running executable.
std::u16string ExecutableFullPath();

}  // namespace platform
