// The Escape test with its test probe; the real key comes from the platform.
#include "platform/Keyboard.h"

namespace platform {

namespace detail {
bool PhysicalEscapeDown();  // Keyboard_win.cpp / Keyboard_posix.cpp
}  // namespace detail

namespace {
EscapeProbe g_probe = nullptr;
}  // namespace

bool EscapeKeyDown() { return g_probe != nullptr ? g_probe() : detail::PhysicalEscapeDown(); }

void SetEscapeProbe(EscapeProbe probe) { g_probe = probe; }

}  // namespace platform
