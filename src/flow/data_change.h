// The data change dialog (the legacy routine RCORKL): one item of the case replaced before it
// is recalculated.
#pragma once

#include "case/orifice_case.h"
#include "console/io.h"

namespace orifice {

// Asks which item to change (1 the flows of FlowUnit, 2 DP, 3 D20, 4 the pipe material, 5 the
// orifice material) and its new value until accepted; writes at most that item. Hands up the
// status of a failed read.
RunStatus RCORKL(Io& io, MaterialCode& PipeMaterial, MaterialCode& OrificeMaterial,
                 const FlowUnit& FlowUnit, float& Qnmax, float& Qnav, float& QnmaxKl,
                 float& QnavKl, float& DP, float& D20);

}  // namespace orifice
