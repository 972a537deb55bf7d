// Trying a file operation again while another program briefly holds the file.
// Virus scanners, the search indexer and sync clients (OneDrive, Dropbox) open
// a file the moment it is written or renamed, typically for a few hundred
// milliseconds; a rename or delete that meets them fails with a sharing
// violation, a lock violation or access denied.
#pragma once

#include <chrono>
#include <functional>

namespace platform {

// How one try of a file operation ended.
enum class TryResult {
  Done,    // it worked
  Busy,    // refused while someone holds the file: worth another try
  Failed,  // refused for good
};

// Waits the given time; the real one sleeps, tests record the pauses.
using Pause = std::function<void(std::chrono::milliseconds)>;

// Many times the usual hold of the programs above, short enough that a user
// who pressed OK is not left wondering.
inline constexpr std::chrono::milliseconds kBusyPatience{3000};

// Tries op until it is Done or Failed. While it answers Busy, pauses (10 ms,
// doubling up to 250 ms) and tries again, until the pauses add up to patience;
// the last try comes right after the last pause. True when op was Done.
bool RetryWhileBusy(const std::function<TryResult()>& op, const Pause& pause,
                    std::chrono::milliseconds patience = kBusyPatience);

// A pause that really sleeps.
Pause SleepingPause();

// The pause the file functions take between tries: a real sleep unless a
// test has put in its own (for example one that lets the file go). Returns
// the pause it replaces; an empty one restores the real sleep.
Pause ExchangeFilePause(Pause pause);
const Pause& FilePause();

}  // namespace platform
