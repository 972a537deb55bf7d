// jwc table: the entities of a transfer file as a table, one row per entity
// in arrival order, for spreadsheets and AWK.
#pragma once

#include <string>

#include "transfer/JwwGaibu.h"

namespace jwc {

struct TableOptions {
  bool tabs = false;   // TSV: cells parted by tabs, none quoted; else CSV
  bool cp932 = false;  // the ANSI code page (CP932 where the host runs); else UTF-8 with its mark
};

// The header row, then one row per entity, every row ended by CR LF. The
// columns carry the library's field names (no, kind, lgrp, lay, col, ltp,
// wid, attr, ipno, crvno, color, x1 ... y4, cx, cy, cr, sa, ea, da, he, ka,
// ri, fl, bai, ang, cod, tno, cn, cc, mw, mh, md, fo, st, nam); a cell is
// empty where the entity's kind has no such field. A dimension gives its
// line in x1 ... y2 and its text's four numbers in x3 ... y4. In CSV a cell
// holding a comma, a double quote or a blank at its ends is quoted.
std::string EntityTable(const TJGdata& g, const TableOptions& options = {});

}  // namespace jwc
