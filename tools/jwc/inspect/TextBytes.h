// The byte-level mistakes shared by transfer files and batch files: the
// encoding the bytes are in and the line ends, judged as the host reads
// them (CR LF, CP932 or UTF-8 with its mark).
#pragma once

#include <string>
#include <string_view>

#include "platform/TextCodec.h"
#include "tools/jwc/inspect/Finding.h"

namespace jwc {

struct DecodedBytes {
  std::u16string text;  // decoded as the library decodes the file
  platform::TextEncoding encoding;
};

DecodedBytes Decode(std::string_view bytes);

// True when bytes carry no byte-order mark, hold a byte above 0x7F and are
// valid UTF-8 throughout: text written in UTF-8 that the host will read as
// CP932. line gets the line of the first such byte.
bool LooksLikeUnmarkedUtf8(std::string_view bytes, std::size_t& line);

// Appends a finding for the first line that ends in LF or CR alone (with the
// count of such lines), and one for the first character that could not be
// decoded (U+FFFD where the bytes held none).
void CheckLineEnds(const std::u16string& text, Findings& out);
void CheckUndecodable(const DecodedBytes& d, std::string_view bytes, Findings& out);

}  // namespace jwc
