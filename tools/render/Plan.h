// A generated floor plan as the host would hand it over: a transfer file of
// line segments, for pictures and trials of the tool on more than the sample.
#pragma once

#include <string>

namespace render {

// The transfer file (ASCII, CR LF) of a building of columns x rows rooms of
// 3600 x 2700 at 1:100: walls on layer 0 with door openings, meeting end to
// end at every corner of a room; a flight of stairs with its arrow drawn as
// one polyline; two diagonals across the whole building; a dimension line
// with its extension lines, all three carrying the dimension attribute. The
// same arguments always give the same file.
std::string PlanTransferFile(int columns, int rows);

}  // namespace render
