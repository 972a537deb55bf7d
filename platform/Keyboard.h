// Keyboard state read directly, bypassing the message queue.
#pragma once

namespace platform {

// The Escape key is physically down now. The portable build has no keyboard
// and answers false unless a test probe is set.
bool EscapeKeyDown();

// Lets tests hold the key down: while a probe is set, EscapeKeyDown returns
// what it returns. nullptr restores the real keyboard.
using EscapeProbe = bool (*)();
void SetEscapeProbe(EscapeProbe probe);

}  // namespace platform
