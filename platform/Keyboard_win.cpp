// The Escape key's state at this moment, not as the message queue saw it.
#include <windows.h>

namespace platform::detail {

bool PhysicalEscapeDown();

bool PhysicalEscapeDown() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

}  // namespace platform::detail
