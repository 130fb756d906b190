// The two material lines of the calculation sheet (the legacy routines PipeMaterialLine and
// OrificeMaterialLine of ORFPIP).
#pragma once

#include "case/orifice_case.h"
#include "console/record_device.h"

namespace orifice {

// One sheet record: six blanks, the label (16 columns), thirteen blanks and the sheet text of
// `material` from column 36. Nothing at all for a code outside 1 to 9.
void PipeMaterialLine(RecordDevice& out, MaterialCode material);
void OrificeMaterialLine(RecordDevice& out, MaterialCode material);

}  // namespace orifice
