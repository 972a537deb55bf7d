// Feeding transfer-file lines straight to the line interpreter.
#pragma once

#include <initializer_list>
#include <string_view>

#include "transfer/JwwGaibu.h"
#include "transfer/TJGdataTestAccess.h"

namespace reader_test {

inline void Feed(TJGdata& g, std::initializer_list<std::u16string_view> lines) {
  for (std::u16string_view line : lines) TJGdataTestAccess::ReadLine(g, line);
}

}  // namespace reader_test
