/*
 * Leads from an entity's kind code to its printed name and to its attributes. In an entry of
 * EntNo, yn chooses the array and no is the index in it, which must lie within that array.
 */
#include "tools/jwc/inspect/Entities.h"

#include <cstddef>
#include <string_view>

namespace jwc {

namespace {

// Indexed by kind code: the order must follow the codes, and kKindSolidG must be the last index,
// as KindName lets codes through up to it.
constexpr std::string_view kKindNames[] = {
    "?",     "line",   "circle", "arc",    "text", "point", "mark", "dimension",
    "block", "solid2", "solid3", "solid4", "sc",   "se",    "so",   "sg"};

}  // namespace

std::string_view KindName(int kind) {
  if (kind < 1 || kind > kKindSolidG) return kKindNames[0];
  return kKindNames[static_cast<std::size_t>(kind)];
}

const TJwwEntAttr& AttrOf(const TJGdata& g, TJwwEntNo e) {
  const auto i = static_cast<std::size_t>(e.no);
  switch (e.yn) {
    case kKindLine:
      return g.EntLine[i].att;
    case kKindCircle:
      return g.EntCirc[i].att;
    case kKindArc:
      return g.EntArc[i].att;
    case kKindText:
      return g.EntText[i].att;
    case kKindPoint:
      return g.EntPnt[i].att;
    case kKindMark:
      return g.EntMark[i].att;
    case kKindDim:
      return g.EntDim[i].att;
    case kKindBlock:
      return g.EntBlk[i].att;
    case kKindSolid2:
      return g.EntSld2[i].att;
    case kKindSolid3:
      return g.EntSld3[i].att;
    case kKindSolid4:
      return g.EntSld4[i].att;
    case kKindSolidC:
      return g.EntSldC[i].att;
    case kKindSolidE:
      return g.EntSldE[i].att;
    case kKindSolidO:
      return g.EntSldO[i].att;
    case kKindSolidG:
      return g.EntSldG[i].att;
    default: {
      // Static because a reference to it is returned and must outlive the call.
      static const TJwwEntAttr none;
      return none;
    }
  }
}

}  // namespace jwc
