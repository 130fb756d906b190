// The screen result summary, written below the range check after every calculation.
#pragma once

#include "case/orifice_case.h"
#include "console/io.h"

namespace orifice {

// An empty record, DtLine, BoreLines, BetaLine, ReynoldsLines and an empty record, to the console.
void WriteScreenSummary(Io& io, const OrificeCase& c);

}  // namespace orifice
