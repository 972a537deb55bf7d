// jwc check on any bytes, as a transfer file and as a batch file: nothing
// crashes, and every finding is one line at a line the file has, in order.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "tools/jwc/inspect/BatchCheck.h"
#include "tools/jwc/inspect/TransferCheck.h"

namespace {

void CheckFindings(const jwc::Findings& found, std::string_view bytes) {
  // Line ends of any kind bound the line numbers: CR LF counts once, so
  // every CR and every LF together give at least as many.
  std::size_t ends = 0;
  for (const char c : bytes) ends += c == '\r' || c == '\n';
  std::size_t last = 0;
  for (const auto& f : found) {
    FUZZ_CHECK(!f.reason.empty() && !f.japanese.empty());
    FUZZ_CHECK(f.reason.find('\n') == std::string::npos);
    FUZZ_CHECK(f.japanese.find('\n') == std::string::npos);
    FUZZ_CHECK(f.line <= ends + 1);
    FUZZ_CHECK(f.line >= last);
    last = f.line;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckFindings(jwc::CheckTransferBytes(bytes), bytes);
  CheckFindings(jwc::CheckBatchBytes(bytes), bytes);
  return 0;
}
