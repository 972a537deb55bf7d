// jwc write's JSON input: any bytes through the streaming reader into the
// store, then the re-emission. Properties: a refusal is a JsonError and
// nothing else; a document taken in, written out as jwc read writes it and
// taken in again, gives the same JSON (the store keeps every member).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "tools/jwc/AnswerJson.h"
#include "tools/jwc/ByteSource.h"
#include "tools/jwc/DrawingJson.h"
#include "tools/jwc/JsonOut.h"
#include "tools/jwc/JsonReader.h"

namespace {

// The store as JSON; nullptr-free: the store is whole.
std::string AsJson(const TJGdata& g) {
  std::string text;
  JsonOut out([&text](std::string_view piece) {
    text += piece;
    return true;
  });
  FUZZ_CHECK(WriteDrawingJson(g, out));
  return text;
}

// Takes the document in; false when it is refused.
bool Take(std::string_view bytes, TJGdata& g) {
  MemorySource source(bytes);
  JsonReader reader(source, std::uint64_t{1} << 20);
  try {
    ReadAnswerJson(reader, g);
    return true;
  } catch (const JsonError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto g = std::make_unique<TJGdata>();
  if (!Take(fuzz_support::Bytes(data, size), *g)) return 0;
  try {
    CheckEncodable(*g);
  } catch (const JsonError&) {
  }
  const std::string once = AsJson(*g);
  g->S_Init();
  g->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  g->S_Init();
  g->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);

  const auto again = std::make_unique<TJGdata>();
  FUZZ_CHECK(Take(once, *again));
  FUZZ_CHECK(AsJson(*again) == once);
  return 0;
}
