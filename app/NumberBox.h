// The dialog's number boxes as a Japanese input method leaves them: full-width
// digits, look-alike minus signs and ideographic spaces, which the number
// grammar of TextToInt and TextToFloat reads as 0.
#pragma once

#include <string>
#include <string_view>

// Rewrites a typed number in the plain ASCII the number grammar reads:
// full-width ASCII forms (U+FF01..U+FF5E) become ASCII; U+2212 and
// U+2010..U+2015 become "-"; U+30FC becomes "-" only where a sign can stand
// (first, or right after "e"/"E"), since elsewhere it is no minus at all;
// U+3000 becomes a blank; leading and trailing U+0020 blanks are dropped.
// Inner blanks stay, so "1 0" is still no number. A text of plain ASCII
// without outer blanks comes back unchanged.
std::u16string NormaliseNumberText(std::u16string_view typed);
