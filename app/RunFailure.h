// What the user is told when OK could not change the drawing. Each message
// says that the drawing is as it was, why, and what to do next; the dialog
// shows it captioned with the application title.
#pragma once

#include <string>

#include "platform/FileSystem.h"

// The message for an answer that could not be put in place.
std::u16string SaveFailureMessage(platform::WriteFault fault);

// The message for a run that ran out of memory.
extern const char16_t kOutOfMemoryMessage[];
// The message for OK on a transfer file that could not be read whole.
extern const char16_t kReadFailedMessage[];
// The message for a run the user stopped (Escape, or closing the window).
extern const char16_t kStoppedMessage[];
// The message for a run that failed in any other way.
extern const char16_t kRunFailedMessage[];
