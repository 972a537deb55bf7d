// Paths in the form that the Windows file functions accept at any length.
// Without it they refuse paths of MAX_PATH (260) characters or more unless the
// user has switched long paths on system-wide, and a folder nested deep in
// Downloads or OneDrive easily gets there.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Turns a path into its full form (the platform's GetFullPathName); empty
// when that fails.
using FullPathFn = std::function<std::u16string(std::u16string_view)>;

// "C:\dir\file" becomes "\\?\C:\dir\file", "\\server\share\file" becomes
// "\\?\UNC\server\share\file"; a path that already has such a prefix (or
// names a device, "\\.\") is returned as it is. The prefix switches off the
// system's own clean-up of the path, so a path that is not already plain
// (relative, forward slashes, "." or ".." parts, doubled separators) is first
// made full by fullPath; one that is plain is kept exactly, so a folder whose
// name really ends in a dot or a blank keeps it. Empty stays empty; a path
// that cannot be made full is returned unchanged.
std::u16string ExtendedLengthPath(std::u16string_view path, const FullPathFn& fullPath);

}  // namespace platform
