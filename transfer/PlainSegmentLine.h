// Internal to the transfer-file reader: the line that nearly every line of a
// large file is, a segment's four plain numbers, read without the field
// table. Shared by the reader's own thread and the read-ahead's parsers.
#pragma once

#include <string_view>

// A line of exactly four fields, each beginning with a digit, a sign or a
// point and made of those and 'e' or 'E' only, parted by U+0020 blanks and
// not ended by one: its numbers into v, read as the tokenizer and the entity
// records read them (such a line can be nothing but a segment). False, with
// v undefined, for any other line.
bool PlainSegmentNumbers(std::u16string_view line, double v[4]);
