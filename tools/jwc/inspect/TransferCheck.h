// jwc check on a transfer file: the mistakes that make the host draw nothing
// or the wrong thing. The lines are decoded, split and taken as records by
// the transfer library itself; this only says what it made of each line.
#pragma once

#include <string_view>

#include "tools/jwc/inspect/Finding.h"

namespace jwc {

// The mistakes in a transfer file held in bytes, in line order (those of the
// file as a whole first): the encoding and line ends, an answer that begins
// with hq, records the host does not know or reads as something else,
// fields that are not numbers or out of range, attribute values outside
// what the host draws. An empty list: the host reads every line as meant.
Findings CheckTransferBytes(std::string_view bytes);

}  // namespace jwc
