// File-system stand-ins with one meaning on every platform. Paths are UTF-16.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A regular file (or a link to one) exists at path; false for folders and for
// an empty path. True also while another process holds the file open.
bool IsRegularFile(const std::u16string& path);
// The file's size in bytes as its folder entry gives it; 0 when unknown.
std::uint64_t FileBytes(const std::u16string& path);

// Deletes a file with the result rules of RemoveFile: false for an empty or
// invalid path, a missing folder or file, denied access or a file in use.
bool DeleteFileAt(const std::u16string& path);

// The same, trying again for up to patience while another program holds the
// file (a scanner or sync client that let go in time never makes it fail).
bool DeleteFileWhenFree(const std::u16string& path, std::chrono::milliseconds patience);

// Reads every byte of the file, letting others read but not write meanwhile.
// nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::u16string& path);

// Receives the next piece of a file's bytes.
using PieceFn = std::function<void(std::string_view piece)>;
// Reads the file twice over one handle, letting others read but not write
// meanwhile: every piece to first, then from the start again every piece to
// second. The pieces are at most pieceBytes long and pass through one reused
// buffer, so a large file is never held whole. While another program holds
// the file against readers (a scanner or sync client that opened it without
// sharing just after the host wrote it), the open is tried again for about
// three seconds, as a replacement's rename is. False when the file cannot be
// opened or a read fails; a failure in the second pass comes after some of
// its pieces.
bool ReadFileTwice(const std::u16string& path, std::size_t pieceBytes, const PieceFn& first,
                   const PieceFn& second);

// For tests: asked before each read that ReadFileTwice makes, with the number
// of reads made before it on that file (both passes, from 0); true makes
// that read fail as a failing disk would. Returns the hook it replaces; an
// empty one lets every read through. Exchanged only while no file is read.
using ReadFault = std::function<bool(std::size_t read)>;
ReadFault ExchangeReadFault(ReadFault fault);

// Replaces the file's content with bytes so that a reader never sees a
// partial file: the bytes go to a temporary file in the same folder, which is
// flushed and then renamed over path. While another program holds path or
// the temporary file for a moment, the rename and the clean-up are tried
// again for about three seconds. False on any failure; the temporary file is
// removed then and path is left as it was.
bool ReplaceFileContent(const std::u16string& path, std::string_view bytes);

// Removes from folder (a path ending in its separator) the files under the
// temporary names that ReplaceFileContent gives (kx38tmp, eight hex digits,
// .tmp) that were last written longer than age ago: what runs ended midway
// left behind. Only files, never folders; every failure is passed over.
void RemoveStaleTemporaries(const std::u16string& folder, std::chrono::seconds age);

// Takes one piece of the new content; false when it could not be written.
using ContentSink = std::function<bool(std::string_view)>;
// The same replacement for content made piece by piece, so that a large
// answer never has to be held whole: produce hands every piece to the sink
// and returns false to give up. A false from either side, or an exception
// from produce, leaves path as it was.
bool ReplaceFileContentWith(const std::u16string& path,
                            const std::function<bool(const ContentSink&)>& produce);

// Why the last replacement on this thread failed, in terms a user can act on.
enum class WriteFault {
  None,      // it succeeded
  InUse,     // another program held the file past the retries
  Denied,    // the file or its folder may not be written (read-only, no rights)
  NoRoom,    // the disk or the user's quota is full
  NoMemory,  // memory ran out while the content was made
  Other,
};
WriteFault LastWriteFault();
// Makes fault this thread's last: for a replacement that another thread made
// on this one's behalf.
void SetLastWriteFault(WriteFault fault);

}  // namespace platform
