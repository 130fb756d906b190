// The condition entry dialog: every condition of a new calculation, asked and stored.
#pragma once

#include "case/orifice_case.h"
#include "console/io.h"

namespace orifice {

// Asks TagNo, SerialNo, FluidName, ITAP, FlowUnit, the flow pair of that unit, GAMMA1,
// GAMMAn, T1, P1, IITA, PipeMaterial, D20, OrificeMaterial and DP, each until accepted, and
// stores them in `c`. Hands up the status of a failed read.
RunStatus ConditionEntry(Io& io, OrificeCase& c);

}  // namespace orifice
