// The main loop: banner, print question, condition entry, calculation, range check, summary,
// the NextActionMenu, the sheet and the EndMenu.
#pragma once

#include "case/orifice_case.h"
#include "console/io.h"

namespace orifice {

// Runs the calculator on `c` until the stop (RunStatus::Stopped) or a read that ends the run.
RunStatus RunCalculator(Io& io, OrificeCase& c);

}  // namespace orifice
