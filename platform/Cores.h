// How many cores this process may run on.
#pragma once

namespace platform {

// The processors in the process's affinity mask (a job object, start
// /affinity, a container or taskset may narrow it below the machine's), at
// least 1.
unsigned UsableCores();

}  // namespace platform
