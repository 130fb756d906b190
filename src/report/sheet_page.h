// A calculation sheet as a printed page: the sheet and the page eject that ends it.
#pragma once

#include "case/orifice_case.h"
#include "console/record_device.h"

namespace orifice {

// The page-eject record: carriage control "1" and no text.
void PageEject(RecordDevice& out);

// The calculation sheet of `c` followed by the page eject, to `out`: exactly the bytes a
// printer in the same line state receives (on a fresh device the first sheet of a run begins
// with one line end, a later sheet with two).
void WriteSheetPage(RecordDevice& out, const OrificeCase& c);

}  // namespace orifice
