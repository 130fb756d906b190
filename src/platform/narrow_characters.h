// Which double-byte Shift-JIS characters a terminal draws one column wide. A DOS console gave
// every double-byte character two columns; a UTF-8 terminal gives the Unicode counterparts of
// some of them (Greek, Cyrillic, box drawing, "×", "°", the user-defined area...) only one,
// so the UTF-8 console follows each of those with a blank to keep the columns.
#pragma once

#include <cstdint>

namespace orifice {

// True when the character of the double-byte code `code` (lead byte * 256 + trail byte,
// CP932) is drawn one column wide: its Unicode counterpart has wcwidth 1 under glibc's
// C.UTF-8. A fixed table, so that every system pads the same characters (Windows has no
// wcwidth); false for a code CP932 does not assign.
bool DrawnNarrow(uint16_t code);

}  // namespace orifice
