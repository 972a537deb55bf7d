// The whole load path: the bytes of a transfer file in any encoding, written
// to a file and read back by OpenTempFile with every record interpreted.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "transfer/JwwGaibu.h"

namespace {

template <typename T>
void CheckCount(int n, const std::vector<T>& array) {
  FUZZ_CHECK(n >= 0);
  FUZZ_CHECK(static_cast<size_t>(n) <= array.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz_support::Folder();
  const auto path = dir.Path() / "JWC_TEMP.TXT";
  testing_support::WriteBytes(path, fuzz_support::Bytes(data, size));

  TJGdata g;
  g.OpenTempFile(path.u16string());

  // Every count stays within its array, whatever the records said.
  CheckCount(g.EntN, g.EntNo);
  CheckCount(g.EntLineN, g.EntLine);
  CheckCount(g.EntCircN, g.EntCirc);
  CheckCount(g.EntArcN, g.EntArc);
  CheckCount(g.EntTextN, g.EntText);
  CheckCount(g.EntPntN, g.EntPnt);
  CheckCount(g.EntMarkN, g.EntMark);
  CheckCount(g.EntDimN, g.EntDim);
  CheckCount(g.EntBlkN, g.EntBlk);
  CheckCount(g.EntSld2N, g.EntSld2);
  CheckCount(g.EntSld3N, g.EntSld3);
  CheckCount(g.EntSld4N, g.EntSld4);
  CheckCount(g.EntSldCN, g.EntSldC);
  CheckCount(g.EntSldEN, g.EntSldE);
  CheckCount(g.EntSldON, g.EntSldO);
  CheckCount(g.EntSldGN, g.EntSldG);
  // The current layer group indexes the scale table in the circle run.
  FUZZ_CHECK(g.CurLGrp >= 0 && static_cast<size_t>(g.CurLGrp) < g.LGrpScale.size());
  // No record makes more than one entity: the store never outgrows the file.
  FUZZ_CHECK(static_cast<size_t>(g.EntN) <= size);

  // Writing back everything that was read must not fail either.
  // Both walks, keeping every stored attribute, then the other way with
  // every attribute overridden.
  g.S_Init();
  g.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0);
  g.S_EntAllp(0, 0, 10, 2, 1, 3, 1, 255);
  return 0;
}
