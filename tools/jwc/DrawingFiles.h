// What the commands that look at a drawing share: loading a transfer file
// through the library, and handing their result to a file or standard output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/jwc/JwcCommand.h"
#include "transfer/JwwGaibu.h"

// Loads the transfer file at path into g; false (the message said why) when
// it cannot be read. "-" is refused: the library reads files, not streams.
bool LoadDrawing(JwcIo& io, const std::u16string& path, TJGdata& g);

// bytes to the file out (replaced atomically, so no reader sees half of it)
// or, without one, to standard output; kJwcDone, or kJwcFailed with the
// message.
int WriteResult(JwcIo& io, const std::optional<std::u16string>& out, std::string_view bytes);
