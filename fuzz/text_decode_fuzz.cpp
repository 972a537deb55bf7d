// The decoding half of loading, without the file: any bytes, any encoding.
// Fast, so it explores the decoders and the line splitter far more than the
// whole-load target can.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz_support::Bytes(data, size);
  const platform::DecodedText decoded = platform::DecodeWithByteOrderMark(bytes);
  const std::vector<std::u16string> lines = platform::SplitLines(decoded.text);

  // No line holds a line end or a NUL, and together they are never longer
  // than the text: splitting only removes characters.
  size_t total = 0;
  for (const std::u16string& line : lines) {
    FUZZ_CHECK(line.find_first_of(std::u16string_view(u"\r\n\0", 3)) == std::u16string::npos);
    total += line.size();
  }
  FUZZ_CHECK(total + lines.size() <= decoded.text.size() + 1);
  // Growth is bounded by the input: at most one UTF-16 unit per byte.
  FUZZ_CHECK(decoded.text.size() <= size);

  // Encoding what was decoded never fails, whatever it holds (lone
  // surrogates and replacement characters included).
  (void)platform::EncodeLinesCrLf(lines, true);
  (void)platform::EncodeLinesCrLf(lines, false);
  return 0;
}
