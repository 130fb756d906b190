// The screen result summary, written below the range check after every calculation.
#pragma once

#include "case/orifice_case.h"
#include "console/record_device.h"

namespace orifice {

// An empty record, DtLine, BoreLines, BetaLine, ReynoldsLines and an empty record, to `console`.
void WriteScreenSummary(RecordDevice& console, const OrificeCase& c);

}  // namespace orifice
