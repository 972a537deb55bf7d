// The data object of a loaded transfer file as the JSON of docs/jwc.md.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "tools/jwc/JsonOut.h"
#include "transfer/JwwGaibu.h"

// Writes the whole document: format, header, every entity in arrival order.
// False when the sink refused it.
bool WriteDrawingJson(const TJGdata& g, JsonOut& out);

// The text record keywords by kind number ("ch" 0 ... "c2" 9).
constexpr std::string_view kTextRecords[10] = {"ch", "cv", "cs", "cr", "co",
                                               "cp", "ct", "ck", "cz", "c2"};
// The kinds' names by code (1 line ... 15 sg); empty for codes without one.
std::string_view KindName(int code);

// The first UTF-16 unit of text that the answer's encoding (UTF-8 when utf8,
// else the ANSI code page) cannot hold, as the library's save would replace it.
std::optional<std::size_t> FirstUnencodable(std::u16string_view text, bool utf8);
// Whether some text an answer would carry (texts, dimension texts, fonts,
// the current font) cannot be held by the answer's encoding.
bool HasUnencodableText(const TJGdata& g);
