// jwc table: the entities of a transfer file as a table, one row per entity
// in arrival order, for spreadsheets and AWK.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "transfer/JwwGaibu.h"

namespace jwc {

struct TableOptions {
  bool tabs = false;   // TSV: cells parted by tabs, none quoted; else CSV
  bool cp932 = false;  // the ANSI code page (CP932 where the host runs); else UTF-8 with its mark
};

// The header row, then one row per entity, every row ended by CR LF. The
// columns carry the names of jwc's JSON format (no, kind, layerGroup, layer,
// colour, lineType, width, flags, indexedPoint, curve, solidColour, x1 ...
// y4, x, y, r, start, end, sweep, flatness, tilt, innerRadius, code, scale,
// angle, record, style, cc, textWidth, textHeight, textSpacing, font, text,
// name); a cell is empty where the entity's kind has no such member. A
// dimension gives its line in x1 ... y2 and its text's four numbers in x3 ...
// y4. In CSV a cell holding a comma, a double quote or a blank at its ends
// is quoted.
std::string EntityTable(const TJGdata& g, const TableOptions& options = {});

// The same bytes handed to sink in pieces of a few thousand rows, so that a
// large drawing's table is never held whole; false as soon as sink refuses
// a piece.
bool WriteEntityTable(const TJGdata& g, const TableOptions& options,
                      const std::function<bool(std::string_view)>& sink);

}  // namespace jwc
