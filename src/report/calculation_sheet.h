// The calculation sheet of one sized orifice, to the printer or the screen.
#pragma once

#include <cstdint>

#include "case/orifice_case.h"
#include "console/io.h"

namespace orifice {

// Writes the whole sheet to `unit` (0 the console, 6 the printer), applying
// CompleteSheetValues to `c` before the lines that show C, E and Qcal. The caller writes the
// page eject that ends it.
void WriteCalculationSheet(Io& io, OrificeCase& c, int32_t unit);

}  // namespace orifice
