/*
 * Counts and measures a loaded drawing in one pass, Summarise, and prints the result either as
 * lines for a reader or as one JSON object. Both printers take counts and extent from that summary
 * and the rest, such as scales, paper and current layer, straight from the drawing. They report
 * the same facts, so a new one belongs in both.
 */
#include "tools/jwc/inspect/Info.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/TextCodec.h"
#include "tools/jwc/inspect/Entities.h"
#include "util/MyFunc.h"

namespace jwc {

namespace {

std::string Number(double x) {
  std::string s;
  AppendFloatText(s, x);
  return s;
}

// A number in JSON: null where no JSON number can stand.
std::string JsonNumber(double x) { return std::isfinite(x) ? Number(x) : "null"; }

std::string JsonString(std::u16string_view s) {
  std::string out = "\"";
  for (const char c : platform::EncodeUtf8(s)) {
    // Where char is signed, the bytes of Japanese text are negative and would pass for control
    // characters in the test below.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      static const char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// One digit, as layers and groups are shown: 10 gives "A". The mask keeps the index within the
// table for any n.
std::string Hex(int n) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string(1, digits[n & 15]);
}

// An index outside the list gives the empty name. It is static because the result is a reference.
const std::u16string& Name(const std::vector<std::u16string>& names, int i) {
  static const std::u16string none;
  return i >= 0 && static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)]
                                                              : none;
}

}  // namespace

DrawingInfo Summarise(const TJGdata& g) {
  DrawingInfo info;
  info.entities = g.EntN;
  for (int k = 0; k < g.EntN; ++k) {
    const TJwwEntNo e = g.EntNo[static_cast<std::size_t>(k)];
    // The test keeps the index within byKind. An entity of unknown kind still counts in the total
    // and under a layer, so the kinds may add up to less than the total.
    if (e.yn >= 1 && e.yn <= kKindSolidG) ++info.byKind[static_cast<std::size_t>(e.yn)];
    const TJwwEntAttr& a = AttrOf(g, e);
    // A layer gets its entry with its first entity, so layers without entities are not listed.
    ++info.byLayer[{a.LGrp, a.Lay}];
    ForEachBoundingPoint(g, e, [&info](double x, double y) {
      // One coordinate that is not finite drops the whole point; InfoJson relies on this when it
      // prints the extent.
      if (!std::isfinite(x) || !std::isfinite(y)) return;
      if (!info.hasExtent) {
        // The first point sets both corners. Starting from zeros would pull the origin into the
        // extent of a drawing that lies far from it.
        info.hasExtent = true;
        info.x1 = info.x2 = x;
        info.y1 = info.y2 = y;
        return;
      }
      info.x1 = std::fmin(info.x1, x);
      info.y1 = std::fmin(info.y1, y);
      info.x2 = std::fmax(info.x2, x);
      info.y2 = std::fmax(info.y2, y);
    });
  }
  return info;
}

std::string InfoText(const TJGdata& g) {
  const DrawingInfo info = Summarise(g);
  std::string s = "entities: " + std::to_string(info.entities) + "\n";
  for (int k = 1; k <= kKindSolidG; ++k) {
    const int n = info.byKind[static_cast<std::size_t>(k)];
    if (n) s += "  " + std::string(KindName(k)) + ": " + std::to_string(n) + "\n";
  }
  s += "layers:\n";
  for (const auto& [layer, n] : info.byLayer) {
    const auto [grp, lay] = layer;
    s += "  " + Hex(grp) + "-" + Hex(lay) + ": " + std::to_string(n);
    const std::u16string& gn = Name(g.LGrpName, grp);
    // Layer names lie in one list, 16 to a group: group 2, layer 3 is entry 35.
    const std::u16string& ln = Name(g.LayName, grp * 16 + lay);
    // One name is enough for the brackets; the other side of the slash then stays empty.
    if (!gn.empty() || !ln.empty())
      s += "  (" + platform::EncodeUtf8(gn) + " / " + platform::EncodeUtf8(ln) + ")";
    s += "\n";
  }
  s += "scales:";
  for (double scale : g.LGrpScale) s += " " + Number(scale);
  s += "\npaper: " + Number(g.ZumenXsize) + " x " + Number(g.ZumenYsize) + "\n";
  s += "bz: " + std::string(g.Zusun ? "yes (values on the paper's scale)" : "no") + "\n";
  s += "current layer: " + Hex(g.CurLGrp) + "-" + Hex(g.CurLay) + "\n";
  s += "encoding: " + std::string(g.MojiCode ? "UTF-8" : "ANSI (CP932)") + "\n";
  if (info.hasExtent) {
    s += "extent: " + Number(info.x1) + " " + Number(info.y1) + " to " + Number(info.x2) + " " +
         Number(info.y2) + "\n";
  } else {
    s += "extent: none\n";
  }
  return s;
}

std::string InfoJson(const TJGdata& g) {
  const DrawingInfo info = Summarise(g);
  std::string s = "{\"entities\":" + std::to_string(info.entities) + ",\"kinds\":{";
  bool first = true;
  for (int k = 1; k <= kKindSolidG; ++k) {
    const int n = info.byKind[static_cast<std::size_t>(k)];
    if (!n) continue;
    // The comma goes before each kind but the first one printed, which need not be kind 1, hence
    // the flag and not a test of k.
    s += (first ? "\"" : ",\"") + std::string(KindName(k)) + "\":" + std::to_string(n);
    first = false;
  }
  s += "},\"layers\":[";
  first = true;
  for (const auto& [layer, n] : info.byLayer) {
    const auto [grp, lay] = layer;
    s += first ? "" : ",";
    first = false;
    // Plain numbers here, where InfoText writes hex digits: layer 10 is 10, not A.
    s += "{\"layerGroup\":" + std::to_string(grp) + ",\"layer\":" + std::to_string(lay) +
         ",\"entities\":" + std::to_string(n) +
         ",\"layerGroupName\":" + JsonString(Name(g.LGrpName, grp)) +
         ",\"layerName\":" + JsonString(Name(g.LayName, grp * 16 + lay)) + "}";
  }
  s += "],\"scales\":[";
  // A scale that is not finite becomes null and keeps its place, so the ones after it do not
  // shift.
  for (std::size_t k = 0; k < g.LGrpScale.size(); ++k)
    s += (k ? "," : "") + JsonNumber(g.LGrpScale[k]);
  s += "],\"paper\":{\"width\":" + JsonNumber(g.ZumenXsize) +
       ",\"height\":" + JsonNumber(g.ZumenYsize) + "}";
  s += ",\"paperCoordinates\":" + std::string(g.Zusun ? "true" : "false");
  s += ",\"current\":{\"layerGroup\":" + std::to_string(g.CurLGrp) +
       ",\"layer\":" + std::to_string(g.CurLay) + "}";
  s += ",\"encoding\":" + std::string(g.MojiCode ? "\"utf-8\"" : "\"ansi\"");
  if (info.hasExtent) {
    // Number will do without the null case, since Summarise admits finite points only.
    s += ",\"extent\":{\"x1\":" + Number(info.x1) + ",\"y1\":" + Number(info.y1) +
         ",\"x2\":" + Number(info.x2) + ",\"y2\":" + Number(info.y2) + "}";
  } else {
    s += ",\"extent\":null";
  }
  return s + "}\n";
}

}  // namespace jwc
